#include "game/shell/ui_notice_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/geometry.hpp"
#include "engine/resources/resources.hpp"
#include "engine/testing/runtime.hpp"
#include "engine/ui/layout_check.hpp"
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

constexpr float kRiseFrom = 780.0f;
constexpr float kCellHeight = 60.0f;     // NoticeCell's strip
constexpr float kSpecialHeight = 68.0f;  // SpecialTips' strip
constexpr float kSpecialAt = 840.0f;
// The widest strip, centred: texts beside it are not under it.
constexpr float kStripLeft = (eng::kCanvasWidth - 600.0f) / 2, kStripRight = eng::kCanvasWidth - kStripLeft;
constexpr float kMargin = 2.0f;

// A stretch of the canvas, top down.
struct Band {
  float top, bottom;
  float height() const { return bottom - top; }
};

float fromBottom(float canvasY) { return float(eng::kCanvasHeight) - canvasY; }

// The battle's band: what the toasts take as they rise from 780 to 1010.
Band ownBand(float maxY) {
  return {fromBottom(maxY) - kCellHeight / 2, fromBottom(kRiseFrom) + kCellHeight / 2};
}

// The tallest stretch of the canvas, across the strips' width, that none of
// the boxes takes (the one nearest the toasts' own among equals), no taller
// than their own; empty when the boxes take it all.
Band tallestGap(const std::vector<eng::RectF>& boxes, Band own) {
  std::vector<std::pair<float, float>> taken;
  for (const eng::RectF& b : boxes)
    if (b.x < kStripRight && b.x + b.w > kStripLeft) taken.emplace_back(b.y - kMargin, b.y + b.h + kMargin);
  std::sort(taken.begin(), taken.end());
  const float middle = (own.top + own.bottom) / 2;
  const auto distance = [&](Band b) { return std::fabs((b.top + b.bottom) / 2 - middle); };
  Band best{0, 0};
  float at = 0;
  auto consider = [&](Band gap) {
    if (gap.height() <= 0) return;
    if (gap.height() > own.height()) {
      const float top = std::clamp(own.top, gap.top, gap.bottom - own.height());
      gap = {top, top + own.height()};
    }
    if (gap.height() > best.height() + 0.5f ||
        (gap.height() > best.height() - 0.5f && distance(gap) < distance(best)))
      best = gap;
  };
  for (const auto& [top, bottom] : taken) {
    consider({at, top});
    at = std::max(at, bottom);
  }
  consider({at, float(eng::kCanvasHeight)});
  return best;
}

// The band the toasts keep to: their own when no shown text lies in it; else
// beside the popup's board, over its mask, when a strip fits there; else the
// tallest stretch between shown texts.
Band clearBand(const eng::KeepClear& clear, Band own) {
  const auto inOwn = [&](const eng::RectF& b) {
    return b.x < kStripRight && b.x + b.w > kStripLeft && b.y - kMargin < own.bottom &&
           b.y + b.h + kMargin > own.top;
  };
  if (std::none_of(clear.glyphs.begin(), clear.glyphs.end(), inOwn)) return own;
  if (!clear.overMask.empty()) {
    std::vector<eng::RectF> all = clear.glyphs;
    all.insert(all.end(), clear.overMask.begin(), clear.overMask.end());
    if (const Band beside = tallestGap(all, own); beside.height() >= kSpecialHeight) return beside;
  }
  const Band between = tallestGap(clear.glyphs, own);
  return between.height() > 0 ? between : own;
}

// Where a strip of that height stands in the band, centred at `want` if it can.
float standIn(Band band, float height, float want) {
  if (band.height() <= height) return (band.top + band.bottom) / 2;
  return std::clamp(want, band.top + height / 2, band.bottom - height / 2);
}
}  // namespace

