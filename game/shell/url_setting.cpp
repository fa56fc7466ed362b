/*
 * Keeps one fixed address and six settable ones in function-local statics, built on first call and
 * shared by all callers.
 */
#include "game/shell/url_setting.hpp"

#include <array>

#include "glimmer_settings.hpp"

const std::string& URLSetting::START_UP_URL() {
  static const std::string url =
      std::string(glimmer_settings::kServerHost) + ":8020/gameapi/app/vorlu/api/app_version/checkgame/";
  return url;
}

std::optional<std::string>& URLSetting::slot(int i) {
  // `i` must be 0 to 5; a slot stays empty until its setter runs.
  static std::array<std::optional<std::string>, 6> slots;
  return slots[static_cast<size_t>(i)];
}
