#pragma once
// Plain value records that carry vectors, colours and rotations inside the
// saved records, with conversions to and from the host's types.
#include <string>

#include "host/core/math.h"

namespace game {

struct SerializableVector3 {
  float x = 0, y = 0, z = 0;

  SerializableVector3() = default;
  SerializableVector3(float rX, float rY, float rZ) : x(rX), y(rY), z(rZ) {}
  SerializableVector3(const host::Vec3& v) : x(v.x), y(v.y), z(v.z) {}
  operator host::Vec3() const { return {x, y, z}; }

  // "[x, y, z]"
  std::string ToString() const;
  bool operator==(const SerializableVector3&) const = default;
};

struct SerializableColor {
  float r = 0, g = 0, b = 0, a = 0;

  SerializableColor() = default;
  SerializableColor(float Rc, float Gc, float Bc, float Ac) : r(Rc), g(Gc), b(Bc), a(Ac) {}
  SerializableColor(const host::Color& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
  operator host::Color() const { return {r, g, b, a}; }

  // "[r, g, b, a]"
  std::string ToString() const;
  bool operator==(const SerializableColor&) const = default;
};

struct SerializableQuaternion {
  float x = 0, y = 0, z = 0, w = 0;

  SerializableQuaternion() = default;
  SerializableQuaternion(float rX, float rY, float rZ, float rW) : x(rX), y(rY), z(rZ), w(rW) {}
  SerializableQuaternion(const host::Quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
  operator host::Quat() const { return {x, y, z, w}; }

  // "[x, y, z, w]"
  std::string ToString() const;
  bool operator==(const SerializableQuaternion&) const = default;
};

// A float's default text form: the shortest text that reads back to the
// same float ("1", "0.1", "1e-05").
std::string float_text(float v);

}  // namespace game
