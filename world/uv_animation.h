#pragma once
// Sprite-sheet animation: steps the "_MainTex" offset and scale of a
// material through the tiles of a sheet (left to right, from the top row
// down), on its renderer or on its interface image, once or in a loop.
// Works every frame.
#include <memory>

#include "host/core/math.h"
#include "host/render/material.h"
#include "host/scene/component.h"

namespace game {

class UVAnimation : public host::Component {
  HOST_TYPE(UVAnimation)
 public:
  int uvTileX = 4;
  int uvTileY = 4;
  bool loopanimation = false;  // loop by the clock instead of playing once
  int fps = 30;
  int index = 0;  // tile shown
  bool playanimation = false;
  int materialindextoanimate = -1;  // -1: the own material, or the image's
  float base_offsety = 0;
  float base_offsetx = 0;
  float starttime = 0;
  float timeelapsed = 0;  // playing time of a once-through run; never rewound by one
  bool isuielement = false;
  host::Vec2 startoffset{0, 0};
  host::Vec2 startsize{0, 0};

  void playAnimation(bool state) { playanimation = state; }

  // The offset of tile `index` of this sheet.
  host::Vec2 tile_offset(int index) const;

  void on_start() override;
  void on_frame() override;

 private:
  // The material read while not playing: the image's or the renderer's own.
  std::shared_ptr<host::Material> own_material();
  // The material the tiles go on: the animated slot, else own_material().
  std::shared_ptr<host::Material> target_material();
  void keep_current();
  bool bad_sheet_reported_ = false;
};

}  // namespace game
