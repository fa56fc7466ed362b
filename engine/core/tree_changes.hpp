#pragma once
// How the scene tree tells the one walk kept between frames (the draw list)
// what changed in its make-up. The tree only reports; the listener keeps its
// own record of what it has not seen yet and decides what each change costs
// it. Activation is not reported: whoever keeps a walk checks
// activeInHierarchy() as it uses what it kept (pooled objects come and go by
// their active flag alone).
namespace eng {

class SceneObject;

class TreeChangeListener {
 public:
  // A change of unknown reach.
  virtual void changedAnywhere() = 0;
  // A change on o alone: a component added, removed, enabled or disabled, a
  // drawing order set, o destroyed. nullptr: a component on no object yet.
  virtual void changedAt(const SceneObject* o) = 0;
  // o was put under its parent or among its scene's roots, made there or moved.
  virtual void placed(SceneObject& o) = 0;
  // o took another place among its siblings.
  virtual void reordered(const SceneObject& o) = 0;

 protected:
  ~TreeChangeListener() = default;
};

}  // namespace eng
