// Loaders for the assets of the render and animation areas, so that scene
// files ({"$asset": ...}) and the resource store find them.
#include <span>

#include "host/anim/animator_graph.h"
#include "host/audio/audio.h"
#include "host/data/asset_store.h"
#include "host/render/image.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/texture.h"

namespace host {
namespace {

// Decodes straight into the new texture from a view of the file's bytes, so f.bytes has to stay
// alive until decode_png returns. The decoder's own message is preferred, and the general one is
// used when it gives none.
AssetResult load_png(const AssetFile& f) {
  auto t = std::make_shared<Texture>();
  std::string error;
  auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
  if (!decode_png(bytes, *t, &error)) return fail(error.empty() ? "not a PNG picture" : error);
  return std::shared_ptr<Asset>(std::move(t));
}

// The store has already parsed a .json file by the time it gets here, so that document is used
// when present; the raw bytes are parsed just when no document was handed over.
AssetResult load_graph(const AssetFile& f) {
  std::string error;
  std::shared_ptr<AnimatorGraph> g =
      f.json ? read_animator_graph(*f.json, f.path, &error) : parse_animator_graph(f.bytes, f.path, &error);
  if (!g) return fail(error.empty() ? f.path + ": not an animator graph" : error);
  return std::shared_ptr<Asset>(std::move(g));
}

// ---- JSON documents: {"format": "mesh" | "material" | "sprite" | "sound", ...}

bool floats(const Value* v, float* out, int n) {
  // A null value fails here, so callers with an optional key test the pointer before calling. On a
  // bad element the numbers before it have already been written to out, so out is not to be used
  // after a false return.
  if (!v || v->kind() != Value::Kind::List || static_cast<int>(v->as_list().size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!v->as_list()[i].is_number()) return false;
    out[i] = static_cast<float>(v->as_list()[i].as_double());
  }
  return true;
}

// Reads a list of N-number lists into a vector of T. Each item is filled through a float pointer,
// so T has to begin with N adjacent floats, as with Vec3 and 3 or Color and 4. A missing list
// succeeds and leaves out empty, which is how optional mesh data is told apart from malformed
// data.
template <class T, int N>
bool float_list(const Value* v, std::vector<T>& out, std::string& err, const char* what) {
  out.clear();
  if (!v) return true;
  if (v->kind() != Value::Kind::List) {
    err = std::string(what) + ": expected a list";
    return false;
  }
  for (size_t i = 0; i < v->as_list().size(); ++i) {
    T item{};
    if (!floats(&v->as_list()[i], reinterpret_cast<float*>(&item), N)) {
      // The index goes in the message: a second vertex with two numbers gives "vertices[1]:
      // expected 3 numbers".
      err = std::string(what) + "[" + std::to_string(i) + "]: expected " + std::to_string(N) + " numbers";
      return false;
    }
    out.push_back(item);
  }
  return true;
}

// Unlike float_list, a missing value is an error here. Elements have to be of kind Int; a number
// held as another kind is refused even when it has no fraction.
bool int_list(const Value* v, std::vector<int>& out, std::string& err, const std::string& what) {
  out.clear();
  if (!v || v->kind() != Value::Kind::List) {
    err = what + ": expected a list of indexes";
    return false;
  }
  for (const Value& x : v->as_list()) {
    if (x.kind() != Value::Kind::Int) {
      err = what + ": expected whole numbers";
      return false;
    }
    out.push_back(static_cast<int>(x.as_int()));
  }
  return true;
}

// {"format": "mesh", "vertices": [[x,y,z]...], "normals", "uv", "uv2", "colors",
//  "sub_meshes": [[i0, i1, i2, ...], ...]}
AssetResult load_mesh(const AssetFile& f) {
  // The JSON loaders dereference f.json without a test. They rely on being registered for ".json"
  // with a format name, because the store sets the document before it calls such a loader.
  const Value& doc = *f.json;
  auto m = std::make_shared<Mesh>();
  std::string err;
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv, uv2;
  std::vector<Color> c;
  // The chain stops at the first list that fails, so err describes that one and is not overwritten
  // by a later list.
  if (!float_list<Vec3, 3>(doc.find("vertices"), v, err, "vertices") ||
      !float_list<Vec3, 3>(doc.find("normals"), n, err, "normals") ||
      !float_list<Vec2, 2>(doc.find("uv"), uv, err, "uv") || !float_list<Vec2, 2>(doc.find("uv2"), uv2, err, "uv2") ||
      !float_list<Color, 4>(doc.find("colors"), c, err, "colors"))
    return fail(f.path + ": " + err);
  // Vertices are handed over first and even when empty, while the other lists are skipped when
  // empty so that an absent key never reaches its setter. The mesh supplies the reason for a
  // refusal through last_error().
  if (!m->set_vertices(std::move(v)) || (!n.empty() && !m->set_normals(std::move(n))) ||
      (!uv.empty() && !m->set_uv(std::move(uv))) || (!uv2.empty() && !m->set_uv2(std::move(uv2))) ||
      (!c.empty() && !m->set_colors(std::move(c))))
    return fail(f.path + ": " + m->last_error());
  const Value* subs = doc.find("sub_meshes");
  if (subs) {
    if (subs->kind() != Value::Kind::List) return fail(f.path + ": sub_meshes: expected a list");
    // The count is set before the loop because each set_triangles call below names a sub-mesh
    // index under it.
    m->set_sub_mesh_count(static_cast<int>(subs->as_list().size()));
    for (size_t i = 0; i < subs->as_list().size(); ++i) {
      std::vector<int> tris;
      std::string what = "sub_meshes[" + std::to_string(i) + "]";
      if (!int_list(&subs->as_list()[i], tris, err, what)) return fail(f.path + ": " + err);
      if (!m->set_triangles(std::move(tris), static_cast<int>(i))) return fail(f.path + ": " + what + ": " + m->last_error());
    }
  }
  // Done after the geometry is in place, since the bounds depend on it.
  m->recalculate_bounds();
  if (const Value* nm = doc.find("name"); nm && nm->kind() == Value::Kind::String) m->name = nm->as_string();
  return std::shared_ptr<Asset>(std::move(m));
}

// The reverse of float_list, with the same demand that T starts with N adjacent floats. Widening
// float to double is exact, so load_mesh's cast back to float restores the same number.
template <class T, int N>
Value floats_of(const std::vector<T>& xs) {
  Value::List out;
  out.reserve(xs.size());
  for (const T& x : xs) {
    const float* f = reinterpret_cast<const float*>(&x);
    Value::List item;
    for (int i = 0; i < N; ++i) item.push_back(Value(static_cast<double>(f[i])));
    out.push_back(Value(std::move(item)));
  }
  return Value(std::move(out));
}

// A mesh made in code, as the document load_mesh reads.
Value encode_mesh(const Asset& a) {
  // The cast is unchecked. This function is registered under typeid(Mesh), so callers have to pick
  // the encoder by the asset's actual type.
  const Mesh& m = static_cast<const Mesh&>(a);
  Value::Map doc;
  doc.emplace_back("format", Value("mesh"));
  if (!m.name.empty()) doc.emplace_back("name", Value(m.name));
  doc.emplace_back("vertices", floats_of<Vec3, 3>(m.vertices()));
  // Empty optional lists are left out, which load_mesh reads back as empty. Vertices and
  // sub_meshes are written even when they have no elements.
  if (!m.normals().empty()) doc.emplace_back("normals", floats_of<Vec3, 3>(m.normals()));
  if (!m.uv().empty()) doc.emplace_back("uv", floats_of<Vec2, 2>(m.uv()));
  if (!m.uv2().empty()) doc.emplace_back("uv2", floats_of<Vec2, 2>(m.uv2()));
  if (!m.colors().empty()) doc.emplace_back("colors", floats_of<Color, 4>(m.colors()));
  Value::List subs;
  for (int i = 0; i < m.sub_mesh_count(); ++i) {
    Value::List tris;
    // One inner list per sub-mesh, in index order, because load_mesh takes the sub-mesh number
    // from the position in the list.
    for (int t : m.triangles(i)) tris.push_back(Value(t));
    subs.push_back(Value(std::move(tris)));
  }
  doc.emplace_back("sub_meshes", Value(std::move(subs)));
  return Value(std::move(doc));
}

// {"format": "material", "shader": "Host/Unlit", "floats": {"_Glossiness": 0.5},
//  "colors": {"_Color": [r,g,b,a]}, "textures": {"_MainTex": {"path": "x.png",
//  "offset": [0,0], "scale": [1,1]}}, "keywords": ["_EMISSION"]}
AssetResult load_material(const AssetFile& f) {
  const Value& doc = *f.json;
  auto mat = std::make_shared<Material>();
  // Without a "shader" key the material keeps the one it was constructed with. An unknown name
  // fails the whole load instead of falling back to that shader.
  if (const Value* sh = doc.find("shader")) {
    if (sh->kind() != Value::Kind::String) return fail(f.path + ": shader: expected a name");
    auto shader = Shader::find(sh->as_string());
    if (!shader) return fail(f.path + ": shader: no shader named '" + sh->as_string() + "'");
    mat->set_shader(std::move(shader));
  }
  if (const Value* fl = doc.find("floats")) {
    if (fl->kind() != Value::Kind::Map) return fail(f.path + ": floats: expected a map");
    for (const auto& [k, v] : fl->as_map()) {
      if (!v.is_number()) return fail(f.path + ": floats." + k + ": expected a number");
      mat->set_float(k, static_cast<float>(v.as_double()));
    }
  }
  if (const Value* cl = doc.find("colors")) {
    if (cl->kind() != Value::Kind::Map) return fail(f.path + ": colors: expected a map");
    for (const auto& [k, v] : cl->as_map()) {
      Color c;
      // Writes r, g, b and a through the address of the first member, so Color has to keep the
      // four floats adjacent and in that order. The same applies to the Vec2 and Rect reads
      // further down.
      if (!floats(&v, &c.r, 4)) return fail(f.path + ": colors." + k + ": expected 4 numbers");
      mat->set_color(k, c);
    }
  }
  if (const Value* tx = doc.find("textures")) {
    if (tx->kind() != Value::Kind::Map) return fail(f.path + ": textures: expected a map");
    for (const auto& [k, v] : tx->as_map()) {
      const Value* path = v.find("path");
      if (path) {
        // A texture path can be resolved only through a store, so a file handed over without one
        // is refused here too.
        if (path->kind() != Value::Kind::String || !f.store) return fail(f.path + ": textures." + k + ".path: expected a path");
        // The nested load goes through the store's cache, so materials naming the same picture
        // share one Texture. The path is taken relative to the data folder, not to the folder of
        // the material file. If the picture fails to load, so does the material.
        auto t = f.store->load_as<Texture>(path->as_string());
        if (!t) return fail(f.path + ": textures." + k + ": " + t.error());
        mat->set_texture(k, t.value());
      }
      // These defaults are applied even when the keys are absent, and also for an entry with no
      // "path". An entry can therefore adjust offset and scale without naming a texture.
      Vec2 o{0, 0}, sc{1, 1};
      if (const Value* ov = v.find("offset"); ov && !floats(ov, &o.x, 2)) return fail(f.path + ": textures." + k + ".offset: expected 2 numbers");
      if (const Value* sv = v.find("scale"); sv && !floats(sv, &sc.x, 2)) return fail(f.path + ": textures." + k + ".scale: expected 2 numbers");
      mat->set_texture_offset(k, o);
      mat->set_texture_scale(k, sc);
    }
  }
  if (const Value* kw = doc.find("keywords")) {
    if (kw->kind() != Value::Kind::List) return fail(f.path + ": keywords: expected a list");
    for (const Value& k : kw->as_list()) {
      if (k.kind() != Value::Kind::String) return fail(f.path + ": keywords: expected names");
      mat->enable_keyword(k.as_string());
    }
  }
  return std::shared_ptr<Asset>(std::move(mat));
}

// {"format": "sprite", "texture": "x.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5],
//  "pixels_per_unit": 100}; without "rect" the whole texture.
AssetResult load_sprite(const AssetFile& f) {
  const Value& doc = *f.json;
  const Value* tp = doc.find("texture");
  // The texture is required, because the default rectangle below is derived from its size.
  if (!tp || tp->kind() != Value::Kind::String || !f.store) return fail(f.path + ": texture: expected a path");
  auto t = f.store->load_as<Texture>(tp->as_string());
  if (!t) return fail(f.path + ": texture: " + t.error());
  // A 256 by 128 texture gives {0, 0, 256, 128}. A "rect" in the file overwrites all four numbers,
  // never just some of them.
  Rect r{0, 0, static_cast<float>(t.value()->width()), static_cast<float>(t.value()->height())};
  if (const Value* rv = doc.find("rect"); rv && !floats(rv, &r.x, 4)) return fail(f.path + ": rect: expected 4 numbers");
  Vec2 pivot{0.5f, 0.5f};
  if (const Value* pv = doc.find("pivot"); pv && !floats(pv, &pivot.x, 2)) return fail(f.path + ": pivot: expected 2 numbers");
  float ppu = 100;
  if (const Value* pp = doc.find("pixels_per_unit")) {
    if (!pp->is_number()) return fail(f.path + ": pixels_per_unit: expected a number");
    ppu = static_cast<float>(pp->as_double());
  }
  std::string err;
  // Only the shape of the input was checked above; Sprite::create can still refuse the values, and
  // its reason goes into err.
  auto s = Sprite::create(t.value(), r, pivot, ppu, &err);
  if (!s) return fail(f.path + ": " + err);
  return std::shared_ptr<Asset>(std::move(s));
}

// {"format": "sound", "length": 2.5}: there is no audio device, so a clip is its length.
AssetResult load_sound(const AssetFile& f) {
  const Value* len = f.json->find("length");
  // Written as !(x >= 0) so that NaN, for which each ordered comparison is false, is refused along
  // with negatives. The upper limit also keeps out infinity; zero is accepted.
  if (!len || !len->is_number() || !(len->as_double() >= 0) || len->as_double() > 1e6)
    return fail(f.path + ": length: expected a length in seconds");
  return std::shared_ptr<Asset>(AudioClip::make("", static_cast<float>(len->as_double())));
}

// The lambda runs while static objects are initialised, and the bool exists just to give it
// something to initialise. Several loaders share ".json" and are told apart by the third field,
// the format name, so each needs a different one: lookup returns the first match.
const bool kRegistered = [] {
  auto& l = AssetLoaders::instance();
  l.add({"texture", {".png"}, "", load_png});
  // Animator graph files carry no "format" key.
  l.add({"animator", {".json"}, "", load_graph});
  l.add({"mesh", {".json"}, "mesh", load_mesh});
  l.add({"material", {".json"}, "material", load_material});
  l.add({"sprite", {".json"}, "sprite", load_sprite});
  l.add({"sound", {".json"}, "sound", load_sound});
  // Shaders are known by name; the resource store asks the renderer.
  l.add_resolver("shader", [](std::string_view name) -> std::shared_ptr<Asset> { return Shader::find(name); });
  // Ties C++ types to the kind names used in the loader entries above. The strings have to agree,
  // or kind_for() would give a name for which of_kind() finds no loader.
  l.add_kind(typeid(Texture), "texture");
  l.add_kind(typeid(Shader), "shader");
  l.add_kind(typeid(Mesh), "mesh");
  l.add_encoder(typeid(Mesh), encode_mesh);
  l.add_kind(typeid(Material), "material");
  l.add_kind(typeid(Sprite), "sprite");
  l.add_kind(typeid(AnimatorGraph), "animator");
  l.add_kind(typeid(AudioClip), "sound");
  return true;
}();

}  // namespace
}  // namespace host
