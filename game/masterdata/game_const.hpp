/*
 * Holds the fixed values that the rules, the display and the save agree on: strings, rates and
 * numbered sets, with hardly any code behind them. Strings that depend on the build settings are
 * only declared here and get their values in the source file, so the settings header does not
 * reach the files that include this one. The numbers in the sets also stand in tables and saves,
 * so a set can grow but its existing numbers must keep their meaning.
 */
#pragma once
// Compiled-in constants: game settings, event names, fixed display texts and
// the named number sets that the rules and the save share.
//
// The numbered sets are unscoped enums inside a struct, so that
// `BattleProperty::attack_point` is both a name and the int the tables and the
// save use.
#include <cstdint>
#include <string>

#include "game/shell/singleton.hpp"

// Apart from Init() the members are static, so the constants can be read without asking for the
// instance; only the event set-up needs it.
class GameConst : public Singleton<GameConst> {
 public:
  // Logs "GameConst init" and makes "OnSavePlayerData" a permanent event, so
  // that its listeners survive every scene load.
  void Init() override;

  // "http://<host>:8020/" from the build settings.
  static const std::string& CenterUrl();
  // CenterUrl + "gameapi/app/glimmerfall/": the base of every request path.
  static const std::string& CenterAppPath();
  // Declared without a value because the text comes from the build settings; code that needs a
  // compile-time constant cannot use these pointers.
  static const char* const tap_client_key;
  static const char* const tap_game_id;
  static const char* const tap_game_url;
  // Never logged.
  static const char* const GameEncryptoKey;
  // A literal, unlike its neighbours from the build settings, so it stays the same whatever
  // settings are built in.
  static constexpr const char* SavePath = "gwsshy08";
  // The save cipher key (its UTF-8 bytes); never logged.
  static const char* const GameUrlKey1;
  // The save cipher vector (16 characters); never logged.
  static const char* const GameUrlIv;
  // The fixed device-login password (6 digits); never logged.
  static const char* const DeviceLoginPassword;
  // Rates are ten-thousandths; rolls run 1..10000.
  static constexpr float FullRate = 10000.0f;
  static constexpr float HookNeedLevel = 10.0f;
};

// Senders and listeners meet through these texts. Using the constants lets the compiler catch a
// misspelt event, which a plain string would let through. Of these events, GameConst::Init() makes
// only OnSavePlayerData permanent.
struct GameEvent {
  static constexpr const char* OnSavePlayerData = "OnSavePlayerData";
  static constexpr const char* OnUILobbyRefresh = "OnUILobbyRefresh";
  static constexpr const char* OnUILobbyRefreshBattleLog = "OnUILobbyRefreshBattleLog";
  static constexpr const char* OnUILobbyRefreshTalent = "OnUILobbyRefreshTalent";
  static constexpr const char* OnUIAdvertiseRefresh = "OnUIAdvertiseRefresh";
  static constexpr const char* OnUIBagRefresh = "OnUIBagRefresh";
};

