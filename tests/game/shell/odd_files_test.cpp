// Something other than a file of the game's at one of its names in the data
// folder (a pipe nobody writes, a socket, a link to an endless device, a
// huge sparse file) never holds up a start: it is not read, the title shows, and the
// thing stays in the folder, at its name or moved aside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/app/app_main.hpp"
#include "engine/platform/folder_lock.hpp"
#include "engine/platform/platform.hpp"
#include "shell_test_support.hpp"

namespace fs = std::filesystem;

namespace {

enum class Odd { Pipe, Socket, LinkToZero, HugeFile };

bool make(Odd odd, const fs::path& at) {
  switch (odd) {
    case Odd::Pipe:
      return ::mkfifo(at.c_str(), 0600) == 0;
    case Odd::Socket: {
      // The bound name stays when the socket is closed.
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      const std::string path = at.string();
      if (fd < 0 || path.size() >= sizeof addr.sun_path) return false;
      std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
      const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      ::close(fd);
      return ok;
    }
    case Odd::LinkToZero:
      return ::symlink("/dev/zero", at.c_str()) == 0;
    case Odd::HugeFile: {
      const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      const bool ok = fd >= 0 && ::ftruncate(fd, off_t{100} << 20) == 0;
      if (fd >= 0) ::close(fd);
      return ok;
    }
  }
  return false;
}

bool is(Odd odd, const fs::path& p) {
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) return false;
  switch (odd) {
    case Odd::Pipe:
      return S_ISFIFO(st.st_mode);
    case Odd::Socket:
      return S_ISSOCK(st.st_mode);
    case Odd::LinkToZero:
      return S_ISLNK(st.st_mode) && fs::read_symlink(p) == "/dev/zero";
    case Odd::HugeFile:
      return S_ISREG(st.st_mode) && st.st_size == (off_t{100} << 20);
  }
  return false;
}

TEST(OddFiles, APipeASocketALinkToADeviceOrAHugeFileAtAnyOfTheGamesNamesLetsTheTitleShow) {
  REQUIRE_GAME_DATA();
  installGameHooks();
  const fs::path dir = fs::temp_directory_path() / ("glimmer-odd-files-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string script = (dir / "title.txt").string();
  std::ofstream(script) << "frames 30\nexists @UIStart/ContentRoot/StartGameBtn\n";
  const std::string answers = "frames 30 = ok\nexists @UIStart/ContentRoot/StartGameBtn = true\n";
  const struct {
    Odd odd;
    const char* what;
  } odds[] = {{Odd::Pipe, "a pipe"},
              {Odd::Socket, "a socket"},
              {Odd::LinkToZero, "a link to /dev/zero"},
              {Odd::HugeFile, "a 100 MB file"}};
  int run = 0;
  for (const char* name : {"gwsshy08", "device_id", "preferences.json", "protected.key"}) {
    for (const auto& o : odds) {
      SCOPED_TRACE(std::string(o.what) + " at " + name);
      const fs::path data = dir / ("data-" + std::to_string(run++));
      fs::create_directories(data);
      ASSERT_TRUE(make(o.odd, data / name));
      eng::folder_lock::resetForTests();
      // Each start is a process of its own, as the binary is.
      eng::Platform::resetForTests();
      std::ostringstream out;
      std::streambuf* old = std::cout.rdbuf(out.rdbuf());
      // The checkout's assets by their absolute path: a build folder outside
      // the checkout has none beside its test binaries.
      std::string a0 = "glimmerfall", a1 = "--headless", a2 = "--data-dir", a3 = data.string(),
                  a4 = "--script", a5 = script,
                  a6 = std::string("--assets=") + GLIMMER_SOURCE_DIR + "/assets";
      char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), a6.data(), nullptr};
      const int rc = eng::runApp(7, argv);
      std::cout.rdbuf(old);
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(out.str(), answers);
      int kept = 0;
      for (const auto& e : fs::directory_iterator(data)) {
        const std::string file = e.path().filename().string();
        if ((file == name || file.starts_with(std::string(name) + ".")) && is(o.odd, e.path())) ++kept;
      }
      EXPECT_EQ(kept, 1) << "the thing at the name is kept, there or aside";
    }
  }
  eng::folder_lock::resetForTests();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
