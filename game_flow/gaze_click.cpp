/*
 * Each frame reads the reticle's diameters from its material, judges from them whether the gaze is
 * still, and feeds that to a four-state machine that draws the ring and then sends the click.
 * on_start must run first: it finds the reticle and makes the ring mesh, and without a reticle the
 * later steps return early. The first frame after each enable swaps the input module's pointer.
 * From then on events travel from the module to the internal pointer, through GazeClick, to the
 * saved reticle pointer; on the way Target is set or cleared, and the state machine reads it.
 */
#include "game_flow/gaze_click.h"

#include <cmath>

#include "game_flow/settings.h"
#include "host/scene/world.h"
#include "host/ui/event.h"

namespace game::Velmor {

host::PointerInputModule& GazeClick::module() const { return world().service<host::PointerInputModule>(); }

// ---------------------------------------------------------------- forwarding

float GazeClick::MaxPointerDistance() const { return GazePointer ? GazePointer->max_pointer_distance() : 0; }

// A non-interactive hit clears Target, so resting on plain scenery starts no ring.
void GazeClick::OnPointerEnter(const host::PointerHit& hit, bool interactive) {
  if (GazePointer) GazePointer->pointer_enter(hit, interactive);
  Target.reset(interactive ? hit.object.get() : nullptr);
}

void GazeClick::OnPointerHover(const host::PointerHit& hit, bool interactive) {
  if (GazePointer) GazePointer->pointer_hover(hit, interactive);
}

void GazeClick::OnPointerExit(host::SceneObject* previous) {
  if (GazePointer) GazePointer->pointer_exit(previous);
  Target.reset();
}

void GazeClick::OnPointerClickDown() {
  if (GazePointer) GazePointer->pointer_click_down();
}
void GazeClick::OnPointerClickUp() {
  if (GazePointer) GazePointer->pointer_click_up();
}
// Both radii are zeroed first, so the caller gets defined values even when no reticle pointer was
// saved.
void GazeClick::GetPointerRadius(float& enter_radius, float& exit_radius) const {
  enter_radius = exit_radius = 0;
  if (GazePointer) GazePointer->pointer_radius(enter_radius, exit_radius);
}
bool GazeClick::ShouldUseExitRadiusForRaycast() const { return GazePointer && GazePointer->exit_radius_for_raycast(); }
void GazeClick::SetShouldUseExitRadiusForRaycast(bool on) {
  if (GazePointer) GazePointer->set_exit_radius_for_raycast(on);
}

// Uses its own max_distance only while no gaze click is attached. If one is attached but has no
// saved pointer, the answer is 0.
float GazeClickInternalPointer::max_pointer_distance() const {
  return GazePointer ? GazePointer->MaxPointerDistance() : max_distance;
}
void GazeClickInternalPointer::pointer_enter(const host::PointerHit& hit, bool interactive) {
  if (GazePointer) GazePointer->OnPointerEnter(hit, interactive);
}
void GazeClickInternalPointer::pointer_hover(const host::PointerHit& hit, bool interactive) {
  if (GazePointer) GazePointer->OnPointerHover(hit, interactive);
}
void GazeClickInternalPointer::pointer_exit(host::SceneObject* previous) {
  if (GazePointer) GazePointer->OnPointerExit(previous);
}
void GazeClickInternalPointer::pointer_click_down() {
  if (GazePointer) GazePointer->OnPointerClickDown();
}
void GazeClickInternalPointer::pointer_click_up() {
  if (GazePointer) GazePointer->OnPointerClickUp();
}
void GazeClickInternalPointer::pointer_radius(float& enter_radius, float& exit_radius) const {
  enter_radius = exit_radius = 0;
  if (GazePointer) GazePointer->GetPointerRadius(enter_radius, exit_radius);
}
bool GazeClickInternalPointer::exit_radius_for_raycast() const {
  return GazePointer && GazePointer->ShouldUseExitRadiusForRaycast();
}
void GazeClickInternalPointer::set_exit_radius_for_raycast(bool on) {
  if (GazePointer) GazePointer->SetShouldUseExitRadiusForRaycast(on);
}

// ---------------------------------------------------------------- lifecycle

void GazeClick::on_start() {
  if (!GameSettings)
    if (host::SceneObject* o = world().find("GlobalSettings")) GameSettings.reset(o->get<Settings>());
  game::GameSettings* g = GameSettings ? GameSettings->_settings.get() : nullptr;
  // A missing settings record counts the same as the option being off: the object is deactivated.
  if (g && g->ButtonlessTrigger) {
    if (!object().active_self()) object().set_active(true);
    RotationDuration = g->TriggerDuration;
  } else if (object().active_self()) {
    object().set_active(false);  // the rest still runs
  }

  host::GazeReticle* reticle = world().find_component<host::GazeReticle>();
  if (!reticle) {
    log().error("GazeClick: the scene has no gaze reticle pointer; add one under the main camera of the VR camera rig",
                object().name);
    return;
  }
  host::Transform& t = transform();
  t.set_parent(&reticle->transform(), false);
  // A scale of -1 on x mirrors the ring, which makes the same vertex order run down the other way
  // round.
  t.set_local_scale({RotationDirection == static_cast<int>(RotationDirection::counterclockwise) ? -1.0f : 1.0f, 1, 1});
  t.set_local_position({0, 0, 0});
  // Degrees about z, indexed by RotationStart: a value of 2 (right) gives 270. Values outside 0 to
  // 3 fall back to 0, the top, which also keeps the array index in range.
  static constexpr float kStartAngle[] = {0, 180, 270, 90};
  const int start = RotationStart >= 0 && RotationStart < 4 ? RotationStart : 0;
  t.set_local_euler_angles({0, 0, kStartAngle[start]});

  Renderer.reset(object().get<host::MeshRenderer>());
  if (!Renderer) Renderer.reset(object().add<host::MeshRenderer>());
  // Hidden until DrawRing enables it; reset hides it again.
  Renderer->set_enabled(false);
  Parent.reset(reticle);
  // Taken before DrawRing first tints the reticle, because reset puts this colour back.
  OriginalColor = reticle->material_color();
  Copy = Renderer->shared_material();
  if (!Copy) {
    Copy = std::make_shared<host::Material>();
    Renderer->set_shared_material(Copy);
  }
  RingMesh = std::make_shared<host::Mesh>();
  host::MeshHolder* holder = object().get<host::MeshHolder>();
  if (!holder) holder = object().add<host::MeshHolder>();
  holder->set_shared_mesh(RingMesh);
}

// Hands the input module back. With the reticle disabled the module is left with no pointer;
// otherwise the saved one returns, and if none was saved the module is not touched.
void GazeClick::on_disable() {
  if (!Parent) return;
  if (!Parent->enabled())
    module().set_pointer(nullptr);
  else if (GazePointer)
    module().set_pointer(GazePointer);
}

void GazeClick::initialise() {
  if (!Parent) return;
  if (!InternalPointer) InternalPointer.reset(object().get<GazeClickInternalPointer>());
  if (!InternalPointer) InternalPointer.reset(object().add<GazeClickInternalPointer>());
  host::PointerInputModule& m = module();
  // After a re-enable the module may still hold the internal pointer. Saving that as the reticle
  // pointer would make every forwarded event come back here and recurse without end.
  if (m.pointer() != InternalPointer.get()) GazePointer.reset(m.pointer());
  InternalPointer->GazePointer.reset(this);
  m.set_pointer(InternalPointer);

  TargetMesh = Parent->ring_mesh();
  const std::vector<host::Vec3> vertices = Parent->ring_vertices();
  RingMesh->set_vertices(vertices);
  RingMesh->set_triangles(Parent->ring_triangles());
  RingMesh->recalculate_bounds();
  // The ring starts fully opaque, with one colour per vertex. DrawRing later rewrites these
  // colours and leaves the geometry alone.
  host::Color c = base_colour();
  c.a = 1;
  RingMesh->set_colors(std::vector<host::Color>(vertices.size(), c));
  isInitialized = true;
}

// ---------------------------------------------------------------- the dwell

bool GazeClick::Same(float old_value, float new_value) const {
  const float a = old_value * (1 - Precision), b = old_value * (1 + Precision);
  return new_value >= std::min(a, b) && new_value <= std::max(a, b);
}

// True when either diameter is back at its smallest seen value while both ranges have a real
// spread. Before any reading the minima hold the largest float, so a reading of 0 does not match.
bool GazeClick::minimum_test() const {
  return (Same(minInnerValue, innerValue) || Same(minOuterValue, outerValue)) && !Same(minInnerValue, maxInnerValue) &&
         !Same(minOuterValue, maxOuterValue);
}

host::Color GazeClick::base_colour() const { return UseOriginalColor ? OriginalColor : FillColor; }

// Setup is retried here each frame until it succeeds, since on_enable clears isInitialized.
void GazeClick::on_frame() {
  if (!isInitialized) initialise();
  if (!Parent) return;
  // Still works on the previous frame's readings, as the new ones are fetched just below. The
  // zeroed maxima are built up again from current readings in the normal state.
  if (minimum_test()) maxInnerValue = maxOuterValue = 0;
  innerValue = Parent->material_float(InnerCircle);
  outerValue = Parent->material_float(OuterCircle);
  distanceValue = Parent->material_float(Distance);
  // Both diameters must hold, and each is compared with the last frame only, so the last values
  // are overwritten after this test and not before.
  hasStayed = Same(innerValue, lastInnerValue) && Same(outerValue, lastOuterValue);
  lastInnerValue = innerValue;
  lastOuterValue = outerValue;
  theSameFor = hasStayed ? theSameFor + time().delta : 0;

  switch (State) {
    case LoockingState::normal:
      maxInnerValue = std::max(maxInnerValue, innerValue);
      maxOuterValue = std::max(maxOuterValue, outerValue);
      minInnerValue = std::min(minInnerValue, innerValue);
      minOuterValue = std::min(minOuterValue, outerValue);
      if (theSameFor > DelayBeforeRotation && !minimum_test() && Target) State = LoockingState::spinning;
      break;
    case LoockingState::spinning:
      // Checked before drawing, so the frame that completes the ring still draws it at exactly 1.
      // A lost target or a movement in that same frame overrides the finished state through reset.
      if (circleState >= 1) {
        State = LoockingState::finished;
        circleState = 1;
      }
      if (!hasStayed || !Target) {
        reset();
        break;
      }
      DrawRing(circleState);
      // With a duration of 1.5 s and frames of 0.03 s each step adds 0.02, about 50 frames for the
      // ring. A duration of zero or less adds 1 and completes it on the next frame, avoiding a
      // division by zero.
      circleState += RotationDuration > 0 ? time().delta / RotationDuration : 1;
      break;
    case LoockingState::finished:
      if (!hasStayed)
        reset();
      else if (theSameFor >= DelayBeforeClick)
        click();
      break;
    case LoockingState::clicked:
      // Only movement leaves this state, so one unbroken stay cannot click twice.
      if (!hasStayed) reset();
      break;
  }
}

void GazeClick::DrawRing(float amount) {
  if (!RingMesh) return;
  // Copies the current diameters and distance to the ring's material so that the ring is drawn
  // with the reticle's own measurements.
  if (Copy) {
    Copy->set_float("_InnerRing", innerValue);
    Copy->set_float("_OuterRing", outerValue);
    Copy->set_float("_Distance", distanceValue);
  }
  const int n = static_cast<int>(RingMesh->vertices().size());
  const float a = std::clamp(amount, 0.0f, 1.0f);  // NaN and overshoot stay inside the ring
  // Vertices are cleared in pairs, so k is even. With 8 vertices and an amount of 0.3, k is 2 and
  // n * a is 2.4: vertices 0 and 1 are clear, 2 and 3 get alpha 0.8, and the rest keep the base
  // colour.
  const int k = std::min(n, 2 * static_cast<int>(std::floor(n * 0.5f * (std::isnan(a) ? 0 : a))));
  const host::Color base = base_colour();
  std::vector<host::Color> colours(static_cast<size_t>(n), base);
  for (int i = 0; i < k; ++i) colours[static_cast<size_t>(i)] = host::Color(0, 0, 0, 0);
  // At an amount of 1 k equals n and no pair is left to fade; the test also keeps k + 1 inside the
  // array and covers an empty mesh.
  if (k < n - 1) {
    const host::Color fading(base.r, base.g, base.b, 1 - 0.5f * (n * a - k));
    colours[static_cast<size_t>(k)] = colours[static_cast<size_t>(k) + 1] = fading;
  }
  RingMesh->set_colors(std::move(colours));
  if (Renderer) Renderer->set_enabled(true);
  if (Parent)
    Parent->set_material_color(UseOriginalColor ? host::Color(OriginalColor.r, OriginalColor.g, OriginalColor.b, BackgroundAlpha)
                                                : BackgroundColor);
}

// theSameFor is left running. If the target was lost while the reticle held still, the next target
// does not have to wait for a fresh count.
void GazeClick::reset() {
  if (Renderer) Renderer->set_enabled(false);
  if (Parent) Parent->set_material_color(OriginalColor);
  State = LoockingState::normal;
  circleState = 0;
}

void GazeClick::click() {
  // Set before the target test, so a click without a target is also used up until the reticle
  // moves.
  State = LoockingState::clicked;
  host::PointerEvent e = host::ui::make_pointer_event(world());
  if (!Target) return;
  host::ui::execute_event_up(*Target, host::PointerKind::Down, e);
  start_routine(finish_click(), "gaze click");
}

host::Routine GazeClick::finish_click() {
  co_await host::wait_real_seconds(0.1f);
  host::PointerEvent e = host::ui::make_pointer_event(world());
  if (!Target) co_return;  // gone during the wait: only the pointer-down was sent
  host::ui::execute_event_up(*Target, host::PointerKind::Click, e);
  // Tested again because the click's own handler may have removed the object.
  if (Target) host::ui::execute_event_up(*Target, host::PointerKind::Up, e);
}

// ---------------------------------------------------------------- registration

HOST_REGISTER(GazeClick, host::Component) {
  t.field("GameSettings", &GazeClick::GameSettings, "found on the scene object \"GlobalSettings\" when unset");
  t.field("DelayBeforeRotation", &GazeClick::DelayBeforeRotation,
          "How long the circle waits before starting the rotation after the expansion. (in Seconds)");
  t.field("DelayBeforeClick", &GazeClick::DelayBeforeClick,
          "How long the circle waits before the click happens after finishing the rotation. (in Seconds)");
  t.field("RotationDuration", &GazeClick::RotationDuration, "How long the rotation of the circle takes. (in Seconds)");
  t.field("UseOriginalColor", &GazeClick::UseOriginalColor, "If the original color should be used.");
  t.field("FillColor", &GazeClick::FillColor,
          "The color of the initial front circle during rotation if UseOriginalColor is set to false.");
  t.field("BackgroundColor", &GazeClick::BackgroundColor,
          "The color of the background circle during rotation if UseOriginalColor is set to false.");
  t.field("BackgroundAlpha", &GazeClick::BackgroundAlpha,
          "The alpha value of the background during the rotation, the smaler the value the less visible.");
  t.field("RotationDirection", &GazeClick::RotationDirection, "The direction in which the circle rotates.");
  t.field("RotationStart", &GazeClick::RotationStart, "Where the rotation begins.");
  t.field("Precision", &GazeClick::Precision,
          "Precision of movement recognized. The smaller this is the more sensible it is for small shakes.");
  const char* shader_float = "The name of a float in the used shader (only change if the shader changed)";
  t.field("InnerCircle", &GazeClick::InnerCircle, shader_float);
  t.field("OuterCircle", &GazeClick::OuterCircle, shader_float);
  t.field("Distance", &GazeClick::Distance, shader_float);
}

HOST_REGISTER(GazeClickInternalPointer, host::PointerBase) {
  t.field("GazePointer", &GazeClickInternalPointer::GazePointer, "the gaze click it reports to");
}

}  // namespace game::Velmor
