/*
 * Feeds small JSON rows to the config readers and checks the value that comes back or the key path
 * named in the error. Most tests are tables of cases: parseRow() turns each text into a row, and
 * errorKey() turns a thrown ConfigError into a string that can be compared. The last two tests
 * build records directly and check what a copy or a trip through the save form keeps.
 */
#include "game/masterdata/config_reader.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace config_read;

// Throws a runtime_error and not a ConfigError, so a slip in a test's own JSON is never mistaken
// for a reader's complaint.
eng::JsonValue parseRow(eng::JsonDocument& doc, const std::string& text) {
  if (!doc.parse(text)) throw std::runtime_error("bad test json: " + text);
  return doc.root();
}

// The key path a reader complained about, or "" when it read fine.
std::string errorKey(const std::function<void()>& read) {
  // Only ConfigError is caught; any other exception passes through and fails the test.
  try {
    read();
  } catch (const ConfigError& e) {
    return e.key();
  }
  return "";
}

struct BigCase {
  const char* value;
  const char* expected;
};

// Whole numbers and number texts keep every digit, and a text may have spaces around it or a plus
// sign. Reals are cut toward zero, so -2.9 gives -2 and not -3. Booleans, arrays and objects read
// as 0 without an error.
TEST(ConfigReader, BigValueReadsIntegersTextsAndTruncatedReals) {
  const BigCase cases[] = {
      {"123", "123"},
      {"12345678901234", "12345678901234"},
      {"\"12345678901234567890123\"", "12345678901234567890123"},
      {"\"1000000000000000000000000000000\"", "1000000000000000000000000000000"},
      {"\" -42 \"", "-42"},
      {"\"+7\"", "7"},
      {"1.5e3", "1500"},
      {"2.9", "2"},
      {"-2.9", "-2"},
      {"2.75", "2"},
      {"true", "0"},
      {"false", "0"},
      {"[1]", "0"},
      {"{\"a\": 1}", "0"},
  };
  eng::JsonDocument doc;
  for (const BigCase& c : cases) {
    // The value is pasted in as it stands, so cases that mean a JSON text bring their own quotes.
    eng::JsonValue row = parseRow(doc, std::string("{\"v\": ") + c.value + "}");
    EXPECT_EQ(eng::bigToString(readBig(row, "v")), c.expected) << c.value;
  }
}

struct FloatCase {
  const char* value;
  const char* expected;
  bool entry;  // read as an entry of a table of such values
};

// What counts is how the number is written: 5e1 is a real and gives 50, while 12 has neither point
// nor exponent and gives 0. The entry form returns nothing for such values, which keeps them apart
// from a real that comes to 0.
TEST(ConfigReader, FloatingOnlyBigReadsOnlyReals) {
  const FloatCase cases[] = {
      {"12.0", "12", true}, {"1.9", "1", true},     {"-1.9", "-1", true}, {"5e1", "50", true},
      {"12", "0", false},   {"\"12\"", "0", false}, {"true", "0", false}, {"[]", "0", false},
  };
  eng::JsonDocument doc;
  for (const FloatCase& c : cases) {
    eng::JsonValue row = parseRow(doc, std::string("{\"v\": ") + c.value + "}");
    EXPECT_EQ(eng::bigToString(readFloatBig(row, "v")), c.expected) << c.value;
    EXPECT_EQ(readFloatBigEntry(row, "v").has_value(), c.entry) << c.value;
  }
}

// What the read returns is dropped; a case is only about whether it throws and which key it then
// names.
struct ErrorCase {
  const char* name;
  const char* row;
  std::function<void(const eng::JsonValue&)> read;
  const char* key;  // "" = reads fine
};

