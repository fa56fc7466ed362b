/*
 * Maps ids to display names through fixed tables and formats property values in a style chosen
 * from the property id. The name getters share one bounds-checked lookup, so an id outside a table
 * gives a fallback text instead of reading past the end. A value's sign and unit follow from its
 * style, and only the Number style also looks at the type. The realm name is put together from a
 * band prefix, a row of the master data and a step number.
 */
#include "game/masterdata/string_manager.hpp"

#include <array>

#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/shell/common_util.hpp"

namespace {

using S = GameString;

constexpr std::array<const char*, 38> kPropertyNames = {
    S::STRING_PROPERTY_1,  S::STRING_PROPERTY_2,  S::STRING_PROPERTY_3,  S::STRING_PROPERTY_4,
    S::STRING_PROPERTY_5,  S::STRING_PROPERTY_6,  S::STRING_PROPERTY_7,  S::STRING_PROPERTY_8,
    S::STRING_PROPERTY_9,  S::STRING_PROPERTY_10, S::STRING_PROPERTY_11, S::STRING_PROPERTY_12,
    S::STRING_PROPERTY_13, S::STRING_PROPERTY_14, S::STRING_PROPERTY_15, S::STRING_PROPERTY_16,
    S::STRING_PROPERTY_17, S::STRING_PROPERTY_18, S::STRING_PROPERTY_19, S::STRING_PROPERTY_20,
    S::STRING_PROPERTY_21, S::STRING_PROPERTY_22, S::STRING_PROPERTY_23, S::STRING_PROPERTY_24,
    S::STRING_PROPERTY_25, S::STRING_PROPERTY_26, S::STRING_PROPERTY_27, S::STRING_PROPERTY_28,
    S::STRING_PROPERTY_29, S::STRING_PROPERTY_30, S::STRING_PROPERTY_31, S::STRING_PROPERTY_32,
    S::STRING_PROPERTY_33, S::STRING_PROPERTY_34, S::STRING_PROPERTY_35, S::STRING_PROPERTY_36,
    S::STRING_PROPERTY_37, S::STRING_PROPERTY_38};
// Stops the build if BattleProperty::max moves away from the 38 names; otherwise pick would
// silently return "" for an added id.
static_assert(kPropertyNames.size() == BattleProperty::max);

constexpr std::array<const char*, 10> kSwordNames = {
    S::STRING_SWORD_NAME_1, S::STRING_SWORD_NAME_2, S::STRING_SWORD_NAME_3, S::STRING_SWORD_NAME_4,
    S::STRING_SWORD_NAME_5, S::STRING_SWORD_NAME_6, S::STRING_SWORD_NAME_7, S::STRING_SWORD_NAME_8,
    S::STRING_SWORD_NAME_9, S::STRING_SWORD_NAME_10};
constexpr std::array<const char*, 7> kEquipQualities = {S::STRING_EQUIP_QUALITY_1, S::STRING_EQUIP_QUALITY_2,
                                                        S::STRING_EQUIP_QUALITY_3, S::STRING_EQUIP_QUALITY_4,
                                                        S::STRING_EQUIP_QUALITY_5, S::STRING_EQUIP_QUALITY_6,
                                                        S::STRING_EQUIP_QUALITY_7};
constexpr std::array<const char*, 6> kChallengeLevels = {
    S::STRING_CHALLENGE_QUALITY_1, S::STRING_CHALLENGE_QUALITY_2, S::STRING_CHALLENGE_QUALITY_3,
    S::STRING_CHALLENGE_QUALITY_4, S::STRING_CHALLENGE_QUALITY_5, S::STRING_CHALLENGE_QUALITY_6};
constexpr std::array<const char*, 3> kJobs = {S::STRING_JOB_1, S::STRING_JOB_2, S::STRING_JOB_3};
constexpr std::array<const char*, 3> kHeroes = {S::STRING_HERO_NAME_1, S::STRING_HERO_NAME_2,
                                                S::STRING_HERO_NAME_3};
constexpr std::array<const char*, 4> kNations = {S::STRING_NATION_1, S::STRING_NATION_2, S::STRING_NATION_3,
                                                 S::STRING_NATION_4};
constexpr std::array<const char*, 4> kNationSubs = {S::STRING_NATION_SUB_1, S::STRING_NATION_SUB_2,
                                                    S::STRING_NATION_SUB_3, S::STRING_NATION_SUB_4};

// Realm band prefix by the level's thousand; 5xxx and 6xxx have none.
struct Band {
  int32_t thousand;
  const char* prefix;
};
constexpr std::array<Band, 10> kBands = {{{1, "星·"},
                                          {2, "月·"},
                                          {3, "日·"},
                                          {4, "魔·"},
                                          {7, "神·"},
                                          {8, "灭·"},
                                          {9, "雷·"},
                                          {10, "虚·"},
                                          {11, "禁·"},
                                          {12, "道·"}}};

// Ids are 1-based, so value 3 reads index 2. The lower bound is tested before the cast to size_t,
// so zero and negative values fall to `otherwise` and never turn into a huge index.
template <size_t N>
std::string pick(const std::array<const char*, N>& names, int32_t value, const char* otherwise = "") {
  if (value >= 1 && static_cast<size_t>(value) <= N) return names[static_cast<size_t>(value) - 1];
  return otherwise;
}

enum class ValueFormat { Number, Percent, Integer, Seconds };

// An id without a case of its own, even one that is no battle property, is formatted as a
// percentage.
ValueFormat formatOf(int32_t id) {
  switch (id) {
    case 1:
    case 2:
    case 3:
    case 16:
      return ValueFormat::Number;
    case 14:
    case 20:
    case 21:
    case 24:
    case 27:
    case 30:
    case 33:
    case 34:
    case 37:
      return ValueFormat::Integer;
    case 19:
    case 23:
    case 26:
    case 29:
    case 32:
    case 36:
      return ValueFormat::Seconds;
    default:
      return ValueFormat::Percent;
  }
}

std::string percentText(const eng::BigInt& value) { return CommonUtil::FormatNumberPercent(value, 2); }

}  // namespace

