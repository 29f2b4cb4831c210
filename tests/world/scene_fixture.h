#pragma once
// A small level built in code for the volume and fixture tests: a world
// with physics, trigger volumes, movers (kinematic bodies moved into and out
// of volumes), doors and elevators.
#include <gtest/gtest.h>

#include <string>

#include "host/audio/audio.h"
#include "host/physics/physics.h"
#include "host/scene/world.h"
#include "tests/log_count.h"
#include "world/door.h"
#include "world/elevator.h"

namespace scene_fixture {

// Far from every volume.
inline constexpr host::Vec3 kAway{0, 0, -100};

struct SceneFixture : ::testing::Test {
  host::World world;
  host::Physics& physics = world.service<host::Physics>();

  // Runs physics steps of the world's fixed step, one frame each.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(world.time().fixed_delta);
  }

  host::SceneObject& object(const std::string& name, host::Vec3 pos = {}, host::Transform* parent = nullptr) {
    host::SceneObject& o = parent ? world.create_object(name, *parent) : world.create_object(name);
    if (parent)
      o.transform().set_local_position(pos);
    else
      o.transform().set_position(pos);
    return o;
  }

  // An object with a trigger box of the given size at `pos`.
  host::SceneObject& volume(const std::string& name, host::Vec3 pos = {}, host::Vec3 size = {2, 2, 2}) {
    host::SceneObject& o = object(name, pos);
    auto* box = o.add<host::BoxCollider>();
    box->size = size;
    box->is_trigger = true;
    return o;
  }

  // A kinematic body with a 0.5 box, tagged `tag`, starting at `pos`.
  host::SceneObject& mover(const std::string& name, const std::string& tag, host::Vec3 pos = kAway) {
    host::SceneObject& o = object(name, pos);
    o.tag = tag;
    auto* rb = o.add<host::Rigidbody>();
    rb->is_kinematic = true;
    rb->use_gravity = false;
    o.add<host::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    return o;
  }

  static void move(host::SceneObject& o, host::Vec3 pos) { o.transform().set_position(pos); }

  host::SpatialAudioSource* sound(host::SceneObject& on, const std::string& clip_name, float length = 1) {
    host::SceneObject& o = world.create_object(on.name + " " + clip_name, on.transform());
    auto* s = o.add<host::SpatialAudioSource>();
    s->clip = host::AudioClip::make(clip_name, length);
    return s;
  }

  // A door at `closed` that opens to `open`, with its marks, box collider
  // and three sounds; unparented unless `parent` is given (positions are then
  // local).
  game::door* make_door(const std::string& name, host::Vec3 closed, host::Vec3 open, float speed = 1,
                        host::Transform* parent = nullptr) {
    host::SceneObject& o = object(name, closed, parent);
    o.tag = "Door";
    o.add<host::BoxCollider>();
    auto* d = o.add<game::door>();
    d->speed = speed;
    d->Target.reset(&object(name + " closed mark", closed, parent).transform());
    d->Target2.reset(&object(name + " open mark", open, parent).transform());
    d->doormove.reset(sound(o, "move", 10));
    d->doorstop.reset(sound(o, "stop"));
    d->doorlocked.reset(sound(o, "locked"));
    return d;
  }

  // An elevator car travelling from `closed` to `open` in world space.
  game::elevator* make_elevator(const std::string& name, host::Vec3 closed, host::Vec3 open, float speed = 1) {
    host::SceneObject& o = object(name, closed);
    o.add<host::BoxCollider>();
    auto* e = o.add<game::elevator>();
    e->speed = speed;
    e->Target.reset(&object(name + " closed stop", closed).transform());
    e->Target2.reset(&object(name + " open stop", open).transform());
    e->elevatormove.reset(sound(o, "move", 10));
    e->elevatorstart.reset(sound(o, "start"));
    e->elevatorstop.reset(sound(o, "stop"));
    return e;
  }

  // Steps until `done` holds, at most `limit` steps; returns the steps run.
  template <class Fn>
  int step_until(Fn done, int limit = 1000) {
    int n = 0;
    while (!done() && n < limit) {
      step();
      ++n;
    }
    return n;
  }

  // Opens a door and lets it arrive.
  void settle_open(game::door* d) {
    d->movedoor();
    step_until([&] { return !d->ismoving; });
  }
  void settle_open(game::elevator* e) {
    e->moveelevator();
    step_until([&] { return !e->ismoving; });
  }

  size_t errors() const { return test::errors(const_cast<host::World&>(world).log()); }
};

}  // namespace scene_fixture
