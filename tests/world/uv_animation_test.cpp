// Sprite sheets: the "_MainTex" offset steps through the tiles, stepped by
// the world's frames.
#include <gtest/gtest.h>

#include <vector>

#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "host/ui/graphic.h"
#include "tests/log_count.h"
#include "world/uv_animation.h"

namespace {

using game::UVAnimation;
using host::Vec2;

// At 10 tiles a second one tile lasts three of these frames; at 30 it lasts one.
constexpr float kDt = 1.0f / 30;

// Holds the world and the sheet made last. A test may call make again: the pointers then move to
// the new sheet while the old one stays in the world.
struct Sheet : ::testing::Test {
  host::World world;
  host::MeshRenderer* renderer = nullptr;
  UVAnimation* anim = nullptr;

  // A renderer with `slots` materials, slot 0 offset (0.1, 0.2).
  void make(int tiles_x, int tiles_y, int fps, bool loop, int slots = 1) {
    host::SceneObject& o = world.create_object("sheet");
    renderer = o.add<host::MeshRenderer>();
    std::vector<std::shared_ptr<host::Material>> mats;
    for (int i = 0; i < slots; ++i) mats.push_back(std::make_shared<host::Material>());
    // An offset that matches no tile of the sheets used here, so a material left alone can be told
    // from one set to a tile.
    mats[0]->set_main_texture_offset({0.1f, 0.2f});
    renderer->set_shared_materials(mats);
    anim = o.add<UVAnimation>();
    anim->uvTileX = tiles_x;
    anim->uvTileY = tiles_y;
    anim->fps = fps;
    anim->loopanimation = loop;
    // The component gets its first frame with all fields already set, so tests begin with a
    // started animation.
    frame();
  }
  void frame() { world.frame(kDt); }
  // Reads through the renderer on each call, so it shows what is drawn now and not the materials
  // make handed over.
  std::shared_ptr<host::Material> shown() { return renderer->materials()[0]; }
};

void expect_near(Vec2 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
}

TEST_F(Sheet, StoppedKeepsTheOffsetItHasAndPlayingOnceStepsThroughEveryTileToTheLast) {
  // Tiles run left to right from the top row down, with v growing upwards: tile k has x = (k mod
  // X) / X and y = 1 - (k / X + 1) / Y, with whole division. In the 2 by 4 sheet tile 3 is column
  // 1 of row 1, so (0.5, 1 - 2/4) = (0.5, 0.5).
  struct Case {
    int x, y;
    std::vector<Vec2> offsets;  // every tile in order
  } cases[] = {
      {2, 4, {{0, 0.75f}, {0.5f, 0.75f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0.25f}, {0.5f, 0.25f}, {0, 0}, {0.5f, 0}}},
      {4, 4, {{0, 0.75f}, {0.25f, 0.75f}, {0.5f, 0.75f}, {0.75f, 0.75f}, {0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f},
              {0.75f, 0.5f}, {0, 0.25f}, {0.25f, 0.25f}, {0.5f, 0.25f}, {0.75f, 0.25f}, {0, 0}, {0.25f, 0},
              {0.5f, 0}, {0.75f, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    make(c.x, c.y, 10, false);
    for (int i = 0; i < 5; ++i) frame();
    expect_near(shown()->main_texture_offset(), {0.1f, 0.2f}, "not playing");
    expect_near(anim->startoffset, {0.1f, 0.2f}, "read while not playing");
    anim->playAnimation(true);
    // Three frames a tile: every tile shows, in order, then the last holds.
    std::vector<Vec2> seen;
    // Eight tiles take 24 frames and sixteen take 48; the 30 extra frames would show an animation
    // that runs past its last tile or starts over.
    for (int i = 0; i < 3 * static_cast<int>(c.offsets.size()) + 30; ++i) {
      frame();
      const Vec2 o = shown()->main_texture_offset();
      // Only changes are recorded, so a tile shown for three frames counts once. A skipped tile or
      // a wrap would alter the length or the order of the list.
      if (seen.empty() || std::abs(seen.back().x - o.x) > 1e-5f || std::abs(seen.back().y - o.y) > 1e-5f)
        seen.push_back(o);
    }
    ASSERT_EQ(seen.size(), c.offsets.size());
    for (size_t k = 0; k < seen.size(); ++k) expect_near(seen[k], c.offsets[k], "tile");
    EXPECT_EQ(anim->index, c.x * c.y - 1);
    expect_near(shown()->main_texture_scale(), {1.0f / c.x, 1.0f / c.y}, "scale");
    // Stopped, it keeps showing its last tile.
    anim->playAnimation(false);
    frame();
    expect_near(shown()->main_texture_offset(), c.offsets.back(), "stopped");
    expect_near(anim->startoffset, c.offsets.back(), "read after stopping");
  }
}

TEST_F(Sheet, LoopingFollowsTheClock) {
  make(4, 4, 30, true);
  anim->playAnimation(true);
  bool saw5 = false, wrapped = false;
  int last = -1;
  // Forty frames at one tile each go past the sixteen tiles more than once, so the wrap has to be
  // seen.
  for (int i = 0; i < 40; ++i) {
    frame();
    const float t = world.time().time;
    // At 0.6 seconds tile 18 is due, which is 18 mod 16 = 2. Each frame advances one whole tile,
    // so time times 30 lies next to a whole number and rounding decides the tile; the time is
    // widened to double before the product for that reason.
    EXPECT_EQ(anim->index, static_cast<int>(std::floor(static_cast<double>(t) * 30)) % 16) << t;
    if (anim->index == 5) {
      saw5 = true;
      // Tile 5 of a 4 by 4 sheet is column 1 of row 1: x = 1/4 and y = 1 - 2/4.
      expect_near(shown()->main_texture_offset(), {0.25f, 0.5f}, "tile 5");
      expect_near(shown()->main_texture_scale(), {0.25f, 0.25f}, "scale");
    }
    if (anim->index < last) wrapped = true;
    last = anim->index;
  }
  EXPECT_TRUE(saw5);
  EXPECT_TRUE(wrapped);
  // Looping takes its tile from the world's clock, so the elapsed-time counter stays at zero.
  EXPECT_EQ(anim->timeelapsed, 0);
}

TEST_F(Sheet, ASlotOrAnImageIsAnimatedAloneAndBadSheetsAreReported) {
  make(2, 2, 30, true, 3);
  anim->materialindextoanimate = 2;
  anim->base_offsetx = 0.5f;
  anim->playAnimation(true);
  frame();
  auto mats = renderer->materials();
  expect_near(mats[0]->main_texture_offset(), {0.1f, 0.2f}, "slot 0 untouched");
  expect_near(mats[1]->main_texture_offset(), {0, 0}, "slot 1 untouched");
  expect_near(mats[2]->main_texture_offset(), anim->tile_offset(anim->index), "slot 2");
  // Two columns have offsets 0 and 0.5 of their own, so with the base of 0.5 added x cannot fall
  // below 0.5 in either.
  EXPECT_GE(mats[2]->main_texture_offset().x, 0.5f);

  // Two interface images on the canvas default: only the animated one moves.
  host::SceneObject& canvas = world.create_object("canvas");
  canvas.add<host::ui::Canvas>();
  auto make_image = [&](const char* n) {
    host::SceneObject& o = world.create_object(n);
    o.transform().set_parent(&canvas.transform());
    return o.add<host::ui::Image>();
  };
  host::ui::Image* animated = make_image("lamp");
  host::ui::Image* plain = make_image("label");
  auto* ui = animated->object().add<UVAnimation>();
  ui->isuielement = true;
  ui->loopanimation = true;
  ui->playAnimation(true);
  frame();
  ASSERT_TRUE(animated->material);
  // No tile counts were set on this component, so the scale of 0.25 also pins its default sheet to
  // 4 by 4.
  expect_near(animated->material->main_texture_scale(), {0.25f, 0.25f}, "image sheet scale");
  // The animated image must get a material of its own; the other one keeps none and stays on the
  // canvas default.
  EXPECT_EQ(plain->material, nullptr);

  // An empty sheet and a slot the renderer lacks: reported, nothing moves.
  host::SceneObject& bad = world.create_object("bad");
  bad.add<host::MeshRenderer>()->set_shared_materials({std::make_shared<host::Material>()});
  auto* zero = bad.add<UVAnimation>();
  zero->uvTileX = 0;
  zero->playAnimation(true);
  host::SceneObject& bad_slot = world.create_object("bad slot");
  bad_slot.add<host::MeshRenderer>()->set_shared_materials({std::make_shared<host::Material>()});
  auto* slot = bad_slot.add<UVAnimation>();
  slot->materialindextoanimate = 4;
  slot->playAnimation(true);
  // Several frames run while one error each is expected, so a bad sheet must be reported once and
  // not on every frame.
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(test::errors(world.log(), "both must be at least 1"), 1u);
  EXPECT_EQ(test::errors(world.log(), "slot 4"), 1u);
  // A scale still at (1, 1) shows that nothing was written to the material.
  expect_near(bad.get<host::MeshRenderer>()->materials()[0]->main_texture_scale(), {1, 1}, "empty sheet");
  expect_near(bad_slot.get<host::MeshRenderer>()->materials()[0]->main_texture_scale(), {1, 1}, "bad slot");
}

}  // namespace
