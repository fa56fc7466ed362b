#pragma once
// The app store's pages for this game, opened as web addresses.
#include <functional>
#include <string>

namespace eng {

class StoreProvider {
 public:
  using Done = std::function<void(bool opened)>;
  virtual ~StoreProvider() = default;
  // The completion runs on the calling thread before the call returns.
  virtual void openReviewPage(const std::string& gameId, Done done) = 0;
  // The store's update page of the game, or fallbackUrl when that cannot be opened.
  virtual void openUpdatePage(const std::string& gameId, const std::string& fallbackUrl, Done done) = 0;
};

// Builds the page addresses from patterns in which "{id}" stands for the
// game's store identifier (percent-encoded), and opens them through
// Platform::openUrl.
class UrlStoreProvider : public StoreProvider {
 public:
  UrlStoreProvider(std::string reviewUrlPattern, std::string updateUrlPattern);

  void openReviewPage(const std::string& gameId, Done done) override;
  void openUpdatePage(const std::string& gameId, const std::string& fallbackUrl, Done done) override;

  // The address for a game, or "" when the id is empty.
  static std::string pageUrl(const std::string& pattern, const std::string& gameId);

 private:
  std::string reviewPattern_;
  std::string updatePattern_;
};

}  // namespace eng
