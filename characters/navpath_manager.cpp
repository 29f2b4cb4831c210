/*
 * Keeps the ordered nodes of one path and the index that followers head for next. on_create fixes
 * the node list, on_start takes the starting index from the carried-over settings or uses 0, and
 * on_frame steps over gaps before it publishes the node names. Nodes move the index on and
 * recognise their turn by the name found at it.
 */
#include "characters/navpath_manager.h"

#include "characters/navpath_node.h"
#include "game_flow/game_settings.h"
#include "host/physics/collider.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"
#include "world/ufo_sportsmodel_fly.h"

namespace game {

void navpath_manager::on_create() { nodeArray = nodeList; }

// The range test must come before the cast, because a negative index turned into size_t would be a
// huge subscript.
bool navpath_manager::hasNode(int index) const {
  return index >= 0 && index < nodeCount() && nodeArray[static_cast<size_t>(index)];
}

host::SceneObject* navpath_manager::getNavPathNodeGO(int index) const {
  return hasNode(index) ? nodeArray[static_cast<size_t>(index)].get() : nullptr;
}

host::Vec3 navpath_manager::getNodePosition(int index) const {
  host::SceneObject* n = getNavPathNodeGO(index);
  return n ? n->transform().position() : transform().position();
}

std::string navpath_manager::getNodeName(int index) const {
  host::SceneObject* n = getNavPathNodeGO(index);
  return n ? n->name : std::string();
}

// Checks the range alone, so the index may rest on an empty slot until skip_missing runs. With 4
// nodes, 3 is kept, while 4 or -1 gives 0.
void navpath_manager::setNextNodeInPath(int index) { nextNode = index >= 0 && index < nodeCount() ? index : 0; }

void navpath_manager::restore_to(int index) {
  if (!hasNode(index)) {
    log().error("navpath_manager " + object().name + ": the carried-over node " + std::to_string(index) +
                    " is not a node of this path; it starts at node 0",
                object().name);
    nextNode = 0;
    return;
  }
  nextNode = index;
  // A middle node switches on the next node's box when it hands on. A restored path starts past
  // that hand-on, so the box is switched on here.
  if (auto* box = nodeArray[static_cast<size_t>(index)]->get<host::BoxCollider>(); box && !box->enabled())
    box->set_enabled(true);
}

void navpath_manager::on_start() {
  for (int i = 0; i < nodeCount(); ++i)
    if (!nodeArray[static_cast<size_t>(i)])
      log().error("navpath_manager " + object().name + ": node " + std::to_string(i) +
                      " is missing; the path skips it",
                  object().name);
  nextNode = 0;
  if (!GameSettings || !GameSettings->_settings) return;
  game::GameSettings& g = *GameSettings->_settings;
  // Clearing the flag uses the entry up. When this entry matches, the lists below are not looked
  // at.
  if (g.restorenavpathnode && g.navpathmanname == object().name) {
    restore_to(g.nodetorestore);
    g.restorenavpathnode = false;
    return;
  }
  if (g.navpathmannames.empty()) return;
  // The lists may differ in length: an entry without a flag is skipped, one without a node index
  // restores node 0. The loop goes on after a match, so the later of two matching entries decides.
  for (size_t i = 0; i < g.navpathmannames.size(); ++i) {
    if (i >= g.restorenavpathnodes.size() || !g.restorenavpathnodes[i] || g.navpathmannames[i] != object().name)
      continue;
    restore_to(i < g.nodestorestore.size() ? g.nodestorestore[i] : 0);
    g.restorenavpathnodes[i] = false;
  }
}

void navpath_manager::skip_missing() {
  const int n = nodeCount();
  if (n == 0 || hasNode(nextNode)) return;
  if (nextNode < 0 || nextNode >= n) {
    nextNode = 0;
    if (hasNode(0)) return;
  }
  reported_.resize(static_cast<size_t>(n), false);
  // Bounded by n, so a path with no node left ends where it began. With 4 nodes and 2 and 3 gone,
  // index 2 goes to 3, then wraps to 0.
  for (int step = 0; step < n && !hasNode(nextNode); ++step) {
    if (!reported_[static_cast<size_t>(nextNode)]) {
      log().warning("navpath_manager " + object().name + ": node " + std::to_string(nextNode) +
                        " no longer exists; the path goes on to the next",
                    object().name);
      reported_[static_cast<size_t>(nextNode)] = true;
    }
    nextNode = nextNode + 1 < n ? nextNode + 1 : 0;
  }
}

void navpath_manager::on_frame() {
  skip_missing();
  if (ufosportsmodelflyscript && ufosportsmodelflyscript->getFinishCurrentPathState()) {
    // The craft stops at the last node.
    if (auto* first = getNavPathNodeGO(0))
      if (auto* n = first->get<navpath_node>()) n->IsStartNode = true;
    if (auto* last = getNavPathNodeGO(nodeCount() - 1))
      if (auto* n = last->get<navpath_node>()) n->IsEndNode = true;
  }
  const std::string name = getNodeName(nextNode);
  if (name != nodename) prevnodename = nodename;
  nodename = name;
}

HOST_REGISTER(navpath_manager, host::Component) {
  t.field("nodeList", &navpath_manager::nodeList, "the path's node objects, in order");
  t.field("ufosportsmodelflyscript", &navpath_manager::ufosportsmodelflyscript, "the craft that follows this path");
  t.field("sspcraftflyscript", &navpath_manager::sspcraftflyscript, "not read");
  t.field("GameSettings", &navpath_manager::GameSettings, "the settings component (restore at start)");
  t.hidden("nextNode", &navpath_manager::nextNode);
}

}  // namespace game
