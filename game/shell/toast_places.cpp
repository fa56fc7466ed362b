#include "game/shell/toast_places.hpp"

#include <algorithm>
#include <cmath>

namespace toast_places {

namespace {

bool across(const eng::RectF& b) { return b.x < kStripRight && b.x + b.w > kStripLeft; }

float middle(Band b) { return (b.top + b.bottom) / 2; }

float distance(Band a, Band b) { return std::fabs(middle(a) - middle(b)); }

// A band taller than `own` cut to its height, as near it as the band lets.
Band cutTo(Band b, Band own) {
  if (b.height() <= own.height()) return b;
  const float top = std::clamp(own.top, b.top, b.bottom - own.height());
  return {top, top + own.height()};
}

// The tallest band, the one nearest `own` among equals; empty when none.
Band tallest(const std::vector<Band>& bands, Band own) {
  Band best{0, 0};
  for (const Band& b : bands)
    if (b.height() > best.height() + 0.5f ||
        (b.height() > best.height() - 0.5f && distance(b, own) < distance(best, own)))
      best = b;
  return best;
}

}  // namespace

bool coverable(const Obstacle& o, int tier) {
  switch (o.cover) {
    case Cover::Never:
      return false;
    case Cover::Dimmed:
      return tier >= 1;
    case Cover::CloseHint:
      return tier >= 2;
    case Cover::Picture:
      return tier >= 3;
  }
  return false;
}

std::vector<Band> freeBands(const std::vector<Obstacle>& obstacles, int tier) {
  std::vector<std::pair<float, float>> taken;
  for (const Obstacle& o : obstacles)
    if (!coverable(o, tier) && across(o.box))
      taken.emplace_back(o.box.y - kMargin, o.box.y + o.box.h + kMargin);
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

bool clearOf(const std::vector<Obstacle>& obstacles, Band band, int tier) {
  if (band.top < 0 || band.bottom > float(eng::kCanvasHeight)) return false;
  return std::none_of(obstacles.begin(), obstacles.end(), [&](const Obstacle& o) {
    return !coverable(o, tier) && across(o.box) && o.box.y - kMargin < band.bottom &&
           o.box.y + o.box.h + kMargin > band.top;
  });
}

float ordinaryNeed() { return kStripHeight + (kStripHeight + kGap) * kTravel / kReleaseSpacing; }

float specialNeed(size_t specials) { return float(specials) * (kSpecialHeight + kGap) - kGap; }

Places choosePlaces(const std::vector<Obstacle>& obstacles, size_t specials, Band own) {
  Places out;
  for (int tier = 0; tier < kTiers; ++tier) {
    const std::vector<Band> bands = freeBands(obstacles, tier);
    std::vector<Band> cut;
    for (const Band& b : bands) cut.push_back(cutTo(b, own));
    const Band best = tallest(cut, own);
    out = {best, best, tier, best.height() >= ordinaryNeed()};
    if (specials == 0 || best.height() >= ordinaryNeed() + specialNeed(specials) + kGap) {
      if (out.fits) return out;
      continue;
    }
    // Above the ordinary toasts, so that none passes another on its way.
    std::vector<Band> above;
    for (Band b : bands) {
      b.bottom = std::min(b.bottom, best.top - kGap);
      if (b.height() >= specialNeed(specials)) above.push_back({b.bottom - specialNeed(specials), b.bottom});
    }
    if (above.empty()) {
      out.fits = false;
      continue;
    }
    out.special = *std::min_element(above.begin(), above.end(), [&](const Band& a, const Band& b) {
      return distance(a, best) < distance(b, best);
    });
    if (out.fits) return out;
  }
  return out;
}

bool stillClear(const std::vector<Obstacle>& obstacles, const Places& places) {
  return clearOf(obstacles, places.ordinary, places.tier) && clearOf(obstacles, places.special, places.tier);
}

Stack stack(const Places& places, size_t specials, const std::vector<float>& risen) {
  Stack out;
  const float specialStep = kSpecialHeight + kGap, step = kStripHeight + kGap;
  const bool shared = places.special == places.ordinary;
  for (size_t i = 0; i < specials; ++i)
    out.special.push_back(places.special.top + kSpecialHeight / 2 + float(i) * specialStep);
  Band band = places.ordinary;
  if (shared && specials > 0) band.top += float(specials) * specialStep;
  const float room = std::max(0.0f, band.height() - kStripHeight);
  const float scale = room >= kTravel ? 1.0f : room / kTravel;
  std::vector<float>& at = out.ordinary;
  for (float r : risen) at.push_back(band.bottom - kStripHeight / 2 - std::clamp(r, 0.0f, kTravel) * scale);
  for (size_t i = at.size(); i-- > 1;) at[i - 1] = std::min(at[i - 1], at[i] - step);
  for (size_t i = 0; i < at.size(); ++i)
    at[i] = std::max(at[i], i == 0 ? band.top + kStripHeight / 2 : at[i - 1] + step);
  // More than the band holds: the newest at its foot, the older ones above
  // it; never off the canvas.
  if (!at.empty() && at.back() > band.bottom - kStripHeight / 2) {
    at.back() = band.bottom - kStripHeight / 2;
    for (size_t i = at.size(); i-- > 1;) at[i - 1] = std::min(at[i - 1], at[i] - step);
  }
  for (float& a : at) a = std::clamp(a, kStripHeight / 2, float(eng::kCanvasHeight) - kStripHeight / 2);
  return out;
}

}  // namespace toast_places
