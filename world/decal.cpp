/*
 * Builds a decal's mesh out of the static meshes its box overlaps. The frame update takes a
 * pending request and runs Build, which finds the affected mesh holders, brings their triangles
 * into the decal's local frame and passes them on to be cut. The pieces from all holders gather in
 * one accumulator, are lifted together and then written to the decal's own mesh. Decals of a kind
 * share that accumulator, so their builds must not overlap and each has to leave it empty.
 */
#include "world/decal.h"

#include "host/scene/world.h"

namespace game {

template <class Kind>
std::vector<host::MeshHolder*> DecalUtilsOf<Kind>::GetAffectedObjects(const typename Kind::Component& decal) {
  const host::Bounds box = GetBounds(decal.transform());
  std::vector<host::MeshHolder*> out;
  for (host::MeshRenderer* r : decal.world().template find_components<host::MeshRenderer>()) {
    host::SceneObject& o = r->object();
    if (!o.is_static || !HasLayer(decal.affectedLayers, o.layer)) continue;
    // Keeps a decal from wrapping onto another decal of its kind or onto its own earlier result; a
    // decal of the other kind is not filtered by this test.
    if (o.template get<typename Kind::Component>()) continue;
    if (!r->bounds().intersects(box)) continue;
    host::MeshHolder* holder = o.template get<host::MeshHolder>();
    // The per-mesh Build dereferences shared_mesh without a test and relies on this one.
    if (holder && holder->shared_mesh()) out.push_back(holder);
  }
  return out;
}

template <class Kind>
std::vector<host::SceneObject*> DecalBuilderOf<Kind>::Build(Accumulator& acc, Component& decal) {
  host::SceneObject& self = decal.object();
  host::MeshHolder* filter = self.get<host::MeshHolder>();
  if (!filter) filter = self.add<host::MeshHolder>();
  host::MeshRenderer* renderer = self.get<host::MeshRenderer>();
  if (!renderer) renderer = self.add<host::MeshRenderer>();

  const std::shared_ptr<host::Mesh> held = filter->shared_mesh();
  // An unreadable mesh stays as it is, together with its materials. The request was cleared before
  // the build, so there is no retry until it is set again.
  if (held && !held->readable()) return {};
  // AddTriangle dereferences the sprite and its texture, so both must exist past this point. When
  // something is missing, the earlier mesh and materials are taken off the decal.
  if (!decal.material || !decal.sprite || !decal.sprite->texture()) {
    filter->set_shared_mesh(nullptr);
    renderer->set_shared_materials({});
    return {};
  }
  std::vector<host::SceneObject*> affected;
  for (host::MeshHolder* m : DecalUtilsOf<Kind>::GetAffectedObjects(decal)) {
    Build(acc, decal, *m);
    // Listed for overlapping bounds alone, even when none of its triangles survives the angle test
    // and the cut.
    affected.push_back(&m->object());
  }
  // Lifting waits until every mesh is in, because a vertex shared by several triangles has its
  // final blended normal only then. ToMesh empties the accumulator and so has to come after it.
  acc.Push(decal.pushDistance);
  std::shared_ptr<host::Mesh> mesh = filter->shared_mesh();
  if (!mesh) {
    mesh = std::make_shared<host::Mesh>(Kind::kMeshName);
    filter->set_shared_mesh(mesh);
  }
  acc.ToMesh(*mesh);
  renderer->set_shared_materials({decal.material});
  return affected;
}

template <class Kind>
void DecalBuilderOf<Kind>::Build(Accumulator& acc, Component& decal, host::MeshHolder& affected) {
  // Leads from the affected object's local frame through the world into the decal's, where the box
  // is axis-aligned and centred on the origin.
  const host::Mat4 m = decal.transform().world_to_local() * affected.transform().local_to_world();
  const host::Mesh& mesh = *affected.shared_mesh();
  const std::vector<host::Vec3>& v = mesh.vertices();
  const std::vector<int> tris = mesh.triangles();
  const int count = static_cast<int>(v.size());
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    // A corrupt index list (one past the vertices) is skipped, not read.
    if (tris[i] < 0 || tris[i] >= count || tris[i + 1] < 0 || tris[i + 1] >= count || tris[i + 2] < 0 ||
        tris[i + 2] >= count)
      continue;
    AddTriangle(acc, decal, m.multiply_point3x4(v[tris[i]]), m.multiply_point3x4(v[tris[i + 1]]),
                m.multiply_point3x4(v[tris[i + 2]]));
  }
}

