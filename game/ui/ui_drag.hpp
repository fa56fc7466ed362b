#pragma once
// A draggable element that a layout template may carry: follows the pointer
// while dragged, keeping the offset at which it was grabbed.
#include <functional>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/pointer.hpp"

class UIDrag : public eng::Component, public eng::PointerHandler {
 public:
  eng::RectTransform* m_rect = nullptr;
  eng::Vec3 m_offset{0, 0, 0};
  std::function<void(const eng::PointerEventData&)> dragBeginCallback;
  std::function<void(const eng::PointerEventData&)> dragMovedCallback;
  std::function<void(const eng::PointerEventData&)> dragEndedCallback;
  std::function<void(const eng::PointerEventData&)> dragClickCallback;

  uint32_t pointerKinds() const override { return eng::kPointerDrag | eng::kPointerClick; }
  void onBeginDrag(const eng::PointerEventData& e) override;
  void onDrag(const eng::PointerEventData& e) override;
  void onEndDrag(const eng::PointerEventData& e) override;
  void onPointerClick(const eng::PointerEventData& e) override;

 protected:
  void awake() override;

 private:
  // The pointer's screen point on the rectangle's plane. UI nodes live in
  // canvas pixels, which are screen points, so every point falls on it.
  bool pointOnPlane(const eng::PointerEventData& e, eng::Vec3& world) const;
  void move(const eng::PointerEventData& e);
};