// The number at the end of a name is part of the identifier, so code that holds a quality or
// property id at run time needs its own mapping from number to text.
struct GameString {
  // The trailing blank belongs to the text: whatever was gained is meant to follow it directly.
  static constexpr const char* STRING_COMMON_1 = "获得 ";
  static constexpr const char* STRING_COMMON_ERROR_10001 = "游戏出错";
  static constexpr const char* STRING_COMMON_ERROR_10002 = "货币不足";
  static constexpr const char* STRING_COMMON_ERROR_10003 = "材料不足";
  static constexpr const char* STRING_COMMON_ERROR_10004 = "已达最大等级";
  static constexpr const char* STRING_COMMON_ERROR_10005 = "次数不足";
  static constexpr const char* STRING_COMMON_ERROR_10006 = "操作失败";
  static constexpr const char* STRING_COMMON_ERROR_10007 = "条件不满足";
  static constexpr const char* STRING_COMMON_ERROR_10008 = "境界不足";
  static constexpr const char* STRING_COMMON_ERROR_10009 = "发起挑战";
  static constexpr const char* STRING_COMMON_ERROR_10010 = "已加锁，无法操作";
  static constexpr const char* STRING_HERO_NAME_1 = "玛斯1号";
  static constexpr const char* STRING_HERO_NAME_2 = "星际战士";
  static constexpr const char* STRING_HERO_NAME_3 = "幻能战士";
  static constexpr const char* STRING_NATION_1 = "湛蓝战队";
  static constexpr const char* STRING_NATION_2 = "绯红之军";
  static constexpr const char* STRING_NATION_3 = "起源之地";
  static constexpr const char* STRING_NATION_4 = "橙衣军团";
  // The short form of the nation with the same number: each is the first two characters of its
  // STRING_NATION text, so the two groups change together.
  static constexpr const char* STRING_NATION_SUB_1 = "湛蓝";
  static constexpr const char* STRING_NATION_SUB_2 = "绯红";
  static constexpr const char* STRING_NATION_SUB_3 = "起源";
  static constexpr const char* STRING_NATION_SUB_4 = "橙衣";
  static constexpr const char* STRING_JOB_1 = "剑士";
  static constexpr const char* STRING_JOB_2 = "刀客";
  static constexpr const char* STRING_JOB_3 = "石头人";
  // Units for shortening large numbers, in steps of ten thousand: 10^4, 10^8 and 10^12. For
  // example, 30000 is 3 of the first unit and 500000000 is 5 of the second.
  static constexpr const char* STRING_CHS_WAN = "万";
  static constexpr const char* STRING_CHS_YI = "亿";
  static constexpr const char* STRING_CHS_WAN_YI = "万亿";
  static constexpr const char* STRING_EQUIP_QUALITY_1 = "普通";
  static constexpr const char* STRING_EQUIP_QUALITY_2 = "高级";
  static constexpr const char* STRING_EQUIP_QUALITY_3 = "稀有";
  static constexpr const char* STRING_EQUIP_QUALITY_4 = "史诗";
  static constexpr const char* STRING_EQUIP_QUALITY_5 = "传说";
  static constexpr const char* STRING_EQUIP_QUALITY_6 = "神话";
  static constexpr const char* STRING_EQUIP_QUALITY_7 = "超神";
  // A scale of its own with six steps against the seven for equipment. The first step reads the
  // same in both, but from 2 on the words differ, so the groups cannot stand in for each other.
  static constexpr const char* STRING_CHALLENGE_QUALITY_1 = "普通";
  static constexpr const char* STRING_CHALLENGE_QUALITY_2 = "困难";
  static constexpr const char* STRING_CHALLENGE_QUALITY_3 = "精英";
  static constexpr const char* STRING_CHALLENGE_QUALITY_4 = "地狱";
  static constexpr const char* STRING_CHALLENGE_QUALITY_5 = "噩梦";
  static constexpr const char* STRING_CHALLENGE_QUALITY_6 = "创世";
  // These run from 1 to 38, the same range as BattleProperty::min to max. A new property id needs
  // a text here as well as a raised max.
  static constexpr const char* STRING_PROPERTY_1 = "攻击";
  static constexpr const char* STRING_PROPERTY_2 = "防御";
  static constexpr const char* STRING_PROPERTY_3 = "生命";
  static constexpr const char* STRING_PROPERTY_4 = "攻速提高";
  static constexpr const char* STRING_PROPERTY_5 = "暴击率";
  static constexpr const char* STRING_PROPERTY_6 = "暴击倍率";
  static constexpr const char* STRING_PROPERTY_7 = "经验增多";
  static constexpr const char* STRING_PROPERTY_8 = "灵石增多";
  static constexpr const char* STRING_PROPERTY_9 = "最终伤害";
  static constexpr const char* STRING_PROPERTY_10 = "躲闪率";
  static constexpr const char* STRING_PROPERTY_11 = "吸血率";
  static constexpr const char* STRING_PROPERTY_12 = "回血率";
  static constexpr const char* STRING_PROPERTY_13 = "范围增强";
  static constexpr const char* STRING_PROPERTY_14 = "广告增多";
  static constexpr const char* STRING_PROPERTY_15 = "削防光环";
  static constexpr const char* STRING_PROPERTY_16 = "暴击值";
  static constexpr const char* STRING_PROPERTY_17 = "连击";
  static constexpr const char* STRING_PROPERTY_18 = "三连击";
  static constexpr const char* STRING_PROPERTY_19 = "技能冷却时间";
  static constexpr const char* STRING_PROPERTY_20 = "剑灵追击次数";
  static constexpr const char* STRING_PROPERTY_21 = "剑灵数量";
  static constexpr const char* STRING_PROPERTY_22 = "风法附伤";
  static constexpr const char* STRING_PROPERTY_23 = "风法冷却";
  static constexpr const char* STRING_PROPERTY_24 = "风法目标";
  static constexpr const char* STRING_PROPERTY_25 = "火法附伤";
  static constexpr const char* STRING_PROPERTY_26 = "火法冷却";
  static constexpr const char* STRING_PROPERTY_27 = "火法目标";
  static constexpr const char* STRING_PROPERTY_28 = "冰法附伤";
  static constexpr const char* STRING_PROPERTY_29 = "冰法冷却";
  static constexpr const char* STRING_PROPERTY_30 = "冰法目标";
  static constexpr const char* STRING_PROPERTY_31 = "雷法附伤";
  static constexpr const char* STRING_PROPERTY_32 = "雷法冷却";
  static constexpr const char* STRING_PROPERTY_33 = "雷法目标";
  static constexpr const char* STRING_PROPERTY_34 = "飞剑数量";
  static constexpr const char* STRING_PROPERTY_35 = "飞剑范围";
  static constexpr const char* STRING_PROPERTY_36 = "全法冷却";
  static constexpr const char* STRING_PROPERTY_37 = "飞剑穿透";
  static constexpr const char* STRING_PROPERTY_38 = "普攻增伤";
  // Ten names, while the unlock list in the master data registry covers swords 1 to 8; having a
  // name here does not mean that a sword has an unlock entry.
  static constexpr const char* STRING_SWORD_NAME_1 = "飞剑【壹】";
  static constexpr const char* STRING_SWORD_NAME_2 = "飞剑【贰】";
  static constexpr const char* STRING_SWORD_NAME_3 = "飞剑【叁】";
  static constexpr const char* STRING_SWORD_NAME_4 = "飞剑【肆】";
  static constexpr const char* STRING_SWORD_NAME_5 = "飞剑【伍】";
  static constexpr const char* STRING_SWORD_NAME_6 = "飞剑【陆】";
  static constexpr const char* STRING_SWORD_NAME_7 = "飞剑【柒】";
  static constexpr const char* STRING_SWORD_NAME_8 = "飞剑【捌】";
  static constexpr const char* STRING_SWORD_NAME_9 = "飞剑【玖】";
  static constexpr const char* STRING_SWORD_NAME_10 = "飞剑【拾】";
  // Colours are written as #RRGGBB without an alpha part.
  static constexpr const char* COLOR_WHITE = "#FFFFFF";
  static constexpr const char* COLOR_BLACK = "#000000";
  static constexpr const char* COLOR_YELLOW = "#D1FF00";
  static constexpr const char* COLOR_GREEN = "#3EFF00";
  static constexpr const char* COLOR_GRAY = "#A6A1A1";
  static constexpr const char* COLOR_RED = "#FF3400";
};

