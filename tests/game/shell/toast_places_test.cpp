// The three steps of placing toasts, each alone: finding the places over what
// shows, stacking toasts in them, and a toast's way to its place frame by frame.
#include "game/shell/toast_places.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace tp = toast_places;

namespace {

tp::Obstacle across(float top, float bottom, tp::Cover cover = tp::Cover::Never) {
  return {{100, top, 520, bottom - top}, cover};
}

// The lobby's battle, as the toast screen keeps it.
constexpr tp::Band kOwn{222, 598};

// A popup whose board fills the canvas: its title and rows down to 1140, the
// lobby's dimmed bottom labels and the popup's close hint below, the lobby's
// counts above.
std::vector<tp::Obstacle> popup() {
  return {across(22, 58),  // a count under the mask: never
          across(100, 140), across(160, 1140), across(1225, 1255, tp::Cover::Dimmed),
          across(1215, 1245, tp::Cover::CloseHint)};
}

TEST(ToastPlaces, PlacesAreTheFirstTierWithRoomForThreeAndASpecial) {
  struct Case {
    const char* what;
    std::vector<tp::Obstacle> shown;
    size_t specials;
    int tier;
    tp::Band ordinary, special;
  };
  const std::vector<Case> cases = {
      // The lobby: its battle is free; the special stands at its top.
      {"lobby", {across(0, 220), across(600, 1280)}, 1, 0, kOwn, kOwn},
      // Texts beside the strips' width take nothing.
      {"beside", {{{0, 300, 50, 40}, tp::Cover::Never}, across(0, 220), across(600, 1280)}, 1, 0, kOwn, kOwn},
      // Below the board over the dimmed labels and the close hint; the special
      // between the counts and the title, as low as it can stand.
      {"popup", popup(), 1, 2, {1142, 1280}, {98 - tp::kSpecialHeight, 98}},
      {"popup, no special", popup(), 0, 2, {1142, 1280}, {1142, 1280}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tp::Places p = tp::choosePlaces(c.shown, c.specials, kOwn);
    EXPECT_TRUE(p.fits);
    EXPECT_EQ(p.tier, c.tier);
    EXPECT_NEAR(p.ordinary.top, c.ordinary.top, 0.01);
    EXPECT_NEAR(p.ordinary.bottom, c.ordinary.bottom, 0.01);
    EXPECT_NEAR(p.special.top, c.special.top, 0.01);
    EXPECT_NEAR(p.special.bottom, c.special.bottom, 0.01);
    EXPECT_TRUE(tp::stillClear(c.shown, p));
  }
  // Nothing dimmed nor a close hint lets a toast over a row: no room at all.
  std::vector<tp::Obstacle> full = {across(0, 1280)};
  EXPECT_FALSE(tp::choosePlaces(full, 1, kOwn).fits);
}

TEST(ToastPlaces, StackedToastsRiseFromTheFootAndNeverTouch) {
  const float h = tp::kStripHeight, step = tp::kStripHeight + tp::kGap;
  struct Case {
    const char* what;
    tp::Band band;
    std::vector<float> risen;  // oldest first
    std::vector<float> middles;
  };
  const float tallFoot = kOwn.bottom - h / 2;
  const float shortRoom = 138 - h, shortFoot = 1280 - h / 2;
  const std::vector<Case> cases = {
      // A unit a unit where the band is taller than a rise.
      {"tall", kOwn, {150, 75, 0}, {tallFoot - 150, tallFoot - 75, tallFoot}},
      // In proportion where it is not, still apart.
      {"short",
       {1142, 1280},
       {150, 75, 0},
       {shortFoot - 150 * shortRoom / 210, shortFoot - 75 * shortRoom / 210, shortFoot}},
      // Two gone up closer than a release apart: the older kept above.
      {"close", kOwn, {10, 0}, {tallFoot - step, tallFoot}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tp::Places places{c.band, c.band, 0, true};
    const tp::Stack s = tp::stack(places, 0, c.risen);
    ASSERT_EQ(s.ordinary.size(), c.middles.size());
    for (size_t i = 0; i < c.middles.size(); ++i) EXPECT_NEAR(s.ordinary[i], c.middles[i], 0.01) << i;
    for (size_t i = 1; i < s.ordinary.size(); ++i) EXPECT_GE(s.ordinary[i] - s.ordinary[i - 1], step - 0.01);
  }
  // A special sharing the band stands at its top; the ordinary ones below it.
  const tp::Stack shared = tp::stack({kOwn, kOwn, 0, true}, 1, {210});
  EXPECT_NEAR(shared.special[0], kOwn.top + tp::kSpecialHeight / 2, 0.01);
  EXPECT_GE(shared.ordinary[0] - h / 2, kOwn.top + tp::kSpecialHeight + tp::kGap - 0.01);
}

TEST(ToastPlaces, AToastFollowsItsPlaceAStepAFrameOrFadesOutWhereItStandsAndInAtTheNewOne) {
  const float step = tp::kMoveStep, fade = 0.25f;
  struct Case {
    const char* what;
    tp::Motion from;
    float target;
    bool wayClear;
    tp::Motion to;
  };
  const std::vector<Case> cases = {
      {"a newcomer stands at its place at once", {-1, 1, false}, 700, false, {700, 1, false}},
      {"within a step: there", {300, 1, false}, 310, false, {310, 1, false}},
      {"farther, the way clear: a step towards it", {300, 1, false}, 500, true, {316, 1, false}},
      {"farther down, the way clear: a step down", {300, 1, false}, 100, true, {284, 1, false}},
      {"farther, the way over a row: fades out where it stands",
       {300, 1, false},
       1000,
       false,
       {300, 0.75f, true}},
      {"fading out, the way cleared: still fades out", {300, 0.5f, true}, 1000, true, {300, 0.25f, true}},
      {"faded out: at its new place, nothing of it showing",
       {300, 0.25f, true},
       1000,
       false,
       {1000, 0, false}},
      {"at its new place: fades in, following it", {1000, 0, false}, 1005, false, {1005, 0.25f, false}},
      {"its place back within a step: fades in where it stands",
       {300, 0.5f, true},
       305,
       false,
       {305, 0.75f, false}},
      {"a fade in never passes whole", {1000, 0.9f, false}, 1000, false, {1000, 1, false}},
      {"a frame of no time moves nothing", {300, 1, false}, 1000, false, {300, 1, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool still = c.what == std::string_view("a frame of no time moves nothing");
    const tp::Motion m = tp::move(c.from, c.target, still ? 0 : step, still ? 0 : fade, c.wayClear);
    EXPECT_NEAR(m.at, c.to.at, 0.01);
    EXPECT_NEAR(m.alpha, c.to.alpha, 0.01);
    EXPECT_EQ(m.leaving, c.to.leaving);
  }
  // Frame by frame to a place a popup's rows lie before: between two frames
  // that show it, it is never more than a step apart.
  tp::Motion m{250, 1, false};
  int frames = 0;
  for (; frames < 60 && !(m.at == 1200 && m.alpha == 1); ++frames) {
    const tp::Motion before = m;
    m = tp::move(m, 1200, step, fade, false);
    if (before.alpha > 0 && m.alpha > 0) {
      EXPECT_LE(std::fabs(m.at - before.at), step) << frames;
    }
  }
  EXPECT_EQ(frames, 8);  // four out, the one unseen among them, four in
}

}  // namespace
