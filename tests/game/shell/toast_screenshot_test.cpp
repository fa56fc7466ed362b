#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/ui/ui_runtime.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "shell_test_support.hpp"

namespace {

// Distinct colours in a horizontal band of the picture (rows counted from the top).
int coloursInBand(const std::string& file, int top, int bottom) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  std::set<Uint32> colours;
  for (int y = std::max(0, top); y < std::min(s->h, bottom); ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) colours.insert(row[x]);
  }
  SDL_FreeSurface(s);
  return static_cast<int>(colours.size());
}

TEST(ToastScreenshot, ToastsRiseOverTheTitle) {
  REQUIRE_GAME_DATA();
  auto host = shell_test::bootToTitle();
  auto& nm = NoticeManager::Instance();
  nm.addMessage("材料不足");
  nm.addMessage("获得 " + std::string("<color=#08EBFFFF>灵石</color>") + "x50");
  nm.addMessage("货币不足");
  nm.addSpecialMessage("战力提升 +1234");
  host->runSeconds(1.3f);
  auto* view = UIManager::Instance().getUIView<UINoticeView>("UINotice");
  ASSERT_EQ(view->getNoticeCount(), 2);
  std::filesystem::create_directories("screenshots");
  const std::string file = "screenshots/shell_toasts_rising.png";
  ASSERT_TRUE(eng::UiRuntime::screenshot(file));
  // The toasts stand between 780 and 1010 above the bottom of the 1280-high
  // canvas: text and background there, the plain title background elsewhere.
  EXPECT_GT(coloursInBand(file, 1280 - 1030, 1280 - 760), 20);
}

}  // namespace
