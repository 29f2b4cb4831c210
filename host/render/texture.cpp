/*
 * Stores texels as packed bytes and converts them to and from float colours with encode() and
 * decode(). A fill is only recorded as one encoded pixel: pixel access writes it out first, while
 * replacing or reallocating the bytes cancels it. Render textures use the same storage but set
 * their size and allocate separately, so a size without bytes is a normal state for them. Sprites
 * share ownership of a texture and work out bounds and texture coordinates from a rectangle of it.
 */
#include "host/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

int bytes_per_pixel(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32: return 4;
    case TextureFormat::RGB24: return 3;
    case TextureFormat::Alpha8: return 1;
    case TextureFormat::RGBAFloat: return 16;
  }
  return 4;
}

const char* to_string(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGBA32: return "RGBA32";
    case TextureFormat::ARGB32: return "ARGB32";
    case TextureFormat::RGB24: return "RGB24";
    case TextureFormat::Alpha8: return "Alpha8";
    case TextureFormat::RGBAFloat: return "RGBAFloat";
  }
  return "?";
}

namespace {
bool size_ok(int w, int h) { return w >= 1 && h >= 1 && w <= Texture::kMaxSize && h <= Texture::kMaxSize; }

uint8_t to_byte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. A byte that went through
  // from_byte() comes back unchanged.
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
float from_byte(uint8_t b) { return static_cast<float>(b) / 255.0f; }

int wrap(int i, int n, WrapMode m) {
  if (i >= 0 && i < n) return i;
  switch (m) {
    case WrapMode::Clamp: return i < 0 ? 0 : n - 1;
    case WrapMode::Repeat: {
      int r = i % n;
      // A C++ remainder takes the sign of the dividend. With n = 4, index -1 leaves -1, and adding
      // 4 gives texel 3.
      return r < 0 ? r + n : r;
    }
    case WrapMode::Mirror: {
      int period = 2 * n;
      int r = i % period;
      if (r < 0) r += period;
      // The second half of the period runs backwards and repeats the edge texel. With n = 4, index
      // 4 gives 7 - 4 = 3, index 5 gives 2, and index -1 becomes 7 and then 0.
      return r < n ? r : period - 1 - r;
    }
  }
  return 0;
}

Color decode(const uint8_t* p, TextureFormat f) {
  switch (f) {
    case TextureFormat::RGBA32: return {from_byte(p[0]), from_byte(p[1]), from_byte(p[2]), from_byte(p[3])};
    case TextureFormat::ARGB32: return {from_byte(p[1]), from_byte(p[2]), from_byte(p[3]), from_byte(p[0])};
    case TextureFormat::RGB24: return {from_byte(p[0]), from_byte(p[1]), from_byte(p[2]), 1.0f};
    case TextureFormat::Alpha8: return {1.0f, 1.0f, 1.0f, from_byte(p[0])};
    case TextureFormat::RGBAFloat: {
      float v[4];
      // Copied rather than read through a float pointer, because p points into a byte buffer.
      std::memcpy(v, p, sizeof v);
      return {v[0], v[1], v[2], v[3]};
    }
  }
  return {};
}

void encode(uint8_t* p, TextureFormat f, Color c) {
  switch (f) {
    case TextureFormat::RGBA32:
      p[0] = to_byte(c.r), p[1] = to_byte(c.g), p[2] = to_byte(c.b), p[3] = to_byte(c.a);
      break;
    case TextureFormat::ARGB32:
      p[0] = to_byte(c.a), p[1] = to_byte(c.r), p[2] = to_byte(c.g), p[3] = to_byte(c.b);
      break;
    case TextureFormat::RGB24:
      p[0] = to_byte(c.r), p[1] = to_byte(c.g), p[2] = to_byte(c.b);
      break;
    case TextureFormat::Alpha8:
      p[0] = to_byte(c.a);
      break;
    case TextureFormat::RGBAFloat: {
      float v[4] = {c.r, c.g, c.b, c.a};
      std::memcpy(p, v, sizeof v);
      break;
    }
  }
}
}  // namespace

