/*
 * Checks what GameConst sets up at start and the form of its fixed settings. Init() has to log,
 * make the save event permanent on the shared event bus and keep two of the keys out of the log;
 * the settings are checked by length, character set or prefix. The bus is one object for the whole
 * process, so the first test resets it before and after its work.
 */
#include "game/masterdata/game_const.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/event_bus.hpp"
#include "engine/log/log.hpp"

namespace {

TEST(GameConst, InitLogsAndKeepsSaveListenersAcrossSceneLoads) {
  eng::EventBus::get().reset();
  eng::LogCapture log;
  GameConst::Instance().Init();
  EXPECT_TRUE(log.contains("GameConst init"));
  EXPECT_TRUE(eng::EventBus::get().isPermanent("OnSavePlayerData"));
  int saves = 0;
  // Added after Init() has made the event permanent, so it must outlast the drop below and be
  // called exactly once by the broadcast.
  eng::EventBus::get().addListener(GameEvent::OnSavePlayerData, [&] { ++saves; });
  eng::EventBus::get().dropNonPermanentListeners();
  eng::EventBus::get().broadcast(GameEvent::OnSavePlayerData);
  EXPECT_EQ(saves, 1);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find(GameConst::GameUrlKey1), std::string::npos);
    EXPECT_EQ(line.text.find(GameConst::GameEncryptoKey), std::string::npos);
  }
  eng::EventBus::get().reset();
}

TEST(GameConst, SettingsHaveTheirDocumentedForms) {
  auto allOf = [](const char* s, auto pred) {
    std::string t(s);
    // all_of is true for an empty string, so emptiness has to be ruled out separately.
    return !t.empty() && std::all_of(t.begin(), t.end(), pred);
  };
  auto lowerHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  auto lowerAlnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
  EXPECT_EQ(std::string(GameConst::GameUrlKey1).size(), 32u);
  EXPECT_TRUE(allOf(GameConst::GameUrlKey1, lowerHex));
  EXPECT_EQ(std::string(GameConst::GameEncryptoKey).size(), 32u);
  EXPECT_TRUE(allOf(GameConst::GameEncryptoKey, lowerHex));
  EXPECT_EQ(std::string(GameConst::GameUrlIv).size(), 16u);
  EXPECT_EQ(std::string(GameConst::tap_client_key).size(), 18u);
  EXPECT_TRUE(allOf(GameConst::tap_client_key, lowerAlnum));
  EXPECT_EQ(std::string(GameConst::DeviceLoginPassword).size(), 6u);
  EXPECT_TRUE(allOf(GameConst::DeviceLoginPassword, [](char c) { return c >= '0' && c <= '9'; }));
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix check.
  EXPECT_EQ(GameConst::CenterUrl().rfind("http://", 0), 0u);
  EXPECT_NE(GameConst::CenterUrl().find(":8020/"), std::string::npos);
  EXPECT_EQ(GameConst::CenterAppPath(), GameConst::CenterUrl() + "gameapi/app/glimmerfall/");
  EXPECT_STREQ(GameConst::SavePath, "gwsshy08");
}

}  // namespace
