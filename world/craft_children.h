#pragma once
// What the craft root and the craft base do alike with their lists of child
// objects: take them as children, let them go, and make their bodies light,
// weightless and non-kinematic. Unset entries are skipped.
#include <vector>

#include "host/core/object.h"
#include "host/scene/scene_object.h"

namespace game {

using ChildObjects = std::vector<host::Ref<host::SceneObject>>;

// Each entry becomes a child of `parent`, keeping its world pose.
void attach_child_objects(const ChildObjects& children, host::Transform& parent);
// Each entry becomes a top-level object, keeping its world pose.
void detach_child_objects(const ChildObjects& children);
// For each entry with a rigid body: gravity off, kinematic off, mass 0.001,
// and the first mesh collider on it or below it made convex.
void make_child_objects_non_kinematic(const ChildObjects& children);
// The first mesh collider on each entry or below it gets `convex`.
void set_child_mesh_colliders_convex(const ChildObjects& children, bool convex);

}  // namespace game
