#pragma once
// Forward declarations of the engine widgets the growth screens hold.
namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng
