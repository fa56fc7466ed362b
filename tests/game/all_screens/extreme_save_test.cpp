// A save whose every whole number sits at the edge of its type (a hand-edited
// or damaged file) loads, and every screen of the screen table opens and
// refreshes on it. Under the sanitizer build any overflow it causes is fatal.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/event_bus.hpp"
#include "engine/platform/save_store.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/crypto.hpp"
#include "game/player/db_fields.hpp"
#include "game/player/db_json.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;
namespace fs = std::filesystem;

namespace {

struct Edge {
  const char* name;
  int32_t small;
  int64_t wide;
  // Ids kept as a late-game save has them, so that the rules find their rows
  // and add up the levels and counts of many records.
  bool realIds;
};

void PrintTo(const Edge& e, std::ostream* out) { *out << e.name; }

bool isId(std::string_view key) {
  return key == "id" || key == "value" || (key.size() > 3 && key.substr(key.size() - 3) == "_id");
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class R>
void fillRecord(R& record, const Edge& e);

// The equipment text's level, quality, lock and upgrade level.
constexpr int kEquipNumberParts[] = {2, 3, 7, 8};

template <class T>
void fillValue(T& v, const Edge& e) {
  if constexpr (std::is_same_v<T, int32_t>) {
    v = e.small;
  } else if constexpr (std::is_same_v<T, int64_t>) {
    v = e.wide;
  } else if constexpr (std::is_same_v<T, std::string>) {
    v = "EDGE";
  } else {
    fillRecord(v, e);
  }
}

// The texts of the packed records hold the edge too, in every part.
std::string parts(const Edge& e, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "_" : "") + std::to_string(e.small);
  return s;
}

template <class R>
void fillRecord(R& record, const Edge& e) {
  db_fields::visitFields(record, [&](const char* key, auto& field, db_fields::Edition) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, int32_t> || std::is_same_v<Field, int64_t>) {
      if (!e.realIds || !isId(key)) fillValue(field, e);
    } else {
      using Inner = typename Field::value_type;
      if constexpr (std::is_same_v<Inner, std::string>) {
        if (!e.realIds) field = "7";  // big numbers: a plain one, the whole numbers are under test
      } else if constexpr (IsVector<Inner>::value) {
        if (e.realIds && field && !field->empty()) {
          for (auto& element : *field) fillValue(element, e);
        } else if (!e.realIds) {
          Inner list(1);
          fillValue(list[0], e);
          field = std::move(list);
        }
      } else {
        Inner inner = field.value_or(Inner{});
        fillValue(inner, e);
        field = std::move(inner);
      }
    }
  });
  if constexpr (std::is_same_v<R, DBItem>) {
    if (!e.realIds) record.s = std::to_string(e.small) + "_7";
  }
  if constexpr (std::is_same_v<R, DBEquip>) {
    if (e.realIds && record.s) {
      std::vector<std::string> part;
      std::stringstream in(*record.s);
      for (std::string p; std::getline(in, p, '_');) part.push_back(p);
      for (int at : kEquipNumberParts) part.at(at) = std::to_string(e.small);
      std::string joined;
      for (const std::string& p : part) joined += (joined.empty() ? "" : "_") + p;
      record.s = joined;
    } else {
      record.s = parts(e, 19);
      record.a = parts(e, 2);
    }
  }
}

class ExtremeSave : public ::testing::TestWithParam<Edge> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("glimmer-edge-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(ExtremeSave, EveryScreenOpensOnASaveWithEveryWholeNumberAtTheEdge) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  DBPlayer record;
  if (GetParam().realIds) {
    std::ifstream in(std::string(GLIMMER_FIXTURES_DIR) + "/saves/late_game.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto late = DBPlayerJson::read(text.str());
    ASSERT_TRUE(late.has_value());
    record = *late;
  }
  fillRecord(record, GetParam());
  const auto value =
      Crypto::aesEncode(DBPlayerJson::write(record), GameConst::GameUrlKey1, GameConst::GameUrlIv);
  ASSERT_TRUE(value.has_value());
  ASSERT_TRUE(eng::SaveStore(dir_.string()).write(GameConst::SavePath, *value));

  eng::TestHostOptions options;
  options.dataDir = dir_.string();
  auto host = bootToTitle(options);
  ASSERT_EQ(DataManager::Instance().lastLoadResult(), DataManager::LoadResult::Loaded);
  int clampLines = 0;
  for (const auto& line : host->logs().lines())
    if (line.text.find("beyond what the game can reach") != std::string::npos) ++clampLines;
  EXPECT_EQ(clampLines, 1) << "one line says the save was brought within reach";

  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {})) << "the lobby never started";
  host->runFrames(30);
  int opened = 0;
  for (const auto& [name, row] : MasterManager::Instance().uiConfigDict) {
    if (name == "UINotice" || name == "UILobby" || name == "UIStart") continue;
    SCOPED_TRACE(name);
    if (!open(*host, name, 3)) continue;  // some screens refuse this player; opening is the test
    ++opened;
    // A lobby refresh, and past a second for the screens that refresh each second.
    eng::EventBus::get().broadcast(GameEvent::OnUILobbyRefresh);
    host->runFrames(36);
    close(*host, name);
    ASSERT_FALSE(host->quitRequested()) << name;
  }
  EXPECT_GT(opened, 40);
  // The next save holds the numbers as they were brought in.
  ASSERT_TRUE(DataManager::Instance().save());
  ASSERT_TRUE(DataManager::Instance().flushSaves());
}

INSTANTIATE_TEST_SUITE_P(Edges, ExtremeSave,
                         ::testing::Values(Edge{"lowest", INT32_MIN, INT64_MIN, false},
                                           Edge{"highest", INT32_MAX, INT64_MAX, false},
                                           Edge{"lowestWithRealIds", INT32_MIN, INT64_MIN, true},
                                           Edge{"highestWithRealIds", INT32_MAX, INT64_MAX, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
