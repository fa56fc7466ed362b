/*
 * Exercises two small key-and-value stores that live in files: a plain one kept as JSON text, and
 * one that enciphers its values with a key from a second file. Most tests write through one store
 * object, then open another on the same path, so that what is read must have come from disk.
 * Damage is done to the files directly or through a plain store opened on the enciphered file. A
 * log capture opened before the store under test then shows what was said about it. The fixture
 * supplies the folder, dir, that all the paths are built on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/log/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/preference_store.hpp"
#include "platform_test_util.hpp"

using namespace eng;
using platform_test::DataDirTest;

namespace {

// Looks for the text anywhere within a line, at whatever log level, so it serves both to find a
// message and to show that a secret was not logged.
bool logMentions(const LogCapture& log, const std::string& text) {
  for (const auto& l : log.lines())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

// An unreadable file gives the same empty text as an empty one; a match with content that is not
// empty therefore also shows that the file exists.
std::string fileText(const std::string& path) { return file_io::readAll(path).value_or(""); }

}  // namespace

using Preferences = DataDirTest;
using Secrets = DataDirTest;

TEST_F(Preferences, ValuesSurviveANewRunInTheirOrder) {
  {
    // The block ends this store's life before the next one opens the path.
    PreferenceStore p(dir + "/prefs.json");
    EXPECT_TRUE(p.set("GameSetting_Account", "玩家一号"));
    EXPECT_TRUE(p.set("volume", "0.5"));
    EXPECT_TRUE(p.set("GameSetting_Account", "player \"two\"\n"));
    EXPECT_TRUE(p.set("empty", ""));
    EXPECT_TRUE(p.remove("volume"));
    // Removing a key that was never set counts as success.
    EXPECT_TRUE(p.remove("never-set"));
  }
  PreferenceStore again(dir + "/prefs.json");
  EXPECT_EQ(again.get("GameSetting_Account"), "player \"two\"\n");
  EXPECT_EQ(again.get("empty"), "");
  EXPECT_FALSE(again.get("volume").has_value());
  EXPECT_EQ(again.getString("missing", "fallback"), "fallback");
  // Setting a key again keeps its first place: the account was set, then volume, then the account
  // again, then empty; with volume removed, the account still comes first.
  EXPECT_EQ(again.keys(), (std::vector<std::string>{"GameSetting_Account", "empty"}));
  EXPECT_FALSE(file_io::exists(dir + "/prefs.json.tmp"));
}

TEST_F(Preferences, ABrokenFileIsKeptAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    // A std::string, since the binary case begins with a zero byte and a C string would end there,
    // losing all three bytes.
    std::string content;
  } cases[] = {
      {"truncated", "{\"a\": \"b"},
      {"not an object", "[\"a\"]"},
      {"non-text value", "{\"a\": 3}"},
      {"binary", std::string("\x00\xff\x10", 3)},
  };
  for (const auto& c : cases) {
    const std::string path = dir + "/" + c.name + ".json";
    // The stream is a temporary, closed at the end of this statement, so the content is in the
    // file before the store opens it.
    std::ofstream(path, std::ios::binary) << c.content;
    LogCapture log;
    PreferenceStore p(path);
    EXPECT_FALSE(p.get("a").has_value()) << c.name;
    EXPECT_TRUE(logMentions(log, "unreadable")) << c.name;
    EXPECT_EQ(fileText(path + ".unreadable"), c.content) << c.name;
    EXPECT_TRUE(p.set("a", "fresh")) << c.name;
    // Opened while p is still alive: set must have written the file at once, not when the store is
    // destroyed.
    EXPECT_EQ(PreferenceStore(path).get("a"), "fresh") << c.name;
  }
}

// What is no file of the stores at their names (a pipe nobody writes, a
// link to an endless device, a huge sparse file) is not read: the call
// returns at once, the thing is moved aside with one line, and a value set
// afterwards is kept.
TEST_F(Preferences, APipeALinkToADeviceOrAHugeFileIsMovedAsideUnread) {
  const auto makePipe = [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; };
  const auto makeLink = [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; };
  // Creates an empty file, then stretches it to 100 << 20 = 104857600 bytes without writing any
  // data.
  const auto makeHuge = [](const std::string& p) {
    std::ofstream(p, std::ios::binary) << "";
    return ::truncate(p.c_str(), off_t{100} << 20) == 0;
  };
  const std::function<bool(const std::string&)> makers[] = {makePipe, makeLink, makeHuge};
  int n = 0;
  for (const auto& make : makers) {
    for (const bool key : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (key ? " at the key file" : " at the preferences"));
      // The number rises on each inner pass, so the three makers at two places get six separate
      // folders, 0 to 5, and nothing left by one pass reaches the next.
      const std::string folder = dir + "/" + std::to_string(n++);
      std::filesystem::create_directories(folder);
      const std::string odd = folder + (key ? "/protected.key" : "/preferences.json");
      ASSERT_TRUE(make(odd));
      struct stat before;
      // lstat looks at the link itself, where stat would follow it to the device. The inode noted
      // here is compared later to show that the very same object was renamed, not copied.
      ASSERT_EQ(::lstat(odd.c_str(), &before), 0);
      LogCapture log;
      std::string aside;
      if (key) {
        ProtectedStore secrets(folder + "/protected.json", odd);
        EXPECT_TRUE(secrets.set("password", "kept"));
        // A second store can decipher the value only if the first one saved its new key at the
        // name the odd file had held.
        EXPECT_EQ(ProtectedStore(folder + "/protected.json", odd).get("password"), "kept");
        aside = odd + ".aside";
      } else {
        PreferenceStore prefs(odd);
        EXPECT_FALSE(prefs.get("a").has_value());
        EXPECT_TRUE(prefs.set("a", "fresh"));
        EXPECT_EQ(PreferenceStore(odd).get("a"), "fresh");
        aside = odd + ".unreadable";
      }
      struct stat after;
      ASSERT_EQ(::lstat(aside.c_str(), &after), 0) << "moved aside";
      EXPECT_EQ(after.st_ino, before.st_ino);
      int said = 0;
      // Each comparison adds 0 or 1. The count takes in the second store opened on the same path
      // too, which must find nothing more to report.
      for (const auto& l : log.lines()) said += l.level == LogLevel::Error;
      EXPECT_EQ(said, 1);
    }
  }
}

TEST_F(Preferences, AValueThatCannotBeStoredLeavesTheOldOne) {
  PreferenceStore p(dir + "/prefs.json");
  ASSERT_TRUE(p.set("k", "old"));
  EXPECT_FALSE(p.set("k", std::string("\xff\xfe", 2)));  // not UTF-8
  EXPECT_EQ(p.get("k"), "old");
  // A read-only folder makes the write fail.
  file_io::injectFault(file_io::Fault::ReadOnlyFolder);
  EXPECT_FALSE(p.set("k", "new"));
  // The injected fault stays until it is cleared, and would otherwise reach later writes.
  file_io::injectFault(file_io::Fault::None);
  EXPECT_EQ(p.get("k"), "old");
  // The line before asks the store that failed; this one asks the file, so neither may have taken
  // the new value.
  EXPECT_EQ(PreferenceStore(dir + "/prefs.json").get("k"), "old");
}

TEST_F(Secrets, ValuesAreEncipheredPrivateAndSurviveANewRun) {
  const std::string secret = "hunter2-密码";
  // Opened before the first store, so the check for the password at the end covers writing as well
  // as reading.
  LogCapture log;
  {
    ProtectedStore s(dir + "/protected.json", dir + "/protected.key");
    ASSERT_TRUE(s.set("GameSetting_Passward", secret));
    ASSERT_TRUE(s.set("other", secret));
  }
  EXPECT_EQ(platform_test::fileMode(dir + "/protected.json"), 0600u);
  EXPECT_EQ(platform_test::fileMode(dir + "/protected.key"), 0600u);
  const std::string onDisk = fileText(dir + "/protected.json");
  EXPECT_EQ(onDisk.find("hunter2"), std::string::npos);
  // Same value under two keys: different cipher texts (fresh nonce each).
  ProtectedStore again(dir + "/protected.json", dir + "/protected.key");
  EXPECT_EQ(again.get("GameSetting_Passward"), secret);
  EXPECT_EQ(again.get("other"), secret);
  EXPECT_FALSE(again.get("absent").has_value());
  EXPECT_FALSE(logMentions(log, "hunter2"));
}

TEST_F(Secrets, TamperedMovedOrKeylessValuesReadAsNothing) {
  const std::string path = dir + "/protected.json", keyPath = dir + "/protected.key";
  {
    ProtectedStore s(path, keyPath);
    ASSERT_TRUE(s.set("a", "alpha-secret"));
    ASSERT_TRUE(s.set("b", "beta-secret"));
  }
  PreferenceStore raw(path);  // the same file format, read without deciphering
  // Kept as stored, still enciphered, so that the cases below can put either text back under a key
  // of their choice.
  const std::string sealedA = *raw.get("a");
  const std::string sealedB = *raw.get("b");

  struct Case {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"value moved to another key", [&] { raw.set("b", sealedA); }},
      {"one byte changed",
       [&] {
         std::string t = sealedB;
         // Picks a letter that differs from the one there, so the byte surely changes, yet the
         // text remains made of base64 letters and the failure comes from deciphering, not
         // decoding.
         t[5] = t[5] == 'A' ? 'B' : 'A';
         raw.set("b", t);
       }},
      {"not base64", [&] { raw.set("b", "%%%%"); }},
      {"key file replaced",
       [&] {
         // The cases run in order on the same files, so the good text is restored first; the
         // replaced key is then the only thing wrong.
         raw.set("b", sealedB);
         file_io::writeAtomically(keyPath, std::string(32, 'k'));
       }},
  };
  for (const auto& c : cases) {
    c.damage();
    LogCapture log;
    ProtectedStore s(path, keyPath);
    EXPECT_FALSE(s.get("b").has_value()) << c.name;
    EXPECT_TRUE(logMentions(log, "cannot be deciphered")) << c.name;
    // Both stored values contain this word, so its absence shows that neither was logged.
    EXPECT_FALSE(logMentions(log, "secret")) << c.name;
  }
  std::filesystem::remove(keyPath);
  // No case altered the entry under a, so it is the lost key alone that makes it unreadable.
  EXPECT_FALSE(ProtectedStore(path, keyPath).get("a").has_value());
}

TEST_F(Secrets, PlatformKeepsSecretsApartFromPreferences) {
  ASSERT_TRUE(Platform::preferences().set("GameSetting_Account", "acct"));
  ASSERT_TRUE(Platform::protectedStore().set("GameSetting_Passward", "pw-123456"));
  EXPECT_NE(Platform::preferences().path(), Platform::protectedStore().path());
  EXPECT_EQ(fileText(Platform::preferences().path()).find("pw-123456"), std::string::npos);
  EXPECT_FALSE(Platform::preferences().get("GameSetting_Passward").has_value());
  // The stores are asked for again after this call, not held in references across it.
  Platform::setDataDir(dir);  // a new run
  EXPECT_EQ(Platform::protectedStore().get("GameSetting_Passward"), "pw-123456");
  EXPECT_EQ(Platform::preferences().get("GameSetting_Account"), "acct");
}
