/*
 * Describes each face as one row of member pointers and labels, then walks the rows to register
 * the fields, so a builder needs a single call in its registration. Names and order are fixed here
 * for the builders that use it.
 */
#pragma once
// Registers the 18 face UV fields of a builder deriving from FaceUVSettings,
// in their stored order: per face (left, right, back, front, bottom, top) the
// scale, the offset and, unless left out, the angle.
#include "host/reflect/registry.h"
#include "level_geometry/box_geometry.h"

namespace game {

template <class C>
void register_face_uv_fields(host::TypeBuilder<C>& t, bool with_angles = true) {
  // The pointers below are to members of C; those that C inherits from FaceUVSettings convert to
  // that type on their own.
  static_assert(std::is_base_of_v<FaceUVSettings, C>);
  using V = host::Vec2 C::*;
  using F = float C::*;
  struct Row {
    const char* scale;
    const char* scale_text;
    V scale_field;
    const char* offset;
    const char* offset_text;
    V offset_field;
    const char* angle;
    const char* angle_text;
    F angle_field;
  };
  // Row order is registration order; it differs from the face numbering of the box, which starts
  // with the bottom.
  const Row rows[] = {
      {"left_UV", "Left Face UV", &C::left_UV, "left_offset_UV", "Left UV offset", &C::left_offset_UV,
       "left_angle_UV", "Left UV angle", &C::left_angle_UV},
      {"right_UV", "Right Face UV", &C::right_UV, "right_offset_UV", "Right UV offset", &C::right_offset_UV,
       "right_angle_UV", "Right UV angle", &C::right_angle_UV},
      {"back_UV", "Back Face UV", &C::back_UV, "back_offset_UV", "Back UV offset", &C::back_offset_UV,
       "back_angle_UV", "Back UV angle", &C::back_angle_UV},
      {"front_UV", "Front Face UV", &C::front_UV, "front_offset_UV", "Front UV offset", &C::front_offset_UV,
       "front_angle_UV", "Front UV angle", &C::front_angle_UV},
      {"bottom_UV", "Bottom Face UV", &C::bottom_UV, "bottom_offset_UV", "Bottom UV offset",
       &C::bottom_offset_UV, "bottom_angle_UV", "Bottom UV angle", &C::bottom_angle_UV},
      {"top_UV", "Top Face UV", &C::top_UV, "top_offset_UV", "Top UV offset", &C::top_offset_UV, "top_angle_UV",
       "Top UV angle", &C::top_angle_UV},
  };
  for (const Row& r : rows) {
    t.field(r.scale, r.scale_field, r.scale_text);
    t.field(r.offset, r.offset_field, r.offset_text);
    // Without angles a builder gets 12 fields, two per face.
    if (with_angles) t.field(r.angle, r.angle_field, r.angle_text);
  }
}

}  // namespace game
