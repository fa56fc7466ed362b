/*
 * Builds each server request as an ordered form, sends it through a short-lived HttpClient, and
 * supplies the readers that take replies apart. The request operations share sendGet and sendPost,
 * which work out the server base anew for each call, so a request follows the server address in
 * force when it is made. Requests made for a logged-in player take the token from DataManager. The
 * readers look their key up through member, so a missing key or a parent that is not an object is
 * caught in one place.
 */
#include "game/net/http_module.hpp"

#include <charconv>
#include <climits>
#include <string>

#include "engine/app/run_loop.hpp"
#include "engine/platform/platform.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/player/crypto.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "glimmer_settings.hpp"

namespace {
constexpr int kDefaultPort = 8020;

void sendGet(const std::string& path, HttpForm form, HttpModule::TextCallback ok,
             HttpModule::TextCallback fail) {
  // The path is joined as it stands, with no separator added, so the paths passed in begin without
  // a slash.
  std::make_shared<HttpClient>(HttpModule::AppPath() + path, std::move(form), std::move(ok), std::move(fail))
      ->Get();
}

void sendPost(const std::string& path, HttpForm form, HttpModule::TextCallback ok,
              HttpModule::TextCallback fail) {
  std::make_shared<HttpClient>(HttpModule::AppPath() + path, std::move(form), std::move(ok), std::move(fail))
      ->Post();
}

// Read while the form is built: a request already waiting in the queue keeps the token it was made
// with.
const std::string& token() { return DataManager::Instance().token; }

// from_chars stops at the first character it cannot use, so the end check is what refuses "12a".
// In that case out already holds 12, so callers must not use it after a false return. A leading
// space or "+", and a number too large for T, fail too.
template <class T>
bool parseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

std::string keyText(std::string_view key) { return "\"" + std::string(key) + "\""; }
}  // namespace

// After the scheme, "HOST//" is trimmed to "HOST" and gives "HOST:8020/", while "HOST:9000" keeps
// its own port. "HOST:", "HOST:0" and "HOST:70000" give an empty text.
std::string HttpModule::CenterUrlFor(std::string_view server) {
  constexpr std::string_view scheme = "http://";
  if (server.substr(0, scheme.size()) != scheme) return {};
  std::string_view rest = server.substr(scheme.size());
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  // Request paths are appended to the result, so a path, query, fragment, user name or space left
  // in the host part would spoil the address.
  if (rest.empty() || rest.find_first_of("/?#@ ") != std::string_view::npos) return {};
  std::string url(server.substr(0, scheme.size()));
  url += rest;
  size_t colon = rest.rfind(':');
  if (colon == std::string_view::npos) {
    url += ":" + std::to_string(kDefaultPort);
  } else {
    int port = 0;
    // from_chars accepts a minus sign, so the lower bound is needed as well as the upper one.
    if (!parseWhole(rest.substr(colon + 1), port) || port <= 0 || port > 65535) return {};
  }
  return url + "/";
}

std::string HttpModule::AppPath() {
  const std::string& server = eng::runServerUrl();
  std::string buildDefault =
      std::string(glimmer_settings::kServerHost) + ":" + std::to_string(glimmer_settings::kServerPort);
  // The build's own default is compared as "host:port" without a scheme; a match means this run
  // named no other server.
  if (server.empty() || server == buildDefault) return GameConst::CenterAppPath();
  std::string center = CenterUrlFor(server);
  // An address that CenterUrlFor refuses falls back to the built-in base instead of failing the
  // request.
  if (center.empty()) return GameConst::CenterAppPath();
  return center + glimmer_settings::kServerAppPath;
}

