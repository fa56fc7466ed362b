#pragma once
// The desktop stand-in for a rewarded video: while the local video provider
// plays, a full-screen panel on the top layer counts the seconds down; once the
// reward is earned its button closes the "video". Closing early gives nothing.
#include "engine/core/scene_object.hpp"

namespace eng {
class Text;
}

class AdOverlay : public eng::Component {
 public:
  // Builds the panel under the screen root's top layer once; later calls do
  // nothing. Without a local video provider the panel never shows.
  static void Install();

 protected:
  void update(float dt) override;

 private:
  void build();
  eng::SceneObject* panel_ = nullptr;
  eng::Text* countdown_ = nullptr;
  eng::Text* closeLabel_ = nullptr;
};
