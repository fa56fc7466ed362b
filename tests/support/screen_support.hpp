#pragma once
// What every screen suite does with the real game booted headless: boot to
// the title or on into the lobby, open and close screens by name, read the
// toasts, tap beside a board the way a player closes a popup, press a chosen
// cell of a list and scroll a list. The suites' own support headers build on
// these.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/geometry.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"
#include "support/game_data.hpp"

namespace screen_support {

// The game boots only with its configuration files in place.
using test_support::gameDataPresent;

inline PlyPlayer& player() { return *DataManager::Instance().player; }
inline bool isOpen(const std::string& name) { return UIManager::Instance().getUIView(name) != nullptr; }
inline bool titleOpen() { return isOpen("UIStart"); }
inline bool lobbyStarted() {
  auto& gm = GameManager::Instance();
  return gm.lobbyScene != nullptr && gm.lobbyScene->isInit;
}

// Boots the game and runs until the title screen stands and its start hook ran.
inline std::unique_ptr<eng::TestHost> bootToTitle(eng::TestHostOptions options = {}, int maxFrames = 400) {
  auto host = bootGameHeadless(std::move(options));
  EXPECT_TRUE(host->runUntil(titleOpen, maxFrames)) << "the title screen never opened";
  host->runFrames(1);
  return host;
}

// Replaces the loaded player by a save fixture (tests/fixtures/saves/<name>),
// as the script command player-load does; false with a test failure when it
// cannot be read.
inline bool loadSave(const std::string& name) {
  std::ifstream in(std::string(GLIMMER_FIXTURES_DIR) + "/saves/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  const bool ok = in && DataManager::Instance().loadFromJson(text.str(), &why);
  EXPECT_TRUE(ok) << name << ": " << why;
  return ok;
}

// From the title into the lobby by its start button; `beforeStart` may change
// the loaded player first. Whatever the lobby opens over itself (offline
// earnings) is closed unless told otherwise.
template <class Fn>
bool enterLobby(eng::TestHost& host, Fn beforeStart, bool closeOffline = true) {
  beforeStart(host);
  if (!host.press("@UIStart/ContentRoot/StartGameBtn")) return false;
  if (!host.runUntil(lobbyStarted, 400)) return false;
  host.runFrames(2);
  if (closeOffline) UIManager::Instance().CloseUI("UIOffline");
  host.runFrames(1);
  return true;
}

inline void clearToasts() {
  NoticeManager::Instance().noticeArray.clear();
  NoticeManager::Instance().clearAll();
  // The battle point's rise or fall too: the game keeps it a second.
  if (auto* view = UIManager::Instance().getUIView<UINoticeView>("UINotice")) {
    for (const eng::ObjHandle& handle : view->specialToasts())
      if (eng::SceneObject* obj = handle.get()) eng::SceneObject::destroy(obj);
    std::erase_if(view->notices, [](const UINoticeView::Notice& n) { return n.special; });
  }
}

// Toasts on screen (oldest first), then the queued ones.
inline std::vector<std::string> toasts() {
  std::vector<std::string> out;
  if (auto* view = UIManager::Instance().getUIView<UINoticeView>("UINotice"))
    for (const auto& h : view->ordinaryToasts())
      if (auto* obj = h.get())
        if (auto* t = obj->find("Text")) out.push_back(t->getComponent<eng::Text>()->text());
  for (const auto& t : NoticeManager::Instance().noticeArray) out.push_back(t);
  return out;
}

inline bool toasted(const std::string& text) {
  auto all = toasts();
  return std::find(all.begin(), all.end(), text) != all.end();
}

// Opens the screen, runs `frames` frames (its start and first refresh) and,
// unless told not to, forgets earlier toasts.
inline bool open(eng::TestHost& host, const std::string& name, int frames = 2, bool forgetToasts = true) {
  UIManager::Instance().OpenUI(name);
  host.runFrames(frames);
  if (forgetToasts) clearToasts();
  return isOpen(name);
}

inline void close(eng::TestHost& host, const std::string& name) {
  UIManager::Instance().CloseUI(name);
  host.runFrames(1);
}

// A tap in the canvas' bottom-left corner (x, y in pixels from the top-left),
// where nothing but a popup's mask lies.
inline void tapCorner(eng::TestHost& host, float x = 12, float y = float(eng::kCanvasHeight) - 12) {
  host.tap(x, y);
}

// The canvas rectangle (top-left origin) of a node, or nothing.
inline bool canvasRectOf(eng::TestHost& host, const std::string& path, eng::RectF& out) {
  eng::SceneObject* o = host.find(path);
  if (!o || !o->rectTransform()) return false;
  eng::Rect r = o->rectTransform()->worldRect();
  out = {r.x, float(eng::kCanvasHeight) - (r.y + r.height), r.width, r.height};
  return true;
}

// A tap in the widest margin between the board and the canvas edge: how a
// player closes a popup by its mask. False when the board leaves no margin of
// at least `minMargin` pixels to tap (a fault of the template).
inline bool tapBeside(eng::TestHost& host, const std::string& boardPath, float minMargin = 8) {
  eng::RectF b;
  if (!canvasRectOf(host, boardPath, b)) {
    ADD_FAILURE() << "no board at " << boardPath;
    return false;
  }
  const float w = float(eng::kCanvasWidth), h = float(eng::kCanvasHeight);
  struct Side {
    float room, x, y;
  };
  const float midX = std::clamp(b.x + b.w / 2, 0.0f, w), midY = std::clamp(b.y + b.h / 2, 0.0f, h);
  const Side sides[] = {{b.y, midX, b.y / 2},
                        {h - (b.y + b.h), midX, (b.y + b.h + h) / 2},
                        {b.x, b.x / 2, midY},
                        {w - (b.x + b.w), (b.x + b.w + w) / 2, midY}};
  const Side* best = &sides[0];
  for (const Side& s : sides)
    if (s.room > best->room) best = &s;
  if (best->room < minMargin) {
    ADD_FAILURE() << "the board " << boardPath << " leaves no margin to tap (" << best->room << " px)";
    return false;
  }
  host.tap(best->x, best->y);
  return true;
}

// The path of the n-th (from 1) child of a list's content node, as the driver
// names it ("Cell#3" where cells share their template's name).
inline std::string cellPath(eng::TestHost& host, const std::string& contentPath, int n) {
  eng::SceneObject* content = host.find(contentPath);
  eng::SceneObject* cell = content ? content->child(static_cast<size_t>(n - 1)) : nullptr;
  return cell ? host.pathOf(cell) : contentPath + "/<no cell " + std::to_string(n) + ">";
}

inline std::vector<eng::SceneObject*> cellsOf(eng::TestHost& host, const std::string& contentPath) {
  std::vector<eng::SceneObject*> out;
  if (eng::SceneObject* content = host.find(contentPath))
    for (eng::SceneObject* c : content->children()) out.push_back(c);
  return out;
}

// Presses (a real pointer at its middle) a button of the n-th cell, or the
// cell itself when `button` is empty; runs a frame more afterwards.
inline bool pressCell(eng::TestHost& host, const std::string& contentPath, int n,
                      const std::string& button = "") {
  const std::string path = cellPath(host, contentPath, n) + (button.empty() ? "" : "/" + button);
  const bool ok = host.press(path);
  host.runFrames(1);
  return ok;
}

// Drags a list by dy pixels (negative: up, showing what lies below).
inline bool scrollList(eng::TestHost& host, const std::string& listPath, float dy, float dx = 0) {
  return host.drag(listPath, dx, dy);
}

// Whether the n-th cell's middle lies inside the list's visible rectangle.
inline bool cellVisible(eng::TestHost& host, const std::string& viewPath, const std::string& contentPath,
                        int n) {
  eng::RectF view, cell;
  if (!canvasRectOf(host, viewPath, view) || !canvasRectOf(host, cellPath(host, contentPath, n), cell))
    return false;
  const eng::Vec2 mid{cell.x + cell.w / 2, cell.y + cell.h / 2};
  return view.contains(mid);
}

// The screen's board: the largest active picture directly under its
// ContentRoot (or its root) that does not cover the whole canvas (a mask).
inline std::string boardOf(eng::TestHost& host, const std::string& screen) {
  eng::SceneObject* root = host.find("@" + screen);
  if (!root) return "";
  eng::LookupMisses::Suppress quiet;
  eng::SceneObject* parent = root->probe("ContentRoot") ? root->probe("ContentRoot") : root;
  eng::SceneObject* best = nullptr;
  float bestArea = 0;
  for (eng::SceneObject* c : parent->children()) {
    if (!c->activeInHierarchy() || !c->rectTransform() || !c->getComponent<eng::Graphic>()) continue;
    const eng::Rect r = c->rectTransform()->worldRect();
    if (r.width >= eng::kCanvasWidth - 1 && r.height >= eng::kCanvasHeight - 1) continue;
    if (r.width * r.height > bestArea) bestArea = r.width * r.height, best = c;
  }
  return best ? host.pathOf(best) : "";
}

// Closes a screen as a player does: a tap beside its board. True when it closed.
inline bool closeByTapBeside(eng::TestHost& host, const std::string& screen) {
  const std::string board = boardOf(host, screen);
  EXPECT_FALSE(board.empty()) << screen << " shows no board";
  if (board.empty() || !tapBeside(host, board)) return false;
  host.runFrames(1);
  return !isOpen(screen);
}

// Presses a button of the n-th cell with a real pointer and tells whether
// the press landed on that very button (not on a mask or a neighbour).
inline bool pressReachesCell(eng::TestHost& host, const std::string& contentPath, int n,
                             const std::string& button = "") {
  const std::string path = cellPath(host, contentPath, n) + (button.empty() ? "" : "/" + button);
  eng::SceneObject* obj = host.find(path);
  auto* b = obj ? obj->getComponent<eng::Button>() : nullptr;
  if (!b) {
    ADD_FAILURE() << "no button at " << path;
    return false;
  }
  bool reached = false;
  const int id = b->onClick.addListener([&reached] { reached = true; });
  host.press(path);
  // The click may have rebuilt the list; only a surviving button still holds the listener.
  if (eng::SceneObject* again = host.find(path))
    if (auto* still = again->getComponent<eng::Button>(); still == b) b->onClick.removeListener(id);
  host.runFrames(1);
  return reached;
}

// The scroll view a drag starting on `o` moves: the nearest one at or above it.
inline eng::ScrollView* scrollViewAbove(eng::SceneObject* o) {
  for (; o; o = o->parent())
    if (auto* sv = o->getComponent<eng::ScrollView>()) return sv;
  return nullptr;
}

// A point in a gap of the list: inside the view, outside every cell, where a
// press lands on no cell but on the list (its view or viewport picture), with
// `stroke` pixels of view left before it (up, or left for a horizontal list).
// Searched from the view's far end. `why` tells what lay under the last
// point outside the cells when none fits.
inline bool gapIn(eng::TestHost& host, const std::string& viewPath, const std::string& contentPath,
                  bool horizontal, float stroke, eng::Vec2& out, std::string& why) {
  eng::RectF view;
  eng::SceneObject* viewObj = host.find(viewPath);
  eng::SceneObject* contentObj = host.find(contentPath);
  eng::ScrollView* list = scrollViewAbove(viewObj);
  if (!list || !contentObj || !canvasRectOf(host, viewPath, view)) return false;
  std::vector<eng::RectF> cells;
  for (eng::SceneObject* c : cellsOf(host, contentPath)) {
    eng::RectF r;
    if (c->activeInHierarchy() && canvasRectOf(host, host.pathOf(c), r)) cells.push_back(r);
  }
  why = "no point outside the cells";
  const float along = horizontal ? view.w : view.h, across = horizontal ? view.h : view.w;
  for (float a = along - 2; a >= stroke; a -= 1) {
    for (int k = 1; k < 8; ++k) {
      const float b = across * float(k) / 8;
      const eng::Vec2 p = horizontal ? eng::Vec2{view.x + a, view.y + b} : eng::Vec2{view.x + b, view.y + a};
      if (std::any_of(cells.begin(), cells.end(), [&](const eng::RectF& c) { return c.contains(p); }))
        continue;
      eng::SceneObject* hit = eng::EventSystem::get().raycast(
          {p.x, float(eng::kCanvasHeight) - p.y});  // it takes screen points, running upward
      if (!hit || hit == contentObj || hit->isChildOf(contentObj) || scrollViewAbove(hit) != list) {
        why = "under (" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ") lies " +
              (hit ? host.pathOf(hit) : std::string("nothing that takes a press"));
        continue;
      }
      out = p;
      return true;
    }
  }
  return false;
}

// Scrolls a list by finger strokes inside its view until its last cell
// shows: true when the last cell was out of view before and lies inside the
// view afterwards. Each stroke starts in a gap between the cells, on the view
// itself: a list must move wherever in its view a finger starts.
inline bool scrollToLastCell(eng::TestHost& host, const std::string& viewPath,
                             const std::string& contentPath) {
  const int n = static_cast<int>(cellsOf(host, contentPath).size());
  eng::RectF view, content;
  if (n < 2 || !canvasRectOf(host, viewPath, view) || !canvasRectOf(host, contentPath, content)) return false;
  if (cellVisible(host, viewPath, contentPath, n)) {
    ADD_FAILURE() << "the list " << contentPath << " shows its last cell without scrolling";
    return false;
  }
  const bool horizontal = content.w > view.w + 1 && content.h <= view.h + 1;
  const float stroke = (horizontal ? view.w : view.h) * 0.5f;
  for (int i = 0; i < 400 && !cellVisible(host, viewPath, contentPath, n); ++i) {
    eng::Vec2 from;
    std::string why;
    if (!gapIn(host, viewPath, contentPath, horizontal, stroke, from, why)) {
      ADD_FAILURE() << "no gap between the cells of " << contentPath << " takes a press on " << viewPath
                    << ": " << why;
      return false;
    }
    eng::RectF before, after;
    canvasRectOf(host, contentPath, before);
    if (horizontal)
      host.dragFrom(from.x, from.y, -stroke, 0);
    else
      host.dragFrom(from.x, from.y, 0, -stroke);
    if (canvasRectOf(host, contentPath, after) && after == before) {
      ADD_FAILURE() << "a stroke from the gap at (" << from.x << "," << from.y << ") did not move "
                    << contentPath;
      return false;
    }
  }
  return cellVisible(host, viewPath, contentPath, n);
}

inline std::string cellText(eng::SceneObject* cell, const std::string& child) {
  eng::SceneObject* obj = cell ? cell->find(child) : nullptr;
  auto* t = obj ? obj->getComponent<eng::Text>() : nullptr;
  return t ? t->text() : "<missing>";
}

inline bool cellShown(eng::SceneObject* cell, const std::string& child) {
  eng::SceneObject* obj = cell ? cell->find(child) : nullptr;
  return obj && obj->activeSelf();
}

// Clicks a button of one cell directly (its click listeners, no pointer),
// then runs a frame; an empty name clicks the cell's own button.
inline bool clickCell(eng::TestHost& host, eng::SceneObject* cell, const std::string& button) {
  UIScaleButton* b = button.empty() ? (cell ? cell->getComponent<UIScaleButton>() : nullptr)
                                    : UIUtil::FindScaleButton(cell, button);
  const bool ok = b && b->click();
  host.runFrames(1);
  return ok;
}

// The canvas boxes of a text's drawn glyphs (the layout check's measure).
inline std::vector<eng::RectF> inkBoxes(eng::Text* t) {
  std::vector<eng::RectF> boxes;
  eng::Renderer& r = *eng::UiRuntime::renderer();
  const int size = t->drawnStyle(r).fontSize;
  for (const eng::PlacedGlyph& g : t->layoutAsDrawn(r).glyphs)
    if (g.cp != U' ') boxes.push_back(eng::glyphBox(g, size));
  return boxes;
}

}  // namespace screen_support
