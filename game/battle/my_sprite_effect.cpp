/*
 * Steps a sprite renderer through a list of image paths at a set rate, with a second list for the
 * death sequence. step advances the sequence that is flagged as playing and passes new frames to
 * show, which hands the path to the renderer. The main sequence goes first: the death branch is
 * reached only while the main one is stopped or has no frames.
 */
#include "game/battle/my_sprite_effect.hpp"

#include "engine/ui/sprite_renderer.hpp"

void MySpriteEffect::awake() {
  if (eng::SceneObject* o = sceneObject()) renderer = o->getComponent<eng::SpriteRenderer>();
}

void MySpriteEffect::configure(const eng::PropertyBag& fields) {
  FPS = fields.getFloat("FPS", FPS);
  DeathFPS = fields.getFloat("DeathFPS", DeathFPS);
  Loop = fields.getBool("Loop", Loop);
  Foward = fields.getBool("Foward", Foward);
  SpriteFrames.clear();
  for (const auto& v : fields.getList("SpriteFrames")) SpriteFrames.push_back(v.asString());
  DeathSpriteFrames.clear();
  for (const auto& v : fields.getList("DeathSpriteFrames")) DeathSpriteFrames.push_back(v.asString());
}

bool MySpriteEffect::getProperty(std::string_view key, eng::PropertyValue& out) const {
  if (key == "sprite") {
    out = shown_;
    return true;
  }
  if (key == "frame") {
    out = static_cast<int64_t>(mCurFrame);
    return true;
  }
  return false;
}

void MySpriteEffect::show(const std::string& path) {
  // Recorded even without a renderer, so the "sprite" property still tells which frame is due.
  shown_ = path;
  if (auto* r = renderer.get()) r->setSpritePath(path);
}

void MySpriteEffect::step(float dt) {
  if (IsPlaying && FrameCount() > 0) {
    mDelta += dt;
    if (mDelta > 1.0f / FPS) {
      // The excess time is dropped, so one step moves at most one frame: at 5 FPS a dt of 1.0
      // advances one frame, not five.
      mDelta = 0;
      mCurFrame += Foward ? 1 : -1;
      if (mCurFrame >= 0 && mCurFrame < FrameCount()) {
        show(SpriteFrames[static_cast<size_t>(mCurFrame)]);
      } else if (mCurFrame < 0) {
        if (Loop) {
          mCurFrame = FrameCount() - 1;
          show(SpriteFrames[static_cast<size_t>(mCurFrame)]);
        } else {
          IsPlaying = false;
        }
      } else {
        if (Loop) {
          mCurFrame = 0;
          show(SpriteFrames[0]);
        } else {
          IsPlaying = false;
        }
      }
    }
  } else if (IsDeathPlaying && DeathFrameCount() > 0) {
    mDeathDelta += dt;
    if (mDeathDelta > 1.0f / DeathFPS) {
      mDeathDelta = 0;
      mDeathCurFrame += 1;
      // Past the end nothing is shown, which leaves the last death image standing.
      if (mDeathCurFrame < DeathFrameCount()) show(DeathSpriteFrames[static_cast<size_t>(mDeathCurFrame)]);
    }
  }
}

void MySpriteEffect::Play() {
  IsDeathPlaying = false;
  IsPlaying = true;
  Foward = true;
  mCurFrame = 0;
}

void MySpriteEffect::PlayReverse() {
  IsPlaying = true;
  Foward = false;
}

void MySpriteEffect::Stop() {
  mCurFrame = 0;
  if (FrameCount() > 0) show(SpriteFrames[0]);
  IsPlaying = false;
}

void MySpriteEffect::Rewind() {
  mCurFrame = 0;
  // Frame 0 is shown here because Play resets the index without touching the renderer.
  if (FrameCount() > 0) show(SpriteFrames[0]);
  Play();
}

void MySpriteEffect::PlayDeath() {
  IsDeathPlaying = true;
  IsPlaying = false;
  mDeathCurFrame = 0;
}
