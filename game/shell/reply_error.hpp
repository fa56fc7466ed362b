#pragma once
// Thrown by a reply handler that cannot read a server reply; the request
// queue catches it and logs the failure.
#include <stdexcept>
#include <string>

class ReplyError : public std::runtime_error {
 public:
  explicit ReplyError(const std::string& why) : std::runtime_error(why) {}
};