// Sends the device id and no token, so it does not depend on a login.
void HttpModule::checkGameVersion(TextCallback onSuccess, TextCallback onFailed) {
  HttpForm form;
  form.set("mac_id", eng::Platform::deviceId());
  form.set("is_test", "0");
  sendGet("api/app_version/checkgame/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

void HttpModule::login(const std::string& account, const std::string& password, TextCallback onSuccess,
                       TextCallback onFailed) {
  HttpForm form;
  form.set("account", account);
  // An empty password goes out as an empty passwd field, because encryptPassword returns early for
  // it.
  form.set("passwd", encryptPassword(account, password));
  sendGet("account/user/login/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

void HttpModule::getGameInfo(TextCallback onSuccess, TextCallback onFailed) {
  HttpForm form;
  form.set("token", token());
  sendPost("api/statistic/gameinfo/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

void HttpModule::getServerTime(TextCallback onSuccess, TextCallback onFailed) {
  HttpForm form;
  form.set("token", token());
  sendGet("api/statistic/gettime/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

void HttpModule::getAdInfo(TextCallback onSuccess, TextCallback onFailed) {
  HttpForm form;
  form.set("token", token());
  sendGet("api/statistic/getAdInfo/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

void HttpModule::watchAdvertise(int adType, TextCallback onSuccess, TextCallback onFailed) {
  HttpForm form;
  // The account field carries the token here and in the save, ranking and code requests below; the
  // three requests above send it as token.
  form.set("account", token());
  form.set("ad_type", std::to_string(adType));
  sendGet("api/statistic/advertise_watch/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

void HttpModule::uploadCloudSave(const std::string& content, TextCallback onSuccess, TextCallback onFailed) {
  HttpForm form;
  form.set("account", token());
  form.set("content", content);
  // Both cloud save operations post to the same path and differ by type: 2 stores the content, 1
  // asks for the stored save.
  form.set("type", "2");
  sendPost("api/statistic/cloudsave/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

void HttpModule::getCloudSave(TextCallback onSuccess, TextCallback onFailed) {
  HttpForm form;
  form.set("account", token());
  form.set("content", "");
  form.set("type", "1");
  sendPost("api/statistic/cloudsave/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

void HttpModule::rankReport(TextCallback onSuccess, TextCallback onFailed) {
  DataManager& hub = DataManager::Instance();
  // Without a player nothing is queued and neither callback runs, so a caller must not wait for an
  // answer.
  if (!hub.player) return;
  const PlyPlayer& p = *hub.player;
  HttpForm form;
  form.set("account", token());
  form.set("level", std::to_string(p.level));
  // Several field names do not describe what they carry: average_damage holds battle_point,
  // max_damage holds exp, total_equip the map index, artifact_count pass_max_map_level and job the
  // is_gm value. Keep the pairs as they are when changing the player's fields. The values become
  // text here, so later changes to the player do not reach a queued report.
  form.set("average_damage", eng::bigToString(p.battle_point));
  form.set("max_damage", eng::bigToString(p.exp));
  form.set("kill_monster", std::to_string(p.history_kill_monster));
  form.set("online_time", std::to_string(p.history_online_time));
  form.set("offline_time", std::to_string(p.history_offline_time));
  form.set("total_equip", std::to_string(p.getMapIndex()));
  form.set("artifact_count", std::to_string(p.pass_max_map_level));
  form.set("coin", eng::bigToString(p.coin));
  form.set("diamond", eng::bigToString(p.diamond));
  form.set("job", std::to_string(hub.gameInfo.is_gm));
  form.set("max_auto_map_level", "1");
  // These fields have no source in the player data used here and go out as a fixed "0", after the
  // real values.
  for (const char* key : {"kill_boss", "devil_tower_level", "advertise_count", "is_init_job", "vip_level",
                          "advertise_coin", "magic_coin", "lottery_item", "artifact_upgrade_item",
                          "forver_item_1", "forver_item_2", "forver_item_3", "forver_item_4", "device_id"})
    form.set(key, "0");
  sendGet("api/statistic/rankreport/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

void HttpModule::rankGet(int type, TextCallback onSuccess, TextCallback onFailed) {
  HttpForm form;
  form.set("account", token());
  form.set("type", std::to_string(type));
  sendGet("api/statistic/rankget/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

void HttpModule::activeCode(const std::string& code, int createTime, TextCallback onSuccess,
                            TextCallback onFailed) {
  HttpForm form;
  form.set("account", token());
  form.set("active_code", code);
  form.set("create_time", std::to_string(createTime));
  sendGet("api/statistic/activecode/", std::move(form), std::move(onSuccess), std::move(onFailed));
}

std::string HttpModule::encryptPassword(const std::string& account, const std::string& password) {
  if (password.empty()) return {};
  std::string key = std::string(GameConst::GameEncryptoKey) + account;
  // XXTEA takes a 16-byte key. A joined text of 14 bytes gets two zero bytes at its end; one of 30
  // bytes loses its last 14, so account characters past byte 16 have no effect.
  key.resize(16, '\0');
  return Crypto::encryptXXTEA(password, key);
}

// Scans the text rather than parsing it, so it also works on a reply that is not valid JSON. In
// {"token": "ab"} the key is found at 1, the colon at 8 and the opening quote at 10; characters 11
// and 12 become "***" and the search goes on at 15, just past the closing quote.
std::string HttpModule::withoutToken(const std::string& reply) {
  std::string out = reply;
  const std::string key = "\"token\"";
  size_t at = 0;
  while ((at = out.find(key, at)) != std::string::npos) {
    size_t i = at + key.size();
    while (i < out.size() && (out[i] == ' ' || out[i] == '\t' || out[i] == '\r' || out[i] == '\n')) ++i;
    // Without a colon the word is itself a value, not a key, and is passed over.
    if (i >= out.size() || out[i] != ':') {
      at = i;
      continue;
    }
    ++i;
    while (i < out.size() && (out[i] == ' ' || out[i] == '\t' || out[i] == '\r' || out[i] == '\n')) ++i;
    if (i >= out.size() || out[i] != '"') {
      at = i;
      continue;
    }
    size_t end = i + 1;
    while (end < out.size() && out[end] != '"') end += out[end] == '\\' ? 2 : 1;
    // Skipping two characters after a final backslash can overshoot a text that was cut off; this
    // keeps the replaced length in range.
    if (end > out.size()) end = out.size();
    out.replace(i + 1, end - (i + 1), "***");
    // For a cut-off value this may lie one past the end, where find simply reports nothing.
    at = i + 5;
  }
  return out;
}

namespace reply {

// Checks that the text is JSON, not that its root is an object; member does that at the first key
// read.
eng::JsonValue parse(eng::JsonDocument& doc, const std::string& text, std::string_view what) {
  if (!doc.parse(text)) throw ReplyError(std::string(what) + " is not JSON: " + doc.error());
  return doc.root();
}

eng::JsonValue member(const eng::JsonValue& obj, std::string_view key) {
  if (!obj.isObject()) throw ReplyError("reply is not an object where " + keyText(key) + " is read");
  auto v = obj.find(key);
  if (!v) throw ReplyError("reply has no " + keyText(key));
  return *v;
}

int32_t readInt(const eng::JsonValue& obj, std::string_view key) {
  auto v = member(obj, key).getInt32();
  if (!v) throw ReplyError("reply " + keyText(key) + " is not a 32-bit integer");
  return *v;
}

std::string readText(const eng::JsonValue& obj, std::string_view key) {
  auto v = member(obj, key).getString();
  if (!v) throw ReplyError("reply " + keyText(key) + " is not a text");
  return std::string(*v);
}

// Accepts "5" in quotes but not a bare 5, and refuses "5.0" and " 5".
int32_t readTextAsInt(const eng::JsonValue& obj, std::string_view key) {
  std::string text = readText(obj, key);
  int32_t out = 0;
  if (!parseWhole(text, out)) throw ReplyError("reply " + keyText(key) + " is not a whole number");
  return out;
}

// For a key sent in either form: 7 and "7" both give 7, while "7x" and true throw.
int32_t readAnyAsInt(const eng::JsonValue& obj, std::string_view key) {
  eng::JsonValue v = member(obj, key);
  if (auto i = v.getInt32()) return *i;
  if (auto s = v.getString()) {
    int32_t out = 0;
    if (parseWhole(*s, out)) return out;
  }
  throw ReplyError("reply " + keyText(key) + " is not a whole number");
}

int64_t readTextAs64(const eng::JsonValue& obj, std::string_view key) {
  std::string text = readText(obj, key);
  int64_t out = 0;
  // A missing key or a value that is not a string has already thrown, so 0 stands for a real zero
  // or for text that is not a whole 64-bit number.
  if (!parseWhole(text, out)) return 0;
  return out;
}

int32_t readServerTime(const eng::JsonValue& obj, std::string_view key) {
  constexpr int32_t kYearSeconds = 366 * 86400;
  const int32_t time = readInt(obj, key);
  // The year is taken off the limit, not added to time, because that sum could overflow. It is
  // 31622400 seconds, so the latest time accepted is 2115861247.
  if (time < 0 || time > INT32_MAX - kYearSeconds)
    throw ReplyError("reply " + keyText(key) +
                     " is a time the game clock cannot hold: " + std::to_string(time));
  return time;
}

eng::JsonValue readObject(const eng::JsonValue& obj, std::string_view key) {
  eng::JsonValue v = member(obj, key);
  if (!v.isObject()) throw ReplyError("reply " + keyText(key) + " is not an object");
  return v;
}

// An empty array passes, so the caller meets no elements instead of an exception.
eng::JsonValue readArray(const eng::JsonValue& obj, std::string_view key) {
  eng::JsonValue v = member(obj, key);
  if (!v.isArray()) throw ReplyError("reply " + keyText(key) + " is not an array");
  return v;
}

}  // namespace reply
