// Two-decimal texts: one helper rounds half away from zero on the exact value
// of the number it is given, and the screens that show two decimals use it
// (the skill cooldown of 2625 ms reads 2.63秒 like the lobby's own numbers).
#include <gtest/gtest.h>

#include <memory>

#include "game/masterdata/master_manager.hpp"
#include "game/shell/common_util.hpp"
#include "support/screen_support.hpp"

namespace {

TEST(TwoDecimals, RoundHalfAwayFromZeroOnTheExactValue) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {2625 / 1000.0f, "2.63"},  // exactly 2.625: the half goes up
      {-2.625, "-2.63"},         // and away from zero below it
      {0.125, "0.13"},           //
      {0.375f, "0.38"},          //
      {2615 / 1000.0f, "2.62"},  // 2.6150000095..: above the half
      {2.675, "2.67"},           // the double 2.67499999..: below the half
      {1.005, "1.00"},           // 1.00499999..
      {0.005f, "0.00"},          // the float 0.00499999988..: below the half
      {99.995f, "100.00"},       // carries into a new digit
      {1500 / 1000.0f, "1.50"},  //
      {0, "0.00"},               //
      {-0.001, "0.00"},          // rounds to zero: no sign
      {123456789.125, "123456789.13"},
  };
  for (const Case& c : cases) EXPECT_EQ(CommonUtil::formatFixed(c.value, 2), c.text) << c.value;
  EXPECT_EQ(CommonUtil::FormatNumberFloat(2.625f), "2.63");
  EXPECT_EQ(CommonUtil::FormatNumberPercent(eng::BigInt(1234), 2), "12.34%");
  EXPECT_EQ(CommonUtil::FormatNumberPercent(eng::BigInt(-1234), 2), "-12.34%");
}

TEST(TwoDecimals, SkillScreenShowsTheCooldownWithTheSharedRounding) {
  if (!screen_support::gameDataPresent()) GTEST_SKIP() << "no configuration files";
  auto host = screen_support::bootToTitle();
  auto& skills = MasterManager::Instance().MstSkillDict;
  ASSERT_FALSE(skills.empty());
  for (auto& [id, row] : skills) {
    auto copy = std::make_shared<MstSkill>(*row);
    copy->cd = 2625;
    copy->skill_param_1 = 1250;  // 12.5 %
    row = copy;
  }
  ASSERT_TRUE(screen_support::open(*host, "UISkill"));
  EXPECT_EQ(host->text("@UISkill/ContentRoot/CoolDown"), "2.63秒");
  EXPECT_EQ(host->text("@UISkill/ContentRoot/Damage"), "12.50%");
}

}  // namespace
