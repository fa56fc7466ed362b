/*
 * Drives an on-screen joystick and a constant spin, and offers static setters that accept a null
 * node, camera, animator or renderer. For the joystick, start finds the parts and the drag radius,
 * the drag callbacks turn the pointer position into a thumb position and the vector v, and update
 * fills v from the input axes while no drag is going on. During a drag v is a raw offset,
 * otherwise a direction of length one or zero; GetDir normalises both.
 */
#include "game/battle/scene_utils.hpp"

#include <cmath>

#include "engine/core/component_registry.hpp"
#include "engine/core/input.hpp"
#include "engine/core/property_bag.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace {

eng::Vec2 normalised(eng::Vec2 p) {
  float len = std::sqrt(p.x * p.x + p.y * p.y);
  // A zero vector stays zero instead of being divided by its length; (3, 4) becomes (0.6, 0.8).
  return len > 0 ? eng::Vec2{p.x / len, p.y / len} : eng::Vec2{0, 0};
}

// A canvas point in the local space of the node's parent rectangle.
bool toParentLocal(eng::SceneObject* node, eng::Vec2 screen, eng::Vec2& out) {
  // The parent's space is used because the result is fed to setLocalPosition, which is relative to
  // the parent. On false, out must not be used.
  eng::SceneObject* parent = node ? node->parent() : nullptr;
  const eng::RectTransform* rt = parent ? parent->rectTransform() : nullptr;
  return rt && rt->screenPointToLocalPoint(screen, out);
}

void stopCatchingHits(eng::SceneObject* node) {
  if (!node) return;
  if (auto* g = node->getComponent<eng::Graphic>()) g->setRaycastTarget(false);
}

}  // namespace

eng::Vec2 MyJoystickCtrl::GetDir() const { return normalised(v); }

void MyJoystickCtrl::configure(const eng::PropertyBag& f) {
  int t = static_cast<int>(f.getInt("type", static_cast<int>(type)));
  // Numbers other than 1 and 2 become Normal, so type always holds a named value.
  type = (t == 1) ? JoystickType::PosCanChange : (t == 2) ? JoystickType::FollowMove : JoystickType::Normal;
  backgroundPath_ = f.getString("background", backgroundPath_);
  thumbPath_ = f.getString("thumb", thumbPath_);
}

void MyJoystickCtrl::showParts(bool shown) {
  if (eng::SceneObject* b = background.get()) b->setActive(shown);
  if (eng::SceneObject* t = thumb.get()) t->setActive(shown);
}

void MyJoystickCtrl::start() {
  // A handle that is already set wins over the template path.
  if (!background.get() && !backgroundPath_.empty()) background = sceneObject()->probe(backgroundPath_);
  if (!thumb.get() && !thumbPath_.empty()) thumb = sceneObject()->probe(thumbPath_);
  stopCatchingHits(background.get());
  stopCatchingHits(thumb.get());
  eng::SceneObject* b = background.get();
  // Half the base's width is the thumb's reach: a width of 200 allows 100. Without a base
  // rectangle it keeps its earlier value, which starts at 0 and pins the thumb to the centre.
  if (b && b->rectTransform()) maxDragDist = b->rectTransform()->rect().width * 0.5f;
  if (movable()) showParts(false);
}

void MyJoystickCtrl::onBeginDrag(const eng::PointerEventData& e) {
  // Set for fixed joysticks too, because update must not ease the thumb back or overwrite v during
  // a drag.
  inDrag = true;
  if (!movable()) return;
  eng::SceneObject* b = background.get();
  eng::Vec2 local;
  if (b && toParentLocal(b, e.position, local)) b->setLocalPosition({local.x, local.y, 0});
  showParts(true);
}

void MyJoystickCtrl::onDrag(const eng::PointerEventData& e) {
  eng::SceneObject* t = thumb.get();
  eng::Vec2 offset;
  if (!t || !toParentLocal(t, e.position, offset)) return;
  eng::Vec2 dir = normalised(offset);
  float dist = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  // v keeps the full offset while the thumb is held to the radius. With an offset of (30, 40) and
  // a radius of 25, v is (30, 40) and the thumb sits at (15, 20).
  v = offset;
  if (dist > maxDragDist) {
    if (type == JoystickType::FollowMove)
      if (eng::SceneObject* b = background.get()) {
        // The base moves by the part beyond the radius: a distance of 50 with a radius of 25
        // shifts it 25 towards the pointer.
        float over = dist - maxDragDist;
        b->setLocalPosition(b->localPosition() + eng::Vec3{dir.x * over, dir.y * over, 0});
      }
    t->setLocalPosition({dir.x * maxDragDist, dir.y * maxDragDist, 0});
  } else {
    t->setLocalPosition({offset.x, offset.y, 0});
  }
}

