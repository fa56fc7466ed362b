/*
 * Converts colours to and from hex text and builds, combines and applies rotations. Angles are
 * degrees at the interface and radians inside, and toEuler takes apart the y * x * z product that
 * fromEuler builds. toEuler and rotate expect a unit quaternion and do not check for one.
 */
#include "engine/core/math.hpp"

#include <cstdio>
#include <cstring>

namespace eng {
namespace {

constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979f;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative d plus 360 rounds to exactly 360, which must become 0 to stay in range.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

bool Color::parseHex(const char* text, Color& out) {
  if (!text) return false;
  if (*text == '#') ++text;
  size_t n = std::strlen(text);
  if (n != 6 && n != 8) return false;
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written only once every digit has parsed, so a failed call leaves out untouched.
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

void Color::toHex(char out[10]) const {
  auto byte = [](float v) {
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    return static_cast<unsigned>(std::lround(v * 255.0f));
  };
  std::snprintf(out, 10, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
}

Quat Quat::fromEuler(Vec3 d) {
  auto axis = [](float deg, float ax, float ay, float az) {
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return Quat{ax * s, ay * s, az * s, std::cos(h)};
  };
  // Applied z first, then x, then y: q = qy * qx * qz.
  return axis(d.y, 0, 1, 0) * axis(d.x, 1, 0, 0) * axis(d.z, 0, 0, 1);
}

Vec3 Quat::toEuler() const {
  // Inverse of fromEuler for the order y * x * z.
  float sinx = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin gives NaN.
  if (sinx > 1) sinx = 1;
  if (sinx < -1) sinx = -1;
  float ex = std::asin(sinx);
  float ey, ez;
  if (std::fabs(sinx) < 0.9999f) {
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // With x near 90 or -90 the y and z turns share an axis, so z is set to 0 and y takes both:
    // {90, 30, 10} reads back as about {90, 20, 0}.
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  return {wrapDegrees(ex * kRad2Deg), wrapDegrees(ey * kRad2Deg), wrapDegrees(ez * kRad2Deg)};
}

Quat Quat::fromTo(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  if (a == Vec3{} || b == Vec3{}) return identity();
  float d = Vec3::dot(a, b);
  if (d < -0.999999f) {
    // Opposite: half a turn about an axis perpendicular to a (z when a lies in the xy plane).
    Vec3 axis = Vec3::cross(a, {1, 0, 0});
    if (axis.length() < 1e-3f) axis = Vec3::cross(a, {0, 1, 0});
    axis = axis.normalized();
    return {axis.x, axis.y, axis.z, 0};
  }
  Vec3 c = Vec3::cross(a, b);
  // The cross product and 1 + d form an unscaled half-angle quaternion: x to y gives (0, 0, 1, 1),
  // normalised to 90 degrees about z. Near-opposite vectors would bring its length close to 0,
  // hence the branch above.
  Quat q{c.x, c.y, c.z, 1.0f + d};
  float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / l, q.y / l, q.z / l, q.w / l};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q * v * inverse(q) for a unit q, using two cross products instead of two quaternion
// products.
Vec3 Quat::rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Vec3::cross(u, v) * 2.0f;
  return v + t * w + Vec3::cross(u, t);
}

}  // namespace eng
