#include <string>
#include <vector>

#include "relic_screens_support.hpp"

using namespace relic;

namespace {

using RelicTemplates = RelicScreens;

// Every node a screen or its cells bind exists in its template. (The pictures
// the data names are art of their own and not checked here.)
TEST_F(RelicTemplates, EveryScreenFindsEveryNodeItBinds) {
  player().addItem(201001, eng::BigInt(1));
  for (const char* screen :
       {"UIPropertyShop", "UIArtifact", "UICollect", "UIAncientEquip", "UIAncientWeapon", "UIAncientCloth"}) {
    SCOPED_TRACE(screen);
    host->clearLookupMisses();
    ASSERT_TRUE(open(screen));
    host->runFrames(2);
    for (const auto& miss : host->lookupMisses())
      if (miss.wantedType != "Sprite")
        ADD_FAILURE() << miss.wantedType << " " << miss.path << " under " << miss.base;
    close(screen);
  }
}

}  // namespace