// ---------------------------------------------------------------- Texture

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps) : format_(format), mipmaps_(mipmaps) {
  // A constructor cannot return failure, so width and height stay 0 and there are no bytes; the
  // pixel methods then take their empty paths.
  if (!size_ok(width, height)) {
    fail("texture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of 1.." +
         std::to_string(kMaxSize));
    return;
  }
  width_ = width;
  height_ = height;
  allocate_pixels();
}

bool Texture::resize(int width, int height) { return resize(width, height, format_); }

bool Texture::resize(int width, int height, TextureFormat format) {
  if (!size_ok(width, height))
    return fail("texture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of 1.." +
                std::to_string(kMaxSize));
  width_ = width;
  height_ = height;
  format_ = format;
  // Must come after the three assignments, since it computes the byte count from them. It also
  // cancels a pending fill, whose pixel was encoded for the old format.
  allocate_pixels();
  return true;
}

Color Texture::get_pixel(int x, int y) const {
  if (width_ <= 0 || height_ <= 0 || !has_pixels()) return Color::clear();
  settle();
  // The check at the top keeps the size above 0, which wrap() needs for its remainder.
  x = wrap(x, width_, wrap_u_);
  y = wrap(y, height_, wrap_v_);
  const int bpp = bytes_per_pixel(format_);
  return decode(&data_[(static_cast<size_t>(y) * width_ + x) * bpp], format_);
}

void Texture::set_pixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !has_pixels()) return;
  // A pending fill has to be written before this texel; written later, it would cover the new
  // colour.
  settle();
  const int bpp = bytes_per_pixel(format_);
  encode(&data_[(static_cast<size_t>(y) * width_ + x) * bpp], format_, c);
}

std::vector<Color> Texture::get_pixels() const {
  std::vector<Color> out;
  if (!has_pixels()) return out;
  out.reserve(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(get_pixel(x, y));
  return out;
}

bool Texture::set_pixels(const std::vector<Color>& pixels) {
  if (pixels.size() != static_cast<size_t>(width_) * height_ || !has_pixels())
    return fail(std::to_string(pixels.size()) + " pixels for a " + std::to_string(width_) + "x" +
                std::to_string(height_) + " texture");
  fill_pending_ = false;  // every pixel is written below
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) set_pixel(x, y, pixels[static_cast<size_t>(y) * width_ + x]);
  return true;
}

void Texture::fill(Color c) {
  if (!has_pixels()) return;
  // Encoded at once in the current format, at most 16 bytes. A second fill before any access
  // simply replaces the first.
  encode(fill_bytes_, format_, c);
  fill_pending_ = true;
}

// Const so that reading methods can call it, which is why data_ and fill_pending_ are mutable. A
// read may therefore write, and threads sharing a texture need their own locking while a fill is
// pending.
void Texture::write_fill() const {
  fill_pending_ = false;
  const size_t bpp = static_cast<size_t>(bytes_per_pixel(format_));
  const size_t n = data_.size() - data_.size() % bpp;
  if (n == 0) return;
  // When all bytes of the pixel are equal, as in opaque white RGBA32 with four times 255, a single
  // memset does the whole job.
  if (std::all_of(fill_bytes_, fill_bytes_ + bpp, [&](uint8_t b) { return b == fill_bytes_[0]; })) {
    std::memset(data_.data(), fill_bytes_[0], n);
    return;
  }
  // One pixel, then doubling copies of what is written.
  std::memcpy(data_.data(), fill_bytes_, bpp);
  // Five RGB24 pixels take 15 bytes: done goes 3, 6, 12, and the last chunk is min(12, 3) = 3. A
  // chunk is never longer than done, so source and target do not overlap, as memcpy requires.
  for (size_t done = bpp; done < n;) {
    const size_t chunk = std::min(done, n - done);
    std::memcpy(data_.data() + done, data_.data(), chunk);
    done += chunk;
  }
}

