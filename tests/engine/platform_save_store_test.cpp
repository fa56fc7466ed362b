#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "engine/core/device_clock.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/save_store.hpp"
#include "platform_test_util.hpp"

using namespace eng;
using platform_test::DataDirTest;

using SaveStoreTest = DataDirTest;

namespace {

// A file of its own: a name set aside shares the slot's file until the next
// write replaces the slot, and writing into it would change both.
void writeRaw(const std::string& path, const std::string& bytes) {
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST_F(SaveStoreTest, WritesReadBackAndKeepThePreviousContentAsBackup) {
  SaveStore store(dir);
  EXPECT_EQ(store.load("gwsshy08").status, SaveStore::ReadStatus::Missing);
  EXPECT_FALSE(store.read("gwsshy08").has_value());

  ASSERT_TRUE(store.write("gwsshy08", "first"));
  EXPECT_EQ(store.read("gwsshy08"), "first");
  EXPECT_FALSE(store.readBackup("gwsshy08").has_value());

  const std::string second = "第二 \"quoted\" \\ \n\t" + std::string(70000, 'x');
  ASSERT_TRUE(store.write("gwsshy08", second));
  EXPECT_EQ(store.read("gwsshy08"), second);
  EXPECT_EQ(store.readBackup("gwsshy08"), "first");
  ASSERT_TRUE(store.write("gwsshy08", ""));
  EXPECT_EQ(store.read("gwsshy08"), "");
  EXPECT_EQ(store.readBackup("gwsshy08"), second);

  // One file per slot, named after it, holding the text as a JSON string.
  ASSERT_TRUE(store.write("other", "B64+/=="));
  EXPECT_EQ(file_io::readAll(dir + "/other"), "\"B64+/==\"");
  EXPECT_EQ(store.read("gwsshy08"), "");
  EXPECT_EQ(platform_test::fileMode(dir + "/other"), 0600u);
}

TEST_F(SaveStoreTest, ReadsTextWrittenWithAByteOrderMark) {
  writeRaw(dir + "/slot", "\xEF\xBB\xBF\"abc\"");
  EXPECT_EQ(SaveStore(dir).read("slot"), "abc");
}

TEST_F(SaveStoreTest, AFileThatIsNotOneTextIsUnreadable) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},         {"torn string", "\"abcdef"}, {"bare text", "abcdef"},
      {"number", "12"},           {"object", "{\"a\":\"b\"}"}, {"two strings", "\"a\" \"b\""},
      {"bad escape", "\"a\\q\""},
  };
  SaveStore store(dir);
  for (const auto& c : cases) {
    writeRaw(dir + "/slot", c.bytes);
    LogCapture log;
    EXPECT_EQ(store.load("slot").status, SaveStore::ReadStatus::Unreadable) << c.name;
    EXPECT_FALSE(store.read("slot").has_value()) << c.name;
    EXPECT_TRUE(log.contains("save store: slot slot is unreadable")) << c.name;
  }
}

TEST_F(SaveStoreTest, AFailedWriteReportsFailureAndKeepsTheOldSlot) {
  SaveStore store(dir);
  ASSERT_TRUE(store.write("slot", "old"));
  struct Case {
    const char* name;
    std::string slot;
    std::string text;
    std::function<void()> before;
  } cases[] = {
      {"text not UTF-8", "slot", std::string("\xc3\x28", 2), [] {}},
      {"path in slot id", "../slot", "new", [] {}},
      {"hidden slot id", ".slot", "new", [] {}},
      {"empty slot id", "", "new", [] {}},
      {"slash in slot id", "a/b", "new", [] {}},
  };
  for (const auto& c : cases) {
    c.before();
    LogCapture log;
    EXPECT_FALSE(store.write(c.slot, c.text)) << c.name;
    EXPECT_FALSE(log.lines().empty()) << c.name;
    EXPECT_EQ(store.read("slot"), "old") << c.name;
  }
  EXPECT_FALSE(file_io::exists(dir + "/../slot"));
}