void MyJoystickCtrl::onEndDrag(const eng::PointerEventData&) {
  // Clears the drag offset at once, so readers do not see it before update next fills v.
  v = {0, 0};
  inDrag = false;
  if (movable()) showParts(false);
}

void MyJoystickCtrl::update(float) {
  if (inDrag) return;
  if (eng::SceneObject* t = thumb.get())
    if (eng::RectTransform* rt = t->rectTransform()) {
      eng::Vec2 p = rt->anchoredPosition();
      // Takes off a tenth of the remaining distance per call, so 100 goes to 90 and then 81. The
      // elapsed time plays no part.
      rt->setAnchoredPosition({p.x + (0 - p.x) * 0.1f, p.y + (0 - p.y) * 0.1f});
    }
  const eng::Input& in = eng::Input::get();
  // Normalising drops the strength of the input: both axes at 1 give about (0.71, 0.71), and a
  // lone axis at 0.5 gives 1.
  v = normalised({in.axis("Horizontal"), in.axis("Vertical")});
}

// Takes over the node's starting angles; without this the first update would turn it from zero.
void Rotate::start() { angle = sceneObject()->eulerAngles(); }

void Rotate::update(float dt) {
  angle.y += 100.0f * dt;
  sceneObject()->setEulerAngles(angle);
}

void BattleUtils::SetLocalPosition(eng::SceneObject* node, float x, float y, float z) {
  if (node) node->setLocalPosition({x, y, z});
}
void BattleUtils::SetLocalEulerAngles(eng::SceneObject* node, float x, float y, float z) {
  if (node) node->setLocalEulerAngles({x, y, z});
}
void BattleUtils::SetLocalScale(eng::SceneObject* node, float x, float y, float z) {
  if (node) node->setLocalScale({x, y, z});
}
void BattleUtils::SetAnchoredPosition(eng::SceneObject* rectNode, float x, float y) {
  if (eng::RectTransform* rt = rectNode ? rectNode->rectTransform() : nullptr)
    rt->setAnchoredPosition({x, y});
}
eng::Vec3 BattleUtils::WorldToViewportPoint(const eng::Camera* camera, float x, float y, float z) {
  // Without a camera the result is the zero vector, which a caller cannot tell from a real zero
  // point.
  return camera ? camera->worldToViewportPoint({x, y, z}) : eng::Vec3{};
}
void BattleUtils::SetAllLayer(eng::SceneObject* obj, int layer) {
  if (!obj) return;
  obj->setLayer(layer);
  // An inactive child ends its branch, so active nodes beneath it keep their layer. The object
  // passed in is set whether active or not.
  for (eng::SceneObject* c : obj->children())
    if (c->activeSelf()) SetAllLayer(c, layer);
}

void BattleUtils::SetAnimationSpeed(eng::Animator* animation, float speed) {
  if (animation) animation->setSpeed(speed);
}

void BattleUtils::SetRendererMaterialPropertyBlockInt(eng::SpriteRenderer* r, const std::string& name,
                                                      int value) {
  if (r) r->setMaterialProperty(name, eng::PropertyValue(value));
}
void BattleUtils::SetRendererMaterialPropertyBlockFloat(eng::SpriteRenderer* r, const std::string& name,
                                                        float value) {
  if (r) r->setMaterialProperty(name, eng::PropertyValue(value));
}
void BattleUtils::SetRendererMaterialPropertyBlockVector(eng::SpriteRenderer* r, const std::string& name,
                                                         eng::Vec4 value) {
  // Goes through the four-number form, so both vector setters store the same kind of value, a list
  // of x, y, z, w.
  SetRendererMaterialPropertyBlockVector2(r, name, value.x, value.y, value.z, value.w);
}
void BattleUtils::SetRendererMaterialPropertyBlockVector2(eng::SpriteRenderer* r, const std::string& name,
                                                          float x, float y, float z, float w) {
  if (r) r->setMaterialProperty(name, eng::PropertyValue(eng::PropertyValue::List{x, y, z, w}));
}
void BattleUtils::SetRendererMaterialPropertyBlockColor(eng::SpriteRenderer* r, const std::string& name,
                                                        eng::Color value) {
  if (r) r->setMaterialProperty(name, eng::PropertyValue(value));
}
void BattleUtils::SetRendererMaterialPropertyBlockColor2(eng::SpriteRenderer* r, const std::string& name,
                                                         float red, float green, float blue, float alpha) {
  SetRendererMaterialPropertyBlockColor(r, name, eng::Color{red, green, blue, alpha});
}

void registerSceneUtilComponents() {
  eng::ComponentRegistry::registerType<MyJoystickCtrl>("MyJoystickCtrl");
  eng::ComponentRegistry::registerType<Rotate>("Rotate");
  eng::ComponentRegistry::registerType<CameraFit>("CameraFit");
}
