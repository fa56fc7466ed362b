#pragma once
// Turns ids and property values into the texts the screens show. Stateless.
#include <cstdint>
#include <string>

#include "game/masterdata/shared_records.hpp"

class StringManager {
 public:
  // Names of battle properties 1..38; "" for any other id.
  static std::string GetPropertyString(int32_t value);
  // "+1.2万", "+25.00%", "+3", "-1.500秒" … by the property's id (and type
  // for ids 1, 2, 3, 16).
  static std::string GetPropertyValueStr(const Property& obj);
  // Sword names 1..10; "飞剑【壹】" for any other value.
  static std::string GetSwordString(int32_t value);
  static std::string GetEquipQualityString(int32_t value);
  static std::string GetChallengeLevelString(int32_t value);
  static std::string GetJobString(int32_t value);
  static std::string GetHeroNameString(int32_t value);
  static std::string GetNationString(int32_t value);
  static std::string GetNationSubString(int32_t value);
  // The realm level name "<band prefix><level-name row><1..10>层".
  static std::string getLevelName(int32_t level);
};
