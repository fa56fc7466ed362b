/*
 * Chooses where toasts may stand among the obstacles on screen and how they move there. freeBands
 * turns the obstacles into free vertical bands, choosePlaces picks one for ordinary toasts and one
 * for specials, stack turns those into centre heights, and move eases a toast towards its height.
 * Heights grow downwards. A higher tier lets toasts cover more kinds of obstacle, so tiers are
 * tried from 0 up and the first that fits wins.
 */
#include "game/shell/toast_places.hpp"

#include <algorithm>
#include <cmath>

namespace toast_places {

namespace {

bool across(const eng::RectF& b) { return b.x < kStripRight && b.x + b.w > kStripLeft; }

float middle(Band b) { return (b.top + b.bottom) / 2; }

float distance(Band a, Band b) { return std::fabs(middle(a) - middle(b)); }

// Whether a dimmed button lies in the band across the strips' width.
bool coversButton(const std::vector<Obstacle>& obstacles, Band band) {
  return std::any_of(obstacles.begin(), obstacles.end(), [&](const Obstacle& o) {
    return o.cover == Cover::DimmedButton && across(o.box) && o.box.y < band.bottom &&
           o.box.y + o.box.h > band.top;
  });
}

// A band taller than `own` cut to its height, as near it as the band lets.
Band cutTo(Band b, Band own) {
  // With own at 100 to 300, a band from 50 to 500 is cut to 100 to 300, and one from 250 to 600 to
  // 250 to 450.
  if (b.height() <= own.height()) return b;
  const float top = std::clamp(own.top, b.top, b.bottom - own.height());
  return {top, top + own.height()};
}

// The tallest band, the one nearest `own` among equals; empty when none.
Band tallest(const std::vector<Band>& bands, Band own) {
  Band best{0, 0};
  // Heights less than half a unit apart count as equal, so 200 and 200.3 are settled by the
  // distance to own.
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
    case Cover::DimmedButton:
      return true;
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
  // Sweeps down with at as the lowest edge taken so far. Blocks 100 to 300 and 150 to 200 leave 0
  // to 100 and the part below 300; without the max the second block would pull at back to 200.
  for (const auto& [top, bottom] : taken) {
    if (top > at) out.push_back({at, top});
    at = std::max(at, bottom);
  }
  if (float(eng::kCanvasHeight) > at) out.push_back({at, float(eng::kCanvasHeight)});
  return out;
}

bool clearOf(const std::vector<Obstacle>& obstacles, Band band, int tier) {
  if (band.top < 0 || band.bottom > float(eng::kCanvasHeight)) return false;
  // The comparisons are strict, so a band from freeBands that ends exactly at a margin counts as
  // clear.
  return std::none_of(obstacles.begin(), obstacles.end(), [&](const Obstacle& o) {
    return !coverable(o, tier) && across(o.box) && o.box.y - kMargin < band.bottom &&
           o.box.y + o.box.h + kMargin > band.top;
  });
}

// In a band of this height stack scales the rise by (kStripHeight + kGap) / kReleaseSpacing, as
// long as that is at most 1, so toasts whose rise differs by kReleaseSpacing stand exactly one
// strip and one gap apart.
float ordinaryNeed() { return kStripHeight + (kStripHeight + kGap) * kTravel / kReleaseSpacing; }

// One gap fewer than strips; choosePlaces asks only for one special or more, as zero would give
// minus kGap.
float specialNeed(size_t specials) { return float(specials) * (kSpecialHeight + kGap) - kGap; }

Places choosePlaces(const std::vector<Obstacle>& obstacles, size_t specials, Band own) {
  Places out;
  for (int tier = 0; tier < kTiers; ++tier) {
    const std::vector<Band> bands = freeBands(obstacles, tier);
    std::vector<Band> cut;
    for (const Band& b : bands) cut.push_back(cutTo(b, own));
    const Band best = tallest(cut, own);
    // Equal bands tell stack that the specials share the ordinary toasts' band.
    out = {best, best, tier, best.height() >= ordinaryNeed()};
    if (specials == 0 || best.height() >= ordinaryNeed() + specialNeed(specials) + kGap) {
      if (out.fits) return out;
      continue;
    }
    // Above the ordinary toasts, so that none passes another on its way.
    std::vector<Band> above, aboveClear;
    for (Band b : bands) {
      b.bottom = std::min(b.bottom, best.top - kGap);
      if (b.height() < specialNeed(specials)) continue;
      const Band at{b.bottom - specialNeed(specials), b.bottom};
      above.push_back(at);
      if (!coversButton(obstacles, at)) aboveClear.push_back(at);
    }
    const auto nearest = [&](const std::vector<Band>& from) {
      return *std::min_element(from.begin(), from.end(), [&](const Band& a, const Band& b) {
        return distance(a, best) < distance(b, best);
      });
    };
    // Sharing the band: the specials at its top, three ordinary toasts close
    // together under them.
    const Band sharedTop{best.top, best.top + specialNeed(specials)};
    const bool shares = best.height() >= specialNeed(specials) + kGap + 3 * kStripHeight + 2 * kGap &&
                        !coversButton(obstacles, sharedTop);
    // A place above that covers no dimmed button comes first, then sharing the band, then a place
    // above that does cover one.
    if (!aboveClear.empty()) {
      out.special = nearest(aboveClear);
    } else if (shares) {
      out.special = best;
      out.fits = true;
    } else if (!above.empty()) {
      out.special = nearest(above);
    } else {
      out.fits = false;
      continue;
    }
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
  // Pushes each older toast at least one step above the next newer one; the loop after it pushes
  // back down those that left the top of the band.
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

Motion move(Motion m, float target, float step, float fade, bool wayClear) {
  // A negative height marks a toast not placed yet: it appears at its target at full strength.
  if (m.at < 0) return {target, 1, false};
  const bool near = std::fabs(target - m.at) <= step;
  if (!m.leaving && !near && !wayClear) m.leaving = true;
  if (m.leaving && near) m.leaving = false;
  if (m.leaving) {
    m.alpha = std::max(0.0f, m.alpha - fade);
    // Once fully faded it jumps to the target, and later calls fade it in there; with a fade of
    // 0.25 a toast at alpha 1 jumps on the fourth call.
    if (m.alpha <= 0) m = {target, 0, false};
    return m;
  }
  m.at = std::clamp(target, m.at - step, m.at + step);
  m.alpha = std::min(1.0f, m.alpha + fade);
  return m;
}

}  // namespace toast_places
