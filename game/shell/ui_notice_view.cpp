#include "game/shell/ui_notice_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/geometry.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/shown_rects.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/shell/notice_manager.hpp"

namespace {
// Writes into the first component of the copy, pre-order, that holds a text.
bool writeFirstText(eng::SceneObject* obj, const std::string& text) {
  for (size_t i = 0; i < obj->componentCount(); ++i)
    if (obj->componentAt(i)->setProperty("text", eng::PropertyValue(text))) return true;
  for (eng::SceneObject* child : obj->children())
    if (writeFirstText(child, text)) return true;
  return false;
}

constexpr float kCellHeight = 60.0f;     // NoticeCell's strip
constexpr float kSpecialHeight = 68.0f;  // SpecialTips' strip
constexpr float kGap = 4.0f;             // between two toasts standing one above the other
// The widest strip, centred: texts beside it are not under it.
constexpr float kStripLeft = (eng::kCanvasWidth - 600.0f) / 2, kStripRight = eng::kCanvasWidth - kStripLeft;
constexpr float kMargin = 2.0f;
// How fast a toast moves to a new place when a text comes under the stretch
// it stands in (a popup opens or closes): swift, about a fifth of a second
// across the canvas, but seen to move.
constexpr float kGlideSpeed = 4800.0f;

// A stretch of the canvas, top down.
struct Band {
  float top, bottom;
  float height() const { return bottom - top; }
};

// The lobby's battle, between its top panel and its property board.
constexpr Band kOwnBand{220.0f + kMargin, 600.0f - kMargin};

// The stretches of the canvas, top down, across the strips' width, that none
// of the boxes takes.
std::vector<Band> freeStretches(const std::vector<eng::RectF>& boxes) {
  std::vector<std::pair<float, float>> taken;
  for (const eng::RectF& b : boxes)
    if (b.x < kStripRight && b.x + b.w > kStripLeft) taken.emplace_back(b.y - kMargin, b.y + b.h + kMargin);
  std::sort(taken.begin(), taken.end());
  std::vector<Band> out;
  float at = 0;
  for (const auto& [top, bottom] : taken) {
    if (top > at) out.push_back({at, top});
    at = std::max(at, bottom);
  }
  if (float(eng::kCanvasHeight) > at) out.push_back({at, float(eng::kCanvasHeight)});
  return out;
}

float distance(Band a, Band b) { return std::fabs((a.top + a.bottom) / 2 - (b.top + b.bottom) / 2); }

// The tallest free stretch (the one nearest the toasts' own among equals), no
// taller than their own; empty when the boxes take it all.
Band tallestGap(const std::vector<eng::RectF>& boxes, Band own) {
  Band best{0, 0};
  for (Band gap : freeStretches(boxes)) {
    if (gap.height() > own.height()) {
      const float top = std::clamp(own.top, gap.top, gap.bottom - own.height());
      gap = {top, top + own.height()};
    }
    if (gap.height() > best.height() + 0.5f ||
        (gap.height() > best.height() - 0.5f && distance(gap, own) < distance(best, own)))
      best = gap;
  }
  return best;
}

// Whether no box lies in the stretch, across the strips' width.
bool clearOf(const std::vector<eng::RectF>& boxes, Band band) {
  return std::none_of(boxes.begin(), boxes.end(), [&](const eng::RectF& b) {
    return b.x < kStripRight && b.x + b.w > kStripLeft && b.y - kMargin < band.bottom &&
           b.y + b.h + kMargin > band.top;
  });
}

// The stretch the toasts keep to: their own when no shown text lies in it;
// else beside the popup's board, over its mask, when a strip fits there; else
// the tallest stretch between shown texts.
Band clearBand(const eng::ShownRects& shown, Band own) {
  if (clearOf(shown.glyphs, own)) return own;
  if (!shown.overMask.empty()) {
    std::vector<eng::RectF> all = shown.glyphs;
    all.insert(all.end(), shown.overMask.begin(), shown.overMask.end());
    if (const Band beside = tallestGap(all, own); beside.height() >= kCellHeight + kSpecialHeight + kGap)
      return beside;
  }
  const Band between = tallestGap(shown.glyphs, own);
  return between.height() > 0 ? between : own;
}

// The canvas height of a local one (the panel spans the canvas, local heights
// count up from its foot).
float canvasY(float localY) { return float(eng::kCanvasHeight) - localY; }

// One step of a toast towards where it belongs; a toast not yet placed goes there at once.
float glide(float at, float target, float dt) {
  if (at < 0) return target;
  const float step = kGlideSpeed * std::max(0.0f, dt);
  return std::clamp(target, at - step, at + step);
}
}  // namespace

