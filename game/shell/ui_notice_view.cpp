#include "game/shell/ui_notice_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/shown_rects.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/ui_manager.hpp"

namespace tp = toast_places;

namespace {
// Writes into the first component of the copy, pre-order, that holds a text.
bool writeFirstText(eng::SceneObject* obj, const std::string& text) {
  for (size_t i = 0; i < obj->componentCount(); ++i)
    if (obj->componentAt(i)->setProperty("text", eng::PropertyValue(text))) return true;
  for (eng::SceneObject* child : obj->children())
    if (writeFirstText(child, text)) return true;
  return false;
}

// The lobby's battle, between its top panel and its property board.
constexpr tp::Band kOwnBand{220.0f + tp::kMargin, 600.0f - tp::kMargin};

// The canvas height of a local one (the panel spans the canvas, local heights
// count up from its foot).
float canvasY(float localY) { return float(eng::kCanvasHeight) - localY; }

float heightOf(const UINoticeView::Notice& n) { return n.special ? tp::kSpecialHeight : tp::kStripHeight; }

bool hasDigit(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool gone(const eng::ObjHandle& h) { return !h.get() || h.get()->isDestroyed(); }
}  // namespace

void UINoticeView::awake() {
  UIBaseView::awake();
  noticePrefab = eng::Resources::get().loadTemplate("Prefabs/UI/NoticeCell");
  specialPrefab = eng::Resources::get().loadTemplate("Prefabs/UI/WrapGroup/SpecialTips");
  notices.clear();
}

void UINoticeView::start() {
  UIBaseView::start();
  NoticePanel = sceneObject()->find("ContentRoot/NoticePanel");
  NoticeManager::Instance().noticeView = this;
  layoutHook_ = eng::Engine::get().addLayoutHook([this] {
    placeToasts(unplaced_);
    unplaced_ = 0;
  });
}

void UINoticeView::onDestroy() {
  UIBaseView::onDestroy();
  if (layoutHook_ >= 0) eng::Engine::get().removeLayoutHook(layoutHook_);
  layoutHook_ = -1;
  if (auto* manager = NoticeManager::InstanceOrNull(); manager && manager->noticeView == this)
    manager->noticeView = nullptr;
}

eng::SceneObject* UINoticeView::place(const eng::LayoutTemplate& prefab, const std::string& text, float y) {
  eng::SceneObject* obj = eng::instantiateTemplate(prefab.root, NoticePanel, prefab.path);
  if (!obj) return nullptr;
  if (eng::RectTransform* rt = obj->rectTransform()) {
    rt->setOffsetMin({0, 0});
    rt->setOffsetMax({0, 0});
  }
  obj->setLocalScale({1, 1, 0});
  obj->setLocalPosition({0, y, 0});
  writeFirstText(obj, text);
  return obj;
}

void UINoticeView::AddNotice(const std::string& text) {
  if (!noticePrefab) return;
  if (eng::SceneObject* obj = place(*noticePrefab, text, kRiseFrom)) {
    notices.push_back({obj->handle(), false, kRiseFrom, 0, {}});
    placeToasts(0);
  }
}

void UINoticeView::AddSpecialNotice(const std::string& text) {
  if (!specialPrefab) return;
  if (eng::SceneObject* obj = place(*specialPrefab, text, kSpecialAt)) {
    notices.push_back({obj->handle(), true, kRiseFrom, 1.0f, {}});
    placeToasts(0);
  }
}

int UINoticeView::getNoticeCount() const {
  return static_cast<int>(
      std::count_if(notices.begin(), notices.end(), [](const Notice& n) { return !n.special; }));
}

std::vector<eng::ObjHandle> UINoticeView::handles(bool special) const {
  std::vector<eng::ObjHandle> out;
  for (const Notice& n : notices)
    if (n.special == special) out.push_back(n.node);
  return out;
}

std::vector<eng::SceneObject*> UINoticeView::toasts() const {
  std::vector<eng::SceneObject*> out;
  if (!NoticePanel) return out;
  for (eng::SceneObject* c : NoticePanel->children())
    if (c && !c->isDestroyed() && c->activeSelf()) out.push_back(c);
  return out;
}

// What shows, as toasts may or may not cover it: the open screen's close hint
// last; a lobby text under a popup's mask (the counts aside) before it;
// everything else never; the lobby's buttons under the mask apart, for the
// special toasts to stand clear of.
std::vector<tp::Obstacle> UINoticeView::obstacles() const {
  std::vector<tp::Obstacle> out;
  eng::Renderer* renderer = eng::UiRuntime::renderer();
  if (!renderer) return out;
  const UIBaseView* lobbyView = UIManager::Instance().getUIView("UILobby");
  eng::SceneObject* lobby = lobbyView ? lobbyView->sceneObject() : nullptr;
  const eng::ShownRects shown = eng::shownRects(*renderer, {sceneObject()});
  const auto inLobby = [&](const eng::SceneObject* node) { return lobby && node && node->isChildOf(lobby); };
  // Over a popup's mask its pictures but its board (the largest) show too:
  // buttons never to be covered, icons and plates only where nothing else
  // has room; the close hint's plate goes with the hint.
  const auto area = [](const eng::RectF& r) { return r.w * r.h; };
  const auto board = std::max_element(
      shown.pictures.begin(), shown.pictures.end(),
      [&](const auto& a, const auto& b) { return area(a.boxes.front()) < area(b.boxes.front()); });
  for (auto p = shown.pictures.begin(); p != shown.pictures.end(); ++p) {
    if (p == board) continue;
    tp::Cover cover = tp::Cover::Picture;
    if (p->node && p->node->name().rfind("CloseHint", 0) == 0)
      cover = tp::Cover::CloseHint;
    else if (p->node && p->node->getComponent<eng::Button>())
      cover = tp::Cover::Never;
    out.push_back({p->boxes.front(), cover});
  }
  for (const eng::ShownRects::ShownText& t : shown.texts) {
    tp::Cover cover = tp::Cover::Never;
    const auto* text = t.node ? t.node->getComponent<eng::Text>() : nullptr;
    if (!t.dimmed && t.node && t.node->name() == "CloseHint") {
      cover = tp::Cover::CloseHint;
    } else if (t.dimmed && inLobby(t.node) && text && !hasDigit(text->text())) {
      cover = tp::Cover::Dimmed;
    }
    for (const eng::RectF& b : t.boxes) out.push_back({b, cover});
  }
  // The lobby's buttons under the open popup's mask.
  if (lobby && !shown.overMask.empty()) {
    std::vector<eng::Button*> buttons;
    lobby->getComponentsInChildren<eng::Button>(buttons);
    for (const eng::Button* b : buttons)
      if (const auto* image = b->sceneObject()->getComponent<eng::Image>();
          image && b->sceneObject()->activeInHierarchy())
        out.push_back({image->canvasRect(), tp::Cover::DimmedButton});
  }
  return out;
}

void UINoticeView::placeToasts(float dt) {
  // A toast destroyed from outside takes no place.
  std::erase_if(notices, [](const Notice& n) { return gone(n.node); });
  moving_ = false;
  if (notices.empty()) {
    // The next toast looks for its places afresh.
    placesFound_ = false;
    return;
  }
  const std::vector<tp::Obstacle> shown = obstacles();
  findPlaces(shown);
  moveToasts(shown, targets(), dt);
  showToasts(shown);
}

void UINoticeView::findPlaces(const std::vector<tp::Obstacle>& shown) {
  const size_t specials =
      size_t(std::count_if(notices.begin(), notices.end(), [](const Notice& n) { return n.special; }));
  // The places are kept while nothing they may not cover comes into them and
  // they hold the toasts, so that toasts do not wander with every change.
  if (!placesFound_ || !tp::stillClear(shown, places_) || !places_.fits || specials > placedSpecials_) {
    places_ = tp::choosePlaces(shown, specials, kOwnBand);
    placesFound_ = true;
  }
  placedSpecials_ = specials;
}

std::vector<float> UINoticeView::targets() const {
  std::vector<float> risen;
  size_t specials = 0;
  for (const Notice& n : notices) {
    if (n.special)
      ++specials;
    else
      risen.push_back(n.rise - kRiseFrom);
  }
  const tp::Stack stacked = tp::stack(places_, specials, risen);
  std::vector<float> out;
  size_t nextSpecial = 0, nextOrdinary = 0;
  for (const Notice& n : notices)
    out.push_back(n.special ? stacked.special[nextSpecial++] : stacked.ordinary[nextOrdinary++]);
  return out;
}

bool UINoticeView::overForbidden(const std::vector<tp::Obstacle>& shown, const Notice& n, float from,
                                 float to) const {
  const float h = heightOf(n);
  const eng::RectF strip{tp::kStripLeft, std::min(from, to) - h / 2, tp::kStripWidth,
                         std::fabs(to - from) + h};
  return std::any_of(shown.begin(), shown.end(), [&](const tp::Obstacle& o) {
    return !tp::coverable(o, places_.tier) && o.box.x < strip.x + strip.w && o.box.x + o.box.w > strip.x &&
           o.box.y < strip.y + strip.h && o.box.y + o.box.h > strip.y;
  });
}

void UINoticeView::moveToasts(const std::vector<tp::Obstacle>& shown, const std::vector<float>& targets,
                              float dt) {
  // 16 units in a frame of 1/60 s: as fast at any frame rate.
  const float step = kMoveStep * 60.0f * std::max(0.0f, dt);
  const float fade = std::max(0.0f, dt) / tp::kFadeSeconds;
  float highestOrdinary = float(eng::kCanvasHeight);
  for (const Notice& n : notices)
    if (!n.special && n.motion.at >= 0)
      highestOrdinary = std::min(highestOrdinary, n.motion.at - tp::kStripHeight / 2);
  // Where each newcomer comes in, and whether every way is clear of what the
  // toasts may not cover.
  std::vector<float> joins(notices.size(), -1);
  bool wayClear = true;
  float lastOrdinary = -1;
  for (size_t i = 0; i < notices.size(); ++i) {
    const Notice& n = notices[i];
    const float h = heightOf(n), target = targets[i];
    float at = std::clamp(target, n.motion.at - step, n.motion.at + step);
    if (n.motion.at < 0) {
      // A newcomer joins behind the toasts still on their way, never across them.
      at = target;
      if (!n.special && lastOrdinary >= 0)
        at = std::clamp(std::max(target, lastOrdinary + tp::kStripHeight + tp::kGap), h / 2,
                        float(eng::kCanvasHeight) - h / 2);
      if (n.special) at = std::clamp(std::min(target, highestOrdinary - tp::kGap - h / 2), h / 2, target);
      joins[i] = at;
    }
    if (!n.special) lastOrdinary = at;
    wayClear = wayClear && !overForbidden(shown, n, n.motion.at < 0 ? at : n.motion.at, target);
  }
  // A way that passes over what they may not cover (a popup opened over them,
  // the lobby's rows once it closed) is not taken: they fade out where they
  // stand and in at their new places; a newcomer comes in at its place.
  for (size_t i = 0; i < notices.size(); ++i) {
    Notice& n = notices[i];
    if (n.motion.at < 0)
      n.motion = {wayClear ? joins[i] : targets[i], 1, false};
    else
      n.motion = tp::move(n.motion, targets[i], step, fade, wayClear);
    moving_ =
        moving_ || n.motion.leaving || n.motion.alpha < 1 || std::fabs(n.motion.at - targets[i]) > 0.01f;
  }
}

void UINoticeView::showToasts(const std::vector<tp::Obstacle>& shown) {
  std::vector<eng::Graphic*> graphics;
  for (const Notice& n : notices) {
    eng::SceneObject* obj = n.node.get();
    if (!obj) continue;
    obj->setLocalPosition({0, canvasY(n.motion.at), 0});
    // One fading out stands where it stood as it goes; one that stands over
    // what it may not cover (no place had room) is not drawn.
    const bool hidden =
        n.motion.alpha <= 0 || (!n.motion.leaving && overForbidden(shown, n, n.motion.at, n.motion.at));
    if (obj->activeSelf() == hidden) obj->setActive(!hidden);
    // A toast holds no button, so the press tint of its pictures and texts is
    // free to carry its fade.
    graphics.clear();
    obj->getComponentsInChildren<eng::Graphic>(graphics, true);
    for (eng::Graphic* g : graphics) g->setStateTint({1, 1, 1, n.motion.alpha});
  }
}

void UINoticeView::clearAll() {
  for (const Notice& n : notices)
    if (!n.special)
      if (eng::SceneObject* obj = n.node.get()) eng::SceneObject::destroy(obj);
  std::erase_if(notices, [](const Notice& n) { return !n.special; });
}

void UINoticeView::update(float dt) {
  UIBaseView::update(dt);
  for (size_t i = notices.size(); i-- > 0;) {
    Notice& n = notices[i];
    eng::SceneObject* obj = n.node.get();
    bool done = !obj;
    if (n.special) {
      n.left -= dt;
      done = done || n.left < 0.0f;
    } else if (n.rise >= maxY) {
      done = true;
    } else {
      n.rise += dt * moveSpeed;
    }
    if (done) {
      if (obj) eng::SceneObject::destroy(obj);
      notices.erase(notices.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  unplaced_ += dt;
}
