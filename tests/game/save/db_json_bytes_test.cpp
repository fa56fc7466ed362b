// The save's JSON text is written straight from the record; every byte must
// be what the JSON tree writer the game used before wrote, for the saves of
// real players and for records full of awkward values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/player/db_json.hpp"
#include "support/save_json_tree.hpp"

namespace {

// Compares two writers byte for byte: each record goes through both DBPlayerJson::write and the
// tree writer, and the two texts must match. The records come from three sources: fixture saves
// read from disk, records filled at random, and records with one awkward text in a single field.
// Files are opened in binary mode so that their bytes reach the parser unchanged.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SaveJsonBytes, TheFixtureSavesAreWrittenAsTheTreeWriterWroteThem) {
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GLIMMER_FIXTURES_DIR "/saves")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::string why;
    auto record = DBPlayerJson::read(readFile(entry.path()), &why);
    ASSERT_TRUE(record) << why;
    EXPECT_EQ(DBPlayerJson::write(*record), save_json_tree::write(*record));
    ++seen;
  }
  // Without this count, an empty fixture directory would pass with nothing compared.
  EXPECT_GE(seen, 2);
}

// Texts the writer must escape or repair: controls, quotes, backslashes, DEL,
// every length of UTF-8, and each way a sequence can be malformed or cut off.
using namespace std::string_view_literals;

// The sv suffix keeps each literal's length, so the lone zero byte remains a one-byte piece
// instead of an empty string.
const std::string_view kAwkwardPieces[] = {
    "a"sv,
    "Z"sv,
    " "sv,
    "\""sv,
    "\\"sv,
    "/"sv,
    "\x7f"sv,
    "\0"sv,
    "\x01"sv,
    "\x08"sv,
    "\x09"sv,
    "\x0a"sv,
    "\x0b"sv,
    "\x0c"sv,
    "\x0d"sv,
    "\x1f"sv,
    "\xc3\xa9"sv,
    "\xe7\xa4\xbc"sv,
    "\xf0\x9f\x98\x80"sv,
    "\xef\xbf\xbd"sv,
    "\xef\xbb\xbf"sv,
    "\x80"sv,
    "\xbf"sv,
    "\xc0\x80"sv,
    "\xc1\xbf"sv,
    "\xc2"sv,
    "\xc3\x28"sv,
    "\xe0\x80\x80"sv,
    "\xe0\xa0"sv,
    "\xed\xa0\x80"sv,
    "\xed\x9f\xbf"sv,
    "\xee\x80"sv,
    "\xf0\x80\x80\x80"sv,
    "\xf0\x90\x80"sv,
    "\xf4\x8f\xbf\xbf"sv,
    "\xf4\x90\x80\x80"sv,
    "\xf5\x80\x80\x80"sv,
    "\xf8"sv,
    "\xfe"sv,
    "\xff"sv,
    "\xe7\xa4"sv,
    "\xf0\x9f\x98"sv,
};

// Joins up to eight pieces with no separator, so a cut-off sequence can run into whatever follows
// and be completed or broken by it.
std::string awkwardText(std::mt19937& rng) {
  const int pieces = std::uniform_int_distribution<int>(0, 8)(rng);
  // The upper bound is inclusive: the index one past the table is a valid draw and stands for a
  // random single byte.
  std::uniform_int_distribution<size_t> pick(0, std::size(kAwkwardPieces));
  std::string text;
  for (int i = 0; i < pieces; ++i) {
    const size_t at = pick(rng);
    if (at == std::size(kAwkwardPieces)) {
      text += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    } else {
      text += kAwkwardPieces[at];
    }
  }
  return text;
}

// These traits recognise a vector or optional of any element type, which std::is_same_v cannot do
// without naming the element.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Picks a branch by type at compile time and recurses through optionals, vectors and nested
// records. Whatever matches no earlier branch is treated as a record and handed to visitFields, so
// a field of a new plain type, such as a bool, needs its own branch.
template <class T>
void fillRandomly(T& value, std::mt19937& rng) {
  if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
    const T extremes[] = {0, 1, -1, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
    // A draw over the full range would almost never hit 0, 1, -1 or the limits, so about one
    // number in three is taken from that list.
    if (rng() % 3 == 0)
      value = extremes[rng() % std::size(extremes)];
    else
      value =
          std::uniform_int_distribution<T>(std::numeric_limits<T>::min(), std::numeric_limits<T>::max())(rng);
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = awkwardText(rng);
  } else if constexpr (IsOptional<T>::value) {
    if (rng() % 5 == 0) {
      value.reset();
    } else {
      // The optional must hold a value before it is dereferenced for filling.
      value.emplace();
      fillRandomly(*value, rng);
    }
  } else if constexpr (IsVector<T>::value) {
    // Zero to three elements: empty arrays are covered while nested records stay small.
    value.resize(rng() % 4);
    for (auto& element : value) fillRandomly(element, rng);
  } else {
    // The edition is ignored, so fields are filled whichever edition they carry.
    db_fields::visitFields(value,
                           [&](const char*, auto& field, db_fields::Edition) { fillRandomly(field, rng); });
  }
}

TEST(SaveJsonBytes, RandomRecordsWithAwkwardValuesAreWrittenAsTheTreeWriterWroteThem) {
  // The fixed seed makes a failure repeatable. One generator feeds all rounds, so reaching a
  // failing round means running those before it.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 400; ++round) {
    DBPlayer record;
    fillRandomly(record, rng);
    const std::string direct = DBPlayerJson::write(record);
    const std::string tree = save_json_tree::write(record);
    ASSERT_EQ(direct, tree) << "round " << round;
  }
}

TEST(SaveJsonBytes, EachAwkwardTextAloneIsEscapedAsTheTreeWriterDid) {
  for (size_t i = 0; i < std::size(kAwkwardPieces); ++i) {
    const std::string piece(kAwkwardPieces[i]);
    // Neighbours matter for broken sequences: a repair could swallow the y that follows, or behave
    // differently when the text ends there.
    for (const std::string& text : {piece, "x" + piece, piece + "y", piece + piece}) {
      DBPlayer record;
      record.coin = text;
      EXPECT_EQ(DBPlayerJson::write(record), save_json_tree::write(record)) << "piece " << i;
    }
  }
}

}  // namespace
