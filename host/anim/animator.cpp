/*
 * Connects a scene component to the AnimatorRuntime that plays its graph, and drives the animators
 * once per animation phase. Calls reach the runtime through runtime(), which builds it on demand,
 * or through need(), which also warns when there is no graph. AnimationService advances each
 * active animator; during that advance the runtime calls back into fire() for clip events and ik()
 * for layers. Those callbacks run other components' code, which may destroy objects, so the loops
 * work on lists of Refs and check them again before use.
 */
#include "host/anim/animator.h"

#include "host/scene/scene_object.h"

namespace host {

HOST_REGISTER(Animator, Component) {
  t.field("graph", &Animator::graph, "animator graph played");
  t.field("speed", &Animator::speed, "playback speed of every state");
}

AnimatorRuntime* Animator::runtime() const {
  // Never replaced mid-advance: the runtime in use would be pulled away.
  if (advancing_) return runtime_.get();
  // Clearing the graph drops the runtime, and assigning another builds a fresh one on the next
  // call, so parameters and states set on the old runtime are not carried over.
  if (!graph) {
    runtime_.reset();
    return nullptr;
  }
  if (!runtime_ || runtime_->graph() != graph) {
    // This method is const so that the getters can build the runtime too, but the callbacks need a
    // mutable animator.
    auto* self = const_cast<Animator*>(this);
    runtime_ = std::make_unique<AnimatorRuntime>(graph, &log(), name());
    runtime_->component = self;
    runtime_->on_clip_event = [self](const ClipEvent& e) { self->fire(e); };
    runtime_->on_ik = [self](int layer) { self->ik(layer); };
  }
  return runtime_.get();
}

AnimatorRuntime* Animator::need(std::string_view what) const {
  AnimatorRuntime* r = runtime();
  if (!r) log().warning("animator has no graph: " + std::string(what) + " ignored", name());
  return r;
}

// A quiet query: with no graph the answer is false and nothing is logged, unlike the setters and
// getters below.
bool Animator::has_parameter(std::string_view n) const {
  AnimatorRuntime* r = runtime();
  return r && r->has_parameter(n);
}

void Animator::set_bool(std::string_view n, bool v) {
  if (AnimatorRuntime* r = need(n)) r->set_bool(n, v);
}
void Animator::set_int(std::string_view n, int v) {
  if (AnimatorRuntime* r = need(n)) r->set_int(n, v);
}
void Animator::set_float(std::string_view n, float v) {
  if (AnimatorRuntime* r = need(n)) r->set_float(n, v);
}
void Animator::set_trigger(std::string_view n) {
  if (AnimatorRuntime* r = need(n)) r->set_trigger(n);
}
void Animator::reset_trigger(std::string_view n) {
  if (AnimatorRuntime* r = need(n)) r->reset_trigger(n);
}
void Animator::play(std::string_view s, int layer, float t) {
  if (AnimatorRuntime* r = need(s)) r->play(s, layer, t);
}

bool Animator::get_bool(std::string_view n) const {
  AnimatorRuntime* r = need(n);
  return r && r->get_bool(n);
}
int Animator::get_int(std::string_view n) const {
  AnimatorRuntime* r = need(n);
  return r ? r->get_int(n) : 0;
}
float Animator::get_float(std::string_view n) const {
  AnimatorRuntime* r = need(n);
  return r ? r->get_float(n) : 0.0f;
}

// The state queries also use runtime() and return a neutral value without a graph: a default info,
// false, 0 layers or index -1.
AnimatorStateInfo Animator::current_state(int layer) const {
  AnimatorRuntime* r = runtime();
  return r ? r->current_state(layer) : AnimatorStateInfo{};
}
AnimatorStateInfo Animator::next_state(int layer) const {
  AnimatorRuntime* r = runtime();
  return r ? r->next_state(layer) : AnimatorStateInfo{};
}
bool Animator::in_transition(int layer) const {
  AnimatorRuntime* r = runtime();
  return r && r->in_transition(layer);
}
int Animator::layer_count() const {
  AnimatorRuntime* r = runtime();
  return r ? r->layer_count() : 0;
}
int Animator::layer_index(std::string_view n) const {
  AnimatorRuntime* r = runtime();
  return r ? r->layer_index(n) : -1;
}

void Animator::reset() {
  if (AnimatorRuntime* r = runtime()) r->reset();
}

void Animator::on_create() { runtime(); }

void Animator::on_enable() {
  // counted_ lets an animator add itself to the service's count once. Enable, enable, disable
  // moves the count 0, 1, 1, 0.
  if (!counted_) {
    counted_ = true;
    ++world().service<AnimationService>().enabled_;
  }
  // The first enable leaves the runtime as it is; an enable after a disable starts the graph over.
  if (was_disabled_) {
    was_disabled_ = false;
    reset();
  }
}

void Animator::on_disable() {
  was_disabled_ = true;
  if (counted_) {
    counted_ = false;
    // Uses find_service so that disabling copes with a world that has no animation service; the
    // count never goes below zero here.
    if (auto* s = world().find_service<AnimationService>(); s && s->enabled_ > 0) --s->enabled_;
  }
}

void Animator::advance(float dt) {
  AnimatorRuntime* r = runtime();
  if (!r) return;
  // A callback during the advance may destroy this animator, so the flag is cleared only if the
  // Ref still holds.
  Ref<Animator> self(this);
  r->speed = speed;
  advancing_ = true;
  r->advance(dt);
  if (self) advancing_ = false;
}

void Animator::fire(const ClipEvent& e) {
  // Events passed after a callback switched the animator off go nowhere.
  if (!active_and_enabled()) return;
  SceneObject& obj = object();
  Arg arg = e.arg;
  if (e.arg_type() == ArgType::Object) {
    // An empty path means the animator's own object; otherwise the path is looked up below it.
    // With no component type given, the object found becomes the argument itself.
    Transform* at = e.object_path.empty() ? &obj.transform() : obj.transform().find(e.object_path);
    if (!at) {
      log().warning("clip event '" + e.op + "': no object '" + e.object_path + "' under '" + obj.name + "'", obj.name);
      return;
    }
    ObjectBase* target = &at->object();
    if (!e.component_type.empty()) {
      const TypeInfo* want = TypeRegistry::instance().find(e.component_type);
      Component* found = nullptr;
      for (const auto& c : at->object().components()) {
        const TypeInfo* t = TypeRegistry::instance().type_of(*c);
        // Takes the first component of the wanted type or a type derived from it. An unknown type
        // name leaves want null, so nothing matches and the event is dropped with a warning.
        if (want && t && t->is_a(*want)) {
          found = c.get();
          break;
        }
      }
      if (!found) {
        log().warning("clip event '" + e.op + "': no " + e.component_type + " on '" + at->object().name + "'", obj.name);
        return;
      }
      target = found;
    }
    arg = target;
  }

  // Called ops may add or remove components, which would upset a loop over the live list. Ones
  // destroyed meanwhile are skipped; ones added meanwhile don't get this event.
  std::vector<Ref<Component>> comps;
  for (const auto& c : obj.components()) comps.emplace_back(c.get());
  Ref<Animator> self(this);
  Ref<SceneObject> owner(&obj);
  int receivers = 0;
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c) continue;
    const TypeInfo* t = TypeRegistry::instance().type_of(*c);
    if (!t || !t->find_op(e.op)) continue;
    // Counted before the call, so an op that fails logs its own error and not the missing-receiver
    // warning as well.
    ++receivers;
    std::string err;
    bool ok = invoke(*c, e.op, arg, &err);
    if (!self || !owner) return;  // the call destroyed the animator or its object
    if (!ok) log().warning("clip event: " + err, obj.name);
  }
  if (receivers == 0) log().warning("clip event '" + e.op + "' has no receiver on '" + obj.name + "'", obj.name);
}

// Unlike clip events, this needs no op lookup: each component that is active when its turn comes
// gets the virtual call.
void Animator::ik(int layer) {
  std::vector<Ref<Component>> comps;
  for (const auto& c : object().components()) comps.emplace_back(c.get());
  for (auto& ref : comps)
    if (Component* c = ref.get(); c && c->active_and_enabled()) c->on_animator_ik(layer);
}

void AnimationService::animation_phase(float dt) {
  // The count spares the search through the world when no animator is enabled.
  if (enabled_ <= 0) return;
  // Listed before anything advances, so an animator created by a callback waits for the next
  // phase, and one destroyed or switched off before its turn is passed over.
  std::vector<Ref<Animator>> all;
  for (Animator* a : world().find_components<Animator>()) all.emplace_back(a);
  for (auto& ref : all)
    if (Animator* a = ref.get(); a && a->active_and_enabled()) a->advance(dt);
}

}  // namespace host