void UINoticeView::awake() {
  UIBaseView::awake();
  noticePrefab = eng::Resources::get().loadTemplate("Prefabs/UI/NoticeCell");
  specialPrefab = eng::Resources::get().loadTemplate("Prefabs/UI/WrapGroup/SpecialTips");
  noticeArray.clear();
  noticeRise.clear();
  noticeAt.clear();
  specialNoticeArray.clear();
  specialAt.clear();
}

void UINoticeView::start() {
  UIBaseView::start();
  NoticePanel = sceneObject()->find("ContentRoot/NoticePanel");
  NoticeManager::Instance().noticeView = this;
}

void UINoticeView::onDestroy() {
  UIBaseView::onDestroy();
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
    noticeArray.push_back(obj->handle());
    noticeRise.push_back(kRiseFrom);
    noticeAt.push_back(-1);
    placeToasts(0);
  }
}

void UINoticeView::AddSpecialNotice(const std::string& text) {
  if (!specialPrefab) return;
  if (eng::SceneObject* obj = place(*specialPrefab, text, kSpecialAt)) {
    specialNoticeArray.push_back({obj->handle(), IdValuePairFloat::Create(1, 1.0f)});
    specialAt.push_back(-1);
    placeToasts(0);
  }
}

std::vector<eng::SceneObject*> UINoticeView::toasts() const {
  std::vector<eng::SceneObject*> out;
  if (!NoticePanel) return out;
  for (eng::SceneObject* c : NoticePanel->children())
    if (c && !c->isDestroyed()) out.push_back(c);
  return out;
}

