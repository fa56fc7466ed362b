// A player survives a restart field by field; texts of other writers, a new
// player and a cloud load come in as the game wrote them or not at all.
#include "save_pipeline_fixture.hpp"

namespace {

using namespace save_pipeline;

TEST_F(SavePipeline, RichPlayerComesBackFieldByFieldAfterARestart) {
  DataManager& dm = restart();
  makeRich(*dm.player);
  dm.player->recalculate(false);
  const PlyPlayer before = *dm.player;
  gameClockState().addSystemDeltaTime(7.9f);
  ASSERT_TRUE(dm.save());

  DataManager& again = restart();
  ASSERT_EQ(again.lastLoadResult(), DataManager::LoadResult::Loaded);
  const PlyPlayer& after = *again.player;

  // The save's own time stamp, not the player's field.
  EXPECT_EQ(after.last_save_time, kServerTime + 7);
  // Every other saved field, compared through the record, then the places
  // where a symmetric slip in the conversions would hide.
  DBPlayer expected = before.saveToData();
  DBPlayer actual = after.saveToData();
  expected.last_save_time = actual.last_save_time = 0;
  expected.battle_point = actual.battle_point = std::string("derived");  // derived again after the load
  EXPECT_EQ(DBPlayerJson::write(actual), DBPlayerJson::write(expected));

  // Derived again from the same inputs, the battle point comes back too.
  EXPECT_EQ(after.battle_point, before.battle_point);
  EXPECT_EQ(after.coin, before.coin);
  EXPECT_EQ(after.exp, before.exp);
  EXPECT_EQ(after.diamond, eng::BigInt(-12));
  EXPECT_EQ(after.auto_box_coin, before.auto_box_coin);
  EXPECT_EQ(after.record_id, 5000000000LL);
  EXPECT_EQ(after.history_daily_reward_count, 46);
  EXPECT_EQ(after.history_challenge_count, 45);
  expectSameMap(after.equip_array, before.equip_array, sameEquip, "equip_array");
  expectSameMap(after.wear_equip_array, before.wear_equip_array, sameEquip, "wear_equip_array");
  auto sameItem = [](const PlyItem& a, const PlyItem& b) { return a.id == b.id && a.count == b.count; };
  expectSameMap(after.item_array, before.item_array, sameItem, "item_array");
  expectSameMap(after.hook_item_array, before.hook_item_array, sameItem, "hook_item_array");
  expectSameMap(
      after.task_array, before.task_array,
      [](const PlyTask& a, const PlyTask& b) {
        return a.id == b.id && a.type == b.type && a.progress == b.progress && a.state == b.state;
      },
      "task_array");
  auto samePair = [](const IdValuePair& a, const IdValuePair& b) { return a == b; };
  expectSameMap(after.skill_wear_array, before.skill_wear_array, samePair, "skill_wear_array");
  expectSameMap(after.bag_rule_array, before.bag_rule_array, samePair, "bag_rule_array");
  expectSameMap(
      after.role_talent_array, before.role_talent_array,
      [](const PlyRoleTalent& a, const PlyRoleTalent& b) {
        return a.id == b.id && a.talent_id == b.talent_id && a.new_talent_id == b.new_talent_id;
      },
      "role_talent_array");
  expectSameMap(
      after.sword_array, before.sword_array,
      [](const PlySword& a, const PlySword& b) {
        return a.id == b.id && a.level == b.level && a.star == b.star;
      },
      "sword_array");
  EXPECT_EQ(after.role_property_level_array.at(7), 107);
  EXPECT_EQ(after.lottery_level_count_array.at(3), 303);
  EXPECT_EQ(after.advertise_info.energy_buff_end_time, 4);
  EXPECT_EQ(after.active_code_array, before.active_code_array);
  EXPECT_EQ(after.accumulative_advertise_array, before.accumulative_advertise_array);
  // Fields without a place in the save start over.
  EXPECT_EQ(after.addMapType, 1);
  EXPECT_EQ(after.perTimer, 0);
  EXPECT_FALSE(after.tmp_active_code);
  EXPECT_EQ(after.property_array.size(), before.property_array.size());
}

TEST_F(SavePipeline, SaveSealedByAStandardToolLoads) {
  // Zero-padded content sealed with `openssl enc -aes-256-cbc -nopad` under the
  // default key and vector, then Base64: the same envelope from another writer.
  if (std::string(GameConst::GameUrlKey1) != "6c3f1a9e0b7d4e2f8a5c9d1b3e7f0a24" ||
      std::string(GameConst::GameUrlIv) != "g7f2k9m4p1x8c3v6")
    GTEST_SKIP() << "built with other cipher settings";
  const std::string sealedText =
      "Jl2UStdfq2qppz93h1B3MjH42IMrXuwWhH65Q1/qVruu7fMvyMC/Zhk+ckqMhDk5rhh9r2v5hjF7dXSn3OARa/"
      "8g473TGi3JsbQm5m7SZA/"
      "O0ett3oVxz0jEmpYuoWebfuKYCgkfFTQy2syizb72fsE86FOfFcUWiytOaFkx0DVuING7jPkO21WjL7I0M6cTK5DK0vbzuRG+"
      "zAvMOAhgaIb8hcNxrWL48tDk5GDOVsbDpfbn4rhGUtdE/ppXRhYdtlP17rJeELNsoO+xf0B+iilN9SG1TxlHPR7dus69iPU=";
  // A record of a few fields is no slot this game wrote (every one of its
  // saves holds every field): as the slot it is damaged; from the server it
  // loads.
  writeSlotFile("\xEF\xBB\xBF\"" + sealedText + "\"");
  DataManager& dm = restart();
  EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Unreadable);
  ASSERT_TRUE(dm.loadFromCloud(sealedText));
  const PlyPlayer& p = *dm.player;
  EXPECT_EQ(p.level, 3);
  EXPECT_EQ(p.coin, 12);
  EXPECT_EQ(p.item_array.at(1001).count, 25);
  ASSERT_EQ(p.equip_array.at(1).advance_property_array.size(), 1u);
  EXPECT_EQ(p.equip_array.at(1).advance_property_array[0].value, 6);
  EXPECT_EQ(p.task_array.at(1).progress, 5);
  EXPECT_EQ(p.advertise_info.cd_time, 4);
}

