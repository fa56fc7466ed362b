// A first start on a frozen disk: the game's own start-up shows the title and
// runs its script while every write into the data folder waits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include "engine/app/app_main.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/folder_lock.hpp"
#include "engine/platform/platform.hpp"
#include "glimmer_settings.hpp"
#include "shell_test_support.hpp"
#include "support/stalled_pipe.hpp"

namespace fs = std::filesystem;

namespace {

// The script's output; the disk thaws once its last answer is out, so that
// whatever printed before it ran while the disk was frozen.
class ThawAtLastAnswer : public std::streambuf {
 public:
  explicit ThawAtLastAnswer(std::string last) : last_(std::move(last)) {}
  const std::string& text() const { return text_; }

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    text_ += static_cast<char>(c);
    if (c == '\n' && text_.ends_with(last_)) eng::file_io::injectFault(eng::file_io::Fault::None);
    return c;
  }

 private:
  std::string last_, text_;
};

TEST(FirstStart, TheTitleShowsAndTheScriptRunsWhileTheDiskIsFrozen) {
  REQUIRE_GAME_DATA();
  installGameHooks();
  const fs::path dir = fs::temp_directory_path() / ("glimmer-first-start-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string script = (dir / "title.txt").string();
  std::ofstream(script) << "frames 60\nexists @UIStart/ContentRoot/StartGameBtn\n";
  const std::string answers = "frames 60 = ok\nexists @UIStart/ContentRoot/StartGameBtn = true\n";
  // The identifier's warm-up races the start-up's own steps: a start that
  // waits on the disk shows in a few of twenty.
  for (int start = 0; start < 20; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    const std::string data = (dir / ("data-" + std::to_string(start))).string();
    eng::folder_lock::resetForTests();
    // Each start is a process of its own, as the binary is.
    eng::Platform::resetForTests();
    eng::file_io::injectFault(eng::file_io::Fault::Stall);
    StallWatchdog watchdog(
        [](const std::function<bool()>&) { eng::file_io::injectFault(eng::file_io::Fault::None); });
    ThawAtLastAnswer out("exists @UIStart/ContentRoot/StartGameBtn = true\n");
    std::streambuf* old = std::cout.rdbuf(&out);
    // The source's assets by their absolute path: a build tree outside the
    // checkout has none beside its binaries.
    std::string a0 = "glimmerfall", a1 = "--headless", a2 = "--data-dir", a3 = data, a4 = "--script",
                a5 = script, a6 = std::string("--assets=") + glimmer_settings::kSourceAssetsDir;
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), a6.data(), nullptr};
    const int rc = eng::runApp(7, argv);
    std::cout.rdbuf(old);
    EXPECT_FALSE(watchdog.finish()) << "the start waited on the frozen disk";
    eng::file_io::injectFault(eng::file_io::Fault::None);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out.text(), answers);
    EXPECT_FALSE(fs::exists(data + "/device_id.tmp"));
  }
  eng::folder_lock::resetForTests();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
