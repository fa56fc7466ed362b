#pragma once
// UI image: a sprite (or a plain colour block when it has none) stretched over
// its rectangle, tinted by its colour, optionally filled in part.
//
// Template fields ("Image"), besides "color" and "raycastTarget":
//   "sprite"         resource path without extension ("Images/UI/panel"); a
//                    path with no picture draws the placeholder shape
//   "imageType"      "Simple" (default), "Sliced" or "Filled" ("type" names the component itself)
//   "border"         Sliced: [left, top, right, bottom] in sprite pixels that keep their
//                    size (default: a quarter of the sprite's smaller side on each edge)
//   "fillMethod"     "None", "Horizontal", "Vertical" or "Radial360" (default: "None",
//                    or "Radial360" for "Filled"); fillAmount applies with a method
//   "fillAmount"     0..1, default 1 (clamped)
//   "fillOrigin"     Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
//                    Radial360: 0 bottom, 1 right, 2 top, 3 left (default 0)
//   "fillClockwise"  bool, default true
//   "preserveAspect" bool, default false: fit the sprite inside the rectangle
#include <memory>
#include <string>

#include "engine/render/sprite_alpha.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/graphic.hpp"

namespace eng {

class Image : public Graphic {
 public:
  // The sprite resource, or none (then the image is a colour block).
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite);
  // The authored path even when no picture exists for it (drawn as a placeholder).
  const std::string& spritePath() const { return spritePath_; }
  void setSpritePath(const std::string& path);
  // A picture a button sets for its disabled look: drawn in place of the
  // template's sprite while set ("" draws the sprite again), the sprite itself
  // kept. A sprite that code set after the template (setSprite,
  // setSpritePath) is the look its owner chose and is never drawn over.
  void setStateSprite(const std::string& path);
  // Whether code set the sprite after the template did.
  bool spriteSetByCode() const { return spriteSetByCode_; }
  // What is drawn now: the state picture while one is set and the sprite is
  // still the template's, else the sprite.
  const std::string& drawnSpritePath() const {
    return stateSprite_.empty() || spriteSetByCode_ ? spritePath_ : stateSprite_;
  }

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v);
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  void setPreserveAspect(bool v) { preserveAspect_ = v; }
  void setSliced(bool v, SliceBorder border = {-1, -1, -1, -1}) { sliced_ = v, border_ = border; }
  // Sets the rectangle's size to the sprite's pixel size.
  void setNativeSize();

  void draw(Renderer& renderer) override;
  bool whollyOutside(Renderer& renderer, const RectF& clip) override;
  // Records a missing sprite for every image shown now that shows a stand-in
  // picture (Resources::addStandInPicture), once per node and picture: what a
  // window's drawing does, for headless runs that draw nothing.
  static void recordShownStandIns();
  // How opaque the drawn image is at a canvas point: its colour's alpha
  // times its picture's there, 0 outside what it draws (clips are the
  // caller's). A path with no picture counts as its opaque placeholder.
  float opacityAt(Vec2 canvasPoint) const;
  void configure(const PropertyBag& fields) override;
  bool getProperty(std::string_view key, PropertyValue& out) const override;
  bool setProperty(std::string_view key, const PropertyValue& value) override;

 private:
  void noteStandIn();

  std::shared_ptr<Sprite> sprite_;
  std::string spritePath_;
  std::string stateSprite_;
  bool spriteSetByCode_ = false;
  std::string standInRecorded_;  // the stand-in picture last recorded as missing art
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::None;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  bool sliced_ = false;
  SliceBorder border_{-1, -1, -1, -1};
  mutable const AlphaMap* alpha_ = nullptr;
  mutable bool alphaRead_ = false;
};

}  // namespace eng
