// Every screen drawn on the offscreen canvas with a player that has something
// to show. The pictures go to $GLIMMER_SCREENSHOT_DIR when set (the review
// copies in docs/screens), else to a scratch folder.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/big_int.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/screens/lobby/ui_challenge_view.hpp"
#include "game/shell/common_util.hpp"
#include "stage_test_support.hpp"

using namespace stage_test;

namespace {
std::string outDir() {
  const char* dir = std::getenv("GLIMMER_SCREENSHOT_DIR");
  std::filesystem::path p =
      dir && *dir ? dir : std::filesystem::temp_directory_path() / "stage_screens_shots";
  std::filesystem::create_directories(p);
  return p.string();
}

// Distinct colours in the middle band of a picture: a drawn screen has many.
int colours(const std::string& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  std::set<Uint32> seen;
  for (int y = 300; y < std::min(s->h, 1000); y += 2) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; x += 2) seen.insert(row[x]);
  }
  SDL_FreeSurface(s);
  return static_cast<int>(seen.size());
}
}  // namespace

TEST(StageScreenshots, EveryScreenDraws) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  // Set again before every screen: the player's own ticks (a new day at the
  // boot clock's midnight) may clear daily counts meanwhile.
  auto fill = [&p] {
    p.coinPerSec = eng::BigInt(12345678);
    p.expPerSec = eng::BigInt(45678);
    p.equip_level = 3;
    p.auto_box_coin = eng::BigInt(86500);
    p.auto_box_time = CommonUtil::GetCurrentTime() - 135;
    p.tower_level = 12;
    p.tower_reward_time = CommonUtil::GetCurrentTime() - 60;
    p.sign_reward_count = 4;
    p.sign_reward_flag = 0;
    p.daily_online_time = 1250;
    p.online_reward_array = {1};
    p.challenge_array.set(1, PlyChallenge::Create(1)).count = 1;
    const auto daily = MasterManager::Instance().getTaskArrayByTaskType(1);
    for (size_t i = 0; i < daily.size() && i < 3; ++i) {
      const int id = daily[i]->id;
      const int64_t target = daily[i]->param.longParam1;
      const int state = i == 0 ? 2 : i == 1 ? 1 : 0;
      p.task_array.set(id, PlyTask::Create(id, 1, eng::BigInt(state == 0 ? target / 3 : target), state));
    }
  };
  struct Shot {
    const char* screen;
    const char* file;
  };
  const Shot shots[] = {{"UIMap", "stage_map"},
                        {"UIMapReward", "stage_map_reward"},
                        {"UIActivity", "stage_activity"},
                        {"UIChallenge", "stage_challenge"},
                        {"UITower", "stage_tower"},
                        {"UISign", "stage_sign"},
                        {"UIOnlineReward", "stage_online_reward"},
                        {"UITask", "stage_task"}};
  const std::string dir = outDir();
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.screen);
    fill();
    ASSERT_TRUE(open(*host, s.screen));
    const std::string file = dir + "/" + s.file + ".png";
    ASSERT_TRUE(eng::UiRuntime::screenshot(file));
    EXPECT_GT(colours(file), 20);
    if (std::string(s.screen) == "UIChallenge") {
      UIManager::Instance().getUIView<UIChallengeView>("UIChallenge")->onClickItemBtn(1);
      host->runFrames(1);
      ASSERT_TRUE(eng::UiRuntime::screenshot(dir + "/stage_challenge_detail.png"));
    }
    close(*host, s.screen);
  }
}