// The path leads to the exact spot, with list positions counted from 0: in [1, 2.5] the second
// entry is at fault, so the key is v[1]. The large numbers lie one past the limit, 2147483648 for
// 32 bits and 9223372036854775808 for signed 64 bits. A big value beyond that has to be written as
// text.
TEST(ConfigReader, ValuesThatBreakTheDataModelNameTheirKey) {
  const ErrorCase cases[] = {
      {"int", R"({"v": 5})", [](auto& r) { readInt(r, "v"); }, ""},
      {"5.0 is not an int", R"({"v": 5.0})", [](auto& r) { readInt(r, "v"); }, "v"},
      {"int beyond 32 bits", R"({"v": 2147483648})", [](auto& r) { readInt(r, "v"); }, "v"},
      {"int as text", R"({"v": "5"})", [](auto& r) { readInt(r, "v"); }, "v"},
      {"missing key", R"({"w": 5})", [](auto& r) { readInt(r, "v"); }, "v"},
      {"null", R"({"v": null})", [](auto& r) { readText(r, "v"); }, "v"},
      {"text as number", R"({"v": 5})", [](auto& r) { readText(r, "v"); }, "v"},
      {"64-bit", R"({"v": 5000000000})", [](auto& r) { readLong(r, "v"); }, ""},
      {"64-bit real", R"({"v": 5e9})", [](auto& r) { readLong(r, "v"); }, "v"},
      {"big beyond 64 bits", R"({"v": 9223372036854775808})", [](auto& r) { readBig(r, "v"); }, "v"},
      {"big text not a number", R"({"v": "12abc"})", [](auto& r) { readBig(r, "v"); }, "v"},
      {"big empty text", R"({"v": " "})", [](auto& r) { readBig(r, "v"); }, "v"},
      {"big null", R"({"v": null})", [](auto& r) { readBig(r, "v"); }, "v"},
      {"floating-only null", R"({"v": null})", [](auto& r) { readFloatBig(r, "v"); }, "v"},
      {"int list entry", R"({"v": [1, 2.5]})", [](auto& r) { readIntList(r, "v"); }, "v[1]"},
      {"int list not array", R"({"v": 1})", [](auto& r) { readIntList(r, "v"); }, "v"},
      {"pair list missing param2", R"({"v": [{"param1": 1}]})", [](auto& r) { readPairList(r, "v"); },
       "v[0].param2"},
      {"triple param3 true", R"({"v": {"param1": 1, "param2": 2, "param3": true}})",
       [](auto& r) { readProperty(r, "v"); }, ""},
      {"triple param1 text", R"({"v": {"param1": "1", "param2": 2, "param3": 3}})",
       [](auto& r) { readProperty(r, "v"); }, "v.param1"},
      {"triple not object", R"({"v": [1, 2, 3]})", [](auto& r) { readProperty(r, "v"); }, "v"},
      {"element count real", R"({"v": {"type": 1, "model_id": 2, "count": 3.0}})",
       [](auto& r) { readElement(r, "v"); }, "v.count"},
      {"element count text", R"({"v": {"type": 1, "model_id": 2, "count": "3"}})",
       [](auto& r) { readElement(r, "v"); }, "v.count"},
      {"drop count true stays", R"({"v": [{"type": 1, "model_id": 2, "count": true}]})",
       [](auto& r) { readDropList(r, "v"); }, ""},
      {"drop model missing", R"({"v": [{"type": 1, "count": 1}]})", [](auto& r) { readDropList(r, "v"); },
       "v[0].model_id"},
      {"group rate real", R"({"v": [{"type": 1, "model_id": 2, "rate": 1.0, "count": 1}]})",
       [](auto& r) { readRandomGroup(r, "v"); }, "v[0].rate"},
      {"group not array", R"({"v": {}})", [](auto& r) { readRandomGroup(r, "v"); }, "v"},
  };
  eng::JsonDocument doc;
  for (const ErrorCase& c : cases) {
    eng::JsonValue row = parseRow(doc, c.row);
    EXPECT_EQ(errorKey([&] { c.read(row); }), c.key) << c.name;
  }
}

