#include "engine/resources/json_value.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/std_hash_collisions.hpp"

namespace {

struct KindCase {
  const char* json;
  eng::JsonKind kind;
};

TEST(JsonValue, TellsNumberKindsApartByHowTheyAreWritten) {
  const KindCase cases[] = {
      {"5", eng::JsonKind::Int32},
      {"-2147483648", eng::JsonKind::Int32},
      {"2147483648", eng::JsonKind::Int64},
      {"-9223372036854775808", eng::JsonKind::Int64},
      {"9223372036854775808", eng::JsonKind::UInt64},
      {"5.0", eng::JsonKind::Real},
      {"1e2", eng::JsonKind::Real},
      {"-0.0", eng::JsonKind::Real},
      {"\"5\"", eng::JsonKind::String},
      {"true", eng::JsonKind::Bool},
      {"null", eng::JsonKind::Null},
      {"[]", eng::JsonKind::Array},
      {"{}", eng::JsonKind::Object},
  };
  eng::JsonDocument doc;
  for (const KindCase& c : cases) {
    ASSERT_TRUE(doc.parse(c.json)) << c.json;
    EXPECT_EQ(doc.root().kind(), c.kind) << c.json;
  }
}

TEST(JsonValue, GettersAnswerOnlyForTheirOwnKinds) {
  eng::JsonDocument doc;
  ASSERT_TRUE(doc.parse(R"([7, 3000000000, 5.0, "x", true])"));
  std::vector<eng::JsonValue> v;
  for (eng::JsonValue e : doc.root().elements()) v.push_back(e);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].getInt32(), 7);
  EXPECT_EQ(v[0].getInt64(), 7);
  EXPECT_FALSE(v[1].getInt32());
  EXPECT_EQ(v[1].getInt64(), 3000000000LL);
  EXPECT_FALSE(v[2].getInt32());
  EXPECT_FALSE(v[2].getInt64());
  EXPECT_EQ(v[2].getDouble(), 5.0);
  EXPECT_EQ(v[0].getDouble(), 7.0);
  EXPECT_FALSE(v[3].getDouble());
  EXPECT_EQ(v[3].getString(), "x");
  EXPECT_EQ(v[4].getBool(), true);
  EXPECT_FALSE(v[4].getInt32());
}

TEST(JsonValue, KeepsMemberOrderAndAnswersTheFirstOfDuplicateKeys) {
  eng::JsonDocument doc;
  ASSERT_TRUE(doc.parse(R"({"z": 1, "a": 2, "m": 3, "a": 4})"));
  std::string order;
  for (const eng::JsonMember& m : doc.root().members()) order += std::string(m.key);
  EXPECT_EQ(order, "zama");
  EXPECT_EQ(doc.root().size(), 4u);
  EXPECT_EQ(doc.root().find("a")->getInt32(), 2);
  EXPECT_FALSE(doc.root().find("b"));
  EXPECT_FALSE(doc.root().at(0)) << "at() is for arrays";
}

TEST(JsonValue, StripsTrailingNulPaddingButNotOtherGarbage) {
  eng::JsonDocument doc;
  std::string padded = R"({"k": [1, 2]})";
  padded.append(15, '\0');
  ASSERT_TRUE(doc.parse(padded)) << doc.error();
  EXPECT_EQ(doc.root().find("k")->size(), 2u);
  EXPECT_EQ(doc.root().toJson(), R"({"k":[1,2]})");

  EXPECT_FALSE(doc.parse(std::string(R"({"k": 1})") + "x"));
  EXPECT_FALSE(doc.error().empty());
  EXPECT_TRUE(doc.root().isNull());
  EXPECT_FALSE(doc.parse(std::string(4, '\0'))) << "only padding is an empty text";
}