// Battle property ids: keys of the player's derived property table and the
// `id` of every MstProperty. The display name of id n is STRING_PROPERTY_n.
struct BattleProperty {
  // The ids run from 1 to 38 without a gap, so a loop from min to max meets each property once.
  // Since saves and tables hold the numbers, a new property goes at the end.
  enum Value : int32_t {
    attack_point = 1,
    armor_point = 2,
    health_point = 3,
    attack_speed = 4,
    critical_rate = 5,
    critical_damage = 6,
    exp_rate = 7,
    coin_rate = 8,
    final_damage = 9,
    dodge_point = 10,
    vampire_point = 11,
    heal_rate = 12,
    skill_feng = 13,
    skill_huo = 14,
    skill_bing = 15,
    skill_lei = 16,
    skill_double_rate = 17,
    sword_attack_rate = 18,
    sword_speed = 19,
    sword_attack_count = 20,
    sword_count = 21,
    feng_attack_rate = 22,
    feng_attack_speed = 23,
    feng_attack_count = 24,
    huo_attack_rate = 25,
    huo_attack_speed = 26,
    huo_attack_count = 27,
    bing_attack_rate = 28,
    bing_attack_speed = 29,
    bing_attack_count = 30,
    lei_attack_rate = 31,
    lei_attack_speed = 32,
    lei_attack_count = 33,
    attack_count = 34,
    global_skill_attack = 35,
    global_skill_speed = 36,
    global_skill_count = 37,
    normal_attack_rate = 38,
    // Bounds, not further properties: min equals attack_point and max equals normal_attack_rate. A
    // switch cannot list a bound beside the property that shares its number, and max has to follow
    // when an id is added.
    min = 1,
    max = 38,
  };
};

