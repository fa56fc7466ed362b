// The equipment record's one field table: every saved field is in it, and a
// change to any of them reaches the next save even though the packed texts
// of unchanged pieces are kept between saves.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "game/player/db_records.hpp"
#include "game/player/ply_equip.hpp"

namespace {

// Counts the members of an aggregate by how many initialisers it takes.
struct AnyField {
  // Declared without a body because it is used only inside a requires expression, which checks
  // whether the conversion would compile and never runs it.
  template <class T>
  operator T() const;
};
// Starts with no initialisers and adds one for as long as T accepts them. For an aggregate of two
// members, one and two are accepted and three is not, so the recursion ends with two in the pack
// and returns 2. T has to be an aggregate for the count to mean its members.
template <class T, class... Fields>
constexpr size_t aggregateFieldCount() {
  if constexpr (requires { T{Fields{}..., AnyField{}}; })
    return aggregateFieldCount<T, Fields..., AnyField>();
  else
    return sizeof...(Fields);
}

// Counts the calls the table makes to its visitor. It runs at compile time for the assertion
// below, so visitSavedFields has to remain usable in a constant expression.
constexpr size_t tableFieldCount() {
  size_t n = 0;
  PlyEquip::visitSavedFields([&n](const char*, auto) { ++n; });
  return n;
}

// This compares numbers only, so a name listed twice could hide one left out. The set of names in
// EveryTableFieldHasAChangeBelow covers that case.
static_assert(aggregateFieldCount<PlyEquipFields>() == tableFieldCount(),
              "a saved field of PlyEquipFields is missing from PlyEquip::visitSavedFields");

// Every call builds an equal piece, which lets a changed one be compared with a fresh one. The
// lock is 1 so that clearing it is a change, and there is one advance property so that element 0
// exists for the last entry of kChanges.
PlyEquip richPiece() {
  return PlyEquip::Create(8000000001LL, 3, 40, 4, 3003, 3103, 7, 8, 1, 12, 1001,
                          eng::BigInt("123456789012345678901234"), 2, 2001, eng::BigInt(-9), 3, 2002,
                          eng::BigInt(77), 4,
                          {IdValuePairBig::Create(3001, eng::BigInt("98765432109876543"))});
}

// The field text must match the name the table passes to its visitor, since the two are compared
// as sets.
struct FieldChange {
  const char* field;
  std::function<void(PlyEquip&)> change;
};

// Each entry alters one field alone. If an entry touched two, a stale text for one of them could
// go unnoticed behind the other.
const FieldChange kChanges[] = {
    {"id", [](PlyEquip& e) { e.id += 1; }},
    {"type", [](PlyEquip& e) { e.type += 1; }},
    {"level", [](PlyEquip& e) { e.level += 1; }},
    {"quality", [](PlyEquip& e) { e.quality += 1; }},
    {"model_id", [](PlyEquip& e) { e.model_id += 1; }},
    {"img_id", [](PlyEquip& e) { e.img_id += 1; }},
    {"first_name_id", [](PlyEquip& e) { e.first_name_id += 1; }},
    {"second_name_id", [](PlyEquip& e) { e.second_name_id += 1; }},
    {"is_lock", [](PlyEquip& e) { e.is_lock = 0; }},
    {"upgrade_level", [](PlyEquip& e) { e.upgrade_level += 1; }},
    {"base_word_id", [](PlyEquip& e) { e.base_word_id += 1; }},
    {"base_word_value", [](PlyEquip& e) { e.base_word_value += 1; }},
    {"base_word_group", [](PlyEquip& e) { e.base_word_group += 1; }},
    {"extra_word_id_1", [](PlyEquip& e) { e.extra_word_id_1 += 1; }},
    {"extra_word_value_1", [](PlyEquip& e) { e.extra_word_value_1 += 1; }},
    {"extra_word_group_1", [](PlyEquip& e) { e.extra_word_group_1 += 1; }},
    {"extra_word_id_2", [](PlyEquip& e) { e.extra_word_id_2 += 1; }},
    {"extra_word_value_2", [](PlyEquip& e) { e.extra_word_value_2 += 1; }},
    {"extra_word_group_2", [](PlyEquip& e) { e.extra_word_group_2 += 1; }},
    {"advance_property_array", [](PlyEquip& e) { e.advance_property_array[0].value += 1; }},
};

// Ties the list of changes to the table: a field added to the table without an entry in kChanges
// fails here instead of going untested.
TEST(EquipRecord, EveryTableFieldHasAChangeBelow) {
  std::set<std::string> table, changed;
  PlyEquip::visitSavedFields([&](const char* name, auto) { table.insert(name); });
  for (const FieldChange& c : kChanges) changed.insert(c.field);
  EXPECT_EQ(table, changed);
  // A set drops repeated names while tableFieldCount counts every call, so the two agree only if
  // no name is listed twice.
  EXPECT_EQ(table.size(), tableFieldCount());
}

TEST(EquipRecord, AChangedFieldReachesTheNextSaveAndLoadsBack) {
  for (const FieldChange& c : kChanges) {
    SCOPED_TRACE(c.field);
    PlyEquip piece = richPiece();
    // This save has to come before the change. It gives the piece texts to keep, and without them
    // the second save would have nothing outdated to return.
    const DBEquip before = piece.saveToDB();
    c.change(piece);
    const PlyEquip base = richPiece();
    EXPECT_FALSE(piece.sameFields(base));
    // The kept texts of the earlier save must not be handed out again.
    const DBEquip after = piece.saveToDB();
    EXPECT_FALSE(after == before);
    PlyEquip loaded;
    // Loading into a default piece shows that the changed value is really in the texts, and not
    // merely that the texts differ from before.
    loaded.LoadFromDB(after);
    EXPECT_TRUE(loaded.sameFields(piece));
    EXPECT_TRUE(loaded.saveToDB() == after);
  }
}

// The counterpart of the test above: with nothing changed, a second save through a copy gives
// equal texts. The exact texts are then pinned, because a wrong order used alike in saving and
// loading would pass every round trip.
TEST(EquipRecord, AnUnchangedPieceGivesTheSameTexts) {
  PlyEquip piece = richPiece();
  const DBEquip first = piece.saveToDB();
  const PlyEquip copy = piece;
  EXPECT_TRUE(copy.sameFields(piece));
  EXPECT_TRUE(copy.saveToDB() == first);
  // The second name id, 8, stands at the very end, although Create takes it right after the first
  // name id, 7. The advance property is not in this text but in the other one.
  EXPECT_EQ(*first.s,
            "8000000001_3_40_4_3003_3103_7_1_12_1001_123456789012345678901234_2_2001_-9_3_2002_77_4_8");
  EXPECT_EQ(*first.a, "3001_98765432109876543");
}

}  // namespace
