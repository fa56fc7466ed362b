// Libraries opened at run time: the name tried, and what each backend does on
// a machine without its library (the override names a file that is not there).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/shared_library.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "support/cut_library.hpp"
#include "support/scoped_env.hpp"

using namespace eng;

namespace {

constexpr const char* kMissingFile = "/nonexistent/glimmer-missing-library.so";

TEST(SharedLibrary, OpensTheSonameOrTheOverrideAndBindsItsFunctions) {
  {
    SharedLibrary math("libm.so.6", "GLIMMER_TEST_MATH_LIBRARY");
    EXPECT_EQ(math.fileName(), "libm.so.6");
    math.preload();
    ASSERT_TRUE(math.open()) << math.error();
    auto* cosine = math.function<double(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(math.isOpen());
    // A function the library lacks makes the whole library unusable.
    EXPECT_EQ(math.function<void()>("glimmer_no_such_function"), nullptr);
    EXPECT_FALSE(math.open());
    EXPECT_NE(math.error().find("glimmer_no_such_function"), std::string::npos) << math.error();
  }
  {
    ScopedEnv env("GLIMMER_TEST_MATH_LIBRARY", kMissingFile);
    SharedLibrary math("libm.so.6", "GLIMMER_TEST_MATH_LIBRARY");
    EXPECT_EQ(math.fileName(), kMissingFile);
    math.preload();
    EXPECT_FALSE(math.open());
    EXPECT_FALSE(math.error().empty());
    EXPECT_EQ(math.function<double(double)>("cos"), nullptr);
  }
}

TEST(SharedLibrary, OpenIfLoadedNeverLoadsALibraryTheProcessLacks) {
  {
    // Every C++ program has the C library.
    SharedLibrary libc("libc.so.6", "GLIMMER_TEST_C_LIBRARY");
    ASSERT_TRUE(libc.openIfLoaded());
    EXPECT_NE(libc.function<size_t(const char*)>("strlen"), nullptr);
  }
  {
    ScopedEnv env("GLIMMER_TEST_C_LIBRARY", kMissingFile);
    SharedLibrary missing("libc.so.6", "GLIMMER_TEST_C_LIBRARY");
    EXPECT_FALSE(missing.openIfLoaded());
    // Not tried yet: open() still looks, and says why it failed.
    EXPECT_FALSE(missing.open());
    EXPECT_NE(missing.error().find(kMissingFile), std::string::npos) << missing.error();
  }
}

// Each backend without its library: the game goes on, and the log says so in
// one line however often the backend is used. A library is bound once per
// process (each test runs in a process of its own), so each test uses each
// library once.
struct MissingCase {
  const char* what;
  const char* env;
  const char* line;
  std::function<void()> use;
};

void useHttpTwice() {
  CurlTransport transport;
  transport.prepare();
  int failures = 0;
  for (int i = 0; i < 2; ++i) {
    HttpRequest request;
    request.url = "http://127.0.0.1:9/nothing";
    transport.start(request, [&](const HttpResult& r) {
      EXPECT_EQ(r.error, HttpError::Network);
      EXPECT_EQ(r.status, 0);
      ++failures;
    });
  }
  transport.poll(0);
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(transport.inFlight(), 0u);
}

void useSoundTwice() {
  SdlMixerBackend mixer([](std::string_view) { return std::nullopt; });
  EXPECT_FALSE(mixer.open());
  mixer.playClip("Audio/click", 1.0f);
  mixer.playMusic("Audio/click", true, 1.0f);
  mixer.setMusicVolume(0.5f);
  mixer.stopMusic();
  EXPECT_FALSE(mixer.musicPlaying());
  EXPECT_FALSE(mixer.isOpen());
}

const MissingCase kBackends[] = {
    {"HTTP", "GLIMMER_CURL_LIBRARY", "the game plays offline", useHttpTwice},
    {"sound", "GLIMMER_MIXER_LIBRARY", "sounds are skipped", useSoundTwice},
};

// `file` stands in for each backend's library; the one line names it and says why.
void expectOneLineEach(const char* file, const char* why) {
  for (const MissingCase& c : kBackends) {
    SCOPED_TRACE(c.what);
    ScopedEnv env(c.env, file);
    LogCapture log;
    c.use();
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0].text;
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(line.find(file), std::string::npos) << line;
    EXPECT_NE(line.find(why), std::string::npos) << line;
    EXPECT_NE(line.find(c.line), std::string::npos) << line;
  }
}

TEST(SharedLibrary, ABackendWithoutItsLibrarySaysSoOnceAndCarriesOn) {
  expectOneLineEach(kMissingFile, "cannot be loaded");
}

// The C library has none of the backends' functions: each is absent as a
// whole, never called half bound.
TEST(SharedLibrary, ABackendWhoseLibraryLacksItsFunctionsSaysSoOnceAndCarriesOn) {
  expectOneLineEach("libc.so.6", "has no function");
}

// A library file cut off short of what its program headers map is refused
// by name before the loader maps it (touching the missing pages would end
// the process with SIGBUS): preload() leaves it alone, open() says why, and
// each backend says so in its one line.
TEST(SharedLibrary, AFileShorterThanItsProgramHeadersSayIsRefusedByName) {
  const std::filesystem::path cut =
      std::filesystem::temp_directory_path() / ("glimmer-cut-libm-" + std::to_string(::getpid()) + ".so");
  ASSERT_TRUE(test_support::writeCutLibrary("libm.so.6", cut));
  {
    ScopedEnv env("GLIMMER_TEST_MATH_LIBRARY", cut.c_str());
    SharedLibrary math("libm.so.6", "GLIMMER_TEST_MATH_LIBRARY");
    math.preload();
    EXPECT_FALSE(math.open());
    EXPECT_NE(math.error().find(cut.string() + " is shorter than its program headers say"), std::string::npos)
        << math.error();
    EXPECT_EQ(math.function<double(double)>("cos"), nullptr);
  }
  expectOneLineEach(cut.c_str(), "is shorter than its program headers say");
  std::filesystem::remove(cut);
}

}  // namespace
