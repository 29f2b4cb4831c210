/*
 * Converts between PNG bytes and texture pixels with libpng's simplified png_image interface.
 * Decoding reads the header, checks the size, unpacks everything to 8-bit RGBA in a local buffer
 * and only then touches the texture. Encoding goes the other way, from raw bytes where the layout
 * already fits and pixel by pixel otherwise. Both directions use a negative row stride, because
 * PNG rows run from the top and texture rows from the bottom.
 */
#include "host/render/image.h"

#include <png.h>

#include <cstring>
#include <memory>

namespace host {

namespace {
// Returns false so that a failing bool function can report and return in one statement; a null
// error pointer just drops the text.
bool set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Frees libpng's read or write state on every return path. The image must be zeroed before the
// guard exists, since png_image_free looks at its internal pointer.
struct ImageGuard {
  png_image* image;
  ~ImageGuard() { png_image_free(image); }
};
}  // namespace

bool decode_png(std::span<const uint8_t> bytes, Texture& texture, std::string* error) {
  if (bytes.empty()) return set_error(error, "no PNG data");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ImageGuard guard{&image};
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return set_error(error, std::string("not a PNG picture: ") + image.message);
  // The header alone gives the dimensions, so an oversized picture is turned away before its pixel
  // buffer is allocated.
  if (image.width < 1 || image.height < 1 || image.width > static_cast<png_uint_32>(Texture::kMaxSize) ||
      image.height > static_cast<png_uint_32>(Texture::kMaxSize))
    return set_error(error, "PNG picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                                " is larger than textures may be");
  // This must be set before PNG_IMAGE_SIZE and PNG_IMAGE_ROW_STRIDE are used, as both work from
  // the format. libpng converts palette, grey or 16-bit pictures to it.
  image.format = PNG_FORMAT_RGBA;
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A negative stride stores the first (top) PNG row last: textures start at the bottom.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image)),
                             nullptr))
    return set_error(error, std::string("corrupt PNG picture: ") + image.message);

  TextureFormat f = texture.format();
  if (f == TextureFormat::RGBAFloat) f = TextureFormat::RGBA32;
  if (f == TextureFormat::RGBA32) {
    if (!texture.resize(w, h, f)) return set_error(error, texture.last_error());
    texture.load_raw_data(rgba);
    return true;
  }
  // The remaining formats go through a temporary RGBA32 texture, so that get_pixel and set_pixel
  // do the conversion.
  Texture tmp(w, h, TextureFormat::RGBA32);
  tmp.load_raw_data(rgba);
  if (!texture.resize(w, h, f)) return set_error(error, texture.last_error());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) texture.set_pixel(x, y, tmp.get_pixel(x, y));
  return true;
}

std::vector<uint8_t> encode_png(const Texture& texture, std::string* error) {
  const int w = texture.width(), h = texture.height();
  if (w <= 0 || h <= 0 || texture.raw_data().empty()) {
    set_error(error, "texture '" + texture.name + "' holds no pixels");
    return {};
  }
  const bool rgb = texture.format() == TextureFormat::RGB24;
  const int channels = rgb ? 3 : 4;
  std::vector<uint8_t> pixels;
  if (texture.format() == TextureFormat::RGBA32 || rgb) {
    pixels = texture.raw_data();
  } else {
    pixels.resize(static_cast<size_t>(w) * h * 4);
    size_t i = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color c = texture.get_pixel(x, y);
        // Rounds to the nearest byte and clamps: 0.5 gives 127.5 + 0.5 = 128, and 1 or more gives
        // 255. NaN fails v > 0 and becomes 0.
        for (float v : {c.r, c.g, c.b, c.a}) pixels[i++] = v > 0 ? (v >= 1 ? 255 : static_cast<uint8_t>(v * 255.0f + 0.5f)) : 0;
      }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  ImageGuard guard{&image};
  // Rows are taken as tightly packed: an RGB texture 4 pixels wide has a stride of -12.
  const png_int_32 stride = -static_cast<png_int_32>(w * channels);
  png_alloc_size_t size = 0;
  // This first pass only measures the output; the second one below writes it into a buffer of that
  // size.
  if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), stride, nullptr)) {
    set_error(error, std::string("PNG encoding failed: ") + image.message);
    return {};
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride, nullptr)) {
    set_error(error, std::string("PNG encoding failed: ") + image.message);
    return {};
  }
  out.resize(size);
  return out;
}

// Unlike decode_png, this does not resize the texture or choose its format; load_raw_data decides
// whether the bytes fit.
bool decode_raw(std::span<const uint8_t> bytes, Texture& texture, std::string* error) {
  if (texture.load_raw_data(bytes)) return true;
  return set_error(error, texture.last_error());
}

}  // namespace host
