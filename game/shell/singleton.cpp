#include "game/shell/singleton.hpp"

#include <vector>

namespace {
std::vector<void (*)()>& releasers() {
  static std::vector<void (*)()> list;
  return list;
}
}  // namespace

void singleton_detail::registerReleaser(void (*release)()) { releasers().push_back(release); }

void ReleaseAllSingletons() {
  // Newest first, so a manager made by another's constructor goes before it.
  auto& list = releasers();
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}