void UINoticeView::awake() {
  UIBaseView::awake();
  noticePrefab = eng::Resources::get().loadTemplate("Prefabs/UI/NoticeCell");
  specialPrefab = eng::Resources::get().loadTemplate("Prefabs/UI/WrapGroup/SpecialTips");
  noticeArray.clear();
  noticeRise.clear();
  specialNoticeArray.clear();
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
  bandStale = true;
  if (eng::SceneObject* obj = place(*noticePrefab, text, kRiseFrom)) {
    noticeArray.push_back(obj->handle());
    noticeRise.push_back(kRiseFrom);
    placeToasts();
  }
}

void UINoticeView::AddSpecialNotice(const std::string& text) {
  if (!specialPrefab) return;
  bandStale = true;
  if (eng::SceneObject* obj = place(*specialPrefab, text, kSpecialAt)) {
    specialNoticeArray.push_back({obj->handle(), IdValuePairFloat::Create(1, 1.0f)});
    placeToasts();
  }
}

std::vector<eng::SceneObject*> UINoticeView::toasts() const {
  std::vector<eng::SceneObject*> out;
  if (!NoticePanel) return out;
  for (eng::SceneObject* c : NoticePanel->children())
    if (c && !c->isDestroyed()) out.push_back(c);
  return out;
}

void UINoticeView::placeToasts() {
  if (noticeArray.empty() && specialNoticeArray.empty()) return;
  eng::Renderer* renderer = eng::UiRuntime::renderer();
  std::vector<eng::SceneObject*> screens;
  if (renderer && eng::GameHooks::get().openScreens)
    for (auto& [name, root] : eng::GameHooks::get().openScreens())
      if (root && root != sceneObject()) screens.push_back(root);
  if (bandStale || screens != bandScreens) {
    const Band own = ownBand(maxY);
    const Band found = renderer ? clearBand(eng::toastKeepClear(*renderer, screens, toasts()), own) : own;
    bandTop = found.top;
    bandBottom = found.bottom;
    bandScreens = std::move(screens);
    bandStale = false;
  }
  const Band band{bandTop, bandBottom};
  for (size_t i = 0; i < noticeArray.size() && i < noticeRise.size(); ++i) {
    eng::SceneObject* obj = noticeArray[i].get();
    if (!obj) continue;
    // As far up the band as the toast has risen in its own.
    const float share = std::clamp((noticeRise[i] - kRiseFrom) / (maxY - kRiseFrom), 0.0f, 1.0f);
    const float travel = std::max(0.0f, band.height() - kCellHeight);
    const float centre = band.height() <= kCellHeight ? (band.top + band.bottom) / 2
                                                      : band.bottom - kCellHeight / 2 - share * travel;
    obj->setLocalPosition({0, fromBottom(centre), 0});
  }
  for (auto& [handle, remaining] : specialNoticeArray)
    if (eng::SceneObject* obj = handle.get())
      obj->setLocalPosition({0, fromBottom(standIn(band, kSpecialHeight, fromBottom(kSpecialAt))), 0});
}

void UINoticeView::clearAll() {
  for (auto& h : noticeArray)
    if (eng::SceneObject* obj = h.get()) eng::SceneObject::destroy(obj);
  noticeArray.clear();
  noticeRise.clear();
}

void UINoticeView::update(float dt) {
  UIBaseView::update(dt);
  noticeRise.resize(noticeArray.size(), kRiseFrom);
  for (size_t i = noticeArray.size(); i-- > 0;) {
    eng::SceneObject* obj = noticeArray[i].get();
    if (obj && noticeRise[i] >= maxY) eng::SceneObject::destroy(obj);
    if (!obj || noticeRise[i] >= maxY) {
      noticeArray.erase(noticeArray.begin() + static_cast<std::ptrdiff_t>(i));
      noticeRise.erase(noticeRise.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      noticeRise[i] += dt * moveSpeed;
    }
  }
  for (size_t i = specialNoticeArray.size(); i-- > 0;) {
    auto& [handle, remaining] = specialNoticeArray[i];
    remaining.value -= dt;
    if (remaining.value < 0.0f || !handle.get()) {
      if (eng::SceneObject* obj = handle.get()) eng::SceneObject::destroy(obj);
      specialNoticeArray.erase(specialNoticeArray.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  placeToasts();
}
