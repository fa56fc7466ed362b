// Which OpenGL a window would draw with is asked of a copy of the program
// only where the machine's devices do not answer it, and only once for what
// decides it: the first start after a change of library, device or display
// probes, the starts after it read the kept answer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/log/log.hpp"
#include "engine/platform/preference_store.hpp"
#include "engine/render/gl_probe.hpp"
#include "support/scoped_env.hpp"

namespace {

namespace fs = std::filesystem;
using eng::GlAnswer;

struct FakeMachine {
  fs::path root = fs::temp_directory_path() / ("glimmer-gl-answer-" + std::to_string(::getpid()));
  eng::GlMachine machine;
  FakeMachine() {
    fs::remove_all(root);
    fs::create_directories(root / "dev" / "dri");
    fs::create_directories(root / "lib");
    machine.devices = (root / "dev").string();
    machine.libraryFolders = {(root / "lib").string()};
    std::ofstream(root / "dev" / "dri" / "renderD128");
    std::ofstream(root / "lib" / "libGLX_mesa.so.0") << "a vendor library";
  }
  ~FakeMachine() { fs::remove_all(root); }
  // A library replaced by an update: same path, another time.
  void touch(const char* name, long seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root / "lib" / name).c_str(), times, 0), 0);
  }
};

TEST(GlAnswer, TheFirstStartAfterAChangeIsTheOnlyOneThatProbes) {
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  FakeMachine m;
  eng::PreferenceStore kept((m.root / "preferences.json").string());
  auto ask = [&](const char* vendor) { return eng::glAnswerHere(&kept, vendor, m.machine); };

  const GlAnswer first = ask("X.Org 1");
  EXPECT_EQ(first.from, GlAnswer::From::Probe);
  const GlAnswer again = ask("X.Org 1");
  EXPECT_EQ(again.from, GlAnswer::From::Kept);
  EXPECT_EQ(again.renderer, first.renderer);
  EXPECT_EQ(ask("X.Org 1").from, GlAnswer::From::Kept);
  // A store read afresh (the next start) finds it too.
  eng::PreferenceStore nextStart((m.root / "preferences.json").string());
  EXPECT_EQ(eng::glAnswerHere(&nextStart, "X.Org 1", m.machine).from, GlAnswer::From::Kept);

  const struct {
    const char* change;
    std::function<void()> make;
    const char* vendor;
  } changes[] = {
      {"the vendor library updated", [&] { m.touch("libGLX_mesa.so.0", 1000000); }, "X.Org 1"},
      {"another vendor library installed",
       [&] { std::ofstream(m.root / "lib" / "libGLX_nvidia.so.0") << "another vendor"; }, "X.Org 1"},
      {"a second render node", [&] { std::ofstream(m.root / "dev" / "dri" / "renderD129"); }, "X.Org 1"},
      {"another display's vendor", [] {}, "X.Org 2"},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    c.make();
    EXPECT_EQ(ask(c.vendor).from, GlAnswer::From::Probe);
    EXPECT_EQ(ask(c.vendor).from, GlAnswer::From::Kept);
  }
}

// No render node and no NVIDIA device: OpenGL can only rasterise on the
// CPU, which is known without loading it.
TEST(GlAnswer, AMachineWithoutAGpuDeviceIsAnsweredWithoutAProbe) {
  FakeMachine m;
  eng::PreferenceStore kept((m.root / "preferences.json").string());
  EXPECT_FALSE(eng::hasNoGpuDevice(m.machine));
  fs::remove(m.root / "dev" / "dri" / "renderD128");
  std::ofstream(m.root / "dev" / "dri" / "card0");
  EXPECT_TRUE(eng::hasNoGpuDevice(m.machine));
  const GlAnswer a = eng::glAnswerHere(&kept, "X.Org 1", m.machine);
  EXPECT_EQ(a.from, GlAnswer::From::NoGpu);
  EXPECT_TRUE(a.cpuOnly());
  EXPECT_FALSE(kept.has("gl_renderer")) << "nothing to keep";
  fs::remove_all(m.root / "dev" / "dri");
  std::ofstream(m.root / "dev" / "nvidiactl");
  EXPECT_FALSE(eng::hasNoGpuDevice(m.machine)) << "NVIDIA's driver needs no DRI node";
}

