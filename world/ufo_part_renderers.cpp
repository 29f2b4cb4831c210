/*
 * Gives the craft's part classes one implementation steered by their traits: scene start checks
 * the renderer and collider against them, setActive switches whichever are set, and registration
 * offers only the fields a class uses.
 */
#include "world/ufo_part_renderers.h"

namespace game {

void ufo_part_renderer::on_start() {
  if (traits_->optional_parts) return;
  if (traits_->has_renderer && !Renderer) log().error(std::string(traits_->part) + " part has no renderer", name());
  if (!Collider) {
    log().error(std::string(traits_->part) + " part has no collider", name());
  } else {
    const bool box = dynamic_cast<host::BoxCollider*>(Collider.get()) != nullptr;
    const bool mesh = dynamic_cast<host::MeshCollider*>(Collider.get()) != nullptr;
    // A wrong kind is only reported: setActive works through the common collider type and still
    // switches it. For a fuel wedge given a mesh collider, box is false and the message asks for a
    // box collider.
    if (traits_->box_collider ? !box : !mesh)
      log().error(std::string(traits_->part) + " part's collider should be a " +
                      (traits_->box_collider ? "box" : "mesh") + " collider",
                  name());
  }
}

void ufo_part_renderer::setActive(bool state) {
  if (traits_->has_renderer && Renderer) Renderer->set_enabled(state);
  if (Collider) Collider->set_enabled(state);
}

namespace {
template <class C>
void part_fields(host::TypeBuilder<C>& t) {
  // The traits are reached through an instance, so a temporary part is built just to read them;
  // each class passed here needs a default constructor. The inner bounding box registers no
  // Renderer.
  if (C().traits().has_renderer)
    t.template field<host::Ref<host::SkinnedMeshRenderer>>("Renderer", &C::Renderer, "the part's skinned renderer");
  t.template field<host::Ref<host::Collider>>("Collider", &C::Collider,
                                              C().traits().box_collider ? "the part's box collider"
                                                                        : "the part's mesh collider");
}
}  // namespace

// The part classes name this one as their base, so setActive is registered once.
HOST_REGISTER(ufo_part_renderer, host::Component) { t.op("setActive", &ufo_part_renderer::setActive); }

HOST_REGISTER(pilotseatrenderer, ufo_part_renderer) { part_fields(t); }
HOST_REGISTER(captainseatrenderer, ufo_part_renderer) { part_fields(t); }
HOST_REGISTER(stabalizerarenderer, ufo_part_renderer) { part_fields(t); }
HOST_REGISTER(stabalizerbrenderer, ufo_part_renderer) { part_fields(t); }
HOST_REGISTER(stabalizercrenderer, ufo_part_renderer) { part_fields(t); }
HOST_REGISTER(tuningtuberenderer, ufo_part_renderer) { part_fields(t); }
HOST_REGISTER(reactorrenderer, ufo_part_renderer) { part_fields(t); }
HOST_REGISTER(weaponsseatrenderer, ufo_part_renderer) { part_fields(t); }
HOST_REGISTER(FuelWedgeInReactorRenderer, ufo_part_renderer) { part_fields(t); }
HOST_REGISTER(UfoInnerBoundingBox, ufo_part_renderer) { part_fields(t); }

}  // namespace game
