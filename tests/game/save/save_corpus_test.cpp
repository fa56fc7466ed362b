// Slots written by earlier versions of the game, kept as the game wrote them
// (cipher, Base64, JSON string and all) under tests/fixtures/save_corpus/
// <version>/, each beside the record it holds: every later
// build loads each one with every stored field equal. A field a later version
// adds is absent from all of them and must take its default.
#include "game/player/db_fields.hpp"

// A made-up later version's record: today's fields and two added after them.
struct LaterPlayer : DBPlayer {
  int32_t later_count = 7;
  std::optional<std::string> later_text;
};

namespace db_fields {
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, LaterPlayer>
void visitFields(R& r, F&& f) {
  visitFields(static_cast<std::conditional_t<std::is_const_v<R>, const DBPlayer&, DBPlayer&>>(r), f);
  f("later_count", r.later_count, Edition{1, 1, 0});
  f("later_text", r.later_text, Edition{1, 1, 0});
}
}  // namespace db_fields

#include <nlohmann/json.hpp>

#include "engine/platform/json_text.hpp"
#include "game/player/db_json_read.hpp"
#include "save_pipeline_fixture.hpp"

namespace {

using namespace save_pipeline;
using nlohmann::json;

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct CorpusSlot {
  std::string name;
  fs::path slot, expected;
};

std::vector<CorpusSlot> corpus() {
  std::vector<CorpusSlot> out;
  for (const auto& edition : fs::directory_iterator(GLIMMER_SOURCE_DIR "/tests/fixtures/save_corpus"))
    for (const auto& e : fs::directory_iterator(edition.path()))
      if (e.path().extension() == ".slot") {
        fs::path expected = e.path();
        expected.replace_extension(".json");
        out.push_back(
            {edition.path().filename().string() + "/" + e.path().stem().string(), e.path(), expected});
      }
  std::sort(out.begin(), out.end(), [](const CorpusSlot& a, const CorpusSlot& b) { return a.name < b.name; });
  return out;
}

// Every key the stored record has, at any depth, holds the same value in the
// loaded one; keys only the loaded one has (fields added since) are not
// looked at.
void expectStoredFieldsEqual(const json& stored, const json& loaded, const std::string& path) {
  if (stored.is_object()) {
    ASSERT_TRUE(loaded.is_object()) << path;
    for (const auto& [key, value] : stored.items()) {
      ASSERT_TRUE(loaded.contains(key)) << path << "." << key;
      expectStoredFieldsEqual(value, loaded[key], path + "." + key);
    }
  } else if (stored.is_array()) {
    ASSERT_TRUE(loaded.is_array()) << path;
    ASSERT_EQ(stored.size(), loaded.size()) << path;
    for (size_t i = 0; i < stored.size(); ++i)
      expectStoredFieldsEqual(stored[i], loaded[i], path + "[" + std::to_string(i) + "]");
  } else {
    EXPECT_EQ(stored, loaded) << path;
  }
}

TEST_F(SavePipeline, EverySlotOfTheCorpusLoadsWithEveryStoredFieldEqual) {
  const auto slots = corpus();
  ASSERT_GE(slots.size(), 3u);
  for (const CorpusSlot& c : slots) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string bytes = readFile(c.slot);
    writeSlotFile(bytes);
    eng::LogCapture logs;
    DataManager& dm = restart();
    ASSERT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Loaded);
    EXPECT_FALSE(logs.contains("beyond what the game can reach"));
    json stored = json::parse(readFile(c.expected));
    // A save is stamped with the moment it is written.
    EXPECT_EQ(dm.player->last_save_time, stored["last_save_time"].get<int>());
    stored.erase("last_save_time");
    // The battle point is derived again from the tables at every load, so a
    // later data set gives it another value.
    stored.erase("battle_point");
    expectStoredFieldsEqual(stored, json::parse(dm.getSaveJson()), "");
    EXPECT_EQ(readFile(slotPath()), bytes) << "loading wrote the slot";
  }
}

