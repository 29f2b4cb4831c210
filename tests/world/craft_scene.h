/*
 * Creates objects in the fixture's world, adds the game components and sets the links between them
 * by hand, as a loaded scene would. The builders return plain pointers that the world's objects
 * own, so they are valid only while that world lives. Nothing is stepped here: a test builds the
 * craft, adjusts its fields and then runs the first step, in which the components start. make_root
 * gives a flyable craft with marks and panels, while make_parked gives a bare root and the hatch
 * machinery.
 */
#pragma once
// The craft built in code for the craft tests: a root with its altitude and
// skybox marks and cockpit panels, a ground sensor, and the parked craft's
// top, hatch, body and base with every part renderer.
#include <memory>
#include <string>
#include <vector>

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/overlaypanel.h"
#include "game_flow/scene_trigger.h"
#include "host/anim/animator.h"
#include "host/anim/animator_graph.h"
#include "host/render/material.h"
#include "host/render/render_world.h"
#include "host/render/renderer.h"
#include "host/render/texture.h"
#include "host/ui/graphic.h"
#include "tests/world/scene_fixture.h"
#include "world/ufo_base.h"
#include "world/ufo_root_parent.h"
#include "world/ufo_sportsmodel_fly.h"
#include "world/ufo_top.h"
#include "world/ufo_top_hatchanim.h"
#include "world/uforootmeshcollidertrigger.h"

namespace craft_scene {

inline std::shared_ptr<host::AnimatorGraph> content_graph(const std::string& file) {
  std::string err;
  auto g = host::load_animator_graph(std::string(PROJECT_SOURCE_DIR) + "/content/animators/" + file, &err);
  // A fatal assertion cannot be used in a function that returns a value, so a failed load is
  // recorded and a null graph is returned.
  EXPECT_TRUE(g) << err;
  return g;
}

inline std::shared_ptr<host::Sprite> sprite() {
  // Each call makes a new sprite, so two results never compare equal as pointers even though their
  // images are alike.
  return host::Sprite::create(std::make_shared<host::Texture>(4, 4), {0, 0, 4, 4});
}

struct CraftFixture : scene_fixture::SceneFixture {
  std::shared_ptr<host::Sprite> arrival_image = sprite(), idle_image = sprite();

  game::overlaypanel* panel(const std::string& name) {
    host::SceneObject& o = object(name);
    auto* p = o.add<game::overlaypanel>();
    // The text and image are children of the panel and are linked directly, so the panel does not
    // have to find them by name.
    p->dynamictext.reset(object(name + " text", {}, &o.transform()).add<host::ui::Text>());
    p->overlayimage.reset(object(name + " image", {}, &o.transform()).add<host::ui::Image>());
    p->canchangeimage = true;
    return p;
  }

  std::vector<std::shared_ptr<host::Material>> skies(int n) {
    std::vector<std::shared_ptr<host::Material>> out;
    // Separate materials, not one shared n times, because the tests tell skies apart by pointer.
    for (int i = 0; i < n; ++i) out.push_back(std::make_shared<host::Material>());
    return out;
  }

  // A craft root at `start` heading for `target`, its first skybox mark at
  // `sky_mark`; with `body` a kinematic rigid body carries it.
  game::ufo_root_parent* make_root(host::Vec3 start, host::Vec3 target, host::Vec3 sky_mark, bool body = false) {
    host::SceneObject& o = object("Craft", start);
    // The body is added before the root component, so it is already there when the root looks for
    // one.
    if (body) {
      auto* rb = o.add<host::Rigidbody>();
      // A kinematic body is not pushed by forces or contacts, so the height changes only through
      // the root's own movement.
      rb->is_kinematic = true;
      rb->use_gravity = false;
    }
    auto* r = o.add<game::ufo_root_parent>();
    // The marks have no parent, so they stay in place while the craft climbs towards them.
    r->targetaltitude.reset(&object("Altitude mark", target).transform());
    r->targetskyboxchangealt.reset(&object("Sky mark", sky_mark).transform());
    r->overlaypanelscripttochange.reset(panel("Altitude panel"));
    r->overlaypanelscripttochange2.reset(panel("Arrival panel"));
    r->overlaypanelrow2.reset(panel("Row 2 panel"));
    // The arrival panel is expected to show the first of these images and the row 2 panel the
    // second.
    r->spriteimage2 = arrival_image;
    r->spriteimage3 = idle_image;
    // Three materials are one more than the two sky marks use up, which leaves one to prove that
    // the index stops in time.
    r->newskyboxmat = skies(3);
    r->objectivecompletetriggerscript.reset(object("Arrival objective").add<game::ObjectiveCompleteTrigger>());
    r->scenetriggerscript.reset(object("Arrival event").add<game::SceneTrigger>());
    // Speed and the moving flag keep their defaults; a test has to set moving itself before the
    // craft flies.
    return r;
  }

  // Returns the render world's own pointer by reference, so it follows later changes and is null
  // until a sky has been set.
  const std::shared_ptr<host::Material>& sky() { return world.service<host::RenderWorld>().skybox(); }

