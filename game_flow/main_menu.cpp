/*
 * Switches the secondary canvases off at start and measures how far the panels stand from this
 * object, then every frame puts panels back at those distances around this object's position. The
 * heading comes from the main camera, the centre from this component's own transform. One group of
 * panels always follows the camera along the distance measured to menucanvas. The audio, control
 * and saved-games panels each have their own distance and flag, and move along their own canvas's
 * direction. The distances must be measured before the first frame moves anything.
 */
#include "game_flow/main_menu.h"

#include "host/render/camera.h"
#include "host/scene/world.h"
#include "host/vr/head.h"

namespace game {

namespace {
// Drops the height but does not rescale, so a tilted direction comes out shorter than 1.
host::Vec3 flat(host::Vec3 v) { return {v.x, 0, v.z}; }

// Measures the straight line, height included: a panel 3 ahead and 4 up gives 5, and place() then
// uses 5 as the level distance. A null object gives 0.
float distance_between(const host::Transform& a, const host::SceneObject* b) {
  return b ? (b->transform().position() - a.position()).length() : 0;
}

// In front of `p` along `f` at `d`, level with `p`, turned to `yaw`.
void place(host::Transform& t, host::Vec3 p, host::Vec3 f, float d, float yaw) {
  // Only x and z of the direction count. With p (1, 1.6, 2), f (0, 0, 1) and d 3 the panel lands
  // at (1, 1.6, 5).
  t.set_position({p.x + f.x * d, p.y, p.z + f.z * d});
  // Pitch and roll are read back and kept; only the heading changes.
  const host::Vec3 e = t.euler_angles();
  t.set_euler_angles({e.x, yaw, e.z});
}
}  // namespace

void MainMenu::Recenter() { host::vr::recenter(world()); }

void MainMenu::on_start() {
  // menucanvas is not in this list, so the main panel keeps its state. Unset references are
  // skipped.
  for (host::ui::Canvas* c : {optionscanv.get(), playgamecanv.get(), helpfullhintsoptionscanv.get(),
                              gameoptionscanv.get(), controloptionscanv.get(), audiooptionscanv.get(),
                              videooptionscanv.get(), savedGamesCanv.get(), savedgamesscrollcanv.get()})
    if (c) c->set_enabled(false);
  // This one distance serves all panels of the always-following group, so they share the main
  // panel's spacing.
  distance = distance_between(transform(), menucanvas);
  // The canvas is the guard but the object is what gets measured; without the canvas the field
  // keeps its earlier value.
  if (audiooptionscanv) audiooptionscanvdistance = distance_between(transform(), audiooptionscanvas);
  if (savedGamesCanv) savedgamescanvdistance = distance_between(transform(), &savedGamesCanv->object());
  if (controloptionscanv) controloptionscanvdistance = distance_between(transform(), controloptionscanvas);
}

void MainMenu::on_frame() {
  // Looked up each frame; while there is no main camera the panels stay where they are.
  host::Camera* cam = host::Camera::main(world());
  if (!cam) return;
  const host::Vec3 p = transform().position();
  const host::Vec3 f = cam->transform().forward();
  const float yaw = cam->transform().euler_angles().y;
  // An unset canvas yields a zero direction, which makes place() put the panel at this object's
  // own position.
  auto forward_of = [](host::ui::Canvas* c) { return c ? flat(c->transform().forward()) : host::Vec3{}; };
  // Read before any panel is placed, so these directions still show the previous frame's heading.
  // If the viewer turns from 0 to 90 degrees, the saved-games panel turns to 90 now but moves
  // round to that side only in the next frame.
  const host::Vec3 audio = forward_of(audiooptionscanv), saves = forward_of(savedGamesCanv),
                   control = forward_of(controloptionscanv);

  // The scroll canvas is held as a canvas, not an object, so its object is taken here, with a null
  // check first.
  for (host::SceneObject* o : {menucanvas.get(), optionscanvas.get(), playgamecanvas.get(), gameoptionscanvas.get(),
                               helpfullhintsoptionscanvas.get(), videooptionscanvas.get(),
                               savedgamesscrollcanv ? &savedgamesscrollcanv->object() : nullptr})
    if (o) place(o->transform(), p, f, distance, yaw);
  // With the flag off the panel is not touched and stays where it was last placed.
  if (audiooptionscanvrotate && audiooptionscanvas)
    place(audiooptionscanvas->transform(), p, audio, audiooptionscanvdistance, yaw);
  if (gamesavescanvrotate && savedGamesCanv) place(savedGamesCanv->transform(), p, saves, savedgamescanvdistance, yaw);
  if (controloptionscanvrotate && controloptionscanvas)
    place(controloptionscanvas->transform(), p, control, controloptionscanvdistance, yaw);
}

HOST_REGISTER(MainMenu, host::Component) {
  using M = MainMenu;
  t.field("menucanvas", &M::menucanvas, "main panel, always in front");
  t.field("optionscanvas", &M::optionscanvas);
  t.field("playgamecanvas", &M::playgamecanvas);
  t.field("gameoptionscanvas", &M::gameoptionscanvas);
  t.field("helpfullhintsoptionscanvas", &M::helpfullhintsoptionscanvas);
  t.field("videooptionscanvas", &M::videooptionscanvas);
  t.field("controloptionscanvas", &M::controloptionscanvas, "follows while controloptionscanvrotate");
  t.field("audiooptionscanvas", &M::audiooptionscanvas, "follows while audiooptionscanvrotate");
  t.field("optionscanv", &M::optionscanv, "switched off at start");
  t.field("playgamecanv", &M::playgamecanv);
  t.field("gameoptionscanv", &M::gameoptionscanv);
  t.field("helpfullhintsoptionscanv", &M::helpfullhintsoptionscanv);
  t.field("controloptionscanv", &M::controloptionscanv);
  t.field("audiooptionscanv", &M::audiooptionscanv);
  t.field("videooptionscanv", &M::videooptionscanv);
  t.field("savedGamesCanv", &M::savedGamesCanv, "follows while gamesavescanvrotate");
  t.field("savedgamesscrollcanv", &M::savedgamesscrollcanv, "always follows");
  t.field("audiooptionscanvrotate", &M::audiooptionscanvrotate);
  t.field("gamesavescanvrotate", &M::gamesavescanvrotate);
  t.field("controloptionscanvrotate", &M::controloptionscanvrotate);
  t.field("distance", &M::distance, "measured at start");
  t.field("audiooptionscanvdistance", &M::audiooptionscanvdistance);
  t.field("savedgamescanvdistance", &M::savedgamescanvdistance);
  t.field("controloptionscanvdistance", &M::controloptionscanvdistance);
  t.op("setRotateAudioOptionsCanvas", &M::setRotateAudioOptionsCanvas);
  t.op("setRotateControlOptionsCanvas", &M::setRotateControlOptionsCanvas);
  t.op("setRotateGameSavesCanvas", &M::setRotateGameSavesCanvas);
  t.op("Recenter", &M::Recenter);
}

}  // namespace game