template <class Kind>
void DecalBuilderOf<Kind>::AddTriangle(Accumulator& acc, Component& decal, host::Vec3 a, host::Vec3 b,
                                       host::Vec3 c) {
  const host::Rect uv = To01(decal.sprite->rect(), *decal.sprite->texture());
  decal::add_triangle(acc, decal.maxAngle, uv, a, b, c);
}

// The members are defined outside the header, so code that only includes it links against these
// four instantiations.
template struct DecalUtilsOf<PrefabDecalKind>;
template struct DecalUtilsOf<SceneDecalKind>;
template struct DecalBuilderOf<PrefabDecalKind>;
template struct DecalBuilderOf<SceneDecalKind>;

// ---------------------------------------------------------------- components

namespace {
template <class C>
void build_when_asked(C& decal) {
  // A request made while renderdecal is false stays pending and is built in the first frame update
  // that finds renderdecal set.
  if (!decal.initializerenderdecal || !decal.renderdecal) return;
  decal.initializerenderdecal = false;
  DecalBuilderOf<std::conditional_t<std::is_same_v<C, PrefabDecal>, PrefabDecalKind, SceneDecalKind>>::BuildAndSet(
      decal);
}
void draw_box(const host::Component& c, host::MarkerSink& sink) {
  sink.wire_cube(c.transform().position(), c.transform().lossy_scale(), host::Color{1, 1, 1, 1});
}
}  // namespace

void PrefabDecal::on_frame() { build_when_asked(*this); }
void Decal::on_frame() { build_when_asked(*this); }
void PrefabDecal::on_draw_markers(host::MarkerSink& sink) { draw_box(*this, sink); }
void Decal::on_draw_markers(host::MarkerSink& sink) { draw_box(*this, sink); }

template <class C>
static void decal_fields(host::TypeBuilder<C>& t) {
  t.field("material", static_cast<std::shared_ptr<host::Material> C::*>(&DecalFields::material),
          "material of the decal's renderer");
  t.field("sprite", static_cast<std::shared_ptr<host::Sprite> C::*>(&DecalFields::sprite),
          "the rectangle of the texture the decal shows");
  t.field("initializerenderdecal", static_cast<bool C::*>(&DecalFields::initializerenderdecal),
          "build request; cleared when the build begins");
  t.field("renderdecal", static_cast<bool C::*>(&DecalFields::renderdecal), "the decal is wanted");
  t.field("maxAngle", static_cast<float C::*>(&DecalFields::maxAngle), "degrees a face may turn away");
  t.field("pushDistance", static_cast<float C::*>(&DecalFields::pushDistance), "lift off the surface");
  t.field("affectedLayers", static_cast<int C::*>(&DecalFields::affectedLayers), "layers that take the decal");
}

HOST_RECORD(DecalPlane) {
  t.field("normal", &DecalPlane::normal);
  t.field("distance", &DecalPlane::distance);
}

HOST_REGISTER(PrefabDecal, host::Component) {
  t.runs_in_editor();
  t.field("planedecal", &PrefabDecal::planedecal, "read by nothing");
  decal_fields(t);
  t.field("updateDecal", &PrefabDecal::updateDecal, "read by nothing");
}

HOST_REGISTER(Decal, host::Component) {
  t.runs_in_editor();
  decal_fields(t);
  t.field("planes", &Decal::planes, "read by nothing");
  t.field("GoSize", &Decal::GoSize, "read by nothing");
}

}  // namespace game
