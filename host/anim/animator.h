#pragma once
// The Animator component: plays an animator graph on its object. In phase 6
// of every frame the AnimationService advances each enabled animator of an
// active object, in scene order. Clip events call operations by name on the
// components of the animator's object; state behaviours get their callbacks;
// components get on_animator_ik for layers with the IK pass.
#include <memory>
#include <string_view>

#include "host/anim/animator_graph.h"
#include "host/anim/animator_runtime.h"
#include "host/anim/state_behaviour.h"
#include "host/scene/component.h"
#include "host/scene/world.h"

namespace host {

class Animator : public Component {
  HOST_TYPE(Animator)
 public:
  std::shared_ptr<AnimatorGraph> graph;
  float speed = 1;

  // Parameters by name. An unknown name, a type that does not fit, or an
  // animator without a graph logs one line and changes nothing.
  bool has_parameter(std::string_view name) const;
  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  void set_int(std::string_view name, int value);
  int get_int(std::string_view name) const;
  void set_float(std::string_view name, float value);
  float get_float(std::string_view name) const;
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);

  // Starts the state at its next advance (see AnimatorRuntime::play).
  void play(std::string_view state, int layer = -1, float normalized_time = 0);
  AnimatorStateInfo current_state(int layer = 0) const;
  AnimatorStateInfo next_state(int layer = 0) const;
  bool in_transition(int layer = 0) const;
  int layer_count() const;
  int layer_index(std::string_view name) const;

  // Default parameter values and states, now. Also happens by itself when
  // the animator is enabled again after being disabled or deactivated.
  void reset();

  // The runtime playing `graph`; rebuilt when `graph` was replaced. Null
  // without a graph.
  AnimatorRuntime* runtime() const;

  void on_create() override;
  void on_enable() override;
  void on_disable() override;

 private:
  friend class AnimationService;
  void advance(float dt);
  void fire(const ClipEvent& e);
  void ik(int layer);
  // The runtime, or null after logging (once per call) that there is no graph.
  AnimatorRuntime* need(std::string_view what) const;

  mutable std::unique_ptr<AnimatorRuntime> runtime_;
  bool advancing_ = false;
  bool was_disabled_ = false;
  bool counted_ = false;
};

// Advances the animators of a world in its animation phase. Created by the
// first animator enabled in the world.
class AnimationService : public WorldService {
 public:
  using WorldService::WorldService;
  void animation_phase(float dt) override;

 private:
  friend class Animator;
  int enabled_ = 0;  // animators enabled now; none: the phase has nothing to visit
};

}  // namespace host
