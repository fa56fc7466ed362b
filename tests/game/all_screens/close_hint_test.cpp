// The close hint of every screen that carries one, opened over the lobby: its
// words meet no lobby text that shows through the screen's see-through mask.
#include <string>
#include <vector>

#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/masterdata/master_manager.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

bool under(eng::SceneObject* o, eng::SceneObject* root) { return root && (o == root || o->isChildOf(root)); }

bool meets(const eng::RectF& a, const eng::RectF& b) {
  const eng::RectF i = a.intersect(b);
  return i.w > 1 && i.h > 1;
}

bool inside(const eng::RectF& inner, const eng::RectF& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Lobby texts the hint's words run into, where no opaque picture of the
// screen (other than its mask) lies between them.
std::vector<std::string> hintFaults(eng::TestHost& host, const std::string& screen) {
  std::vector<std::string> out;
  eng::SceneObject* root = host.find("@" + screen);
  eng::SceneObject* lobby = host.find("@UILobby");
  eng::SceneObject* hint = host.find("@" + screen + "/ContentRoot/CloseHint");
  struct Shown {
    std::string path;
    eng::RectF box;
  };
  std::vector<Shown> lobbyInk;
  const eng::DrawList& list = eng::collectDrawList();
  for (const eng::UiDrawItem& item : list.ui) {
    if (!item.shown()) continue;
    eng::SceneObject* o = item.graphic->sceneObject();
    auto* text = dynamic_cast<eng::Text*>(item.graphic);
    if (under(o, lobby) && text && !text->text().empty()) {
      for (const eng::RectF& b : screen_support::inkBoxes(text)) lobbyInk.push_back({host.pathOf(o), b});
      continue;
    }
    if (!under(o, root)) continue;
    if (o == hint) {
      for (const eng::RectF& h : screen_support::inkBoxes(text))
        for (const Shown& s : lobbyInk)
          if (meets(h, s.box)) {
            out.push_back(screen + ": the close hint runs into " + s.path);
            return out;
          }
      return out;
    }
    // An opaque picture short of the whole canvas hides what lies under it.
    const eng::RectF rect = item.graphic->canvasRect();
    if (dynamic_cast<eng::Image*>(item.graphic) && item.graphic->color().a > 0.9f &&
        !(rect.w >= eng::kCanvasWidth && rect.h >= eng::kCanvasHeight))
      std::erase_if(lobbyInk, [&](const Shown& s) { return inside(s.box, rect); });
  }
  return out;
}

}  // namespace

TEST(AllScreens, TheCloseHintRunsIntoNothingOfTheLobby) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {}));
  int hints = 0;
  for (const auto& [name, row] : MasterManager::Instance().uiConfigDict) {
    if (name == "UILobby" || name == "UINotice" || name == "UIStart") continue;
    if (!open(*host, name, 3)) continue;
    if (host->active("@" + name + "/ContentRoot/CloseHint").value_or(false)) {
      ++hints;
      for (const std::string& f : hintFaults(*host, name)) ADD_FAILURE() << f;
    }
    close(*host, name);
  }
  EXPECT_GT(hints, 40);  // most screens close from their mask and say so
}
