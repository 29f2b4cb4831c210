/*
 * Cuts one box out of another and turns the rest into SubMesh objects. carve_target runs the whole
 * path: split_boxes brings both colliders into the target's space, split_box computes the
 * remaining boxes under a trim policy, and one object is made per box, with continued_uv working
 * out its texture mapping where the policy asks for it. Checks that can fail come before the first
 * object is made, so a refused carve leaves the target unchanged. The target is switched off last.
 */
#include "level_geometry/six_piece_split.h"

#include <algorithm>
#include <string>

#include "host/scene/world.h"
#include "level_geometry/sub_mesh.h"

namespace game {

using host::Vec3;
using T = Trim;

// Rows are the axis a piece is cut along, columns the axis it spans, both in the order x, y, z;
// the diagonal is not read. Here the y pieces run the full length in z, while the z pieces are
// trimmed in y to the opening's height, so the two kinds meet without overlapping.
const SplitPolicy kSideSlabSplit{"left", {{{T::Full, T::Full, T::Full}, {T::Full, T::Full, T::Full}, {T::Full, T::Opening, T::Full}}}, true, true, true};
const SplitPolicy kEndSlabSplit{"back", {{{T::Full, T::Opening, T::Full}, {T::Full, T::Full, T::Full}, {T::Full, T::Full, T::Full}}}, true, true, true};
const SplitPolicy kFloorSlabSplit{"bottom", {{{T::Full, T::Opening, T::Opening}, {T::Full, T::Full, T::Full}, {T::Full, T::Opening, T::Full}}}, true, true, true};
const SplitPolicy kPieceSplit{"SubMesh", {{{T::Full, T::Opening, T::Full}, {T::Full, T::Full, T::Full}, {T::Opening, T::Opening, T::Full}}}, true, true, true};
const SplitPolicy kInnerShellSplit{"MeshMakerInner", {{{T::Full, T::BelowTop, T::Full}, {T::Full, T::Full, T::Full}, {T::Full, T::Full, T::Full}}}, false, false, false};

namespace {

float get(const Vec3& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }
float& get(Vec3& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

host::Bounds local_box(const host::Bounds& b, const host::Mat4& m) { return host::transform_bounds(b, m); }

}  // namespace

FaceUVSettings continued_uv(const FaceUVSettings& uv, const std::array<host::Vec2, kBoxFaceCount>& extents,
                            const host::Bounds& t, Vec3 lo, Vec3 hi) {
  // Which corner is each face's UV origin, and which corners its u and v
  // run to: vertices 2, 3 and 1 of the face in the box layout.
  const BoxCorners unit = box_corners({1, 1, 1});
  FaceUVSettings out = uv;
  for (int f = 0; f < kBoxFaceCount; ++f) {
    const auto& c = kBoxFaceCorners[f];
    const Vec3 origin = unit[c[2]];
    const Vec3 ends[2] = {unit[c[3]], unit[c[1]]};
    FaceUV face = uv.face(f);
    FaceUV piece = face;
    const float extent[2] = {extents[f].x, extents[f].y};
    // Example: the target runs from -2 to 2 in x, with extent 4, scale 0.5 and offset 0. The rate
    // is 4 * 0.5 / 4 = 0.5 per unit. A piece starting at x = 1 lies 3 units from the origin side,
    // so it gets scale 0.5 and offset 1.5.
    for (int d = 0; d < 2; ++d) {
      // Finds the axis this face edge runs along: the first one where its two corners differ.
      // Exact comparison works because both come from the same unit box.
      int a = 0;
      while (a < 2 && get(ends[d], a) == get(origin, a)) ++a;
      const float span = get(t.max(), a) - get(t.min(), a);
      // A flat target has no rate along this axis; the face keeps its scale and offset, and
      // nothing is divided by zero.
      if (!(span > 0)) continue;
      // Along axis a the target's texture advances extent x scale over span.
      const float rate = extent[d] * (d == 0 ? face.scale.x : face.scale.y) / span;
      // When the face's UV origin is on the high side, the distance is counted downwards from the
      // target's maximum to the piece's hi.
      const bool from_min = get(origin, a) < 0;
      const float start = from_min ? get(lo, a) - get(t.min(), a) : get(t.max(), a) - get(hi, a);
      (d == 0 ? piece.scale.x : piece.scale.y) = rate;
      (d == 0 ? piece.offset.x : piece.offset.y) = (d == 0 ? face.offset.x : face.offset.y) + start * rate;
    }
    out.set_face(f, piece);
  }
  return out;
}

std::vector<SplitPiece> split_box(const SplitPolicy& policy, const host::Bounds& t, const host::Bounds& s) {
  const Vec3 tmin = t.min(), tmax = t.max(), smin = s.min(), smax = s.max();
  std::vector<SplitPiece> out;
  for (int a = 0; a < 3; ++a)
    if (!(get(tmin, a) < get(smax, a) && get(smin, a) < get(tmax, a))) return out;
  for (int kind = 0; kind < 6; ++kind) {
    const int a = kind / 2;
    const bool high = kind % 2;
    // No piece where the shape reaches or passes this side of the target, as it would have no
    // thickness. For a target from 0 to 10 and a shape from 4 to 12, the low piece is 0 to 4 and
    // there is no high one.
    if (high ? !(get(tmax, a) > get(smax, a)) : !(get(tmin, a) < get(smin, a))) continue;
    SplitPiece p{kind, tmin, tmax};
    if (high)
      get(p.lo, a) = get(smax, a);
    else
      get(p.hi, a) = get(smin, a);
    for (int b = 0; b < 3; ++b) {
      if (b == a) continue;
      switch (policy.trim[a][b]) {
        case T::Full: break;
        // Clamped to the target, since the shape may stick out: target 0 to 3 and shape -1 to 2
        // give 0 to 2.
        case T::Opening:
          get(p.lo, b) = std::max(get(tmin, b), get(smin, b));
          get(p.hi, b) = std::min(get(tmax, b), get(smax, b));
          break;
        case T::BelowTop: get(p.hi, b) = std::min(get(tmax, b), get(smax, b)); break;
      }
    }
    out.push_back(p);
  }
  return out;
}

std::optional<SplitBoxes> split_boxes(const host::Component& target, const host::Collider* target_collider,
                                      const host::SceneObject* carveshape) {
  if (!target_collider || !carveshape) return std::nullopt;
  const host::Mat4 to_target = target.transform().world_to_local();
  // World bounds of a rotated box are larger than the box, so they serve only where no mesh box is
  // at hand. The result is still an axis-aligned box in target space: a shape turned against the
  // target cuts out its enclosing box.
  auto in_target_space = [&](const host::Collider& c) {
    // A mesh collider's own box, carried over exactly; other shapes by
    // their world bounds.
    if (const auto* mc = dynamic_cast<const host::MeshCollider*>(&c); mc && mc->mesh && mc->mesh->vertex_count() > 0)
      return local_box(mc->mesh->bounds(), to_target * c.transform().local_to_world());
    return local_box(c.bounds(), to_target);
  };
  const host::Collider* shape = carveshape->get<host::MeshCollider>();
  if (!shape) shape = carveshape->get<host::Collider>();
  if (!shape) return std::nullopt;
  return SplitBoxes{in_target_space(*target_collider), in_target_space(*shape)};
}

std::vector<SubMesh*> carve_target(const SplitPolicy& policy, SplitTarget target, const host::SceneObject* carveshape) {
  host::Component& owner = target.owner;
  std::vector<SubMesh*> made;
  auto boxes = split_boxes(owner, target.collider, carveshape);
  if (!boxes) {
    owner.log().error(std::string("carveMesh: ") + (carveshape ? "the carve shape or the target has no collider"
                                                                : "no carve shape") +
                          "; nothing was carved",
                      owner.object().name);
    return made;
  }
  const host::Bounds& t = boxes->target;
  const host::Bounds& s = boxes->shape;
  // Tested here as well because split_box returns an empty list in two cases. Without overlap the
  // target must stay; when the shape covers it completely, no pieces are left but the target must
  // still be hidden.
  bool overlaps = true;
  for (int a = 0; a < 3; ++a) overlaps = overlaps && get(t.min(), a) < get(s.max(), a) && get(s.min(), a) < get(t.max(), a);
  // A shape beside the target (or touching it at a face) cuts nothing: the
  // target stays as it is.
  if (!overlaps) return made;
  const std::vector<SplitPiece> pieces = split_box(policy, t, s);
  if (!pieces.empty() && !target.piece_template) {
    owner.log().error("carveMesh: no piece template (Submesh); nothing was carved", owner.object().name);
    return made;
  }
  host::Transform& here = owner.transform();
  const std::string base = owner.object().name;
  const auto material = target.renderer ? target.renderer->shared_material() : nullptr;
  int k = 0;
  for (const SplitPiece& p : pieces) {
    host::SceneObject& o = target.piece_template->instantiate(owner.world(), here.position(), here.rotation(), &here);
    o.name = base + "_SubMesh_" + std::to_string(++k);
    // The piece is a child of the target and its box is in target space, so it takes no rotation
    // of its own and sits at the box's centre.
    o.transform().set_local_rotation(host::Quat::identity());
    o.transform().set_local_position(p.centre());
    SubMesh* piece = o.get<SubMesh>();
    if (!piece) piece = o.add<SubMesh>();
    // Overwritten on each turn, so it ends up pointing at the last piece made.
    target.submeshscript.reset(piece);
    piece->Thickness = target.thickness;
    piece->Size = p.size();
    if (policy.sets_material)
      if (auto* r = o.get<host::MeshRenderer>()) r->set_shared_material(material);
    if (policy.adjusts_uv && target.adjust_uv) {
      const Vec3 z = p.size();
      piece->front_UV = piece->back_UV = {1 / z.x, 1 / z.y};
      piece->left_UV = piece->right_UV = {1 / z.z, 1 / z.y};
      piece->bottom_UV = piece->top_UV = {1 / z.x, 1 / z.z};
    } else if (policy.continues_uv && target.uv) {
      // The texture runs on across the pieces as it ran across the target.
      static_cast<FaceUVSettings&>(*piece) = continued_uv(*target.uv, target.uv_extents, t, p.lo, p.hi);
    }
    made.push_back(piece);
  }
  // Only components are switched off, not the object, because the new pieces are its children.
  if (target.renderer) target.renderer->set_enabled(false);
  if (target.collider) target.collider->set_enabled(false);
  if (target.own_script) target.own_script->set_enabled(false);
  return made;
}

}  // namespace game
