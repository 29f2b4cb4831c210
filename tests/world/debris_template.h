#pragma once
// The debris of the breakable tests: an empty template whose instances are
// tagged "Debris", so a test counts them.
#include <gtest/gtest.h>

#include <memory>

#include "host/data/template.h"
#include "host/scene/world.h"

namespace test {

inline std::shared_ptr<host::Template> debris_template(host::World& world) {
  host::SceneObject& d = world.create_object("Debris");
  d.tag = "Debris";
  d.set_active(false);
  auto t = host::Template::capture(d);
  EXPECT_TRUE(t) << t.error();
  world.destroy_immediate(d);
  return t ? t.value() : nullptr;
}

}  // namespace test
