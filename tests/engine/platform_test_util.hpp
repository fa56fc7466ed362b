/*
 * Gives each test its own temporary data folder and resets the shared platform and notice state
 * before and after it, so nothing carries over.
 */
#pragma once
// A fresh data folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/app_notices.hpp"
#include "engine/platform/platform.hpp"

namespace platform_test {

inline std::string makeTempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "glimmer-io-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
  char* made = ::mkdtemp(templ.data());
  return made ? std::string(made) : std::string();
}

inline unsigned fileMode(const std::string& path) {
  struct stat st {};
  // A failed stat reads as mode 0.
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    eng::Platform::resetForTests();
    eng::Platform::setDataDir(dir);
    eng::AppNotices::get().clear();
  }
  void TearDown() override {
    eng::Platform::resetForTests();
    eng::AppNotices::get().clear();
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
};

}  // namespace platform_test
