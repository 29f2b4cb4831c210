/*
 * Checks that the per-face UV settings register as named fields and that values written through
 * those fields arrive in the settings of the right face. Two small components register the same
 * settings, one with angles and one without, and the tests look the types up in the registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/scene/component.h"
#include "level_geometry/face_uv_fields.h"

namespace uv_fields_test {

class UVHolder : public host::Component, public game::FaceUVSettings {
  HOST_TYPE(UVHolder)
};
HOST_REGISTER(UVHolder, host::Component) { game::register_face_uv_fields(t); }

class ShellLike : public host::Component, public game::FaceUVSettings {
  HOST_TYPE(ShellLike)
};
HOST_REGISTER(ShellLike, host::Component) { game::register_face_uv_fields(t, false); }

TEST(FaceUVFields, RegisteredPerFaceInStoredOrderWithTheirDescriptions) {
  const auto* type = host::TypeRegistry::instance().find<UVHolder>();
  ASSERT_NE(type, nullptr);
  std::vector<std::string> names, texts;
  for (const auto& f : type->fields) {
    names.push_back(f.name);
    texts.push_back(f.description);
  }
  ASSERT_EQ(names.size(), 18u);
  EXPECT_EQ(names[0], "left_UV");
  EXPECT_EQ(names[1], "left_offset_UV");
  EXPECT_EQ(names[2], "left_angle_UV");
  EXPECT_EQ(names[3], "right_UV");
  EXPECT_EQ(names[9], "front_UV");
  EXPECT_EQ(names[17], "top_angle_UV");
  // With angles an index is 3 * face + part, so 13 is face 4, bottom, part 1, offset.
  EXPECT_EQ(texts[0], "Left Face UV");
  EXPECT_EQ(texts[13], "Bottom UV offset");
  EXPECT_EQ(texts[17], "Top UV angle");

  const auto* shell = host::TypeRegistry::instance().find<ShellLike>();
  ASSERT_EQ(shell->fields.size(), 12u);
  // Without angles the stride is 2, so right_UV moves from index 3 to 2 and top_offset_UV is 2 * 5
  // + 1.
  EXPECT_EQ(shell->fields[2].name, "right_UV");
  EXPECT_EQ(shell->fields[11].name, "top_offset_UV");
}

TEST(FaceUVFields, StoredValuesReachTheFaceTheyName) {
  UVHolder h;
  const auto* type = host::TypeRegistry::instance().find<UVHolder>();
  std::string err;
  ASSERT_TRUE(type->find_field("top_offset_UV")->set(&h, host::Value(host::Value::List{0.5, 2.0}), err)) << err;
  ASSERT_TRUE(type->find_field("left_angle_UV")->set(&h, host::Value(30.0), err)) << err;
  EXPECT_EQ(h.face(game::kTop).offset, host::Vec2(0.5f, 2));
  EXPECT_FLOAT_EQ(h.face(game::kLeft).angle, 30);
  // A value of the wrong type is refused and leaves the default of (1, 1) in place.
  EXPECT_FALSE(type->find_field("left_UV")->set(&h, host::Value("wide"), err));
  EXPECT_EQ(h.left_UV, host::Vec2(1, 1));
}

}  // namespace uv_fields_test