// The slot check of a build that has added fields: the corpus loads, the new
// fields take their defaults, and a slot lacking a field of the first
// version is still damaged.
TEST(SaveEditions, AFieldOfALaterVersionIsNotRequiredOfTheSavesWrittenBeforeIt) {
  const auto read = [](const std::string& content, std::string* why) {
    return db_json_read::readSaveRecord<LaterPlayer>(content, why, DBPlayerJson::Fields::EverySaveField);
  };
  for (const CorpusSlot& c : corpus()) {
    SCOPED_TRACE(c.name);
    const auto text = eng::json_text::decodeString(fileText(c.slot));
    ASSERT_TRUE(text.has_value());
    const auto content = Crypto::aesDecode(*text, GameConst::GameUrlKey1, GameConst::GameUrlIv);
    ASSERT_TRUE(content.has_value());
    std::string why;
    const auto record = read(*content, &why);
    ASSERT_TRUE(record.has_value()) << why;
    EXPECT_EQ(record->later_count, 7);
    EXPECT_FALSE(record->later_text.has_value());
    expectStoredFieldsEqual(json::parse(fileText(c.expected)), json::parse(DBPlayerJson::write(*record)), "");

    json withoutLevel = json::parse(*content);
    withoutLevel.erase("level");
    EXPECT_FALSE(read(withoutLevel.dump(), &why).has_value());
    EXPECT_EQ(why, "the record lacks the field level that every save holds");

    json withLater = json::parse(*content);
    withLater["later_count"] = 40;
    withLater["later_text"] = "kept";
    const auto later = read(withLater.dump(), &why);
    ASSERT_TRUE(later.has_value()) << why;
    EXPECT_EQ(later->later_count, 40);
    EXPECT_EQ(later->later_text, "kept");
  }
}

}  // namespace

namespace {

using namespace save_pipeline;
using nlohmann::json;

std::string slotContent(const fs::path& slot) {
  const auto text = eng::json_text::decodeString(fileText(slot));
  if (!text) return {};
  return Crypto::aesDecode(*text, GameConst::GameUrlKey1, GameConst::GameUrlIv).value_or(std::string());
}

// A 1.0.0 slot that a later version has saved over: fields this version does
// not know, at the top and inside advertise_info, come back in every save
// exactly as they were stored, however the player has moved on.
TEST_F(SavePipeline, FieldsOfALaterVersionAreWrittenBackAtEverySave) {
  const fs::path source = GLIMMER_SOURCE_DIR "/tests/fixtures/save_corpus/1.0.0/mid_game.slot";
  json record = json::parse(slotContent(source));
  ASSERT_TRUE(record.is_object());
  const std::string petsText =
      R"([{"id":3,"name":"小火龙","skills":[1,2.5,null]},{"id":4,"name":"\"冰\"\n"}])";
  const std::string seasonText = R"({"n":2,"big":9007199254740993,"flag":true})";
  record["later_pet_array"] = json::parse(petsText);
  record["later_season"] = json::parse(seasonText);
  record["advertise_info"]["later_bonus_time"] = 1797000123;
  writeSlotFile(validEnvelopeOf(record.dump()));

  DataManager& dm = restart();
  ASSERT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Loaded);
  const int level = dm.player->level;
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    dm.player->level += 1;
    dm.player->coin = dm.player->coin + eng::BigInt(1000 * save);
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    const json saved = json::parse(slotContent(slotPath()));
    EXPECT_EQ(saved["level"], level + save) << "the save is this run's";
    EXPECT_EQ(saved["later_pet_array"].dump(), json::parse(petsText).dump());
    EXPECT_EQ(saved["later_season"].dump(), json::parse(seasonText).dump());
    EXPECT_EQ(saved["advertise_info"]["later_bonus_time"], 1797000123);
    EXPECT_EQ(saved.size(), record.size()) << "no field lost, none written twice";
  }
  // And the next run, which loads that save, still holds them.
  DataManager& again = restart();
  ASSERT_EQ(again.lastLoadResult(), DataManager::LoadResult::Loaded);
  const json reloaded = json::parse(again.getSaveJson());
  EXPECT_EQ(reloaded["later_season"].dump(), json::parse(seasonText).dump());
  EXPECT_EQ(reloaded["advertise_info"]["later_bonus_time"], 1797000123);
}

}  // namespace
