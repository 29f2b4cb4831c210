/*
 * Registers the fields of the interface components and works out what a graphic shows and whether
 * the pointer can hit it. Visibility comes from the nearest canvas and the canvases above it,
 * while alpha, interaction and raycast blocking come from one shared walk over the canvas groups.
 * A cross-fade stores its end points and on_frame advances it; displayed_color combines the result
 * with colour, tint and group alphas on each call.
 */
#include "host/ui/graphic.h"

#include <cmath>

namespace host::ui {

HOST_REGISTER(Canvas, Component) { t.field("sorting_order", &Canvas::sorting_order); }

HOST_REGISTER(CanvasGroup, Component) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocks_raycasts", &CanvasGroup::blocks_raycasts);
  t.field("ignore_parent_groups", &CanvasGroup::ignore_parent_groups);
}

HOST_REGISTER(Graphic, Component) {
  t.field("color", &Graphic::color);
  t.field("size", &Graphic::size, "rectangle size in local units");
  t.field("pivot", &Graphic::pivot, "point of the rectangle at the object's origin, 0..1");
  t.field("raycast_target", &Graphic::raycast_target, "the pointer can hit it");
  t.field("material", &Graphic::material);
}

HOST_REGISTER(Text, Graphic) {
  t.field("text", &Text::text);
  t.field("font_size", &Text::font_size);
  t.field("font", &Text::font);
}

HOST_REGISTER(Image, Graphic) {
  t.field("sprite", &Image::sprite);
  t.field("type", &Image::type, "0 simple, 1 sliced, 2 tiled, 3 filled");
  t.field("fill_method", &Image::fill_method, "0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360");
  t.field("fill_origin", &Image::fill_origin, "radial 360: 0 bottom, 1 right, 2 top, 3 left");
  t.field("fill_amount", &Image::fill_amount);
  t.field("fill_clockwise", &Image::fill_clockwise);
  t.field("preserve_aspect", &Image::preserve_aspect);
}

namespace {
float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

bool Canvas::showing() const {
  if (!active_and_enabled()) return false;
  for (Transform* t = transform().parent(); t; t = t->parent())
    for (Canvas* c : t->object().get_all<Canvas>())
      if (!c->enabled()) return false;
  return true;
}

namespace {
// Walks the enabled groups from `o` up, stopping after one that ignores its
// parents; `fn` returns false to stop early.
template <class Fn>
void each_group(const SceneObject& o, Fn&& fn) {
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->object().get_all<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!fn(*g)) return;
      // Acted on after the inner loop, so the other enabled groups on this same object still
      // count.
      if (g->ignore_parent_groups) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

float group_alpha(const SceneObject& o) {
  float a = 1;
  each_group(o, [&](const CanvasGroup& g) {
    // Alphas multiply: two nested groups at 0.5 give 0.25. A NaN or infinite alpha counts as 1.
    a *= clamp01(finite_or(g.alpha, 1));
    return true;
  });
  return a;
}

bool group_interactable(const SceneObject& o) {
  bool on = true;
  // The assigned value is also the return value, so the first group that says no ends the walk
  // with false; without groups the answer stays true.
  each_group(o, [&](const CanvasGroup& g) { return on = g.interactable; });
  return on;
}

bool group_blocks_raycasts(const SceneObject& o) {
  bool on = true;
  each_group(o, [&](const CanvasGroup& g) { return on = g.blocks_raycasts; });
  return on;
}

Canvas* Graphic::canvas() const {
  for (Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->object().get<Canvas>()) return c;
  return nullptr;
}

bool Graphic::showing() const {
  if (!active_and_enabled()) return false;
  Canvas* c = canvas();
  return c && c->showing();
}

bool Graphic::hittable() const { return raycast_target && showing() && group_blocks_raycasts(object()); }

void Graphic::set_fade_alpha(float a) {
  fade_alpha_ = clamp01(finite_or(a, 1));
  // Without this the next on_frame would overwrite the alpha just set.
  fade_.running = false;
}

void Graphic::cross_fade_alpha(float target, float seconds, bool ignore_time_scale) {
  target = clamp01(finite_or(target, fade_alpha_));
  // The negated comparison also catches NaN, so on_frame divides by a positive, finite duration.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    set_fade_alpha(target);
    return;
  }
  // Starting from the current fade alpha lets a new fade take over a running one without a jump.
  fade_ = Fade{fade_alpha_, target, seconds, 0, ignore_time_scale, true};
}

void Graphic::on_frame() {
  if (!fade_.running) return;
  fade_.elapsed += fade_.real_time ? time().real_delta : time().frame_delta;
  // Fading from 1 to 0 over 2 seconds, 0.5 seconds in gives t = 0.25 and an alpha of 0.75.
  float t = fade_.elapsed / fade_.seconds;
  if (t >= 1) {
    // The last frame usually overshoots, so the end value is assigned instead of interpolated.
    fade_alpha_ = fade_.to;
    fade_.running = false;
  } else {
    fade_alpha_ = lerp(fade_.from, fade_.to, t);
  }
}

Color Graphic::displayed_color() const {
  Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
  c.a *= fade_alpha_ * group_alpha(object());
  return c;
}

void Graphic::world_corners(Vec3 out[4]) const {
  // A size of 100 by 100 with pivot 0.5, 0.5 runs from -50 to 50 on both axes; with pivot 0, 0 it
  // runs from 0 to 100.
  float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  const Transform& t = transform();
  out[0] = t.transform_point({x0, y0, 0});
  out[1] = t.transform_point({x0, y1, 0});
  out[2] = t.transform_point({x1, y1, 0});
  out[3] = t.transform_point({x1, y0, 0});
}

bool Graphic::contains_local(Vec3 p, float margin) const {
  float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  return p.x >= x0 - margin && p.x <= x0 + size.x + margin && p.y >= y0 - margin && p.y <= y0 + size.y + margin;
}

void Image::set_fill_amount(float v) { fill_amount = std::isnan(v) ? 0.0f : clamp01(v); }

void Image::set_radial_fill(int origin, float amount, bool clockwise) {
  type = Type::Filled;
  fill_method = FillMethod::Radial360;
  fill_origin = origin;
  fill_clockwise = clockwise;
  set_fill_amount(amount);
}

}  // namespace host::ui
