#pragma once
// What every screen suite does with the real game booted headless: boot to
// the title or on into the lobby, open and close screens by name, read the
// toasts, tap beside a board the way a player closes a popup, press a chosen
// cell of a list and scroll a list. The suites' own support headers build on
// these.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/geometry.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/text.hpp"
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

namespace screen_support {

// The game boots only with its configuration files in place.
inline bool gameDataPresent(const char* table = "Config/MstItemConfig") {
  return loadConfigText("Config/GameUIConfig").has_value() && loadConfigText(table).has_value();
}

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

// From the title into the lobby by its start button; `beforeStart` may change
// the loaded player first. Whatever the lobby opens over itself (offline
// earnings) is closed.
template <class Fn>
bool enterLobby(eng::TestHost& host, Fn beforeStart) {
  beforeStart(host);
  if (!host.press("@UIStart/ContentRoot/StartGameBtn")) return false;
  if (!host.runUntil(lobbyStarted, 400)) return false;
  host.runFrames(2);
  UIManager::Instance().CloseUI("UIOffline");
  host.runFrames(1);
  return true;
}

inline void clearToasts() {
  NoticeManager::Instance().noticeArray.clear();
  NoticeManager::Instance().clearAll();
}

// Toasts on screen (oldest first), then the queued ones.
inline std::vector<std::string> toasts() {
  std::vector<std::string> out;
  if (auto* view = UIManager::Instance().getUIView<UINoticeView>("UINotice"))
    for (const auto& h : view->noticeArray)
      if (auto* obj = h.get())
        if (auto* t = obj->find("Text")) out.push_back(t->getComponent<eng::Text>()->text());
  for (const auto& t : NoticeManager::Instance().noticeArray) out.push_back(t);
  return out;
}

inline bool toasted(const std::string& text) {
  auto all = toasts();
  return std::find(all.begin(), all.end(), text) != all.end();
}

// Opens the screen, runs `frames` frames (its start and first refresh) and
// forgets earlier toasts.
inline bool open(eng::TestHost& host, const std::string& name, int frames = 2) {
  UIManager::Instance().OpenUI(name);
  host.runFrames(frames);
  clearToasts();
  return isOpen(name);
}

inline void close(eng::TestHost& host, const std::string& name) {
  UIManager::Instance().CloseUI(name);
  host.runFrames(1);
}

// A tap at a canvas point (pixels from the top-left) where nothing but the
// screen's mask lies: the top-left corner, outside every board.
inline void tapCorner(eng::TestHost& host, float x = 12, float y = 12) { host.tap(x, y); }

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

}  // namespace screen_support