// Parsing a text where it lies answers as parsing a copy, leaves the text
// without its trailing NULs, and keeps no pointer into it.
TEST(JsonValue, ParsingInPlaceAnswersAsACopyWouldAndKeepsNothingOfTheText) {
  const std::string texts[] = {
      R"({"k": [1, 2], "s": "灵石"})",
      std::string(R"(["a", 2.5])") + std::string(3, '\0'),
      "12345",
      "[1,",
      R"({"a" 1})",
      std::string(4, '\0'),
  };
  for (const std::string& text : texts) {
    eng::JsonDocument copied;
    const bool ok = copied.parse(text);
    std::string lent = text;
    lent.shrink_to_fit();  // no room past its end: the parse makes some
    eng::JsonDocument inPlace;
    EXPECT_EQ(inPlace.parseInPlace(lent), ok) << text;
    EXPECT_EQ(lent, std::string(eng::stripTrailingNuls(text)));
    EXPECT_EQ(inPlace.error(), copied.error()) << text;
    const std::string json = copied.root().toJson();
    lent.assign(lent.size(), 'x');
    lent.clear();
    lent.shrink_to_fit();
    EXPECT_EQ(inPlace.root().toJson(), json) << text;
  }
}

TEST(JsonValue, MalformedTextIsAnErrorNotAValue) {
  const char* bad[] = {"", "[1,", "{\"a\" 1}", "[18446744073709551616]", "[1e400]", "[01]", "nul"};
  eng::JsonDocument doc;
  for (const char* text : bad) {
    EXPECT_FALSE(doc.parse(text)) << text;
    EXPECT_FALSE(doc.ok());
    EXPECT_FALSE(doc.error().empty()) << text;
  }
}

TEST(JsonValue, ADocumentCanBeReusedAndEmptyValuesIterateAsEmpty) {
  eng::JsonDocument doc;
  ASSERT_TRUE(doc.parse("[1, 2, 3]"));
  ASSERT_TRUE(doc.parse(R"({"a": [[], {}]})"));
  eng::JsonValue a = *doc.root().find("a");
  EXPECT_EQ(a.at(1)->kind(), eng::JsonKind::Object);
  EXPECT_FALSE(a.at(2));
  int n = 0;
  for (eng::JsonValue e : a.at(0)->elements()) n += e.isNull() ? 1 : 2;
  for (const eng::JsonMember& m : a.at(1)->members()) n += static_cast<int>(m.key.size());
  for (eng::JsonValue e : eng::JsonValue().elements()) n += e.isNull() ? 1 : 2;
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(eng::JsonValue().isNull());
  EXPECT_EQ(eng::JsonValue().size(), 0u);
}

TEST(JsonValue, StringsAreUnescapedUtf8) {
  eng::JsonDocument doc;
  ASSERT_TRUE(doc.parse(R"(["灵石\n\u4e07", "a\"b"])"));
  EXPECT_EQ(doc.root().at(0)->getString(), "灵石\n万");
  EXPECT_EQ(doc.root().at(1)->getString(), "a\"b");
}

}  // namespace

namespace {

// Lookups across many rows: keys that move between rows, a duplicate after
// rows without one, nested objects between lookups on their row, and texts
// parsed again into the same document (same layout, other values).
TEST(JsonValue, FindAnswersRightWhateverTheRowsBeforeLookedLike) {
  eng::JsonDocument doc;
  ASSERT_TRUE(doc.parse(R"([
    {"a":1,"b":2,"c":{"x":10,"y":11}},
    {"a":3,"b":4,"c":{"x":12,"y":13}},
    {"b":6,"a":5,"c":{"y":15,"x":14}},
    {"b":8,"b":9,"a":7,"c":{"x":16,"x":17,"y":18}},
    {"a":19,"c":{"y":20}}
  ])"));
  struct Want {
    int a, b, x, y;
  };
  const Want want[] = {{1, 2, 10, 11}, {3, 4, 12, 13}, {5, 6, 14, 15}, {7, 8, 16, 18}, {19, -1, -1, 20}};
  auto read = [](const eng::JsonValue& row, const char* key) {
    auto v = row.find(key);
    return v ? *v->getInt32() : -1;
  };
  for (int pass = 0; pass < 2; ++pass) {
    size_t i = 0;
    for (eng::JsonValue row : doc.root().elements()) {
      SCOPED_TRACE(i);
      eng::JsonValue c = *row.find("c");
      EXPECT_EQ(read(c, "x"), want[i].x);
      EXPECT_EQ(read(row, "a"), want[i].a);
      EXPECT_EQ(read(c, "y"), want[i].y);
      EXPECT_EQ(read(row, "b"), want[i].b);
      ++i;
    }
  }
  eng::JsonDocument other;
  ASSERT_TRUE(other.parse(R"({"a":100})"));
  ASSERT_TRUE(doc.parse(R"([{"a":21,"b":22,"c":{"x":23,"y":24}}])"));
  eng::JsonValue row = *doc.root().at(0);
  EXPECT_EQ(read(row, "a"), 21);
  EXPECT_EQ(read(other.root(), "a"), 100);
  EXPECT_EQ(read(row, "b"), 22);
  EXPECT_EQ(read(*row.find("c"), "y"), 24);
  EXPECT_EQ(read(row, "z"), -1);
}

}  // namespace