// Members hold running sums in place of their own rates: 3000, 5000 and 1000 in the data become
// 3000, 3000 + 5000 = 8000 and 8000 + 1000 = 9000.
TEST(ConfigReader, RandomGroupCarriesRunningRatesAndKeepsCountlessMembers) {
  eng::JsonDocument doc;
  eng::JsonValue row = parseRow(doc, R"({"g": [
      {"type": 1, "model_id": 6000, "rate": 3000, "count": 5},
      {"type": 1, "model_id": 6001, "rate": 5000, "count": true},
      {"type": 2, "model_id": 1001, "rate": 1000, "count": "12345678901234567890"}],
    "e": []})");
  DropConfigElement g = readRandomGroup(row, "g");
  // The group's own fields stay at zero; what it can give is held in groupArray alone.
  EXPECT_EQ(g.type, 0);
  EXPECT_EQ(g.model_id, 0);
  EXPECT_EQ(g.count, 0);
  ASSERT_EQ(g.groupArray.size(), 3u);
  EXPECT_EQ(g.groupArray[0].rate, 3000);
  EXPECT_EQ(g.groupArray[1].rate, 8000);
  EXPECT_EQ(g.groupArray[2].rate, 9000);
  EXPECT_EQ(g.groupArray[1].count, 0) << "a count of another kind stays, as 0";
  EXPECT_EQ(eng::bigToString(g.groupArray[2].count), "12345678901234567890");
  EXPECT_EQ(g.groupArray[2].type, 2);
  for (const DropConfigElement& m : g.groupArray) EXPECT_TRUE(m.groupArray.empty());

  // An empty array is a valid group with no members, unlike the object in the error cases, which
  // is refused.
  DropConfigElement empty = readRandomGroup(row, "e");
  EXPECT_EQ(empty.type, 0);
  EXPECT_TRUE(empty.groupArray.empty());
}

// A count written as text is read as a number, sign included, so "-5" gives -5. No rate is asked
// for in the data, and it stays 0.
TEST(ConfigReader, DropListKeepsFileOrderWithNoRatesOrMembers) {
  eng::JsonDocument doc;
  eng::JsonValue row = parseRow(
      doc,
      R"({"d": [{"type": 2, "model_id": 1001, "count": 1}, {"type": 1, "model_id": 6001, "count": "-5"}]})");
  std::vector<DropConfigElement> d = readDropList(row, "d");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0], DropConfigElement(2, 1001, 1));
  EXPECT_EQ(d[1], DropConfigElement(1, 6001, -5));
  EXPECT_EQ(d[1].rate, 0);
}

TEST(SharedRecords, CopyEntryDropsMembersAndRate) {
  DropConfigElement group;
  // The arguments are type, model id, count and rate, in that order.
  group.groupArray.emplace_back(1, 6000, 5, 3000);
  DropConfigElement copied = DropConfigElement::copyEntry(group);
  EXPECT_EQ(copied.type, 0);
  EXPECT_TRUE(copied.groupArray.empty());

  // The copy is compared with an entry built without a rate, so type, model id and count must come
  // over while the 9000 does not.
  DropConfigElement member(1, 6001, 7, 9000);
  DropConfigElement plain = DropConfigElement::copyEntry(member);
  EXPECT_EQ(plain, DropConfigElement(1, 6001, 7));

  DropConfigElement full = group;  // an ordinary copy keeps everything
  EXPECT_EQ(full.groupArray.size(), 1u);
}

TEST(SharedRecords, PairsRoundTripThroughTheirSaveForm) {
  // saveToDB() is told which type to fill, so a plain struct with these two fields is enough to
  // stand for a saved record.
  struct SavedPair {
    int32_t id = 0;
    int32_t value = 0;
  };
  // Negative numbers and the largest 32-bit value are used, so a lost sign or a narrower field on
  // the way would show.
  for (IdValuePair p : {IdValuePair::Create(3, -7), IdValuePair::Create(-1, 2147483647)}) {
    SavedPair saved = p.saveToDB<SavedPair>();
    IdValuePair back;
    back.LoadFromDB(saved);
    EXPECT_EQ(back, p);
  }
  ParamInfo fresh;
  EXPECT_TRUE(fresh.arrayParam1.empty());
  EXPECT_EQ(fresh.bigParam1, 0);
}

}  // namespace