std::string StringManager::GetPropertyString(int32_t value) { return pick(kPropertyNames, value); }

std::string StringManager::GetPropertyValueStr(const Property& obj) {
  switch (formatOf(obj.id)) {
    case ValueFormat::Number:
      // Only type 2 prints as a percentage here; any other type goes through FormatNumber as an
      // amount.
      return "+" + (obj.type == 2 ? percentText(obj.value) : CommonUtil::FormatNumber(obj.value));
    case ValueFormat::Integer:
      return "+" + eng::bigToString(obj.value);
    case ValueFormat::Seconds: {
      // Single precision, as the screens have always shown it.
      float seconds = static_cast<float>(eng::bigToDouble(obj.value)) / 1000.0f;
      // The value counts thousandths of a second and is shown as a reduction: 1500 becomes 1.5 and
      // prints as "-1.500秒".
      return "-" + CommonUtil::formatFixed(seconds, 3) + "秒";
    }
    // Leaves the switch for the shared return below. The type plays no part, so flat and rate
    // entries with equal values read the same.
    case ValueFormat::Percent:
      break;
  }
  return "+" + percentText(obj.value);
}

std::string StringManager::GetSwordString(int32_t value) {
  return pick(kSwordNames, value, GameString::STRING_SWORD_NAME_1);
}
std::string StringManager::GetEquipQualityString(int32_t value) { return pick(kEquipQualities, value); }
std::string StringManager::GetChallengeLevelString(int32_t value) { return pick(kChallengeLevels, value); }
std::string StringManager::GetJobString(int32_t value) { return pick(kJobs, value); }
std::string StringManager::GetHeroNameString(int32_t value) { return pick(kHeroes, value); }
std::string StringManager::GetNationString(int32_t value) { return pick(kNations, value); }
std::string StringManager::GetNationSubString(int32_t value) { return pick(kNationSubs, value); }

// Level 1234 takes the prefix "星·" from thousand 1 and keeps 234: 234 / 10 + 1 asks for row 24,
// and 234 % 10 + 1 gives step 5, so the name ends in "5层".
std::string StringManager::getLevelName(int32_t level) {
  std::string prefix;
  // The bands do not overlap, so at most one matches. Below 1000, from 5000 to 6999 and from 13000
  // up, the prefix stays empty.
  for (const Band& b : kBands)
    if (level >= b.thousand * 1000 && level <= b.thousand * 1000 + 999) prefix = b.prefix;
  // The remainder starts over at each thousand, so for levels of zero or more the row ids run from
  // 1 to 100, and each row names ten successive levels.
  int32_t inThousand = level % 1000;
  std::string name;
  // A missing row leaves the name empty; the prefix and the step are still returned.
  if (const MstLevelName* row = MasterManager::Instance().getLevelName(inThousand / 10 + 1)) name = row->name;
  return prefix + name + std::to_string(inThousand % 10 + 1) + "层";
}