  // A part renderer with a skinned renderer and a collider of the class's kind.
  template <class P>
  P* part(host::Transform& parent, const std::string& name) {
    host::SceneObject& o = object(name, {}, &parent);
    auto* p = o.add<P>();
    // Some kinds of part have no renderer; their link stays empty and shown() leaves it out.
    if (p->traits().has_renderer) p->Renderer.reset(o.add<host::SkinnedMeshRenderer>());
    // The collider must match the kind named in the part's traits, since a part that finds the
    // wrong kind logs an error when it starts.
    if (p->traits().box_collider)
      p->Collider.reset(o.add<host::BoxCollider>());
    else
      p->Collider.reset(o.add<host::MeshCollider>());
    return p;
  }

  // Owns nothing: each pointer refers to a component in the fixture's world.
  struct Parked {
    game::ufo_top* top;
    game::ufo_top_hatchanim* hatch;
    game::ufo_sportsmodel_fly* body;
    game::ufo_base* base;
    game::ufo_root_parent* root;
    game::ObjectiveCompleteTrigger* objective;
  };

  // The parked craft: top on, hatch and body off, the base with all its
  // parts shown; `fuel_wedge` adds the optional fuel wedge renderer.
  Parked make_parked(bool fuel_wedge = true) {
    Parked p{};
    host::SceneObject& root = object("Craft");
    // This root has no marks, panels or sky materials, so it suits the hatch tests but not a
    // climb.
    p.root = root.add<game::ufo_root_parent>();
    host::SceneObject& base = object("Base", {}, &root.transform());
    // The base switches this renderer and collider along with its parts, so they are put on the
    // same object.
    base.add<host::SkinnedMeshRenderer>();
    base.add<host::MeshCollider>();
    p.base = base.add<game::ufo_base>();
    host::Transform& bt = base.transform();
    p.base->tuningtuberendererscript.reset(part<game::tuningtuberenderer>(bt, "Tuning tube"));
    p.base->stabalizerarendererscript.reset(part<game::stabalizerarenderer>(bt, "Stabiliser a"));
    p.base->stabalizerbrendererscript.reset(part<game::stabalizerbrenderer>(bt, "Stabiliser b"));
    p.base->stabalizercrendererscript.reset(part<game::stabalizercrenderer>(bt, "Stabiliser c"));
    p.base->weaponsseatrendererscript.reset(part<game::weaponsseatrenderer>(bt, "Weapons seat"));
    p.base->captainsseatrendererscript.reset(part<game::captainseatrenderer>(bt, "Captain's seat"));
    p.base->pilotseatrendererscript.reset(part<game::pilotseatrenderer>(bt, "Pilot seat"));
    p.base->reactorrendererscript.reset(part<game::reactorrenderer>(bt, "Reactor"));
    // Without the wedge the link is left empty, which the base has to accept.
    if (fuel_wedge) p.base->fuelwedgeinreactorrendererscript.reset(part<game::FuelWedgeInReactorRenderer>(bt, "Wedge"));
    p.base->ufoarchesrenderer.reset(part<game::ufo_arches_renderer>(bt, "Arches"));
    p.base->ufoinnerboundingboxscript = {part<game::UfoInnerBoundingBox>(bt, "Inner box 1"),
                                         part<game::UfoInnerBoundingBox>(bt, "Inner box 2")};

    host::SceneObject& top = object("Top", {}, &root.transform());
    p.top = top.add<game::ufo_top>();
    p.objective = object("Top objective").add<game::ObjectiveCompleteTrigger>();
    p.top->objectivecompletetriggerscript.reset(p.objective);

    host::SceneObject& hatch = object("Hatch", {}, &root.transform());
    p.hatch = hatch.add<game::ufo_top_hatchanim>();
    auto* anim = hatch.add<host::Animator>();
    anim->graph = content_graph("ufo_hatch.json");
    p.hatch->anim.reset(anim);
    p.hatch->Renderer.reset(hatch.add<host::SkinnedMeshRenderer>());
    p.hatch->ufomat = std::make_shared<host::Material>();
    p.hatch->ufohudmat = std::make_shared<host::Material>();
    // Lets the hatch finish its sequences; with false it would stay on and wait.
    p.hatch->GAMEOBJECTACTIVEANDON = true;

    // Unlike the top, hatch and base, the body is not a child of the root.
    host::SceneObject& body = object("Body");
    body.tag = "ufo_vehicle";
    p.body = body.add<game::ufo_sportsmodel_fly>();
    auto* banim = body.add<host::Animator>();
    banim->graph = content_graph("ufo_body.json");
    p.body->anim.reset(banim);
    p.body->ufobasescript.reset(p.base);
    p.body->ufotophatchanimscript.reset(p.hatch);

    // The top and hatch point at each other, so these links can be made only once both exist.
    p.top->ufotophatchanimscript.reset(p.hatch);
    p.hatch->ufotopscript.reset(p.top);
    p.hatch->ufobasescript.reset(p.base);
    p.hatch->ufosportsmodelflyscript.reset(p.body);
    p.hatch->uforootparentscript.reset(p.root);
    // Switched off last, after all links are set and before any step, so the hatch and body do not
    // run until a hand-over or a test turns them on.
    hatch.set_active(false);
    body.set_active(false);
    return p;
  }

  static bool shown(const game::ufo_part_renderer* p) {
    // Counts a part as shown only if both halves are on, so a half-hidden part reads as hidden.
    // The links are not checked, so a part with a cleared link must not be passed in.
    return (!p->traits().has_renderer || p->Renderer->enabled()) && p->Collider->enabled();
  }
};

}  // namespace craft_scene
