// libFuzzer target over the configuration loader: the first byte picks one of
// the 47 tables, the rest is that table's file; every other table is the
// small fixture data set. Any input must load or be refused with the one
// error line, never crash, and a refusal leaves the registry empty.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/log/log.hpp"
#include "game/masterdata/master_manager.hpp"

namespace {

// The position in this list is what an input's first byte selects, so reordering or inserting
// names makes saved inputs hit other tables. The size is fixed at 47: a longer list does not
// compile, and a shorter one would leave null pointers at the end. Each name becomes the path
// "Config/<name>Config".
constexpr std::array<const char*, 47> kTables = {"GameUI",
                                                 "MstItem",
                                                 "MstLevel",
                                                 "MstAccumulativeAdvertise",
                                                 "MstArtifact",
                                                 "MstChallenge",
                                                 "MstGoldFinger",
                                                 "MstLottery",
                                                 "MstMap",
                                                 "MstMonsterRecord",
                                                 "MstOnlineReward",
                                                 "MstParam",
                                                 "MstRoleForm",
                                                 "MstRoleStar",
                                                 "MstRoleTalent",
                                                 "MstShop",
                                                 "MstPropertyShop",
                                                 "MstSign",
                                                 "MstSkill",
                                                 "MstSkillUpgrade",
                                                 "MstSkillStar",
                                                 "MstSwordStar",
                                                 "MstSwordAdvance",
                                                 "MstTalent",
                                                 "MstTask",
                                                 "MstTower",
                                                 "MstEquipDrop",
                                                 "MstEquipBase",
                                                 "MstEquipFirstName",
                                                 "MstEquipModel",
                                                 "MstEquipWord",
                                                 "MstEquipProperty",
                                                 "MstEquipUpgrade",
                                                 "MstLevelName",
                                                 "MstEquipLevel",
                                                 "MstRoleProperty",
                                                 "MstLotteryLevel",
                                                 "MstChipUpgrade",
                                                 "MstAncientWeapon",
                                                 "MstAncientCloth",
                                                 "MstSpiritTalent",
                                                 "MstSpiritTalentPoint",
                                                 "MstTimeSystem",
                                                 "MstAdvertiseProperty",
                                                 "MstBullet",
                                                 "MstSword",
                                                 "MstCollect"};

// Holds the fixture text by config path. It is built on first use, filled by readFixtures and then
// only read while inputs run.
std::map<std::string, std::string>& fixtureFiles() {
  static std::map<std::string, std::string> files;
  return files;
}

// Reads one file per table in kTables. A file that cannot be opened still gets an entry, with
// empty text, so the source below hands out an empty text for it instead of reporting the path as
// absent.
void readFixtures() {
  for (const char* table : kTables) {
    const std::string path = std::string("Config/") + table + "Config";
    // The .json ending belongs to the file on disk only; the key stays without it, because the
    // source is asked for the bare path. Binary mode keeps the bytes as they are.
    std::ifstream in(std::string(GLIMMER_FUZZ_FIXTURES) + "/" + path + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    fixtureFiles()[path] = text.str();
  }
}

}  // namespace

// libFuzzer calls this once before the first input, so the fixtures come from disk a single time
// and each run works from memory.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setStderrEnabled(false);
  readFixtures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is no table to pick, and size - 1 below would wrap around.
  if (size == 0) return 0;
  // The modulo keeps every byte value in range: 3 and 50 both pick index 3,
  // MstAccumulativeAdvertise.
  const std::string fuzzed = std::string("Config/") + kTables[data[0] % kTables.size()] + "Config";
  // The explicit length keeps zero bytes inside the text; a one-byte input tests an empty file.
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Stands in for the file reader that load() asks for each path. The captures are references to
  // locals of this call, so the source must not be used after it returns.
  ConfigTextSource source = [&](const std::string& path, std::string& out) {
    // Checked before the fixtures, so the fuzzed text takes the place of that table's good copy.
    if (path == fuzzed) {
      out = text;
      return true;
    }
    auto it = fixtureFiles().find(path);
    if (it == fixtureFiles().end()) return false;
    out = it->second;
    return true;
  };
  // The same instance serves every input in the process, so what an earlier input loaded may still
  // be there when load() starts. The checks after a refusal therefore also cover that older data
  // being gone.
  MasterManager& master = MasterManager::Instance();
  std::string error;
  // After a successful load the results of the lookups are dropped; they are made only to see
  // whether they crash.
  if (master.load(source, &error)) {
    // Lookups that walk what was read.
    (void)master.getParam();
    (void)master.getEquipUpgrade(1);
    (void)master.getRandomEquipModel(1);
    // Here the ids come from the loaded data itself, unlike the fixed id 1 above.
    for (const auto& [id, map] : master.getMapArray()) (void)master.getMap(id);
  } else if (error.empty() || master.isLoaded() || !master.MstItemDict.empty()) {
    // A refusal with no error text, a registry that still counts as loaded or leftover items ends
    // the process, which libFuzzer reports as a crash together with the input.
    std::abort();
  }
  return 0;
}
