#pragma once
// The NPC level with a nav path of node volumes (the last one the end node)
// and a story event, and an NPC that walks it.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "characters/navpath_manager.h"
#include "characters/navpath_node.h"
#include "game_flow/scene_trigger.h"
#include "tests/characters/npc_scene.h"

namespace npc_test {

inline float flat_distance(host::Vec3 a, host::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct NodePath : NpcScene {
  game::navpath_manager* path = nullptr;
  std::vector<game::navpath_node*> nodes;
  game::SceneTrigger* story = nullptr;
  game::enemy_npc* npc = nullptr;

  // Nodes at `at`, the last one the end node.
  explicit NodePath(std::vector<host::Vec3> at = {{0, 1, 16}, {10, 1, 16}, {10, 1, 26}}) {
    story = world.create_object("Story").add<game::SceneTrigger>();
    world.begin_batch();  // the node list is set before the manager is created, as a scene loads it
    auto& manager = world.create_object("Path");
    std::vector<host::Ref<host::SceneObject>> list;
    for (size_t i = 0; i < at.size(); ++i) {
      auto& o = world.create_object("Node" + std::to_string(i));
      o.layer = 10;
      o.transform().set_position(at[i]);
      auto* box = o.add<host::BoxCollider>();
      box->is_trigger = true;
      box->size = {2.5f, 4, 2.5f};
      nodes.push_back(o.add<game::navpath_node>());
      list.emplace_back(&o);
    }
    path = manager.add<game::navpath_manager>();
    path->nodeList = list;
    path->GameSettings.reset(settings);
    world.end_batch();
    for (game::navpath_node* n : nodes) n->navpathManagerScript.reset(path);
    nodes.back()->IsEndNode = true;
  }
  // An NPC from `templ` on the path, named "walker"; `configure` runs after
  // the path is given.
  void walk(host::Vec3 from = {0, 0, 8}, const char* templ = "templates/guard.json",
            const std::function<void(game::enemy_npc&)>& configure = {}) {
    npc = guard("walker", from, 0, [&](game::enemy_npc& n) {
      n.NavPathManagerObject.reset(&path->object());
      n.navpathManagerScript.reset(path);
      n.ScanforPlayer = false;
      n.shouldfollowpath = true;
      if (configure) configure(n);
    }, templ);
  }
  bool near(int node, float within = 1.5f) const {
    return flat_distance(npc->transform().position(), nodes[static_cast<size_t>(node)]->transform().position()) < within;
  }
};

}  // namespace npc_test