TEST_F(SaveStoreTest, SetAsideGivesTheFileAFreshNameEachTimeAndTheSlotKeepsItsOwn) {
  DeviceClock::setFake(1'800'000'000'000);
  SaveStore store(dir);
  EXPECT_FALSE(store.setAside("slot").has_value());

  std::set<std::string> asides;
  for (int i = 0; i < 3; ++i) {
    writeRaw(dir + "/slot", "broken " + std::to_string(i));
    auto moved = store.setAside("slot");
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->rfind(dir + "/slot.", 0), 0u) << *moved;
    EXPECT_EQ(file_io::readAll(*moved), "broken " + std::to_string(i));
    // The slot's name goes only when the next write renames a slot over it.
    EXPECT_EQ(file_io::readAll(dir + "/slot"), "broken " + std::to_string(i));
    asides.insert(*moved);
  }
  EXPECT_EQ(asides.size(), 3u);  // same second, still three names
  // The last good content travels with the set-aside file, safe from the
  // next writes that replace the slot's backup.
  ASSERT_TRUE(store.write("slot", "good"));
  ASSERT_TRUE(store.write("slot", "good, later"));
  writeRaw(dir + "/slot", "\"torn");
  auto moved = store.setAside("slot");
  ASSERT_TRUE(moved.has_value());
  ASSERT_TRUE(store.write("slot", "fresh 1"));
  ASSERT_TRUE(store.write("slot", "fresh 2"));
  EXPECT_EQ(store.readBackup("slot"), "fresh 1");
  EXPECT_EQ(file_io::readAll(*moved + ".bak"), "\"good\"");
  asides.insert(*moved);

  // A later write starts a fresh slot and leaves the set-aside files alone.
  ASSERT_TRUE(store.write("slot", "fresh"));
  EXPECT_EQ(store.read("slot"), "fresh");
  for (const auto& a : asides) EXPECT_TRUE(file_io::exists(a));
  DeviceClock::clearFake();
}

// Each text carries its own length and a checksum, so a torn one shows.
namespace {

std::string makeText(int generation) {
  std::mt19937 rng(static_cast<unsigned>(generation));
  size_t length = 1000 + rng() % 60000;
  std::string body(length, ' ');
  for (auto& ch : body) ch = static_cast<char>('a' + rng() % 26);
  return std::to_string(generation) + ":" + std::to_string(length) + ":" + body;
}

bool isCompleteText(const std::string& text, int* generation) {
  auto c1 = text.find(':');
  auto c2 = text.find(':', c1 + 1);
  if (c1 == std::string::npos || c2 == std::string::npos) return false;
  *generation = std::stoi(text.substr(0, c1));
  return text == makeText(*generation);
}

}  // namespace

TEST_F(SaveStoreTest, KillingAWriterAtRandomMomentsNeverLeavesATornSlot) {
  SaveStore store(dir);
  ASSERT_TRUE(store.write("slot", makeText(0)));
  Log::setStderrEnabled(false);
  std::mt19937 rng(20261218);
  std::set<int> seen;
  int nextGeneration = 1;
  constexpr int kKills = 220;
  for (int kill = 0; kill < kKills; ++kill) {
    const int first = nextGeneration;
    nextGeneration += 100000;
    int wrote[2];
    ASSERT_EQ(::pipe(wrote), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The round's first text is whole on disk before the parent goes on:
      // the kill then falls in the writes after it, however loaded the
      // machine is.
      SaveStore writer(dir);
      if (!writer.write("slot", makeText(first)) || ::write(wrote[1], "w", 1) != 1) ::_exit(1);
      for (int g = first + 1;; ++g) writer.write("slot", makeText(g));
    }
    ::close(wrote[1]);
    char c = 0;
    const bool told = ::read(wrote[0], &c, 1) == 1;
    ::close(wrote[0]);
    ::usleep(static_cast<useconds_t>(rng() % 6000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(told) << "kill " << kill << ": the writer's first text did not land";
    ASSERT_TRUE(WIFSIGNALED(status));

    auto text = store.read("slot");
    ASSERT_TRUE(text.has_value()) << "after kill " << kill;
    int generation = -1;
    ASSERT_TRUE(isCompleteText(*text, &generation)) << "torn slot after kill " << kill;
    EXPECT_GE(generation, first) << "the round's first text was replaced by an older one, kill " << kill;
    seen.insert(generation);
    if (auto backup = store.readBackup("slot")) {
      int g2 = -1;
      EXPECT_TRUE(isCompleteText(*backup, &g2)) << "torn backup after kill " << kill;
    }
  }
  Log::setStderrEnabled(true);
  // Every round's writer got through: the slot moved on every time.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kKills));
  RecordProperty("distinct_texts", static_cast<int>(seen.size()));
}

// The reader sizes its buffer from the file: files of every size, and files
// whose reported size says nothing (the kernel's), read back whole.
TEST_F(SaveStoreTest, ReadAllReturnsEveryByteWhateverTheFileReportsAsItsSize) {
  std::mt19937 rng(7);
  for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65537}, size_t{3} << 20}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    const std::string path = dir + "/blob" + std::to_string(size);
    writeRaw(path, bytes);
    EXPECT_EQ(file_io::readAll(path), bytes) << size << " bytes";
  }
  const std::optional<std::string> status = file_io::readAll("/proc/self/status");
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(status->find("Pid:"), std::string::npos);
  EXPECT_FALSE(file_io::readAll(dir + "/missing").has_value());
  EXPECT_FALSE(file_io::readAll(dir).has_value());  // a folder is not a file
}

