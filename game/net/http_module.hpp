#pragma once
// The game's server protocol: one class operation per request. Each builds
// its form in the protocol's order, joins its path to the server base and
// queues it through HttpClient. Callbacks may be empty.
//
//   HttpModule::getServerTime([](const std::string& reply) { ... },
//                             [](const std::string& error) { ... });
//
// Reply handlers read strictly with the reply:: helpers below: a missing key
// or a value of another kind throws ReplyError, which the request queue
// catches and logs; what the handler stored before stays.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/resources/json_value.hpp"
#include "game/net/http_client.hpp"
#include "game/shell/reply_error.hpp"

class HttpModule {
 public:
  using TextCallback = HttpClient::TextCallback;

  // The server base: `GameConst::CenterAppPath()`, or the --server address of
  // this run in place of CenterUrl (port 8020 when it names none).
  static std::string AppPath();
  // The base of a server address given as "http://HOST[:PORT][/]": ends with
  // "/"; empty when the text is not such an address.
  static std::string CenterUrlFor(std::string_view server);

  static void checkGameVersion(TextCallback onSuccess, TextCallback onFailed);
  static void login(const std::string& account, const std::string& password, TextCallback onSuccess,
                    TextCallback onFailed);
  static void getGameInfo(TextCallback onSuccess, TextCallback onFailed);
  static void getServerTime(TextCallback onSuccess, TextCallback onFailed);
  static void getAdInfo(TextCallback onSuccess, TextCallback onFailed);
  static void watchAdvertise(int adType, TextCallback onSuccess, TextCallback onFailed);
  static void uploadCloudSave(const std::string& content, TextCallback onSuccess, TextCallback onFailed);
  static void getCloudSave(TextCallback onSuccess, TextCallback onFailed);
  static void rankReport(TextCallback onSuccess, TextCallback onFailed);
  static void rankGet(int type, TextCallback onSuccess, TextCallback onFailed);
  static void activeCode(const std::string& code, int createTime, TextCallback onSuccess,
                         TextCallback onFailed);

  // The login password as the server expects it: XXTEA under the first 16
  // bytes of GameEncryptoKey + account, Base64.
  static std::string encryptPassword(const std::string& account, const std::string& password);
  // The reply text with the value of every "token" member replaced by "***",
  // for logging a login reply.
  static std::string withoutToken(const std::string& reply);
};

namespace reply {
// Parses a reply; throws ReplyError when it is not JSON. The document must
// outlive the values read from it.
eng::JsonValue parse(eng::JsonDocument& doc, const std::string& text, std::string_view what);
// Each throws ReplyError naming the key (never the value) when the key is
// missing or of another kind.
eng::JsonValue member(const eng::JsonValue& obj, std::string_view key);
int32_t readInt(const eng::JsonValue& obj, std::string_view key);
std::string readText(const eng::JsonValue& obj, std::string_view key);
// A string holding a decimal 32-bit integer.
int32_t readTextAsInt(const eng::JsonValue& obj, std::string_view key);
// A number or a string whose text is a decimal 32-bit integer.
int32_t readAnyAsInt(const eng::JsonValue& obj, std::string_view key);
// A string; the 64-bit integer it holds, 0 when it does not parse.
int64_t readTextAs64(const eng::JsonValue& obj, std::string_view key);
// A 32-bit server time (seconds since 1970) that the 32-bit game clock can
// still count on from for a year; a time before 1970 or later than that is
// refused like a malformed reply.
int32_t readServerTime(const eng::JsonValue& obj, std::string_view key);
eng::JsonValue readObject(const eng::JsonValue& obj, std::string_view key);
eng::JsonValue readArray(const eng::JsonValue& obj, std::string_view key);
}  // namespace reply
