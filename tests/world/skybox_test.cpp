// Six-sided sky materials and the main camera's own sky.
#include <gtest/gtest.h>

#include "host/render/camera.h"
#include "host/render/effects.h"
#include "host/scene/world.h"
#include "world/skybox_setter.h"

namespace {

using game::SkyboxManifest;
using game::SkyboxSetter;

// The tests compare textures by pointer, so each face is a separate object; the names face0 to
// face5 only help to tell them apart.
std::vector<std::shared_ptr<host::Texture>> six_textures() {
  std::vector<std::shared_ptr<host::Texture>> t;
  for (int i = 0; i < 6; ++i) {
    t.push_back(std::make_shared<host::Texture>(2, 2));
    t.back()->name = "face" + std::to_string(i);
  }
  return t;
}

TEST(Skybox, MaterialHoldsTheSixFacesUnderTheirPropertiesAndTheRotation) {
  auto t = six_textures();
  auto m = SkyboxSetter::CreateSkyboxMaterial({t[0], t[1], t[2], t[3], t[4], t[5]});
  ASSERT_TRUE(m->shader());
  EXPECT_EQ(m->shader()->name, host::shader_names::kSixSidedSkybox);
  EXPECT_FLOAT_EQ(m->get_float("_Rotation"), 55);
  // Listed in the order of the material's arguments, so index f pairs each texture with the
  // property it must land in.
  const char* props[] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
  for (int f = 0; f < 6; ++f) EXPECT_EQ(m->get_texture(props[f]), t[f]) << props[f];
  // Never cached: each call is a material of its own.
  EXPECT_NE(SkyboxSetter::CreateSkyboxMaterial({t[0], t[1], t[2], t[3], t[4], t[5]}), m);
}

TEST(Skybox, SetSkyboxAddsTheMainCamerasSkyOnceAndReusesIt) {
  host::World world;
  host::SceneObject& cam = world.create_object("eye");
  cam.tag = "MainCamera";
  cam.add<host::Camera>();
  auto* setter = world.create_object("sky").add<SkyboxSetter>();
  world.frame(world.time().fixed_delta);
  auto t = six_textures();
  auto a = SkyboxSetter::CreateSkyboxMaterial({t[0], t[1], t[2], t[3], t[4], t[5]});
  // The same faces in reverse give a second material that differs from the first by pointer, which
  // is what the checks below compare.
  auto b = SkyboxSetter::CreateSkyboxMaterial({t[5], t[4], t[3], t[2], t[1], t[0]});
  setter->SetSkybox(a);
  ASSERT_EQ(cam.get_all<host::Skybox>().size(), 1u);
  EXPECT_EQ(cam.get<host::Skybox>()->material, a);
  setter->SetSkybox(b);
  // The count must still be one: the second call has to change the material of the existing
  // component instead of adding another.
  ASSERT_EQ(cam.get_all<host::Skybox>().size(), 1u);
  EXPECT_EQ(cam.get<host::Skybox>()->material, b);
}

TEST(Skybox, SetterSwitchesItselfOffEachTimeItIsEnabled) {
  host::World world;
  // Six faces is the working case and three the failing one; both must end with the setter
  // disabled.
  for (size_t n : {size_t{6}, size_t{3}}) {
    auto* setter = world.create_object("sky").add<SkyboxSetter>();
    auto t = six_textures();
    t.resize(n);  // too few faces: an error, never a read past the list
    setter->textures = t;
    world.frame(world.time().fixed_delta);
    EXPECT_FALSE(setter->enabled()) << n;
    // Enabling it again must lead to another switch-off, which shows that this is not limited to
    // the first start.
    setter->set_enabled(true);
    world.frame(world.time().fixed_delta);
    EXPECT_FALSE(setter->enabled()) << n;
  }
}

}  // namespace
