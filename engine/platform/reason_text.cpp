/*
 * Turns an error number into a fixed Chinese phrase with one switch; it keeps no state and does
 * not read errno itself, so callers pass the value they saved from the failed call.
 */
#include "engine/platform/reason_text.hpp"

#include <cerrno>

namespace eng {

std::string reasonInChinese(int error) {
  switch (error) {
    case EACCES:
      return "没有访问权限";
    case EPERM:
      return "系统不允许此操作";
    case EROFS:
      return "所在的磁盘是只读的";
    case ENOSPC:
      return "磁盘空间已满";
    case EDQUOT:
      return "磁盘配额已用完";
    case ENOENT:
      return "文件或文件夹不存在";
    case ENOTDIR:
      return "路径上有一项不是文件夹";
    case EEXIST:
      return "同名的文件已存在";
    case ELOOP:
      return "路径上的符号链接层数过多";
    case ENAMETOOLONG:
      return "路径太长";
    case EIO:
      return "磁盘读写出错";
    case EFBIG:
      return "文件超过了大小上限";
    // This phrase and the next speak of the save folder, so they suit only errors about that
    // folder.
    case ESTALE:
      return "存档文件夹已不在原处";
    case EBUSY:
      return "另一个游戏正在使用存档文件夹";
    default:
      return "系统错误，错误码 " + std::to_string(error);
  }
}

}  // namespace eng
