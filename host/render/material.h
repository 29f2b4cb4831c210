#pragma once
// Shaders (known by name) and materials (a shader plus named values).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/math.h"
#include "host/core/object.h"

namespace host {

class Texture;

// Names of the shaders the host itself provides.
namespace shader_names {
inline constexpr const char* kStandard = "Host/Standard";
inline constexpr const char* kUnlit = "Host/Unlit";
inline constexpr const char* kTransparent = "Host/Transparent";
inline constexpr const char* kSprite = "Host/Sprite";
inline constexpr const char* kParticle = "Host/Particle";
inline constexpr const char* kInterface = "Host/Interface";
// Six-sided sky: "_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex",
// "_DownTex", "_Tint" and "_Rotation" (degrees about the vertical axis).
inline constexpr const char* kSixSidedSkybox = "Host/SixSidedSkybox";
}  // namespace shader_names

// A shader is known by its name; there is one instance per name, so
// shaders compare by identity. Nothing is compiled: there is no GPU.
class Shader : public Asset {
 public:
  // The shader of that name, or null when no shader of that name is known.
  static std::shared_ptr<Shader> find(std::string_view name);
  // Makes a name known (resource loading does this for project shaders) and
  // returns its shader; an already known name returns the existing one.
  static std::shared_ptr<Shader> add(std::string_view name);
  static std::vector<std::string> known_names();
  // Forgets every added name; the host's own shaders stay.
  static void reset_library();

  explicit Shader(std::string shader_name) { name = std::move(shader_name); }
};

// A texture property: the texture with its offset and scale (tiling).
struct TextureSlot {
  std::shared_ptr<Texture> texture;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
};

class Material : public Asset {
 public:
  Material() = default;
  explicit Material(std::shared_ptr<Shader> s, std::string material_name = {});

  // A new material with the same shader, values and keywords (and name).
  std::shared_ptr<Material> clone() const;
  void copy_properties_from(const Material& other);

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void set_shader(std::shared_ptr<Shader> s) { shader_ = std::move(s); }

  // Whether any value (float, colour, vector, matrix or texture) has that name.
  bool has_property(std::string_view prop) const;

  // Unset values read as 0, transparent black, zero vector, identity matrix
  // and no texture (offset 0, scale 1).
  float get_float(std::string_view prop) const;
  void set_float(std::string_view prop, float v);
  int get_int(std::string_view prop) const;  // stored as a float
  void set_int(std::string_view prop, int v) { set_float(prop, static_cast<float>(v)); }
  Color get_color(std::string_view prop) const;
  void set_color(std::string_view prop, Color c);
  Vec4 get_vector(std::string_view prop) const;
  void set_vector(std::string_view prop, Vec4 v);
  Mat4 get_matrix(std::string_view prop) const;
  void set_matrix(std::string_view prop, const Mat4& m);

  std::shared_ptr<Texture> get_texture(std::string_view prop) const;
  void set_texture(std::string_view prop, std::shared_ptr<Texture> t);
  Vec2 get_texture_offset(std::string_view prop) const;
  void set_texture_offset(std::string_view prop, Vec2 o);
  Vec2 get_texture_scale(std::string_view prop) const;
  void set_texture_scale(std::string_view prop, Vec2 s);
  // Names of the values set, by kind, in name order (for storing a material).
  std::vector<std::string> float_names() const { return names(floats_); }
  std::vector<std::string> color_names() const { return names(colors_); }
  std::vector<std::string> vector_names() const { return names(vectors_); }
  std::vector<std::string> matrix_names() const { return names(matrices_); }
  std::vector<std::string> texture_names() const { return names(textures_); }

  // "_Color" and "_MainTex".
  Color color() const { return get_color("_Color"); }
  void set_color(Color c) { set_color("_Color", c); }
  std::shared_ptr<Texture> main_texture() const { return get_texture("_MainTex"); }
  void set_main_texture(std::shared_ptr<Texture> t) { set_texture("_MainTex", std::move(t)); }
  Vec2 main_texture_offset() const { return get_texture_offset("_MainTex"); }
  void set_main_texture_offset(Vec2 o) { set_texture_offset("_MainTex", o); }
  Vec2 main_texture_scale() const { return get_texture_scale("_MainTex"); }
  void set_main_texture_scale(Vec2 s) { set_texture_scale("_MainTex", s); }

  void enable_keyword(std::string_view k) { keywords_.emplace(k); }
  void disable_keyword(std::string_view k);
  bool is_keyword_enabled(std::string_view k) const { return keywords_.find(k) != keywords_.end(); }
  std::vector<std::string> keywords() const { return {keywords_.begin(), keywords_.end()}; }

  int render_queue = -1;  // -1: the shader's own

 private:
  template <class V>
  using Table = std::map<std::string, V, std::less<>>;
  template <class V>
  static std::vector<std::string> names(const Table<V>& t) {
    std::vector<std::string> out;
    out.reserve(t.size());
    for (const auto& kv : t) out.push_back(kv.first);
    return out;
  }
  std::shared_ptr<Shader> shader_;
  Table<float> floats_;
  Table<Color> colors_;
  Table<Vec4> vectors_;
  Table<Mat4> matrices_;
  Table<TextureSlot> textures_;
  std::set<std::string, std::less<>> keywords_;
};

}  // namespace host
