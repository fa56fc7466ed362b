#pragma once
// What the system gave as the reason a file or folder could not be used, in
// the player's language, for the texts the player reads (the log keeps
// strerror's English).
#include <string>

namespace eng {

// errno's value in Chinese; a value without words of its own is named by its
// number.
std::string reasonInChinese(int error);

}  // namespace eng
