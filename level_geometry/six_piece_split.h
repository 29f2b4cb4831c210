#pragma once
// The six-piece split of a carve: the carve shape's box is taken out of the
// target's box, and what is left becomes up to six new carved pieces around
// the opening, children of the target, which is then hidden. Both boxes are
// taken in the target's own space, so a rotated or scaled target splits as
// it would unrotated and its pieces line up with it. Each target class
// trims its pieces as its row of SplitPolicy says.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "host/core/math.h"
#include "host/data/template.h"
#include "host/physics/collider.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"
#include "level_geometry/box_geometry.h"

namespace game {

class SubMesh;

// How a piece spans one of its two other axes.
enum class Trim {
  Full,       // the whole target
  Opening,    // cut to the opening
  BelowTop,   // only the part above the opening is cut off
};

struct SplitPolicy {
  const char* target_class;
  // trim[a][b]: how the pieces along axis a (low and high) span axis b.
  std::array<std::array<Trim, 3>, 3> trim;
  bool sets_material;  // pieces take the target renderer's material
  bool adjusts_uv;     // the target's adjustUV is honoured
  bool continues_uv;   // without adjustUV, pieces continue the target's mapping
};
extern const SplitPolicy kSideSlabSplit, kEndSlabSplit, kFloorSlabSplit, kPieceSplit, kInnerShellSplit;

// One piece of the split, in the target's local space.
struct SplitPiece {
  int kind;  // 0 low-x, 1 high-x, 2 low-y, 3 high-y, 4 low-z, 5 high-z
  host::Vec3 lo, hi;
  host::Vec3 size() const { return hi - lo; }
  host::Vec3 centre() const { return (lo + hi) * 0.5f; }
};

// The pieces left of box t once box s is taken out; none when the boxes
// do not overlap (faces that only touch do not).
std::vector<SplitPiece> split_box(const SplitPolicy& policy, const host::Bounds& t, const host::Bounds& s);

// The carve shape's box and the target's, both in the target's space;
// nothing when either has no collider.
struct SplitBoxes {
  host::Bounds target, shape;
};
std::optional<SplitBoxes> split_boxes(const host::Component& target, const host::Collider* target_collider,
                                      const host::SceneObject* carveshape);

// What the split reads of and does to its target.
struct SplitTarget {
  host::Component& owner;
  host::Collider* collider;
  host::Renderer* renderer;
  const std::shared_ptr<host::Template>& piece_template;
  float thickness;
  bool adjust_uv;
  host::Ref<host::Component>& submeshscript;
  host::Component* own_script;  // turned off after the split; null: none
  // The target's face UV settings and the UV extents its faces map.
  const FaceUVSettings* uv = nullptr;
  std::array<host::Vec2, kBoxFaceCount> uv_extents{};
};

// The face UV settings under which a piece's faces continue the target's
// mapping: the piece box [lo, hi] inside the target box `t`, whose faces
// map `extents` through `uv`.
FaceUVSettings continued_uv(const FaceUVSettings& uv, const std::array<host::Vec2, kBoxFaceCount>& extents,
                            const host::Bounds& t, host::Vec3 lo, host::Vec3 hi);

// Runs the split: makes the pieces (named after the target, "_SubMesh_" and
// their number), then hides the target. A carve shape that does not overlap
// the target changes nothing. Returns the pieces made.
std::vector<SubMesh*> carve_target(const SplitPolicy& policy, SplitTarget target, const host::SceneObject* carveshape);

}  // namespace game
