#pragma once
// Where toasts stand, in three steps that need no scene: finding the places
// (stretches of the canvas across the strips' width that nothing the toasts
// may not cover lies in), stacking the toasts in them, and each toast's way
// to its place frame by frame. Heights are canvas pixels from the top.
#include <cstddef>
#include <vector>

#include "engine/render/geometry.hpp"

namespace toast_places {

constexpr float kStripHeight = 30.0f;    // NoticeCell's strip
constexpr float kSpecialHeight = 32.0f;  // SpecialTips' strip
constexpr float kGap = 2.0f;             // between two toasts one above the other
constexpr float kStripWidth = 600.0f;    // the wider strip, centred
constexpr float kStripLeft = (eng::kCanvasWidth - kStripWidth) / 2;
constexpr float kStripRight = eng::kCanvasWidth - kStripLeft;
constexpr float kMargin = 2.0f;
// How far an ordinary toast rises in its life, and the least rise between two
// that went up one after the other (half a second apart at 150 a second).
constexpr float kTravel = 210.0f;
constexpr float kReleaseSpacing = 75.0f;

struct Band {
  float top = 0, bottom = 0;
  float height() const { return bottom - top; }
  bool operator==(const Band&) const = default;
};

// What a toast may lie over, from the least to the most wanted: where a tier
// is chosen, everything of that tier and the tiers after it is free ground.
enum class Cover {
  Never,      // the open screen's texts (rows, prices, titles) and buttons; any count
  Dimmed,     // a lobby text the open popup's mask dims
  CloseHint,  // the open screen's "点击空白处关闭"
  Picture,    // a picture of the open popup but its board, no button (an icon, a row's plate)
  // A lobby button the open popup's mask dims: any toast may lie over it at
  // any tier, but a special one, which stands still, stands clear of it where
  // a place lets it.
  DimmedButton,
};
// 0: nothing that shows; 1: dimmed lobby texts; 2: the close hint too; 3, where
// nothing else has room: the popup's pictures that are no buttons (their
// texts never).
constexpr int kTiers = 4;

struct Obstacle {
  eng::RectF box;
  Cover cover = Cover::Never;
};

// Whether a toast of places chosen at `tier` may lie over it.
bool coverable(const Obstacle& o, int tier);

// The stretches of the canvas, top down, across the strips' width, that no
// obstacle the tier does not let a toast cover takes.
std::vector<Band> freeBands(const std::vector<Obstacle>& obstacles, int tier);

// Whether no obstacle the tier forbids lies in the band.
bool clearOf(const std::vector<Obstacle>& obstacles, Band band, int tier);

struct Places {
  Band ordinary;  // where ordinary toasts rise, the newest lowest
  Band special;   // where special ones stand, top down
  int tier = kTiers - 1;
  bool fits = false;  // three ordinary toasts and the specials have room at their spacing
  bool operator==(const Places&) const = default;
};

// The least height of a band in which three ordinary toasts rise, each one
// risen at least the release spacing above the next, never touching.
float ordinaryNeed();
float specialNeed(size_t specials);

// The places for `specials` special toasts over these obstacles: in the first
// tier where they fit, the tallest free band (the one nearest `own` among
// equals, cut to `own`'s height) for the ordinary toasts; the special ones at
// its top where it has room for them too at the ordinary ones' spacing, else
// in the free band above it nearest to it that covers no dimmed button, else
// at its top where it holds them over three ordinary toasts close together
// (which rise in proportion under them), else in the free band above it
// nearest to it. Where no tier gives room, the same in the last.
Places choosePlaces(const std::vector<Obstacle>& obstacles, size_t specials, Band own);

// Whether the places are still good over these obstacles: their bands clear
// at their tier.
bool stillClear(const std::vector<Obstacle>& obstacles, const Places& places);

struct Stack {
  std::vector<float> special;   // the middle of each special toast, in order
  std::vector<float> ordinary;  // the middle of each ordinary toast, oldest first
};

// Stacks the toasts in their places: specials top down; each ordinary one as
// far up from the foot of its band as it has risen (`risen`, 0 to kTravel),
// a unit a unit where the band is tall enough, in proportion where it is
// not, an older one kept above a newer one.
Stack stack(const Places& places, size_t specials, const std::vector<float>& risen);

// The most a toast moves in a frame of 1/60 s on its way to a new place, and
// how long it takes to fade out where it stands, or in at its new place.
constexpr float kMoveStep = 16.0f;
constexpr float kFadeSeconds = 0.1f;

// A toast as it is seen, frame by frame.
struct Motion {
  float at = -1;         // its middle on the canvas, from the top; below zero before its first place
  float alpha = 1;       // how much of it shows, 0 to 1
  bool leaving = false;  // fading out where it stands, bound for another place
  bool operator==(const Motion&) const = default;
};

// One frame of a toast's way to its place (`target`): it follows it at most
// `step` a frame and fades by `fade` a frame. Where the place moved farther
// than a step and the way there passes over what the toast may not cover (a
// popup opened or closed under it), it fades out where it stands, is put at
// its place once nothing of it shows and fades in there; were the place to
// come back within a step before then, it fades in again where it stands. A
// toast with no place yet stands at its place at once.
Motion move(Motion m, float target, float step, float fade, bool wayClear);

}  // namespace toast_places
