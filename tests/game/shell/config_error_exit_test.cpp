// A broken configuration file ends the run through the normal shutdown with
// a failure status, after its one error line; nothing else of the start-up
// runs on the empty registry.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/platform.hpp"
#include "engine/resources/resources.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/shell/game_manager.hpp"
#include "shell_test_support.hpp"
#include "support/game_process.hpp"

namespace fs = std::filesystem;

namespace {

// The project's assets with one configuration file replaced by `text`.
class BrokenAssets {
 public:
  BrokenAssets(const std::string& file, const std::string& text) {
    // The process id keeps parallel test processes apart, but two objects in one process would
    // share this folder, so only one may live at a time.
    root_ = fs::temp_directory_path() / ("glimmer-broken-assets-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Config");
    const fs::path source = fs::path(GLIMMER_SOURCE_DIR) / "assets";
    // Links stand in for the real assets, so nothing is copied, and the remove_all in the
    // destructor deletes the links and not what they point to.
    for (const auto& e : fs::directory_iterator(source))
      if (e.path().filename() != "Config")
        fs::create_directory_symlink(e.path(), root_ / e.path().filename());
    // The replaced file must get no link here: the stream below would write through it and
    // overwrite the real configuration file.
    for (const auto& e : fs::directory_iterator(source / "Config"))
      if (e.path().filename() != file) fs::create_symlink(e.path(), root_ / "Config" / e.path().filename());
    std::ofstream(root_ / "Config" / file) << text;
  }
  ~BrokenAssets() {
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of the destructor.
    fs::remove_all(root_, ec);
  }
  std::string path() const { return root_.string(); }

 private:
  fs::path root_;
};

TEST(ConfigErrorExit, TheStartUpStopsAndTheRunEndsWithAFailureStatus) {
  REQUIRE_GAME_DATA();
  // The text breaks off after the comma, so it fails as JSON before any row is looked at.
  BrokenAssets assets("MstItemConfig.json", "[{\"id\": 1,");
  // Taken before the boot, which is given the broken folder; the end of the test puts this root
  // back.
  const std::filesystem::path realRoot = eng::Resources::get().root();
  eng::TestHostOptions o;
  o.assetsDir = assets.path();
  auto host = bootGameHeadless(o);
  host->runFrames(30);
  EXPECT_TRUE(host->quitRequested()) << "the frame loop stopped";
  EXPECT_EQ(eng::Platform::exitStatus(), EXIT_FAILURE);
  EXPECT_TRUE(host->logged("MasterManager config error: Config/MstItemConfig: not valid JSON"));
  EXPECT_FALSE(MasterManager::Instance().isLoaded());
  EXPECT_FALSE(GameManager::HasInstance()) << "nothing after the master data ran";
  EXPECT_EQ(UIManager::Instance().getUIView("UIStart"), nullptr);
  host.reset();
  // Later tests of this process read the real data set again.
  eng::Resources::get().setRoot(realRoot.empty() ? std::string(GLIMMER_SOURCE_DIR) + "/assets"
                                                 : realRoot.string());
}

TEST(ConfigErrorExit, TheBinaryExitsWithStatusOneAndTheErrorLine) {
  REQUIRE_GAME_DATA();
  // This text parses as JSON, but its top level is an object, so it reaches the check for an array
  // of rows.
  BrokenAssets assets("MstMapConfig.json", "{\"not\": \"rows\"}");
  // Lying inside the broken assets folder, the run's data goes away with it.
  const fs::path data = fs::path(assets.path()) / "data";
  const test_game::GameRun run = test_game::runGame(
      {.args = {"--headless", "--frames", "30", "--assets", assets.path(), "--data-dir", data.string()},
       .output = test_game::Output::Both});
  const std::string& out = run.output;
  EXPECT_EQ(run.status, EXIT_FAILURE) << out;
  EXPECT_NE(out.find("MasterManager config error: Config/MstMapConfig: expected an array of rows"),
            std::string::npos)
      << out;
  // A sanitizer report also ends a process with status 1 by default, so the status alone would not
  // tell it from the expected exit.
  EXPECT_EQ(out.find("AddressSanitizer"), std::string::npos) << out;
}

}  // namespace
