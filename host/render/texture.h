#pragma once
// Textures hold real pixel bytes, so pixels can be read back, copied and
// stored as PNG. Row 0 is the bottom row; texture coordinates (0, 0) are
// the bottom-left corner.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/core/math.h"
#include "host/core/object.h"

namespace host {

enum class TextureFormat {
  RGBA32,     // 8 bits each of red, green, blue, alpha
  ARGB32,     // 8 bits each of alpha, red, green, blue
  RGB24,      // 8 bits each of red, green, blue
  Alpha8,     // 8 bits of alpha
  RGBAFloat,  // 32-bit float each of red, green, blue, alpha
};
int bytes_per_pixel(TextureFormat f);
const char* to_string(TextureFormat f);

enum class WrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
};

class Texture : public Asset {
 public:
  static constexpr int kMaxSize = 8192;  // texels per side

  Texture() = default;
  // A texture of that size, every byte 0. Sizes out of 1..kMaxSize make an
  // empty texture (see last_error()).
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);
  ~Texture() override = default;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipmaps() const { return mipmaps_; }
  // New size (and format); the content becomes all zero bytes. Fails,
  // changing nothing, for a size out of 1..kMaxSize.
  bool resize(int width, int height);
  bool resize(int width, int height, TextureFormat format);

  WrapMode wrap_mode() const { return wrap_u_; }
  WrapMode wrap_u() const { return wrap_u_; }
  WrapMode wrap_v() const { return wrap_v_; }
  void set_wrap_mode(WrapMode w) { wrap_u_ = wrap_v_ = w; }
  void set_wrap_u(WrapMode w) { wrap_u_ = w; }
  void set_wrap_v(WrapMode w) { wrap_v_ = w; }
  FilterMode filter_mode() const { return filter_; }
  void set_filter_mode(FilterMode f) { filter_ = f; }

  // Pixels. Coordinates outside the texture follow the wrap mode when
  // read and are ignored when written.
  Color get_pixel(int x, int y) const;
  void set_pixel(int x, int y, Color c);
  // Every pixel, row by row from the bottom.
  std::vector<Color> get_pixels() const;
  bool set_pixels(const std::vector<Color>& pixels);
  // Every pixel to one colour. The bytes are written when pixels are next
  // read or written, so a target cleared each frame and never read costs
  // nothing.
  void fill(Color c);

  // The bytes as the format lays them out, row by row from the bottom.
  const std::vector<uint8_t>& raw_data() const {
    settle();
    return data_;
  }
  // Replaces the bytes; their number must be width x height x bytes per pixel.
  bool load_raw_data(std::span<const uint8_t> bytes);

  // Makes pending pixel changes visible to drawing. Pixels are used as they
  // are, so this only counts the calls.
  void apply() { ++applied_; }
  int apply_count() const { return applied_; }

  const std::string& last_error() const { return error_; }

 protected:
  bool fail(std::string e) {
    error_ = std::move(e);
    return false;
  }
  // Drops or (re)allocates the pixel bytes without changing the size.
  void free_pixels() {
    fill_pending_ = false;
    data_.clear();
    data_.shrink_to_fit();
  }
  void allocate_pixels() {
    fill_pending_ = false;
    data_.assign(static_cast<size_t>(width_) * height_ * bytes_per_pixel(format_), 0);
  }
  bool has_pixels() const { return !data_.empty(); }
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;

 private:
  bool mipmaps_ = false;
  WrapMode wrap_u_ = WrapMode::Repeat, wrap_v_ = WrapMode::Repeat;
  FilterMode filter_ = FilterMode::Bilinear;
  // Writes a pending fill.
  void settle() const {
    if (fill_pending_) write_fill();
  }
  void write_fill() const;
  mutable std::vector<uint8_t> data_;
  mutable bool fill_pending_ = false;
  uint8_t fill_bytes_[16] = {};  // one pixel of the pending fill
  int applied_ = 0;
  std::string error_;
};

// A texture that cameras render into. Its colour bytes exist while it is
// created; rendering into it creates it. The depth buffer has no bytes
// (nothing rasterises), only its bit depth is kept.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth_bits = 0, TextureFormat format = TextureFormat::RGBA32);

  int depth_bits() const { return depth_bits_; }
  // 0, 16, 24 or 32; other values round up to the next of these (at most 32).
  void set_depth_bits(int bits);
  int samples() const { return samples_; }
  // 1, 2, 4 or 8; other values round up to the next of these (at most 8).
  void set_samples(int n);
  bool generate_mipmaps = false;
  // Not listed in editors and never stored with a scene.
  bool hidden = false;
  bool never_stored = false;

  // Changes the size; a created texture is released first.
  bool set_size(int width, int height);
  // Allocates the colour bytes (cleared); true when created.
  bool create();
  // Frees the colour bytes; the texture can be created again.
  void release();
  bool is_created() const { return has_pixels(); }

  // Handed out by a temporary pool (and not yet returned).
  bool temporary() const { return temporary_; }

 private:
  friend class RenderTexturePool;
  int depth_bits_ = 0;
  int samples_ = 1;
  bool temporary_ = false;
};

// A rectangle of a texture shown as a flat picture. `rect` is in texels,
// `pivot` relative to the rectangle (0.5, 0.5 is its centre).
class Sprite : public Asset {
 public:
  // Null (with `error` filled) when the texture is missing, the rectangle is
  // empty or leaves the texture, or pixels_per_unit is not above 0.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixels_per_unit = 100.0f, std::string* error = nullptr);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixels_per_unit() const { return ppu_; }
  // In local units, centred on the pivot.
  Bounds bounds() const;
  // Texture coordinates of the rectangle: (u0, v0, u1, v1).
  Vec4 uv_rect() const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_;
  float ppu_ = 100.0f;
};

}  // namespace host
