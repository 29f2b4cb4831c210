#pragma once
// The craft base's visible parts, each behind a small renderer component
// that `setActive` shows or hides: the renderer's and the collider's enabled
// switches follow the state. The family is one implementation; the table
// below is what tells its classes apart.
//
// | class                        | renderer        | collider        | missing parts      |
// |------------------------------|-----------------|-----------------|--------------------|
// | pilotseatrenderer            | skinned         | mesh            | error              |
// | captainseatrenderer          | skinned         | mesh            | error              |
// | stabalizerarenderer (b, c)   | skinned         | mesh            | error              |
// | tuningtuberenderer           | skinned         | mesh            | error              |
// | reactorrenderer              | skinned         | mesh            | error              |
// | weaponsseatrenderer          | skinned         | mesh            | error              |
// | FuelWedgeInReactorRenderer   | skinned         | box             | error              |
// | ufo_arches_renderer          | skinned         | mesh            | skipped quietly    |
// | UfoInnerBoundingBox          | none            | box             | error              |
//
// A missing required part is logged and skipped, never dereferenced.
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"

namespace game {

struct PartRendererTraits {
  const char* part;         // what the part is, for messages
  bool has_renderer;        // the class has a `Renderer` field
  bool box_collider;        // a box collider, else a mesh collider
  bool optional_parts;      // unset renderer or collider is skipped without a message
};

namespace part_traits {
inline constexpr PartRendererTraits seat{"seat", true, false, false};
inline constexpr PartRendererTraits stabiliser{"stabiliser", true, false, false};
inline constexpr PartRendererTraits tuning_tube{"reactor tuning tube", true, false, false};
inline constexpr PartRendererTraits reactor{"reactor", true, false, false};
inline constexpr PartRendererTraits fuel_wedge{"fuel wedge in the reactor", true, true, false};
inline constexpr PartRendererTraits arches{"arches", true, false, true};
inline constexpr PartRendererTraits bounding_box{"inner bounding box", false, true, false};
}  // namespace part_traits

class ufo_part_renderer : public host::Component {
  HOST_TYPE(ufo_part_renderer)
 public:
  host::Ref<host::SkinnedMeshRenderer> Renderer;  // unused by classes without one
  host::Ref<host::Collider> Collider;

  const PartRendererTraits& traits() const { return *traits_; }

  // Logs a required part that is missing or of the wrong kind.
  void on_start() override;
  void setActive(bool state);

 protected:
  explicit ufo_part_renderer(const PartRendererTraits& traits) : traits_(&traits) {}

 private:
  const PartRendererTraits* traits_;
};

#define GAME_UFO_PART_RENDERER(Class, Traits)                     \
  class Class : public ufo_part_renderer {                        \
    HOST_TYPE(Class)                                              \
   public:                                                        \
    Class() : ufo_part_renderer(part_traits::Traits) {}           \
  };

GAME_UFO_PART_RENDERER(pilotseatrenderer, seat)
GAME_UFO_PART_RENDERER(captainseatrenderer, seat)
GAME_UFO_PART_RENDERER(stabalizerarenderer, stabiliser)
GAME_UFO_PART_RENDERER(stabalizerbrenderer, stabiliser)
GAME_UFO_PART_RENDERER(stabalizercrenderer, stabiliser)
GAME_UFO_PART_RENDERER(tuningtuberenderer, tuning_tube)
GAME_UFO_PART_RENDERER(reactorrenderer, reactor)
GAME_UFO_PART_RENDERER(weaponsseatrenderer, seat)
GAME_UFO_PART_RENDERER(FuelWedgeInReactorRenderer, fuel_wedge)
GAME_UFO_PART_RENDERER(UfoInnerBoundingBox, bounding_box)
#undef GAME_UFO_PART_RENDERER

}  // namespace game
