// The carve operations of the box builder: carve targets found by name and
// kind, the box carve of a plain or merged box, and the free-form carve of a
// box frozen after corner editing.
#include <algorithm>
#include <cmath>
#include <string>

#include "host/scene/world.h"
#include "level_geometry/carved_mesh_shape.h"
#include "level_geometry/mesh_maker.h"
#include "level_geometry/six_piece_split.h"
#include "level_geometry/sub_mesh.h"
#include "level_geometry/wall_slab.h"

namespace game {

using host::Vec2;
using host::Vec3;

namespace {

float axis_of(const Vec3& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

// The target component of mesh type number `type` on `o`, or null.
host::Component* target_of(host::SceneObject& o, int type) {
  if (type == 0) return o.get<MeshMaker>();
  if (type == 7) return o.get<SubMesh>();
  if (type < 1 || type > 6) return nullptr;
  // Types 1 to 6 are one ahead of the slab table's index. An object may carry several slabs, so
  // the class word decides which one is meant.
  const char* word = kSlabClasses[static_cast<size_t>(type - 1)]->word;
  for (WallSlab* s : o.get_all<WallSlab>())
    if (std::string_view(s->slab_class().word) == word) return s;
  return nullptr;
}

// The casts are tried in turn and the first that fits gets the shape; a null component fits none,
// so nothing happens.
void carve_component(host::Component* c, host::SceneObject* shape) {
  if (auto* m = dynamic_cast<MeshMaker*>(c)) m->carveMesh(shape);
  else if (auto* s = dynamic_cast<WallSlab*>(c)) s->carveMesh(shape);
  else if (auto* p = dynamic_cast<SubMesh*>(c)) p->carveMesh(shape);
}

}  // namespace

// Matching is by case-sensitive substring, and later tests override earlier ones. "MeshMaker_left"
// starts as 0 and ends as 1, "topleft" ends as 6 because "top" is tested last, and "SubMesh"
// anywhere in the name gives 7 whatever else it holds. A name with none of the words gives -1.
int MeshMaker::getTypeFromName(const std::string& name) {
  auto has = [&name](const char* w) { return name.find(w) != std::string::npos; };
  int type = has("MeshMaker") ? 0 : -1;
  if (!has("SubMesh")) {
    const char* words[] = {"left", "right", "back", "front", "bottom", "top"};
    for (int i = 0; i < 6; ++i)
      if (has(words[i])) type = i + 1;
  } else {
    type = 7;
  }
  return type;
}

// Two bounds intersect only if their intervals overlap on all three axes, so the first separated
// axis settles it. Touching does not count: centre 0 with extent 1 against centre 3 with extent 2
// meets at 1, and 1 > 1 is false.
bool MeshMaker::isIntersecting(const host::Collider* mesh, const host::Collider* MeshToCarve) {
  if (!mesh || !MeshToCarve) return false;
  const host::Bounds a = mesh->bounds(), b = MeshToCarve->bounds();
  for (int ax = 0; ax < 3; ++ax) {
    const float ca = axis_of(a.center, ax), cb = axis_of(b.center, ax), ea = axis_of(a.extents, ax),
                eb = axis_of(b.extents, ax);
    const bool overlaps = ca >= cb ? ca - ea < cb + eb : ca + ea > cb - eb;
    if (!overlaps) return false;
  }
  return true;
}

void carve_by_name(host::Component& self, const std::string& meshtofind, int type) {
  // The sub-mesh type 7 is not accepted on this path; carveMultiple, which takes its type from the
  // name, does accept it.
  if (type < 0 || type > 6) return;
  host::SceneObject* o = self.world().find(meshtofind);
  if (!o) return;
  host::Component* target = target_of(*o, type);
  if (!target) {
    self.log().warning("carve: '" + meshtofind + "' carries no target of its kind", self.object().name);
    return;
  }
  // The named object is the one being cut, and the caller's own object serves as the carve shape.
  carve_component(target, &self.object());
}

void MeshMaker::carve(const std::string& meshtofind, int type) { carve_by_name(*this, meshtofind, type); }

void MeshMaker::carveMultiple(const std::vector<std::string>& meshlist) {
  for (const std::string& name : meshlist) {
    const int type = getTypeFromName(name);
    // A name that gives no type, object or target is skipped, and the rest of the list is still
    // carved.
    if (type < 0) continue;
    host::SceneObject* o = world().find(name);
    if (!o) continue;
    host::Component* target = target_of(*o, type);
    if (!target) {
      log().warning("carveMultiple: '" + name + "' carries no target of its kind", object().name);
      continue;
    }
    carve_component(target, &object());
  }
}

void MeshMaker::carveMultipleNamed(const std::string& names) {
  std::vector<std::string> list;
  // Splits at semicolons and drops empty parts, so "a;;b" gives "a" and "b". When no semicolon is
  // left, the npos from find is cut down to the length; the next start is then past the end and
  // stops the loop.
  for (size_t at = 0; at <= names.size();) {
    const size_t end = std::min(names.find(';', at), names.size());
    if (end > at) list.push_back(names.substr(at, end - at));
    at = end + 1;
  }
  carveMultiple(list);
}

void MeshMaker::carveMesh(host::SceneObject* carveshape) {
  // Only a box that is not built but has a vertex mesh goes the free-form way; every other state
  // takes the box carve.
  if (!isBuilt && isBuiltVertMesh)
    free_form_carve(carveshape);
  else
    box_carve(carveshape);
}

// ---------------------------------------------------------------- box carve

void MeshMaker::box_carve(host::SceneObject* carveshape) {
  const bool merged = isBuilt;
  // These bounds are taken before anything is cut and are used again below to classify the pieces.
  auto boxes = split_boxes(*this, collider.get() ? collider.get() : get<host::MeshCollider>(), carveshape);
  if (!boxes) {
    log().error("carveMesh: the carve shape or the box has no collider; nothing was carved", object().name);
    return;
  }
  // The fields are filled in here because carve_target is handed their pointers just below.
  if (!collider) collider.reset(get<host::MeshCollider>());
  if (!Renderer) Renderer.reset(get<host::MeshRenderer>());
  // The box's own pieces are trimmed as a carved piece's are, and take the
  // box's UV scales and offsets below in place of adjustUV; a merged box's
  // pieces take its face materials instead of its renderer's.
  SplitPolicy policy = kPieceSplit;
  policy.target_class = "MeshMaker";
  policy.adjusts_uv = policy.continues_uv = false;
  policy.sets_material = !merged;
  std::vector<SubMesh*> pieces = carve_target(
      policy, {*this, collider.get(), Renderer.get(), Submesh, Thickness, false, submeshscript, nullptr, nullptr, {}},
      carveshape);
  // The pieces do not say which side they came from, so the split is worked out again from the
  // same bounds and matched by index. This relies on split_box listing its pieces in the order
  // carve_target returned them.
  const std::vector<SplitPiece> kinds = split_box(kPieceSplit, boxes->target, boxes->shape);
  for (size_t i = 0; i < pieces.size() && i < kinds.size(); ++i) {
    SubMesh& p = *pieces[i];
    if (merged) {
      // A merged box's pieces are switched to face mode and take the box's materials face by face,
      // as far as both lists reach.
      p.MeshMode = false;
      p.FaceMode = true;
      for (size_t j = 0; j < p.planemats.size() && j < mats.size(); ++j) p.planemats[j] = mats[j];
    }
    // S is the whole box, P the piece and l the piece's local position. fx and fy are the shares
    // of the box's width and height that the piece does not cover: a piece 4 wide from a box 10
    // wide gives fx = 0.6.
    const Vec3 P = p.Size, S = Size, l = p.transform().local_position();
    const float fx = (S.x - P.x) / S.x, fy = (S.y - P.y) / S.y, dx = 0.5f * (S.x - P.x) / S.x - l.x;
    switch (kinds[i].kind) {
      case 0:  // low-x
        p.top_offset_UV.x = p.bottom_offset_UV.x = p.front_offset_UV.x = fx;
        if (merged) p.front_offset_UV.y = p.back_offset_UV.y = p.left_offset_UV.y = p.right_offset_UV.y = fy;
        break;
      case 1:  // high-x
        p.back_offset_UV.x = fx;
        if (merged) p.back_offset_UV.y = p.front_offset_UV.y = p.left_offset_UV.y = p.right_offset_UV.y = fy;
        break;
      case 4:  // low-z
        if (merged) {
          p.top_offset_UV.y = 2 * (S.z - P.z + l.z);
          p.top_offset_UV.x = p.bottom_offset_UV.x = p.back_offset_UV.x = p.front_offset_UV.x = dx;
          p.back_offset_UV.y = p.front_offset_UV.y = fy;
        } else {
          p.top_offset_UV.y = (S.z - P.z) / S.z;
          p.top_offset_UV.x = p.bottom_offset_UV.x = p.back_offset_UV.x = p.front_offset_UV.x = dx;
        }
        break;
      case 5:  // high-z
        p.top_offset_UV.x = dx;
        if (merged) {
          p.bottom_offset_UV.y = 2 * (S.z - P.z - l.z);
          p.bottom_offset_UV.x = p.back_offset_UV.x = p.front_offset_UV.x = dx;
          p.back_offset_UV.y = p.front_offset_UV.y = fy;
        } else {
          p.bottom_offset_UV.y = (S.z - P.z) / S.z;
          p.bottom_offset_UV.x = p.back_offset_UV.x = p.front_offset_UV.x = dx;
        }
        break;
      default: break;  // low-y and high-y pieces keep their offsets
    }
    // The scales are copied for every kind of piece, including the low-y and high-y ones that the
    // switch leaves alone.
    p.front_UV = front_UV;
    p.back_UV = back_UV;
    p.left_UV = left_UV;
    p.right_UV = right_UV;
    p.bottom_UV = bottom_UV;
    p.top_UV = top_UV;
  }
}

// ---------------------------------------------------------------- free-form carve

void MeshMaker::free_form_carve(host::SceneObject* carveshape) {
  // Everything that can stop the carve is checked before the mesh is cleared further down, so an
  // early return leaves the box's mesh as it was.
  auto boxes = split_boxes(*this, collider.get() ? collider.get() : get<host::MeshCollider>(), carveshape);
  if (!boxes) {
    log().error("carveMesh: the carve shape or the box has no collider; nothing was carved", object().name);
    return;
  }
  const host::Bounds& t = boxes->target;
  const host::Bounds& s = boxes->shape;
  // A shape that fails the test below leaves the box alone without a log line. In x and y the
  // limits are strict: for a box from -2 to 2, a shape from -1 to 1 passes and one from -2 to 1
  // does not. In z a shape exactly as long as the box is accepted.
  const Vec3 tmin = t.min(), tmax = t.max(), smin = s.min(), smax = s.max();
  // The tunnel runs along z: strictly inside in x and y, through both ends.
  if (!(tmin.x < smin.x && smax.x < tmax.x && tmin.y < smin.y && smax.y < tmax.y && smin.z <= tmin.z &&
        smax.z >= tmax.z))
    return;
  if (!CarvedmeshshapeObject) {
    log().error("carveMesh: no CarvedmeshshapeObject template; nothing was carved", object().name);
    return;
  }
  auto* own_filter = get<host::MeshHolder>();
  const auto box_mesh = own_filter ? own_filter->shared_mesh() : nullptr;
  const auto box_corners_found = box_mesh ? box_corners_from_vertices(box_mesh->vertices()) : std::nullopt;
  if (!box_corners_found) {
    log().error("carveMesh: the box's mesh is not a box of 24 vertices; nothing was carved", object().name);
    return;
  }
  // The carve shape's corners, carried into the box's space so that the
  // opening lands where the shape is, wherever its object stands.
  BoxCorners shape_corners = box_corners(s.size());
  // box_corners centres its result on the origin, so the centre is added. These corners, taken
  // from the bounds, are the fallback when the shape has no mesh whose corners can be read.
  for (Vec3& c : shape_corners) c = c + s.center;
  if (auto* sf = carveshape->get<host::MeshHolder>(); sf && sf->shared_mesh())
    if (auto c = box_corners_from_vertices(sf->shared_mesh()->vertices())) {
      // Applied right to left: from the shape's local space to the world, then into the box's
      // local space, where the box's own corners are given.
      const host::Mat4 m = transform().world_to_local() * carveshape->transform().local_to_world();
      for (int k = 0; k < kBoxCornerCount; ++k) shape_corners[k] = m.multiply_point3x4((*c)[k]);
    }

  // A shape longer than the box is cut to the box's end faces, so that the
  // tunnel's walls end there and the end faces stay flat.
  const BoxCorners& bc = *box_corners_found;
  // Returns the z at which the plane through a, b and c passes the x and y of `at`. For (0,0,1),
  // (1,0,1) and (0,1,2) the normal is (0,-1,1), so y = 0.5 gives 1 + 0.5 = 1.5. A plane that runs
  // along z has no single answer, so the point keeps its own z.
  auto end_face_z = [](Vec3 a, Vec3 b, Vec3 c, Vec3 at) {
    const Vec3 n = host::cross(b - a, c - a);
    if (std::abs(n.z) < 1e-6f) return at.z;
    return a.z - (n.x * (at.x - a.x) + n.y * (at.y - a.y)) / n.z;
  };
  // Corners 0, 1, 4 and 5 form the +z end, and the next line does the same for the -z end. Three
  // corners define each plane; the fourth, which editing may have moved off it, has no say.
  for (int k : {0, 1, 4, 5}) shape_corners[k].z = end_face_z(bc[0], bc[1], bc[4], shape_corners[k]);
  for (int k : {2, 3, 6, 7}) shape_corners[k].z = end_face_z(bc[3], bc[2], bc[7], shape_corners[k]);

  mesh = fetch_own_mesh(object(), filter, collider);
  // The box's corners were copied out above, so they survive even if this is the mesh they were
  // read from.
  mesh->clear();

  // Sixteen quads with four vertices and six indices each make 64 and 96. Quads share no vertices,
  // so each can have its own normal and full UV square.
  newmeshVerts.assign(64, Vec3{});
  newmeshNorms.assign(64, Vec3{});
  newmeshUVs.assign(64, Vec2{});
  newmeshTriangles.assign(96, 0);
  log().info("Num Of Triangle Meshes: " + std::to_string(newmeshTriangles.size()), object().name);
  // Entries 0 to 7 are the box's corners and 8 to 15 the opening's; the quad tables index into
  // this combined list.
  tempVert.assign(16, Vec3{});
  for (int k = 0; k < kBoxCornerCount; ++k) {
    tempVert[k] = (*box_corners_found)[k];
    tempVert[8 + k] = shape_corners[k];
  }
  // The quads and the normals below are paired by position, so a change of order in one must be
  // made in the other.
  const Quad* quads[16] = {&BottomVertindex,      &BottomInnerVertindex, &LeftVertindex,       &LeftInnerVertindex,
                           &FrontBottomVertindex, &FrontLeftVertindex,   &FrontRightVertindex, &FrontTopVertindex,
                           &BackBottomVertindex,  &BackLeftVertindex,    &BackRightVertindex,  &BackTopVertindex,
                           &RightVertindex,       &RightInnerVertindex,  &TopVertindex,        &TopInnerVertindex};
  const Vec3 normals[16] = {{0, -1, 0}, {0, -1, 0}, {-1, 0, 0}, {-1, 0, 0}, {0, 0, 1},  {0, 0, 1}, {0, 0, 1}, {0, 0, 1},
                            {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {1, 0, 0},  {1, 0, 0}, {0, 1, 0}, {0, 1, 0}};
  const Vec2 corner_uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int q = 0; q < 16; ++q)
    for (int c = 0; c < 4; ++c) {
      const int point = (*quads[q])[c];
      // An index outside the sixteen points yields the origin instead of reading beyond the array.
      newmeshVerts[4 * q + c] = point >= 0 && point < 16 ? tempVert[point] : Vec3{};
      newmeshNorms[4 * q + c] = normals[q];
      newmeshUVs[4 * q + c] = corner_uv[c];
    }
  // Trims the fixed six decimals for the log: 1.500000 becomes 1.5, and 2.000000 becomes 2 once
  // its bare point is dropped.
  auto num = [](float x) {
    std::string s = std::to_string(x);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  for (int i = 0; i < 96; ++i) {
    // q is the quad and m the place within its two triangles: i = 20 gives q = 3 and m = 2. The
    // first quad reads its indices straight from its own table; later ones add q times a per-place
    // stride to a base index.
    const int q = i / 6, m = i % 6;
    if (q == 0) {
      newmeshTriangles[i] = trianglevertindxfirsttwo[m];
      const Vec3 v = newmeshVerts[newmeshTriangles[i]];
      log().info("Triangle " + std::to_string(i) + " vert index" + std::to_string(newmeshTriangles[i]));
      log().info("vertice " + std::to_string(newmeshTriangles[i]) + " pos x:" + num(v.x) + " y:" + num(v.y) +
                 " z:" + num(v.z));
    } else {
      log().info("triangle index: " + std::to_string(i));
      log().info("tindx: " + std::to_string(m));
      newmeshTriangles[i] = trianglevertindex[m] + q * trianglevertindexint2[m];
      log().info("newmeshTriangles vert index is: " + std::to_string(newmeshTriangles[i]));
      log().info("multiplier value" + std::to_string(q));
    }
  }
  // The arrays are passed by value, so this component keeps its own filled copies although the
  // callee moves from its parameters.
  BuildNewCarvedMesh(newmeshVerts, newmeshNorms, newmeshUVs, newmeshTriangles);
}

// CarvedmeshshapeObject must be set before the call, since it is used here without a test;
// free_form_carve checks it first.
void MeshMaker::BuildNewCarvedMesh(std::vector<Vec3> verts, std::vector<Vec3> norms, std::vector<Vec2> UVs,
                                   std::vector<int> tris) {
  host::Transform& here = transform();
  // The vertices are in the box's local space, so the instance is created at the box's position
  // and rotation.
  host::SceneObject& o = CarvedmeshshapeObject->instantiate(world(), here.position(), here.rotation(), &here);
  log().info("Attempting To Create CarvedMeshShape", object().name);
  CarvedMeshShape* shape = o.get<CarvedMeshShape>();
  // A template that lacks the component still works, because one is added to the instance.
  if (!shape) shape = o.add<CarvedMeshShape>();
  shape->setVertices(std::move(verts));
  shape->setNormals(std::move(norms));
  shape->setUVs(std::move(UVs));
  shape->setTriangles(std::move(tris));
  // The new object now shows the geometry, so the box's renderer and this component are switched
  // off.
  if (Renderer) Renderer->set_enabled(false);
  set_enabled(false);
  isCarvedAndReBuilt = true;
}

HOST_RECORD(MeshToCarveList) {
  t.field("meshestocarve", &MeshToCarveList::meshestocarve);
  t.field("typeofmesh", &MeshToCarveList::typeofmesh);
}

}  // namespace game