struct ItemConfigId {
  enum Value : int32_t {
    // The number 6002 between coin and exp has no name here, so code must not treat these ids as
    // one unbroken range.
    diamond = 6000,
    coin = 6001,
    exp = 6003,
    sword = 1001,
    sword_advance = 1002,
    upgrade_equip = 1003,
    wash_equip = 1004,
    tower_coin = 1005,
    artifact_item = 1007,
    lottery_item_1 = 1301,
    lottery_item_2 = 1302,
    lottery_item_3 = 1303,
    role_talent_refresh_item_1 = 1331,
    role_talent_refresh_item_2 = 1332,
    role_talent_refresh_item_3 = 1333,
    // These four names share the number 1, so the value alone does not tell which one was meant;
    // the place where it is used has to settle that.
    talent_item = 1,
    role_star = 1,
    skill_item = 1,
    form_item = 1,
  };
};

// The `type` of an MstItem.
struct ItemType {
  // The numbers 2 and 3 have no name here, so an item row holding one of them matches none of
  // these kinds.
  enum Value : int32_t { material = 1, packet = 4, random_packet = 5, value = 6 };
};

// The `type` of a DropConfigElement.
struct GainItemType {
  // Counting starts at 1, so the default type 0 of a ConfigElement that was not filled matches
  // none of these.
  enum Value : int32_t { item = 1, equip = 2, animal = 3 };
};

struct MapType {
  enum Value : int32_t { daily = 1, challenge = 2, tower = 3, equip = 4, form = 5 };
};

// A task's finish type.
struct TaskType {
  // MasterManager files tasks under these numbers:
  // getTaskArrayByFinishType(TaskType::kill_monster) looks under key 3 and answers null when no
  // task row has that finish type.
  enum Value : int32_t {
    coin = 1,
    diamond = 2,
    kill_monster = 3,
    lottery = 4,
    sign = 5,
    online = 6,
    role_upgrade = 7,
    equip_upgrade = 8,
    advertise = 9,
  };
};

struct EquipType {
  // Zero is no wildcard in MasterManager::getRandomEquipModel(), which compares the type for
  // equality: passing all finds only models whose own equip_type is 0.
  enum Value : int32_t { all = 0, wuqi = 1, tou = 2, yi = 3, xie = 4, yao = 5, shou = 6 };
};

struct BattleObjectType {
  enum Value : int32_t { creature = 1, bullet = 2, weapon = 3, skill = 4 };
};

struct EnumJob {
  enum Value : int32_t { sword = 1, axe = 2, stone = 3 };
};

// The method of a request.
struct HTTP_TYPE {
  // GET is 0, so a method value that was zero-initialised reads as GET.
  enum Value : int32_t { GET = 0, POST = 1 };
};
