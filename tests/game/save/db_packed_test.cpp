// The packed texts of bag items and equipment.
#include "game/player/db_packed.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using db_packed::AdvanceWords;

TEST(PackedItem, Texts) {
  EXPECT_EQ(db_packed::packItem(1001, 25), "1001_25");
  // The minus sign belongs to the number and only the underscore separates, so a negative id and a
  // negative count can stand side by side.
  EXPECT_EQ(db_packed::packItem(-3, eng::BigInt("-123456789012345678901234567890")),
            "-3_-123456789012345678901234567890");
  struct Case {
    const char* s;
    int32_t id;
    const char* count;
  };
  // A count that is missing altogether reads as 0, and whatever follows the second part is ignored
  // even if it is no number. A leading plus is accepted on the id.
  const Case cases[] = {{"1001_25", 1001, "25"},
                        {"1001", 1001, "0"},
                        {"7_3_junk", 7, "3"},
                        {"+5_-2", 5, "-2"},
                        {"2_99999999999999999999999", 2, "99999999999999999999999"}};
  for (const Case& c : cases) {
    auto parts = db_packed::unpackItem(c.s);
    EXPECT_EQ(parts.id, c.id) << c.s;
    EXPECT_EQ(parts.count, eng::BigInt(c.count)) << c.s;
  }
  // A separator promises a part: 1001 alone reads with count 0, but 1_ has an empty count and
  // throws. 2147483648 is one more than a 32-bit id can hold. In 1__2 the second part is the empty
  // one, so the 2 is never reached as a count.
  for (const char* bad : {"", "_5", "x_1", "1_", "1_2x", "2147483648_1", "1_ 2", "1__2"})
    EXPECT_THROW(db_packed::unpackItem(bad), SaveFormatError) << bad;
}

// The bound applies to digits and not to characters: a sign in front of the longest number still
// reads, while one more digit throws with or without a sign.
TEST(PackedBig, ANumberHoldsAtMostItsBoundOfDigits) {
  const std::string most(db_packed::kMaxBigDigits, '9');
  struct Case {
    std::string text;
    bool reads;
  };
  const Case cases[] = {
      {most, true},        {"-" + most, true},        {"+" + most, true},
      {most + "9", false}, {"-" + most + "9", false}, {std::string(10 << 20, '1'), false},
  };
  for (const Case& c : cases) {
    // Only the first three characters and the length go into the trace, since one case is 10485760
    // digits long.
    SCOPED_TRACE(c.text.substr(0, 3) + "... of " + std::to_string(c.text.size()));
    if (c.reads) {
      // The plus is taken off for the expected value only; parseBig itself is given the text with
      // its sign.
      EXPECT_EQ(db_packed::parseBig(c.text, "coin"),
                eng::BigInt(c.text[0] == '+' ? c.text.substr(1) : c.text));
    } else {
      EXPECT_THROW(db_packed::parseBig(c.text, "coin"), SaveFormatError);
    }
  }
}

// Most parts differ from their neighbours, so two that change places show in the text. The second
// extra word is left unset and gives the three zeros before the end, and second_name_id is written
// last.
TEST(PackedEquip, NineteenPartsInTheTextsOrder) {
  db_packed::EquipParts p;
  p.id = 8000000000LL;
  p.type = 1;
  p.level = 2;
  p.quality = 3;
  p.model_id = 4;
  p.img_id = 5;
  p.first_name_id = 6;
  p.is_lock = 1;
  p.upgrade_level = 9;
  p.base_word_id = 1001;
  // This is 2 to the power 128, too large for any built-in 64-bit type, so the value has to stay a
  // big number both ways.
  p.base_word_value = eng::BigInt("340282366920938463463374607431768211456");
  p.base_word_group = 0;
  p.extra_word_id_1 = 2001;
  p.extra_word_value_1 = -7;
  p.extra_word_group_1 = 0;
  p.second_name_id = 19;
  const std::string s = db_packed::packEquip(p);
  EXPECT_EQ(s,
            "8000000000_1_2_3_4_5_6_1_9_1001_340282366920938463463374607431768211456_0_2001_-7_0_0_0_0_19");
  auto back = db_packed::unpackEquip(s);
  EXPECT_EQ(back.id, p.id);
  EXPECT_EQ(back.second_name_id, 19);
  EXPECT_EQ(back.base_word_value, p.base_word_value);
  EXPECT_EQ(back.extra_word_value_1, -7);
  // Packing the result again covers the parts that are not compared one by one above.
  EXPECT_EQ(db_packed::packEquip(back), s);
  // Parts after the 19th are ignored.
  EXPECT_EQ(db_packed::unpackEquip(s + "_55").second_name_id, 19);
}

TEST(PackedEquip, UnreadableTexts) {
  // The base for the cases below, each of which spoils it in one place. 4294967296 is 2 to the
  // power 32 and 9223372036854775808 is 2 to the power 63, each just outside the range its part
  // can hold.
  const std::string good = "1_1_1_1_1_1_1_0_0_1001_10_0_0_0_0_0_0_0_2";
  struct Case {
    const char* name;
    std::string s;
  };
  const Case cases[] = {
      {"18 parts", "1_1_1_1_1_1_1_0_0_1001_10_0_0_0_0_0_0_0"},
      {"empty", ""},
      {"an int part beyond 32 bits", "1_4294967296_1_1_1_1_1_0_0_1001_10_0_0_0_0_0_0_0_2"},
      {"an id beyond 64 bits", "9223372036854775808_1_1_1_1_1_1_0_0_1001_10_0_0_0_0_0_0_0_2"},
      {"a word value that is not decimal", "1_1_1_1_1_1_1_0_0_1001_1e3_0_0_0_0_0_0_0_2"},
      {"an empty part", "1_1_1_1__1_1_0_0_1001_10_0_0_0_0_0_0_0_2"},
  };
  // Shows that the base itself reads, so a case that throws does so because of its one change.
  EXPECT_NO_THROW(db_packed::unpackEquip(good));
  for (const Case& c : cases) EXPECT_THROW(db_packed::unpackEquip(c.s), SaveFormatError) << c.name;
}

TEST(PackedAdvanceWords, PairsInOrder) {
  const AdvanceWords three = {{1, 10}, {2, eng::BigInt("99999999999999999999")}, {3, -1}};
  EXPECT_EQ(db_packed::packAdvanceWords(three), "1_10_2_99999999999999999999_3_-1");
  EXPECT_EQ(db_packed::split(db_packed::packAdvanceWords(three)).size(), 6u);
  EXPECT_EQ(db_packed::packAdvanceWords({}), "");
  struct Case {
    const char* a;
    size_t words;
  };
  // Parts are taken two at a time and a last part without a partner is dropped: 5 gives no word,
  // and 5_6_7 gives the pair 5 and 6.
  const Case cases[] = {{"", 0}, {"5", 0}, {"5_6", 1}, {"5_6_7", 1}, {"1_10_2_99999999999999999999_3_-1", 3}};
  for (const Case& c : cases) EXPECT_EQ(db_packed::unpackAdvanceWords(c.a).size(), c.words) << c.a;
  EXPECT_EQ(db_packed::unpackAdvanceWords("1_10_2_99999999999999999999_3_-1"), three);
  // A complete pair must hold two numbers. 1_ counts as a pair with an empty value and throws,
  // unlike a lone 5, which has no separator.
  for (const char* bad : {"1_", "_1", "a_1", "1_1_2_x"})
    EXPECT_THROW(db_packed::unpackAdvanceWords(bad), SaveFormatError) << bad;
}

}  // namespace