TEST_F(SavePipeline, FirstStartWithoutASave) {
  eng::LogCapture logs;
  DataManager& dm = restart();
  EXPECT_TRUE(logs.contains("DataManager init"));
  EXPECT_TRUE(logs.contains("load json error json is null"));
  EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Missing);
  EXPECT_EQ(dm.player->level, 0);
  EXPECT_FALSE(fs::exists(slotPath()));
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  EXPECT_TRUE(fs::exists(slotPath()));
  // The file holds the value as a JSON string.
  const std::string file = readFile(slotPath());
  EXPECT_EQ(file, "\"" + dm.getSaveContent() + "\"");
}

TEST_F(SavePipeline, NewPlayerSavedAtOnce) {
  DataManager& dm = restart();
  auto record = DBPlayerJson::read(dm.getSaveJson());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->record_id, 1);
  EXPECT_EQ(record->coin, "0");
  EXPECT_EQ(record->diamond, "0");
  EXPECT_EQ(record->exp, "0");
  EXPECT_EQ(record->level, 0);
  EXPECT_EQ(record->choose_map_id, 1);
  EXPECT_EQ(record->choose_map_level, 1);
  EXPECT_EQ(record->pass_max_map_id, 1);
  EXPECT_EQ(record->pass_max_map_level, 1);
  EXPECT_EQ(record->equip_level, 1);
  EXPECT_EQ(record->auto_refresh_boss, 1);
  EXPECT_EQ(record->lottery_level_1, 1);
  EXPECT_EQ(record->lottery_level_3, 1);
  EXPECT_EQ(record->lottery_level_count_1, 0);
  EXPECT_EQ(record->role_property_level_7, 0);
  EXPECT_EQ(record->advertise_info, DBAdvertiseInfo{});
  ASSERT_EQ(record->sword_array->size(), 1u);
  EXPECT_EQ(record->sword_array->front().id, 1);
  EXPECT_EQ(record->sword_array->front().level, 1);
  EXPECT_EQ(record->sword_array->front().star, 0);
  EXPECT_EQ(record->property_shop_item_array->size(), dm.player->property_shop_item_array.size());
  EXPECT_TRUE(record->item_array->empty());
  EXPECT_TRUE(record->equip_array->empty());
  EXPECT_TRUE(record->active_code_array->empty());
}

