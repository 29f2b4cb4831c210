#pragma once
// The dwell-to-click pointer: while the gaze reticle rests, still, on an
// interactive object, a ring drawn on the reticle runs down; when it has run
// out the object under the reticle gets a pointer-down and, 0.1 s of real
// time later, a click and a pointer-up. It installs its own pointer in
// place of the reticle's to see every pointer event and passes each on.
// Stillness is judged from the reticle's published ring diameters.
#include <limits>
#include <memory>
#include <string>

#include "host/core/math.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"
#include "host/vr/pointer.h"
#include "host/vr/reticle.h"

namespace game {
class Settings;
}

namespace game::Velmor {

enum class RotationDirection { clockwise = 0, counterclockwise = 1 };
enum class RotationStart { top = 0, bottom = 1, right = 2, left = 3 };
enum class LoockingState { normal = 0, spinning = 1, finished = 2, clicked = 3 };

class GazeClickInternalPointer;

class GazeClick : public host::Component {
  HOST_TYPE(GazeClick)
 public:
  static constexpr int GazeClickVersion = 6;

  host::Ref<Settings> GameSettings;
  float DelayBeforeRotation = 0.1f;
  float DelayBeforeClick = 0.1f;
  float RotationDuration = 1.5f;
  bool UseOriginalColor = true;
  host::Color FillColor = host::Color::white();
  host::Color BackgroundColor{1, 1, 1, 0.5f};
  float BackgroundAlpha = 0.3f;
  int RotationDirection = 0;  // RotationDirection
  int RotationStart = 0;      // RotationStart
  float Precision = 0.01f;
  std::string InnerCircle = "_InnerDiameter";
  std::string OuterCircle = "_OuterDiameter";
  std::string Distance = "_DistanceInMeters";

  // ---- Internal state ----
  host::Ref<host::GazeReticle> Parent;  // the reticle, which also holds the material values
  host::Color OriginalColor;
  std::shared_ptr<host::Material> Copy;  // the ring's own material
  std::shared_ptr<host::Mesh> RingMesh, TargetMesh;
  host::Ref<host::MeshRenderer> Renderer;
  host::Ref<host::SceneObject> Target;  // interactive object under the reticle
  host::Ref<host::PointerBase> GazePointer;  // the reticle pointer that was current
  host::Ref<GazeClickInternalPointer> InternalPointer;
  float innerValue = 0, outerValue = 0, distanceValue = 0;
  float lastInnerValue = 0, lastOuterValue = 0;
  float minInnerValue = std::numeric_limits<float>::max(), maxInnerValue = -std::numeric_limits<float>::max();
  float minOuterValue = std::numeric_limits<float>::max(), maxOuterValue = -std::numeric_limits<float>::max();
  float theSameFor = 0;
  bool hasStayed = false;
  float circleState = 0;
  LoockingState State = LoockingState::normal;
  bool isInitialized = false;

  // ---- Forwarded to the reticle pointer ----
  float MaxPointerDistance() const;
  void OnPointerEnter(const host::PointerHit& hit, bool interactive);
  void OnPointerHover(const host::PointerHit& hit, bool interactive);
  void OnPointerExit(host::SceneObject* previous);
  void OnPointerClickDown();
  void OnPointerClickUp();
  void GetPointerRadius(float& enter_radius, float& exit_radius) const;
  bool ShouldUseExitRadiusForRaycast() const;
  void SetShouldUseExitRadiusForRaycast(bool on);

  // new within [old × (1 − Precision), old × (1 + Precision)], bounds included.
  bool Same(float old_value, float new_value) const;
  // The ring for an amount from 0 to 1.
  void DrawRing(float amount);

  void on_start() override;
  void on_enable() override { isInitialized = false; }
  void on_disable() override;
  void on_frame() override;

 private:
  void initialise();
  bool minimum_test() const;
  host::Color base_colour() const;
  void reset();
  void click();
  host::Routine finish_click();
  host::PointerInputModule& module() const;
};

// The pointer the gaze click installs: every call goes on to the reticle
// pointer through its gaze click, which also notes the target.
class GazeClickInternalPointer : public host::PointerBase {
  HOST_TYPE(GazeClickInternalPointer)
 public:
  host::Ref<GazeClick> GazePointer;

  float max_pointer_distance() const override;
  void pointer_enter(const host::PointerHit& hit, bool interactive) override;
  void pointer_hover(const host::PointerHit& hit, bool interactive) override;
  void pointer_exit(host::SceneObject* previous) override;
  void pointer_click_down() override;
  void pointer_click_up() override;
  void pointer_radius(float& enter_radius, float& exit_radius) const override;
  bool exit_radius_for_raycast() const override;
  void set_exit_radius_for_raycast(bool on) override;
};

}  // namespace game::Velmor
