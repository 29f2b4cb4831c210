#pragma once
// The world's navigation: one mesh built from the static geometry of the
// loaded scenes when a scene starts, the obstacles carved into it, and the
// agents stepped along it in every physics step.
#include <functional>
#include <string>
#include <vector>

#include "host/nav/nav_mesh.h"
#include "host/scene/world.h"

namespace host {

class NavAgent;
class NavObstacle;

class NavWorld final : public WorldService {
 public:
  explicit NavWorld(World& w) : WorldService(w) {}
  // Before physics (-100), so that a kinematic body on an agent follows it
  // in the same step, whichever service was made first.
  int order() const override { return -110; }

  // What the next build uses.
  NavBuildSettings& settings() { return settings_; }
  // Builds the mesh from these triangles now. Bad input is logged and the
  // mesh kept; no triangles leaves no mesh.
  bool build(const NavTriangles& triangles);
  // The static geometry of the world: for every active object flagged
  // static, its enabled NavSource components and what the gatherers add.
  NavTriangles gather() const;
  bool rebuild() { return build(gather()); }
  // Rebuilds in the next frame, after its start steps and before its first
  // physics step, so geometry that start steps build is in the same build.
  // Scene loads and unloads ask for it, and so does the service when it is
  // first created.
  void request_rebuild() { dirty_ = true; }
  bool rebuild_pending() const { return dirty_; }

  const NavMesh& mesh() const { return mesh_; }
  NavMesh& mesh() { return mesh_; }

  // Other areas' static geometry (colliders, mesh renderers) joins the mesh
  // through a gatherer, called for each static object at every gather.
  // Registering under a key again replaces the gatherer.
  using Gatherer = std::function<void(const SceneObject&, NavTriangles&)>;
  static void register_gatherer(const std::string& key, Gatherer fn);
  static void unregister_gatherer(const std::string& key);

  void before_steps() override;
  void simulate(float dt) override;
  void scene_loaded(Scene&) override { dirty_ = true; }
  void scene_unloading(Scene&) override { dirty_ = true; }

 private:
  friend class NavAgent;
  friend class NavObstacle;
  void add(NavAgent& a);
  void remove(NavAgent& a);
  void add(NavObstacle& o);
  void remove(NavObstacle& o);

  NavMesh mesh_;
  NavBuildSettings settings_;
  bool dirty_ = true;
  std::vector<NavAgent*> agents_;
  std::vector<NavObstacle*> obstacles_;
};

}  // namespace host
