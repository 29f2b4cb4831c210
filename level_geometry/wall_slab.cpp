/*
 * Turns a room's size and wall thickness, or its eight edited corners, into the box mesh of one
 * wall, and repeats that each frame. A constant row per wall says which stretch of each axis it
 * fills, so the same methods serve all six. Each pass fetches the mesh and its filter, computes
 * corners and UV extents, fills the mesh, then records the collider's bounds; the fetch comes
 * first because the fill checks what it stored. The two side walls add face objects, a merge per
 * material and a built flag that ends the rebuilding. Registration at the end exposes the fields
 * to the host.
 */
#include "level_geometry/wall_slab.h"

#include "host/scene/world.h"
#include "level_geometry/face_uv_fields.h"
#include "level_geometry/mesh_combine.h"
#include "level_geometry/mesh_maker_inner.h"
#include "level_geometry/six_piece_split.h"

namespace game {

using host::Vec3;
using S = SlabSpan;

// Corner mode offsets, in units of the thickness.
const SlabClass kLeftSlab{"left", &kSideSlabSplit, {S::Low, S::Inset, S::Inset}, 0,
                          {0, 0, 3, 3, 4, 4, 7, 7},
                          {Vec3{0, 1, -1}, {1, 1, -1}, {1, 1, 1}, {0, 1, 1}, {0, -1, -1}, {1, -1, -1}, {1, -1, 1}, {0, -1, 1}},
                          true, true, false};
const SlabClass kRightSlab{"right", &kSideSlabSplit, {S::High, S::Inset, S::Inset}, 0,
                           {1, 1, 2, 2, 5, 5, 6, 6},
                           {Vec3{-1, 1, -1}, {0, 1, -1}, {0, 1, 1}, {-1, 1, 1}, {-1, -1, -1}, {0, -1, -1}, {0, -1, 1}, {-1, -1, 1}},
                           true, false, true};
// Full on x and Inset on z for the side slabs go together: this slab covers the vertical room
// edges and the side slabs stop at its inner face. Changing one span without the other makes them
// overlap or leaves a gap.
const SlabClass kBackSlab{"back", &kEndSlabSplit, {S::Full, S::Inset, S::Low}, 2,
                          {3, 2, 2, 3, 7, 6, 6, 7},
                          {Vec3{0, 1, 1}, {0, 1, 1}, {0, 1, 0}, {0, 1, 0}, {0, -1, 1}, {0, -1, 1}, {0, -1, 0}, {0, -1, 0}},
                          false, false, false};
const SlabClass kFrontSlab{"front", &kEndSlabSplit, {S::Full, S::Inset, S::High}, 2,
                           {0, 1, 1, 0, 4, 5, 5, 4},
                           {Vec3{0, 1, 0}, {0, 1, 0}, {0, 1, -1}, {0, 1, -1}, {0, -1, 0}, {0, -1, 0}, {0, -1, -1}, {0, -1, -1}},
                           false, false, false};
// Both halves start from the room's lower corners 0 to 3, and the upper half is raised by one
// thickness. The floor therefore follows an edited floor outline whatever the upper corners do.
const SlabClass kBottomSlab{"bottom", &kFloorSlabSplit, {S::Full, S::Low, S::Full}, 1,
                            {0, 1, 2, 3, 0, 1, 2, 3},
                            {Vec3{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
                            false, false, false};
// The mirror of the bottom row: both halves start from room corners 4 to 7, and the lower half
// drops by one thickness.
const SlabClass kTopSlab{"top", &kFloorSlabSplit, {S::Full, S::High, S::Full}, 1,
                         {4, 5, 6, 7, 4, 5, 6, 7},
                         {Vec3{0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                         false, false, false};
const std::array<const SlabClass*, 6> kSlabClasses{&kLeftSlab, &kRightSlab, &kBackSlab, &kFrontSlab, &kBottomSlab, &kTopSlab};

namespace {

// The reference overload lets the span loop write straight into the vector. An index other than 0
// or 1 means z, so callers must stay within 0 to 2.
float& axis(Vec3& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }
float axis(const Vec3& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

}  // namespace

// ---------------------------------------------------------------- geometry

BoxCorners WallSlab::corners() const {
  const float t = Thickness;
  if (EditVerticesMode) {
    // The slab relies on the eight corners `hollow` copied; without them it
    // builds from `Size`.
    if (verts.size() >= static_cast<size_t>(kBoxCornerCount)) {
      // The steps run along the local axes, not along the edited walls' normals, so a slanted
      // wall's thickness is measured along those axes. The `from` indices assume that `verts` uses
      // the same p0 to p7 order as the list returned below.
      BoxCorners out;
      for (int k = 0; k < kBoxCornerCount; ++k) out[k] = verts[class_->from[k]] + class_->step[k] * t;
      return out;
    }
  }
  Vec3 lo, hi;
  for (int a = 0; a < 3; ++a) {
    const float s = axis(Size, a) / 2;
    float& l = axis(lo, a);
    float& h = axis(hi, a);
    // The room is centred on the local origin, so its sides lie at -s and s. For `left` with Size
    // (10, 4, 6) and t 0.5 this gives x -5 to -4.5, y -1.5 to 1.5 and z -2.5 to 2.5. Inset keeps l
    // below h only while t is less than s.
    switch (class_->span[a]) {
      case S::Full: l = -s, h = s; break;
      case S::Inset: l = -s + t, h = s - t; break;
      case S::Low: l = -s, h = -s + t; break;
      case S::High: l = s - t, h = s; break;
    }
  }
  // The lower four corners go round from low x, high z, and the upper four repeat that order. The
  // `from` and `step` tables depend on it, so a reordering has to be made in both places.
  return {{{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z},
           {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}};
}

// For `left` with Size (10, 4, 6) and thickness 0.5 the lengths are (0.5, 4, 6). They come from
// `Size` in corner mode too, so moving corners stretches the texture instead of changing its
// extents.
std::array<host::Vec2, kBoxFaceCount> WallSlab::uv_extents() const {
  Vec3 lengths = Size;
  axis(lengths, class_->thin_axis) = Thickness;
  return box_uv_extents(lengths);
}

// The slab passes itself as the last argument to supply its face UV settings.
BoxMeshData WallSlab::build() const { return build_box(corners(), uv_extents(), *this); }

// ---------------------------------------------------------------- steps

void WallSlab::rename() {
  // Everything after the marker is replaced, so repeated starts don't pile up suffixes:
  // "left(Clone)_12" on an instance with id 40 becomes "left(Clone)_40".
  std::string& name = object().name;
  const std::string marker = std::string(class_->word) + "(Clone)";
  const size_t at = name.find(marker);
  // A slab whose name lacks the marker keeps its name.
  if (at == std::string::npos) return;
  name = name.substr(0, at + marker.size()) + "_" + std::to_string(instance_id());
}

// Outside corner mode the stored reference stays as it was. In corner mode a slab without a parent
// ends up with a null one.
void WallSlab::fetch_parent_edit_mesh() {
  if (!EditVerticesMode) return;
  host::Transform* p = transform().parent();
  editmeshparent.reset(p ? p->object().get<EditMesh>() : nullptr);
}

void WallSlab::mesh_mode_fetch() {
  host::SceneObject& o = object();
  mesh = fetch_own_mesh(o, filter, collider);
}

// Takes the data by value so that its arrays can be moved into the mesh. When the check fails the
// data is dropped and the mesh stays unchanged.
void WallSlab::fill_mesh(BoxMeshData d) {
  // Only a mesh of the slab's own is written, never the resource mesh.
  if (mesh && filter && filter->shared_mesh() == mesh && filter->has_own_mesh())
    refill_mesh(*mesh, std::move(d.vertices), std::move(d.normals), std::move(d.uvs), std::move(d.triangles));
}

// Runs after the fill in each start and update path, so the bounds are read once the new shape is
// written. Without a collider the last recorded values stay.
void WallSlab::record_bounds() {
  if (!collider) return;
  const host::Bounds b = collider->bounds();
  colliderSize = b.size();
  colliderCenter = b.center;
}

void WallSlab::Parent(host::SceneObject* parent, host::SceneObject* child) {
  if (child) child->transform().set_parent(parent ? &parent->transform() : nullptr, true);
}

// The class row picks the split policy, which `left` shares with `right`, `back` with `front` and
// `bottom` with `top`. The slab's current UV extents go along with it.
void WallSlab::carveMesh(host::SceneObject* carveshape) {
  carve_target(*class_->split,
               {*this, collider.get(), Renderer.get(), Submesh, Thickness, adjustUV, submeshscript, own_script(), this,
                uv_extents()},
               carveshape);
}

// ---------------------------------------------------------------- plain slabs

void WallSlab::on_start() {
  rename();
  fetch_parent_edit_mesh();
  mesh_mode_fetch();
  fetch_own_script();
  fill_mesh(build());
  record_bounds();
  request_nav_rebuild(*this);
}

void WallSlab::on_frame() { UpdateMesh(); }

// Not virtual: `SideSlab` hides it with its own version. A call through a `WallSlab` reference
// runs this one even on a side slab, without the built check or the face mode.
void WallSlab::UpdateMesh() {
  fetch_parent_edit_mesh();
  mesh_mode_fetch();
  fill_mesh(build());
  record_bounds();
}

// ---------------------------------------------------------------- side slabs

void SideSlab::on_start() {
  rename();
  // A built slab keeps its merged result across a restart: only its name is refreshed.
  if (isBuilt) return;
  const SlabClass& c = slab_class();
  // A `right` without a stored renderer reference takes its own.
  if (c.fetches_renderer_at_start || !Renderer) Renderer.reset(get<host::MeshRenderer>());
  fetch_parent_edit_mesh();
  if (MeshMode) {
    mesh_mode_fetch();
    fetch_own_script();
  }
  if (FaceMode) face_mode_steps();
  BoxMeshData data = build();
  // Faces have to be given their data before the fill below, which moves the arrays out of `data`.
  if (FaceMode) give_faces(planes, data);
  if (MeshMode) fill_mesh(std::move(data));
  record_bounds();
  request_nav_rebuild(*this);
}

void SideSlab::on_frame() {
  // A one-shot switch. The merge comes before the update, so once it has set `isBuilt` the update
  // in the same frame stops before it can rebuild the slab.
  if (BuildMesh) {
    buildMesh();
    BuildMesh = false;
  }
  UpdateMesh();
}

void SideSlab::UpdateMesh() {
  // Stands before the built check, so a built slab in corner mode still keeps this reference.
  // `right` looks it up every frame, `left` only while it has none.
  if (EditVerticesMode && (slab_class().refetches_parent_edit_mesh || !editmeshparent)) fetch_parent_edit_mesh();
  if (isBuilt) return;
  if (!Renderer) Renderer.reset(get<host::MeshRenderer>());
  if (FaceMode) face_mode_steps();
  if (MeshMode) {
    // With both modes on the slab keeps its faces and its own mesh, as it
    // builds them at scene start.
    if (!FaceMode) destroy_faces(*this, planes);
    mesh_mode_fetch();
  }
  BoxMeshData data = build();
  if (FaceMode) {
    give_faces(planes, data);
    take_face_materials(Renderer.get(), planes);
  }
  if (MeshMode) fill_mesh(std::move(data));
  record_bounds();
}

void SideSlab::face_mode_steps() {
  // With faces alone, the slab's own mesh must not show as well, or the same walls would be drawn
  // twice.
  if (mesh && !MeshMode) show_no_own_mesh(*this, mesh, none_mesh_, filter, collider);
  find_or_make_faces(*this, PlaneMesh, planes, planemeshGameObject, true);
}

void SideSlab::buildMesh() {
  // The flag also serves here to tell `right` from `left`, since only the `right` row sets it.
  // Changing it in a row therefore changes the merge policy too.
  combine_per_material(slab_class().refetches_parent_edit_mesh ? kRightCombine : kLeftCombine,
                       {object(), Renderer.get(), &planes, &mats, meshmakerMesh.get(), &isBuilt});
}

// ---------------------------------------------------------------- registration

namespace {

// A pointer to a `WallSlab` member has to become a pointer to a member of the concrete class,
// because the builder is typed on that class.
template <class C, class F>
void slab_field(host::TypeBuilder<C>& t, const char* name, F WallSlab::*m, const char* text = "") {
  t.field(name, static_cast<F C::*>(m), text);
}

template <class C, class F>
void side_field(host::TypeBuilder<C>& t, const char* name, F SideSlab::*m, const char* text = "") {
  t.field(name, static_cast<F C::*>(m), text);
}

// The fields every slab stores, in their order; the own-component and
// template fields sit between the renderer and the piece template.
template <class C, class Own, class Tmpl>
void register_slab(host::TypeBuilder<C>& t, Own own, const char* own_name, const char* own_text, Tmpl tmpl,
                   const char* tmpl_name, const char* submesh_text, bool renderer_first) {
  t.runs_in_editor();
  // The `if constexpr` blocks below depend on this: members of `SideSlab` can't be converted to
  // members of `back` or `top`, so an ordinary `if` would not compile.
  constexpr bool side = std::is_base_of_v<SideSlab, C>;
  if constexpr (side) {
    side_field(t, "PlaneMesh", &SideSlab::PlaneMesh, "Face template");
    side_field(t, "mats", &SideSlab::mats);
  }
  slab_field(t, "Size", &WallSlab::Size, "Size Of Mesh");
  slab_field(t, "colliderSize", &WallSlab::colliderSize);
  slab_field(t, "colliderCenter", &WallSlab::colliderCenter);
  slab_field(t, "Thickness", &WallSlab::Thickness, "Thickness Of The Walls");
  slab_field(t, "adjustUV", &WallSlab::adjustUV, "Adust UV Values On Carve");
  register_face_uv_fields(t);
  if constexpr (side) {
    side_field(t, "BuildMesh", &SideSlab::BuildMesh);
    side_field(t, "RevertMesh", &SideSlab::RevertMesh);
    side_field(t, "FaceMode", &SideSlab::FaceMode, "FaceMode");
    side_field(t, "MeshMode", &SideSlab::MeshMode, "MeshMode");
    side_field(t, "VertexMode", &SideSlab::VertexMode, "VertexMode");
    t.hidden("isBuilt", static_cast<bool C::*>(&SideSlab::isBuilt));
    side_field(t, "meshMakerinner", &SideSlab::meshMakerinner, "Inner shell template");
  }
  // Only the place of the renderer in the field order differs, and `top` is the one class that
  // puts it before the collider.
  if (renderer_first) slab_field(t, "Renderer", &WallSlab::Renderer);
  slab_field(t, "collider", &WallSlab::collider);
  if (!renderer_first) slab_field(t, "Renderer", &WallSlab::Renderer);
  t.field(own_name, own, own_text);
  t.field(tmpl_name, tmpl, "Slab template");
  slab_field(t, "Submesh", &WallSlab::Submesh, "Piece template");
  slab_field(t, "submeshscript", &WallSlab::submeshscript, submesh_text);
  slab_field(t, "groupvertindices", &WallSlab::groupvertindices);
  slab_field(t, "editmesh", &WallSlab::editmesh);
  slab_field(t, "EditVerticesMode", &WallSlab::EditVerticesMode);
  // Only `left` stores its parent's handle set.
  if (std::string_view(tmpl_name) == "Left") slab_field(t, "editmeshparent", &WallSlab::editmeshparent);
  slab_field(t, "verts", &WallSlab::verts);
  // Name lookup through `C` picks the `SideSlab` version for `left` and `right` and the `WallSlab`
  // version for the rest.
  t.op("UpdateMesh", static_cast<void (C::*)()>(&C::UpdateMesh));
  t.op("carveMesh", static_cast<void (C::*)(host::SceneObject*)>(&WallSlab::carveMesh));
  if constexpr (side) t.op("buildMesh", static_cast<void (C::*)()>(&SideSlab::buildMesh));
}

}  // namespace

// This base and the next register nothing, as both are abstract; each concrete class lists its
// inherited fields itself.
HOST_REGISTER(WallSlab, host::Component) {}
HOST_REGISTER(SideSlab, WallSlab) {}
HOST_REGISTER(left, SideSlab) {
  register_slab(t, &left::leftscript, "leftscript", "left Script", &left::Left, "Left", "SubMesh Script", false);
}
HOST_REGISTER(right, SideSlab) {
  register_slab(t, &right::rightscript, "rightscript", "Right Script", &right::Right, "Right", "SubMesh Script", false);
}
HOST_REGISTER(back, WallSlab) {
  register_slab(t, &back::backscript, "backscript", "Back Script", &back::Back, "Back", "SubMesh Script", false);
}
HOST_REGISTER(front, WallSlab) {
  register_slab(t, &front::frontscript, "frontscript", "Front Script", &front::Front, "Front", "Submesh Script", false);
}
HOST_REGISTER(bottom, WallSlab) {
  register_slab(t, &bottom::bottomscript, "bottomscript", "Bottom Script", &bottom::Bottom, "Bottom",
                "SubMesh Script", false);
}
HOST_REGISTER(top, WallSlab) {
  register_slab(t, &top::topscript, "topscript", "Top Script", &top::Top, "Top", "SubMesh Script", true);
}

}  // namespace game