// The writer and the reader keep to one bound: a slot the reader would refuse
// is never written, and the old slot stays.
TEST_F(SaveStoreTest, TheWriterNeverWritesASlotItsReaderRefuses) {
  SaveStore store(dir);
  ASSERT_TRUE(store.write("slot", "old"));
  // Stored as a JSON string: the text and its two quotes.
  const std::string largest(file_io::kSlotMaxBytes - 2, 'a');
  ASSERT_TRUE(store.write("slot", largest));
  EXPECT_EQ(store.read("slot"), largest);
  LogCapture log;
  errno = 0;
  EXPECT_FALSE(store.write("slot", largest + "a"));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_TRUE(
      log.contains("save store: slot slot not written: the save is larger than the slot's bound of 67108864 "
                   "bytes (67108865 bytes)"));
  EXPECT_EQ(store.read("slot"), largest);
  // Escapes count as written: 32 Mi quotes take 64 MiB escaped, and two more.
  std::string why;
  LogCapture quiet;
  EXPECT_FALSE(store.write("slot", std::string(file_io::kSlotMaxBytes / 2, '"'), &why));
  EXPECT_EQ(why, "the save is larger than the slot's bound of 67108864 bytes");
  EXPECT_TRUE(quiet.lines().empty());
  EXPECT_EQ(store.read("slot"), largest);
}

// A slot that is a link is replaced by a file of the slot's own, with one
// line; the file it named is never written.
TEST_F(SaveStoreTest, ASlotThatIsALinkBecomesAFileOfItsOwnAndTheLinkedFileIsLeftAsItWas) {
  SaveStore store(dir);
  const std::string elsewhere = dir + "/elsewhere";
  std::filesystem::create_directories(elsewhere);
  writeRaw(elsewhere + "/mine", "\"linked\"");
  std::filesystem::create_symlink(elsewhere + "/mine", dir + "/slot");
  EXPECT_EQ(store.read("slot"), "linked");
  LogCapture log;
  ASSERT_TRUE(store.write("slot", "new"));
  ASSERT_TRUE(store.write("slot", "newer"));
  EXPECT_EQ(file_io::readAll(elsewhere + "/mine"), "\"linked\"");
  EXPECT_FALSE(std::filesystem::is_symlink(dir + "/slot"));
  EXPECT_EQ(store.read("slot"), "newer");
  EXPECT_EQ(store.readBackup("slot"), "new");
  int lines = 0;
  for (const auto& l : log.lines()) {
    lines += l.text == "save store: slot slot was a link to " + elsewhere +
                           "/mine; it is now a file of its own in " + dir + ", and " + elsewhere +
                           "/mine is left as it was";
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SaveStoreTest, ASocketAtAFilesNameIsNoRegularFile) {
  const std::string path = dir + "/sock";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  errno = 0;
  EXPECT_FALSE(file_io::readAll(path).has_value());
  EXPECT_EQ(errno, EINVAL);
  ::close(fd);
}