TEST_F(SavePipeline, MissingKeysOfAForeignText) {
  DataManager& dm = restart();
  // No lottery_level_1, no coin, no sword list; an empty item list; an item
  // text of the id alone; two worn pieces of one type.
  const std::string a = "1_1_1_1_1_1_1_0_0_1001_10_0_0_0_0_0_0_0_2";
  const std::string b = "2_1_5_1_1_1_1_0_0_1001_20_0_0_0_0_0_0_0_2";
  const std::string json =
      "{\"level\":5,\"lottery_level_2\":4,\"item_array\":[{\"s\":\"1001\"}],"
      "\"wear_equip_array\":[{\"s\":\"" +
      a + "\",\"a\":\"\"},{\"s\":\"" + b + "\",\"a\":\"\"}]}";
  std::string why;
  ASSERT_TRUE(dm.loadFromJson(json, &why)) << why;
  const PlyPlayer& p = *dm.player;
  EXPECT_EQ(p.level, 5);
  EXPECT_EQ(p.lottery_level_array.at(1), 0);  // a missing int overrides the new-game 1
  EXPECT_EQ(p.lottery_level_array.at(2), 4);
  EXPECT_EQ(p.choose_map_id, 0);
  EXPECT_EQ(p.coin, 0);
  EXPECT_EQ(p.sword_array.size(), 1u);  // a missing list keeps the new-game sword
  EXPECT_EQ(p.item_array.at(1001).count, 0);
  ASSERT_EQ(p.wear_equip_array.size(), 1u);
  EXPECT_EQ(p.wear_equip_array.at(1).id, 2);  // the later one is worn
  EXPECT_EQ(p.wear_equip_array.at(1).level, 5);
}

TEST_F(SavePipeline, MissingBigTextKeepsTheNewGameValue) {
  DataManager& dm = restart();
  dm.player->coin = 5;
  // A fresh player is the base: its coin is 0 whatever the old player had,
  // and a present but empty text keeps it too.
  ASSERT_TRUE(dm.loadFromJson("{\"diamond\":\"\",\"exp\":\"17\"}"));
  EXPECT_EQ(dm.player->coin, 0);
  EXPECT_EQ(dm.player->diamond, 0);
  EXPECT_EQ(dm.player->exp, 17);
}

TEST_F(SavePipeline, CloudLoadReplacesThePlayerOnlyWhenItDecodes) {
  DataManager& dm = restart();
  dm.player->level = 9;
  eng::LogCapture logs;
  EXPECT_FALSE(dm.loadFromCloud("not a save"));
  EXPECT_TRUE(logs.contains("load data error player is null"));
  EXPECT_EQ(dm.player->level, 9);
  EXPECT_FALSE(dm.loadFromCloud(sealed("{\"equip_array\":[{\"s\":\"1_2\",\"a\":\"\"}]}")));
  EXPECT_EQ(dm.player->level, 9);

  EXPECT_TRUE(dm.loadFromCloud(sealed("{\"level\":12,\"lottery_level_1\":2}")));
  EXPECT_EQ(dm.player->level, 12);
  EXPECT_EQ(dm.player->sword_array.size(), 1u);
}

TEST_F(SavePipeline, NewSaveGivesANewGamePlayerAndWritesNothing) {
  DataManager& dm = restart();
  dm.player->level = 30;
  dm.createNewSave();
  EXPECT_EQ(dm.player->level, 0);
  EXPECT_FALSE(fs::exists(slotPath()));
}

TEST_F(SavePipeline, ANumberLongerThanASaveHoldsIsSavedAsTheLargestOneThatLoads) {
  DataManager& dm = restart();
  eng::LogCapture logs;
  const eng::BigInt most(std::string(db_packed::kMaxBigDigits, '9'));
  const eng::BigInt huge(std::string(1500, '8'));
  dm.player->coin = huge;
  dm.player->diamond = -huge;
  dm.player->item_array.set(1001, PlyItem::Create(1001, huge));
  dm.player->equip_array.clear();
  dm.player->equip_array.set(77, makeEquip(77, 2, {IdValuePairBig::Create(9, huge)}));
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
  }
  int said = 0;
  for (const auto& l : logs.lines())
    said += l.text.find("digits is saved as the largest") != std::string::npos;
  EXPECT_EQ(said, 1) << "said once";
  DataManager& next = restart();
  ASSERT_EQ(next.lastLoadResult(), DataManager::LoadResult::Loaded) << "the slot loads";
  EXPECT_EQ(next.player->coin, most);
  EXPECT_EQ(next.player->diamond, -most);
  EXPECT_EQ(next.player->item_array.at(1001).count, most);
  EXPECT_EQ(next.player->equip_array.at(77).advance_property_array.at(0).value, most);
}

TEST_F(SaveFaults, AWholeSaveWithUnknownKeysAndEveryFieldLoads) {
  DBPlayer record;
  record.level = 9;
  std::string json = DBPlayerJson::write(record);
  json.insert(1, "\"later_field\":null,\"other\":[1],");
  writeSlotFile(validEnvelopeOf(json));
  DataManager& dm = restart();
  EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Loaded);
  EXPECT_EQ(dm.player->level, 9);
}

}  // namespace