bool Texture::load_raw_data(std::span<const uint8_t> bytes) {
  size_t want = static_cast<size_t>(width_) * height_ * bytes_per_pixel(format_);
  // want is 0 only without a size. A released render texture keeps its size, so loading bytes into
  // it also makes is_created() true.
  if (want == 0 || bytes.size() != want)
    return fail(std::to_string(bytes.size()) + " bytes of raw data for a " + std::to_string(width_) + "x" +
                std::to_string(height_) + " " + to_string(format_) + " texture, which takes " + std::to_string(want));
  // Left set, the old fill would overwrite the loaded bytes at the next access.
  fill_pending_ = false;
  data_.assign(bytes.begin(), bytes.end());
  return true;
}

// ---------------------------------------------------------------- RenderTexture

RenderTexture::RenderTexture(int width, int height, int depth_bits, TextureFormat format) {
  format_ = format;
  set_depth_bits(depth_bits);
  // Sets the size without allocating; the bytes come with create(). After a refused size the
  // texture stays 0x0 and create() fails too.
  set_size(width, height);
  set_wrap_mode(WrapMode::Clamp);
}

void RenderTexture::set_depth_bits(int bits) {
  depth_bits_ = bits <= 0 ? 0 : bits <= 16 ? 16 : bits <= 24 ? 24 : 32;
}

void RenderTexture::set_samples(int n) { samples_ = n <= 1 ? 1 : n <= 2 ? 2 : n <= 4 ? 4 : 8; }

bool RenderTexture::set_size(int width, int height) {
  if (!size_ok(width, height))
    return fail("render texture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of 1.." +
                std::to_string(kMaxSize));
  // Pixel offsets are computed from the width, so bytes of the old size cannot stay. They are
  // dropped even when the size given is the current one.
  release();
  width_ = width;
  height_ = height;
  return true;
}

bool RenderTexture::create() {
  // An existing texture keeps its pixels; only a new allocation starts at zero.
  if (is_created()) return true;
  if (!size_ok(width_, height_)) return fail("render texture '" + name + "' has no valid size");
  allocate_pixels();
  return true;
}

void RenderTexture::release() { free_pixels(); }

// ---------------------------------------------------------------- Sprite

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float ppu,
                                       std::string* error) {
  auto bad = [&](std::string why) -> std::shared_ptr<Sprite> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (!texture) return bad("a sprite needs a texture");
  if (!(ppu > 0) || std::isinf(ppu)) return bad("pixels per unit must be above 0");
  // The negated comparisons also refuse NaN. The 1e-3 slack absorbs float rounding: in a texture
  // 64 wide, a right edge at 64.0005 passes and one at 64.01 does not.
  if (!(rect.width > 0) || !(rect.height > 0) || !(rect.x >= 0) || !(rect.y >= 0) ||
      rect.x + rect.width > static_cast<float>(texture->width()) + 1e-3f ||
      rect.y + rect.height > static_cast<float>(texture->height()) + 1e-3f)
    return bad("sprite rectangle (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
               std::to_string(rect.width) + ", " + std::to_string(rect.height) + ") is not inside the " +
               std::to_string(texture->width()) + "x" + std::to_string(texture->height()) + " texture");
  auto s = std::make_shared<Sprite>();
  s->name = texture->name;
  // Moved only now, because the checks and the name above still read through the pointer.
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->ppu_ = ppu;
  return s;
}

Bounds Sprite::bounds() const {
  Vec3 size{rect_.width / ppu_, rect_.height / ppu_, 0};
  // The origin lies at the pivot. A 200x100 rectangle at 100 pixels per unit measures 2x1; pivot
  // (0, 0) puts the centre at (1, 0.5), and pivot (0.5, 0.5) puts it at the origin.
  Vec3 centre{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0};
  return Bounds(centre, size);
}

Vec4 Sprite::uv_rect() const {
  if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return {};
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  // An x of 16 and a width of 32 in a texture 64 wide give u from 0.25 to 0.75. The texture's size
  // is read on each call, so resizing it shifts these values while rect_ stays.
  return {rect_.x / w, rect_.y / h, (rect_.x + rect_.width) / w, (rect_.y + rect_.height) / h};
}

}  // namespace host
