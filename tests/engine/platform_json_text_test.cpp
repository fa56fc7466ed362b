// A text kept as one JSON string: the scan for the plain start that writers
// copy as it stands, at every place in and across its eight-byte steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/json_text.hpp"

namespace {

TEST(JsonText, ThePlainStartEndsAtTheFirstByteThatNeedsEscaping) {
  struct Case {
    char byte;
    bool stopsAscii;  // ends the run when only ASCII is plain
    bool stopsUtf8;   // ends the run when UTF-8 bytes are plain too
  };
  const Case cases[] = {
      {'\0', true, true},    {'\x01', true, true},  {'\x1f', true, true},   {'"', true, true},
      {'\\', true, true},    {' ', false, false},   {'\x7f', false, false}, {'!', false, false},
      {'#', false, false},   {'[', false, false},   {']', false, false},    {'\x80', true, false},
      {'\xe7', true, false}, {'\xff', true, false},
  };
  for (const Case& c : cases) {
    for (size_t at = 0; at < 20; ++at) {
      std::string text(20, 'a');
      text[at] = c.byte;
      SCOPED_TRACE(testing::Message() << "byte " << int(static_cast<unsigned char>(c.byte)) << " at " << at);
      EXPECT_EQ(eng::json_text::plainRun(text, true), c.stopsAscii ? at : text.size());
      EXPECT_EQ(eng::json_text::plainRun(text, false), c.stopsUtf8 ? at : text.size());
    }
  }
  EXPECT_EQ(eng::json_text::plainRun("", true), 0u);
}

TEST(JsonText, AStringIsQuotedAndEscapedOnlyWhereItMustBe) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", "\"\""},
      {"abcdefghijklmnopqrstuvwxyz0123456789+/=", "\"abcdefghijklmnopqrstuvwxyz0123456789+/=\""},
      {"礼包", "\"礼包\""},
      {"abcdefgh\"ij", "\"abcdefgh\\\"ij\""},
      {"abcdefghijklmno\\", "\"abcdefghijklmno\\\\\""},
      {"line\nnext", "\"line\\nnext\""},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::json_text::encodeString(c.text), c.json) << c.text;
  EXPECT_FALSE(eng::json_text::encodeString("\xff"));
}

}  // namespace
