#pragma once
// World-space user interface: canvases, groups, texts and images.
//
// A canvas is a component on the root object of a panel; everything below
// it that carries a graphic is drawn on it and can be hit by the pointer. A
// graphic's rectangle lies in its object's local XY plane: `size` in local
// units, `pivot` the point of the rectangle at the object's origin (0,0 the
// lower left corner, 1,1 the upper right).
#include <memory>
#include <string>

#include "host/core/math.h"
#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/scene/world.h"

namespace host::ui {

class Canvas : public Component {
  HOST_TYPE(Canvas)
 public:
  int sorting_order = 0;  // on a tie in distance, higher is on top

  // Whether graphics under this canvas show: its object is active and this
  // canvas and every canvas above it are enabled.
  bool showing() const;
};

// Alpha, interaction and hit switches for everything below it.
class CanvasGroup : public Component {
  HOST_TYPE(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;
  bool ignore_parent_groups = false;
};

// Product of the alphas of the enabled groups from `o` up (stopping after a
// group that ignores its parents); the same walk for the two switches.
float group_alpha(const SceneObject& o);
bool group_interactable(const SceneObject& o);
bool group_blocks_raycasts(const SceneObject& o);

// Something drawn on a canvas.
class Graphic : public Component {
  HOST_TYPE(Graphic)
 public:
  Color color = Color::white();
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  bool raycast_target = true;
  std::shared_ptr<Material> material;  // null: the canvas default

  // The canvas this graphic is drawn on (the nearest one up the parents).
  Canvas* canvas() const;
  // Active, enabled, on a showing canvas.
  bool showing() const;
  // Whether the pointer can hit it: showing, a raycast target, not under a
  // group that stops raycasts.
  bool hittable() const;

  // A multiplier on the alpha, apart from `color`; cross-fades move it.
  float fade_alpha() const { return fade_alpha_; }
  // Sets it at once and ends a running fade.
  void set_fade_alpha(float a);
  // Moves the fade alpha to `target` over `seconds` of game time, or of real
  // time when `ignore_time_scale` is set. Zero seconds sets it at once.
  void cross_fade_alpha(float target, float seconds, bool ignore_time_scale);
  bool fading() const { return fade_.running; }

  // Tint that controls apply to their target graphic (state colours).
  Color tint() const { return tint_; }
  void set_tint(Color c) { tint_ = c; }

  // What is shown: colour times tint, alpha also times the fade and groups.
  Color displayed_color() const;

  // Corners of the rectangle in world space: lower left, upper left, upper
  // right, lower right.
  void world_corners(Vec3 out[4]) const;
  // Whether a local point lies inside the rectangle widened by `margin`.
  bool contains_local(Vec3 local, float margin = 0) const;

  void on_frame() override;

 private:
  struct Fade {
    float from = 1, to = 1, seconds = 0, elapsed = 0;
    bool real_time = false;
    bool running = false;
  };
  float fade_alpha_ = 1;
  Color tint_ = Color::white();
  Fade fade_;
};

class Text : public Graphic {
  HOST_TYPE(Text)
 public:
  std::string text;
  int font_size = 14;
  // There is no font type: text is not rasterised, so any asset names the font.
  std::shared_ptr<Asset> font;
};

class Image : public Graphic {
  HOST_TYPE(Image)
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // Where a radial 360 fill starts.
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  std::shared_ptr<Sprite> sprite;  // null: a plain rectangle of `color`
  Type type = Type::Simple;
  FillMethod fill_method = FillMethod::Radial360;
  int fill_origin = 0;
  float fill_amount = 1;  // 0..1; use set_fill_amount to keep it in range
  bool fill_clockwise = true;
  bool preserve_aspect = false;

  // Clamped to [0, 1]; NaN counts as 0.
  void set_fill_amount(float v);
  // Makes this a radial 360-degree filled image.
  void set_radial_fill(int origin, float amount, bool clockwise = true);
};

}  // namespace host::ui
