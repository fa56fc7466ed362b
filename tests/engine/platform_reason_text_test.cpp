// The reasons the system gives, as the player reads them in a box: each in
// Chinese, none in strerror's English.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "engine/platform/reason_text.hpp"

using eng::reasonInChinese;

TEST(ReasonText, EveryReasonReadsInChinese) {
  const struct {
    int error;
    std::string text;
  } cases[] = {
      {EACCES, "没有访问权限"},
      {EPERM, "系统不允许此操作"},
      {EROFS, "所在的磁盘是只读的"},
      {ENOSPC, "磁盘空间已满"},
      {EDQUOT, "磁盘配额已用完"},
      {ENOENT, "文件或文件夹不存在"},
      {ENOTDIR, "路径上有一项不是文件夹"},
      {EEXIST, "同名的文件已存在"},
      {ELOOP, "路径上的符号链接层数过多"},
      {ENAMETOOLONG, "路径太长"},
      {EIO, "磁盘读写出错"},
      // A save past the slot's bound, a data folder moved in play, and one
      // another game has taken.
      {EFBIG, "文件超过了大小上限"},
      {ESTALE, "存档文件夹已不在原处"},
      {EBUSY, "另一个游戏正在使用存档文件夹"},
      // Any other is named by its number.
      {EXDEV, "系统错误，错误码 " + std::to_string(EXDEV)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(reasonInChinese(c.error), c.text);
  }
}