// A copy that ends without an answer is asked once: the start that asked it
// draws as on the CPU, and so do the starts after it, from the kept outcome,
// until what decides the answer changes.
TEST(GlAnswer, ACopyThatFailsIsAskedOnceAndTheWindowDrawsInSoftware) {
  FakeMachine m;
  m.machine.probeProgram = "/bin/true";
  eng::PreferenceStore kept((m.root / "preferences.json").string());
  const GlAnswer first = eng::glAnswerHere(&kept, "X.Org 1", m.machine);
  EXPECT_EQ(first.from, GlAnswer::From::Probe);
  EXPECT_TRUE(first.unknown);
  EXPECT_EQ(first.why, "failed");
  EXPECT_TRUE(first.cpuOnly());
  eng::PreferenceStore nextStart((m.root / "preferences.json").string());
  const GlAnswer next = eng::glAnswerHere(&nextStart, "X.Org 1", m.machine);
  EXPECT_EQ(next.from, GlAnswer::From::Kept) << "not asked again";
  EXPECT_TRUE(next.unknown && next.cpuOnly());
  m.touch("libGLX_mesa.so.0", 2000000);
  EXPECT_EQ(eng::glAnswerHere(&nextStart, "X.Org 1", m.machine).from, GlAnswer::From::Probe)
      << "a library update asks again";
}

// A copy that hangs (a loaded machine holds it up) is asked again at the next
// start, with a line: an answer then is kept as any answer; only a hang at two
// starts in a row is kept as hung, and read so from then on.
TEST(GlAnswer, ACopyThatHangsIsAskedAgainAndKeptAsHungOnlyAfterTwoStartsInARow) {
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  const struct {
    const char* run;
    bool hangsAgain;
  } runs[] = {{"it answers at the next start", false}, {"it hangs at the next start too", true}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.run);
    FakeMachine m;
    const fs::path file = m.root / "preferences.json";
    eng::LogCapture log;
    auto start = [&](bool hangs) {
      eng::GlMachine g = m.machine;
      if (hangs) g.answerWaitMs = 0;
      eng::PreferenceStore kept(file.string());
      return eng::glAnswerHere(&kept, "X.Org 1", g);
    };
    const GlAnswer first = start(true);
    EXPECT_EQ(first.from, GlAnswer::From::Probe);
    EXPECT_TRUE(first.unknown && first.cpuOnly());
    EXPECT_EQ(first.why, "hung");
    EXPECT_EQ(first.hungStarts, 1);
    EXPECT_FALSE(log.contains("asking which OpenGL draws here again"));

    const GlAnswer second = start(r.hangsAgain);
    EXPECT_EQ(second.from, GlAnswer::From::Probe) << "asked again";
    EXPECT_TRUE(
        log.contains("gl: asking which OpenGL draws here again: its copy gave no answer at the last start"));
    log.clear();
    const GlAnswer third = start(false);
    if (r.hangsAgain) {
      EXPECT_TRUE(second.unknown);
      EXPECT_EQ(second.hungStarts, 2);
      EXPECT_EQ(third.from, GlAnswer::From::Kept);
      EXPECT_TRUE(third.unknown && third.cpuOnly());
      EXPECT_EQ(third.why, "hung");
    } else {
      EXPECT_FALSE(second.unknown) << "the copy answered: " << second.why;
      EXPECT_EQ(second.hungStarts, 0);
      EXPECT_EQ(third.from, GlAnswer::From::Kept);
      EXPECT_FALSE(third.unknown);
      EXPECT_EQ(third.renderer, second.renderer);
    }
    EXPECT_FALSE(log.contains("asking which OpenGL draws here again")) << "a kept outcome is not asked";
  }
}

}  // namespace
