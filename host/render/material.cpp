/*
 * Keeps the process-wide table of shaders by name and the per-material tables of named values.
 * Shader's static functions all go through library() and hold its mutex while they touch the map,
 * whereas Material takes no lock of its own. A material has one table per kind of value, so the
 * same name may exist as a float and as a colour at once. Getters fall back to a default for a
 * missing name and never insert one; setters create the entry when needed.
 */
#include "host/render/material.h"

#include <mutex>

#include "host/render/texture.h"

namespace host {

// ---------------------------------------------------------------- shaders

namespace {
// This list both fills the library and decides what reset_library() keeps, so a new host shader
// has to be added here.
constexpr const char* kBuiltins[] = {shader_names::kStandard, shader_names::kUnlit,    shader_names::kTransparent,
                                     shader_names::kSprite,   shader_names::kParticle, shader_names::kInterface,
                                     shader_names::kSixSidedSkybox};

bool is_builtin(std::string_view n) {
  for (const char* b : kBuiltins)
    if (n == b) return true;
  return false;
}

struct ShaderLibrary {
  std::mutex mutex;
  // std::less<> allows lookups by string_view without building a std::string.
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> by_name;
  ShaderLibrary() { add_builtins(); }
  void add_builtins() {
    for (const char* n : kBuiltins) by_name.emplace(n, std::make_shared<Shader>(n));
  }
};
ShaderLibrary& library() {
  // Built on first use, so static initialisers elsewhere may call it in any order; the language
  // makes this initialisation thread-safe.
  static ShaderLibrary lib;
  return lib;
}
}  // namespace

std::shared_ptr<Shader> Shader::find(std::string_view name) {
  auto& lib = library();
  std::lock_guard lock(lib.mutex);
  auto it = lib.by_name.find(name);
  return it == lib.by_name.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::add(std::string_view name) {
  auto& lib = library();
  // One lock covers both the lookup and the insertion. Otherwise two threads adding the same name
  // could each create a shader, and comparing by identity would fail.
  std::lock_guard lock(lib.mutex);
  auto it = lib.by_name.find(name);
  if (it != lib.by_name.end()) return it->second;
  auto s = std::make_shared<Shader>(std::string(name));
  lib.by_name.emplace(std::string(name), s);
  return s;
}

std::vector<std::string> Shader::known_names() {
  auto& lib = library();
  std::lock_guard lock(lib.mutex);
  std::vector<std::string> out;
  for (const auto& [n, s] : lib.by_name) out.push_back(n);
  return out;
}

// A dropped shader lives on while a material holds it, but adding its name again creates a
// different instance that does not compare equal to the old one.
void Shader::reset_library() {
  auto& lib = library();
  std::lock_guard lock(lib.mutex);
  // Built-ins keep their instances so materials that hold them stay valid.
  for (auto it = lib.by_name.begin(); it != lib.by_name.end();)
    it = is_builtin(it->first) ? std::next(it) : lib.by_name.erase(it);
}

// ---------------------------------------------------------------- materials

Material::Material(std::shared_ptr<Shader> s, std::string material_name) : shader_(std::move(s)) {
  name = std::move(material_name);
}

std::shared_ptr<Material> Material::clone() const {
  // The name is passed here because copy_properties_from() leaves names alone. Textures are shared
  // with the copy, not duplicated.
  auto m = std::make_shared<Material>(shader_, name);
  m->copy_properties_from(*this);
  return m;
}

void Material::copy_properties_from(const Material& o) {
  // Everything below replaces rather than merges: values that only this material had are gone
  // afterwards.
  if (&o == this) return;
  shader_ = o.shader_;
  floats_ = o.floats_;
  colors_ = o.colors_;
  vectors_ = o.vectors_;
  matrices_ = o.matrices_;
  textures_ = o.textures_;
  keywords_ = o.keywords_;
  render_queue = o.render_queue;
}

bool Material::has_property(std::string_view p) const {
  // A slot made by setting just an offset or scale counts too, even though its texture is null.
  return floats_.count(p) || colors_.count(p) || vectors_.count(p) || matrices_.count(p) || textures_.count(p);
}

namespace {
template <class Map, class V>
V lookup(const Map& m, std::string_view k, V fallback) {
  auto it = m.find(k);
  return it == m.end() ? fallback : it->second;
}
template <class Map, class V>
void store(Map& m, std::string_view k, V v) {
  auto it = m.find(k);
  if (it == m.end())
    m.emplace(std::string(k), std::move(v));
  else
    it->second = std::move(v);
}
}  // namespace

float Material::get_float(std::string_view p) const { return lookup(floats_, p, 0.0f); }
void Material::set_float(std::string_view p, float v) { store(floats_, p, v); }
// Integers are held as floats, which are exact only up to 16777216; 16777217 reads back as
// 16777216.
int Material::get_int(std::string_view p) const { return saturating_int(get_float(p)); }
Color Material::get_color(std::string_view p) const { return lookup(colors_, p, Color::clear()); }
void Material::set_color(std::string_view p, Color c) { store(colors_, p, c); }
Vec4 Material::get_vector(std::string_view p) const { return lookup(vectors_, p, Vec4{}); }
void Material::set_vector(std::string_view p, Vec4 v) { store(vectors_, p, v); }
Mat4 Material::get_matrix(std::string_view p) const { return lookup(matrices_, p, Mat4::identity()); }
void Material::set_matrix(std::string_view p, const Mat4& m) { store(matrices_, p, m); }

std::shared_ptr<Texture> Material::get_texture(std::string_view p) const {
  auto it = textures_.find(p);
  return it == textures_.end() ? nullptr : it->second.texture;
}

// Replacing the texture of an existing slot keeps its offset and scale. A null texture empties the
// slot but does not remove it.
void Material::set_texture(std::string_view p, std::shared_ptr<Texture> t) {
  auto it = textures_.find(p);
  if (it == textures_.end())
    textures_.emplace(std::string(p), TextureSlot{std::move(t)});
  else
    it->second.texture = std::move(t);
}

Vec2 Material::get_texture_offset(std::string_view p) const { return lookup(textures_, p, TextureSlot{}).offset; }
Vec2 Material::get_texture_scale(std::string_view p) const { return lookup(textures_, p, TextureSlot{}).scale; }

void Material::set_texture_offset(std::string_view p, Vec2 o) {
  auto it = textures_.find(p);
  // The new slot starts with no texture and scale 1, so offset, scale and texture can be set in
  // any order.
  if (it == textures_.end()) it = textures_.emplace(std::string(p), TextureSlot{}).first;
  it->second.offset = o;
}

void Material::set_texture_scale(std::string_view p, Vec2 s) {
  auto it = textures_.find(p);
  if (it == textures_.end()) it = textures_.emplace(std::string(p), TextureSlot{}).first;
  it->second.scale = s;
}

void Material::disable_keyword(std::string_view k) {
  // Erasing through the iterator avoids building a std::string key; a keyword that is not enabled
  // is ignored.
  auto it = keywords_.find(k);
  if (it != keywords_.end()) keywords_.erase(it);
}

}  // namespace host