namespace {

// Objects small and large (the large ones are hashed): every key is found,
// a repeated key answers its first member wherever the repeat stands, and a
// key that is not there is absent.
TEST(JsonValue, ObjectsOfManyKeysFindTheFirstOfEveryKey) {
  struct Case {
    int keys;
    int repeatOf;  // the key repeated at the end with another value; -1: none
  };
  const Case cases[] = {{10, -1}, {10, 3}, {64, 0}, {65, -1}, {65, 64}, {1000, 500}, {100000, 99999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.keys) + " keys, repeat of " + std::to_string(c.repeatOf));
    std::string text = "{";
    for (int i = 0; i < c.keys; ++i)
      text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    if (c.repeatOf >= 0) text += ",\"k" + std::to_string(c.repeatOf) + "\":-1";
    text += "}";
    eng::JsonDocument doc;
    ASSERT_TRUE(doc.parse(text));
    const eng::JsonValue root = doc.root();
    for (int pass = 0; pass < 2; ++pass) {
      if (c.repeatOf >= 0) {
        ASSERT_TRUE(root.find("k" + std::to_string(c.repeatOf)));
        EXPECT_EQ(root.find("k" + std::to_string(c.repeatOf))->getInt32(), c.repeatOf);
      }
      int wrong = 0;
      for (int i = 0; i < c.keys; i += 1 + c.keys / 200) {
        auto v = root.find("k" + std::to_string(i));
        if (!v || v->getInt32() != i) ++wrong;
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_FALSE(root.find("k" + std::to_string(c.keys)));
      EXPECT_FALSE(root.find(""));
    }
  }
}

// Keys made offline to collide under a well-known hash (all one value under
// the standard library's unseeded hash) cost the index of a large object no
// more than ordinary keys: reading every one of n looks at a few slots a key,
// where a table keyed with that hash walks them all, some n*n/2.
TEST(JsonValue, KeysMadeToCollideUnderAKnownHashAreReadInLinearWork) {
  constexpr size_t kKeys = 4096;
  const std::vector<std::string> keys = test_keys::stdHashCollidingKeys(kKeys);
  if (keys.empty()) GTEST_SKIP() << "this standard library's hash is not the one the keys are made for";
  std::string text = "{";
  for (size_t i = 0; i < keys.size(); ++i)
    text += (i ? ",\"" : "\"") + test_keys::jsonStringBody(keys[i]) + "\":" + std::to_string(i);
  text += "}";
  eng::JsonDocument doc;
  ASSERT_TRUE(doc.parse(text));
  const eng::JsonValue root = doc.root();
  const uint64_t before = eng::jsonIndexSlotsProbed();
  size_t wrong = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto v = root.find(keys[i]);
    if (!v || v->getInt32() != static_cast<int>(i)) ++wrong;
  }
  const uint64_t probed = eng::jsonIndexSlotsProbed() - before;
  EXPECT_EQ(wrong, 0u);
  EXPECT_GE(probed, kKeys) << "the object was not indexed";
  EXPECT_LE(probed, 16 * kKeys) << "the index walks colliding keys";
}

}  // namespace
