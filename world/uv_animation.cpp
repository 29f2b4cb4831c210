/*
 * Picks a tile number each frame, from the clock when looping or from accumulated playing time
 * otherwise, and writes that tile's offset and scale to the target material. While not playing it
 * records the own material's current values instead, so stopping leaves the last tile in place and
 * does not reset the sheet.
 */
#include "world/uv_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/render/renderer.h"
#include "host/scene/scene_object.h"
#include "host/ui/graphic.h"

namespace game {

// Row 0 sits at the top of the texture, so rows are subtracted from 1. On a 4 x 4 sheet with zero
// base offsets, tile 0 is at (0, 0.75), and tile 5, column 1 and row 1, is at (0.25, 0.5). Both
// tile counts must be at least 1, which on_frame checks before it calls this.
host::Vec2 UVAnimation::tile_offset(int tile) const {
  const host::Vec2 s{1.0f / uvTileX, 1.0f / uvTileY};
  const int c = tile % uvTileX;
  const int r = tile / uvTileX;
  return {c * s.x + base_offsetx, base_offsety + 1 - s.y - r * s.y};
}

std::shared_ptr<host::Material> UVAnimation::own_material() {
  if (isuielement) {
    auto* g = get<host::ui::Graphic>();
    if (!g) return nullptr;
    // An image on the canvas default gets a material of its own, so the
    // sheet moves on this image only.
    if (!g->material) g->material = std::make_shared<host::Material>(host::Shader::find(host::shader_names::kInterface));
    return g->material;
  }
  auto* r = get<host::Renderer>();
  return r ? r->material() : nullptr;
}

// A null result makes on_frame skip the material write, while index still advances.
std::shared_ptr<host::Material> UVAnimation::target_material() {
  if (materialindextoanimate == -1) return own_material();
  auto* r = get<host::Renderer>();
  if (!r || materialindextoanimate < 0 || materialindextoanimate >= r->material_count()) return nullptr;
  return r->materials()[materialindextoanimate];
}

// Reads own_material() even when a slot is animated, so startoffset and startsize then describe
// the own material and not that slot.
void UVAnimation::keep_current() {
  auto m = own_material();
  if (!m) return;
  startoffset = m->main_texture_offset();
  startsize = m->main_texture_scale();
  m->set_main_texture_offset(startoffset);
  m->set_main_texture_scale(startsize);
}

void UVAnimation::on_start() {
  if (materialindextoanimate != -1) {
    auto* r = get<host::Renderer>();
    if (!r || materialindextoanimate < 0 || materialindextoanimate >= r->material_count())
      log().error("sprite sheet's material slot " + std::to_string(materialindextoanimate) +
                      " is not a slot of its renderer; the sheet does not move",
                  name());
  }
  keep_current();
}

void UVAnimation::on_frame() {
  if (!playanimation) {
    keep_current();
    return;
  }
  // Has to come before the tile arithmetic, which divides by both counts. The flag limits the
  // error to one log entry instead of one a frame.
  if (uvTileX < 1 || uvTileY < 1) {
    if (!bad_sheet_reported_)
      log().error("sprite sheet of " + std::to_string(uvTileX) + " x " + std::to_string(uvTileY) +
                      " tiles: both must be at least 1",
                  name());
    bad_sheet_reported_ = true;
    return;
  }
  // Counted wide: a sheet of many tiles must not overflow the product.
  const int64_t n = int64_t{uvTileX} * uvTileY;
  const double t = time().time;
  const double dt = time().delta;
  double tile = 0;
  if (loopanimation) {
    // At 2.5 s, 30 fps and 16 tiles this is 75 mod 16, tile 11.
    tile = std::fmod(std::floor(t * fps), static_cast<double>(n));
    // fmod keeps the sign of its first argument, so a negative fps can give -3, which 16 tiles
    // turn into 13.
    if (tile < 0) tile += static_cast<double>(n);
    // Zeroed on each looping frame, so turning looping off begins a once-through run from the
    // start.
    starttime = 0;
    timeelapsed = 0;
  } else {
    starttime = static_cast<float>(t - dt);
    if (timeelapsed < n - 1)
      timeelapsed += static_cast<float>(dt);
    else
      timeelapsed = static_cast<float>(t - dt);
    // With 16 tiles at 30 fps, 0.25 s gives 7.5, cut to tile 7, and 1 s gives 30, held at the last
    // tile, 15.
    tile = std::clamp(std::trunc(static_cast<double>(timeelapsed) * fps), 0.0, static_cast<double>(n - 1));
  }
  // Tiles beyond the int range cannot be addressed; hold the last addressable one.
  index = static_cast<int>(std::min(tile, 2147483647.0));
  auto m = target_material();
  if (!m) return;
  m->set_main_texture_offset(tile_offset(index));
  m->set_main_texture_scale({1.0f / uvTileX, 1.0f / uvTileY});
}

HOST_REGISTER(UVAnimation, host::Component) {
  using U = UVAnimation;
  t.field("uvTileX", &U::uvTileX, "tiles across the sheet");
  t.field("uvTileY", &U::uvTileY, "tiles down the sheet");
  t.field("loopanimation", &U::loopanimation, "loop by the clock instead of playing once");
  t.field("fps", &U::fps, "tiles per second");
  t.field("index", &U::index, "tile shown");
  t.field("playanimation", &U::playanimation, "play");
  t.field("materialindextoanimate", &U::materialindextoanimate,
          "renderer material slot to animate; -1: the own material, or the image's");
  t.field("base_offsety", &U::base_offsety, "added to the vertical offset");
  t.field("base_offsetx", &U::base_offsetx, "added to the horizontal offset");
  t.field("starttime", &U::starttime, "start of the last frame of a once-through run");
  t.field("timeelapsed", &U::timeelapsed, "playing time of a once-through run, seconds");
  t.field("isuielement", &U::isuielement, "sits on an interface image");
  t.field("startoffset", &U::startoffset, "\"_MainTex\" offset read while not playing");
  t.field("startsize", &U::startsize, "\"_MainTex\" scale read while not playing");
  // Changes the flag alone: timeelapsed is kept, so a once-through run resumes where it was
  // stopped.
  t.op("playAnimation", &U::playAnimation);
}

}  // namespace game
