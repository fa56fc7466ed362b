// The battle's marks (hit marks on monsters, the hero's damage numbers) over
// the lobby, in frames a quarter of a second apart: none covers the label of
// a lobby button, none is hidden whole under a lobby picture, and none rises
// past the battle's top edge (the lobby's top bar): a mark lifted that far
// ends at the edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/battle/player_object.hpp"
#include "lobby_support.hpp"

using namespace lobby_test;

namespace {

bool meet(const std::vector<eng::RectF>& a, const std::vector<eng::RectF>& b) {
  for (const eng::RectF& x : a)
    for (const eng::RectF& y : b) {
      const eng::RectF i = x.intersect(y);
      if (i.w > 1 && i.h > 1) return true;
    }
  return false;
}

eng::RectF unite(const eng::RectF& a, const eng::RectF& b) {
  const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  return {l, t, std::max(a.x + a.w, b.x + b.w) - l, std::max(a.y + a.h, b.y + b.h) - t};
}

bool under(eng::SceneObject* o, eng::SceneObject* root) { return root && (o == root || o->isChildOf(root)); }

bool inButton(eng::SceneObject* o) {
  for (; o; o = o->parent())
    if (o->getComponent<UIScaleButton>()) return true;
  return false;
}

// The lobby's top bar ends here (canvas pixels from the top).
constexpr float kBattleTop = 220;

struct Seen {
  int marks = 0;    // hit marks drawn, over all frames
  int numbers = 0;  // damage numbers drawn
  int atTop = 0;    // of them all, ending at the battle's top edge
  std::vector<std::string> faults;
};

// One frame: every mark against every button label drawn before it, and
// against every lobby picture drawn after it.
void look(eng::TestHost& host, Seen& seen, int frame) {
  eng::SceneObject* panel = host.find("@UILobby/ContentRoot/DamagePanel");
  eng::SceneObject* lobbyRoot = host.find("@UILobby");
  ASSERT_NE(panel, nullptr);
  struct Label {
    std::string path;
    std::vector<eng::RectF> ink;
  };
  std::vector<Label> labels;
  struct Mark {
    std::string path;
    std::vector<eng::RectF> ink;
    eng::RectF bounds;  // of the ink
  };
  std::vector<Mark> marks;
  const eng::DrawList& list = eng::collectDrawList();
  for (const eng::UiDrawItem& item : list.ui) {
    if (!item.shown()) continue;
    eng::SceneObject* o = item.graphic->sceneObject();
    if (!under(o, lobbyRoot)) continue;
    auto* text = dynamic_cast<eng::Text*>(item.graphic);
    const eng::RectF rect = item.graphic->canvasRect();
    if (under(o, panel)) {
      Mark m{host.pathOf(o), {}, rect};
      if (text && !text->text().empty())
        m.ink = screen_support::inkBoxes(text);
      else if (dynamic_cast<eng::Image*>(item.graphic))
        m.ink = {rect};
      if (m.ink.empty()) continue;
      m.bounds = m.ink.front();
      for (const eng::RectF& b : m.ink) m.bounds = unite(m.bounds, b);
      ++(text ? seen.numbers : seen.marks);
      if (rect.y < kBattleTop - 1)
        seen.faults.push_back("frame " + std::to_string(frame) + ": " + m.path + " rises to " +
                              std::to_string(rect.y) + ", over the top bar");
      if (rect.y < kBattleTop + 1) ++seen.atTop;
      for (const Label& l : labels)
        if (meet(m.ink, l.ink))
          seen.faults.push_back("frame " + std::to_string(frame) + ": " + m.path + " covers " + l.path);
      marks.push_back(std::move(m));
      continue;
    }
    if (text && !text->text().empty() && inButton(o))
      labels.push_back({host.pathOf(o), screen_support::inkBoxes(text)});
    if (dynamic_cast<eng::Image*>(item.graphic) && item.graphic->color().a > 0.9f) {
      for (const Mark& m : marks) {
        const eng::RectF& b = m.bounds;
        if (b.x >= rect.x && b.y >= rect.y && b.x + b.w <= rect.x + rect.w && b.y + b.h <= rect.y + rect.h)
          seen.faults.push_back("frame " + std::to_string(frame) + ": " + m.path + " hides under " +
                                host.pathOf(o));
      }
    }
  }
}

}  // namespace

TEST(Lobby, BattleMarksNeverCoverAButtonLabelAndStayInSight) {
  REQUIRE_LOBBY_DATA();
  struct Case {
    const char* who;
    const char* save;
  };
  for (const Case& c : {Case{"new player", ""}, Case{"mid-game", "mid_game.json"}}) {
    SCOPED_TRACE(c.who);
    auto host = screen_support::bootToTitle();
    ASSERT_TRUE(screen_support::enterLobby(*host, [&](eng::TestHost&) {
      if (*c.save) screen_support::loadSave(c.save);
    }));
    host->runSeconds(3);
    Seen seen;
    PlayerObject* hero = BattleModule::Instance().battlePlayer;
    ASSERT_NE(hero, nullptr);
    for (int frame = 1; frame <= 16; ++frame) {
      // Between two looks the hero takes a hit: its number rises towards the
      // top panel and is seen at ages from 0.19 s to its last frame.
      const float age = 0.03125f * float(6 + frame % 4);
      host->runSeconds(0.25f - age);
      hero->createDamageText(eng::BigInt(123456789) * frame, frame % 2 == 0);
      host->runSeconds(age);
      look(*host, seen, frame);
    }
    for (const std::string& f : seen.faults) ADD_FAILURE() << f;
    // The run saw both kinds, and some lifted as far as the edge.
    EXPECT_GT(seen.marks, 0);
    EXPECT_GT(seen.numbers, 0);
    EXPECT_GT(seen.atTop, 0);
  }
}