void UINoticeView::placeToasts(float dt) {
  noticeRise.resize(noticeArray.size(), kRiseFrom);
  noticeAt.resize(noticeArray.size(), -1);
  specialAt.resize(specialNoticeArray.size(), -1);
  // A toast destroyed from outside takes no place.
  const auto gone = [](const eng::ObjHandle& h) { return !h.get() || h.get()->isDestroyed(); };
  for (size_t i = noticeArray.size(); i-- > 0;)
    if (gone(noticeArray[i])) {
      noticeArray.erase(noticeArray.begin() + static_cast<std::ptrdiff_t>(i));
      noticeRise.erase(noticeRise.begin() + static_cast<std::ptrdiff_t>(i));
      noticeAt.erase(noticeAt.begin() + static_cast<std::ptrdiff_t>(i));
    }
  for (size_t i = specialNoticeArray.size(); i-- > 0;)
    if (gone(specialNoticeArray[i].first)) {
      specialNoticeArray.erase(specialNoticeArray.begin() + static_cast<std::ptrdiff_t>(i));
      specialAt.erase(specialAt.begin() + static_cast<std::ptrdiff_t>(i));
    }
  if (noticeArray.empty() && specialNoticeArray.empty()) {
    // The next toast looks for its stretch afresh.
    bandFound = false;
    moving_ = false;
    return;
  }
  eng::Renderer* renderer = eng::UiRuntime::renderer();
  eng::ShownRects shown;
  if (renderer) {
    shown = eng::shownRects(*renderer, {sceneObject()});
    // The stretch the toasts stand in is kept while no shown text comes into
    // it, whatever opens or closes.
    if (!bandFound || !clearOf(shown.glyphs, {bandTop, bandBottom})) {
      const Band found = clearBand(shown, kOwnBand);
      bandTop = found.top;
      bandBottom = found.bottom;
      bandFound = true;
    }
  } else if (!bandFound) {
    bandTop = kOwnBand.top;
    bandBottom = kOwnBand.bottom;
    bandFound = true;
  }
  const Band band{bandTop, bandBottom};
  const float step = kCellHeight + kGap, specialStep = kSpecialHeight + kGap;
  const auto needs = [&](size_t specials, size_t ordinary) {
    return float(specials) * specialStep + float(ordinary) * step - kGap;
  };
  // Where the stretch cannot hold them all, the special toasts and then the
  // oldest ordinary ones stand still in the nearest other free stretches.
  std::vector<Band> spare;
  if (needs(specialNoticeArray.size(), noticeArray.size()) > band.height())
    for (const Band& b : freeStretches(shown.glyphs))
      if (b.bottom <= band.top || b.top >= band.bottom) spare.push_back(b);
  std::stable_sort(spare.begin(), spare.end(),
                   [&](const Band& a, const Band& b) { return distance(a, band) < distance(b, band); });
  const auto take = [&](float height) {
    for (Band& b : spare)
      if (b.height() >= height) {
        b.top += height + kGap;
        return b.top - kGap - height / 2;
      }
    return -1.0f;
  };
  moving_ = false;
  const auto put = [&](eng::SceneObject* obj, float& at, float target) {
    at = glide(at, target, dt);
    moving_ = moving_ || at != target;
    if (obj) obj->setLocalPosition({0, canvasY(at), 0});
  };
  // Special toasts stand at the top of the stretch, one under the other; the
  // ordinary ones rise in the rest of it.
  size_t inBand = specialNoticeArray.size();
  float top = band.top;
  for (size_t i = 0; i < specialNoticeArray.size(); ++i) {
    float at = needs(inBand, noticeArray.size()) > band.height() ? take(kSpecialHeight) : -1.0f;
    if (at < 0) {
      at = top + kSpecialHeight / 2;
      top += specialStep;
    } else {
      --inBand;
    }
    put(specialNoticeArray[i].first.get(), specialAt[i], at);
  }
  size_t first = 0;  // the oldest ordinary toast that rises in the stretch
  for (; first < noticeArray.size() && band.bottom - top < needs(0, noticeArray.size() - first); ++first) {
    const float at = take(kCellHeight);
    if (at < 0) break;
    put(noticeArray[first].get(), noticeAt[first], at);
  }
  const float travel = maxY - kRiseFrom;
  const float room = std::max(0.0f, band.bottom - top - kCellHeight);
  std::vector<float> target(noticeArray.size());
  for (size_t i = first; i < noticeArray.size(); ++i) {
    // As far up as it has risen: a unit a unit where the stretch is tall
    // enough, in step where it is not.
    const float risen = std::clamp(noticeRise[i] - kRiseFrom, 0.0f, travel);
    target[i] = band.bottom - kCellHeight / 2 - (room >= travel ? risen : risen / travel * room);
  }
  // One above the other, the newest lowest: an older one keeps above the one
  // after it, inside the stretch while they fit in it.
  for (size_t i = target.size(); i-- > first + 1;) target[i - 1] = std::min(target[i - 1], target[i] - step);
  for (size_t i = first; i < target.size(); ++i) {
    target[i] = std::max(target[i], i == first ? top + kCellHeight / 2 : target[i - 1] + step);
    put(noticeArray[i].get(), noticeAt[i], target[i]);
  }
}

void UINoticeView::clearAll() {
  for (auto& h : noticeArray)
    if (eng::SceneObject* obj = h.get()) eng::SceneObject::destroy(obj);
  noticeArray.clear();
  noticeRise.clear();
  noticeAt.clear();
}

void UINoticeView::update(float dt) {
  UIBaseView::update(dt);
  noticeRise.resize(noticeArray.size(), kRiseFrom);
  noticeAt.resize(noticeArray.size(), -1);
  specialAt.resize(specialNoticeArray.size(), -1);
  const auto drop = [](auto& list, size_t i) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); };
  for (size_t i = noticeArray.size(); i-- > 0;) {
    eng::SceneObject* obj = noticeArray[i].get();
    if (obj && noticeRise[i] >= maxY) eng::SceneObject::destroy(obj);
    if (!obj || noticeRise[i] >= maxY) {
      drop(noticeArray, i);
      drop(noticeRise, i);
      drop(noticeAt, i);
    } else {
      noticeRise[i] += dt * moveSpeed;
    }
  }
  for (size_t i = specialNoticeArray.size(); i-- > 0;) {
    auto& [handle, remaining] = specialNoticeArray[i];
    remaining.value -= dt;
    if (remaining.value < 0.0f || !handle.get()) {
      if (eng::SceneObject* obj = handle.get()) eng::SceneObject::destroy(obj);
      drop(specialNoticeArray, i);
      drop(specialAt, i);
    }
  }
  placeToasts(dt);
}
