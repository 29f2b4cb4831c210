/*
 * Formats the value records as bracketed, comma-separated lists, with float_text supplying each
 * number.
 */
#include "game_flow/serializable.h"

#include <charconv>
#include <initializer_list>

namespace game {

std::string float_text(float v) {
  char buf[64];
  // to_chars writes no terminating zero, so the length comes from res.ptr. The shortest form of a
  // float fits easily in 64 characters.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

namespace {
std::string bracketed(std::initializer_list<float> values) {
  std::string out = "[";
  bool first = true;
  for (float v : values) {
    if (!first) out += ", ";
    out += float_text(v);
    first = false;
  }
  return out + "]";
}
}  // namespace

std::string SerializableVector3::ToString() const { return bracketed({x, y, z}); }
std::string SerializableColor::ToString() const { return bracketed({r, g, b, a}); }
std::string SerializableQuaternion::ToString() const { return bracketed({x, y, z, w}); }

}  // namespace game
