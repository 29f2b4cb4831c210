#pragma once
// Pictures in and out of textures: PNG files (through libpng) and raw bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/render/texture.h"

namespace host {

// Decodes PNG file bytes into `texture`, which takes the picture's own size.
// An 8-bit format of the texture is kept (RGB24 drops the alpha); any other
// becomes RGBA32. A corrupt or oversized picture returns false with `error`
// filled and leaves the texture as it was.
bool decode_png(std::span<const uint8_t> bytes, Texture& texture, std::string* error = nullptr);

// Encodes a texture as PNG file bytes: RGB for RGB24 textures, RGBA for the
// others. Empty (with `error` filled) when the texture holds no pixels.
std::vector<uint8_t> encode_png(const Texture& texture, std::string* error = nullptr);

// Raw bytes in the texture's own layout (see Texture::raw_data) and back.
inline std::vector<uint8_t> encode_raw(const Texture& texture) { return texture.raw_data(); }
bool decode_raw(std::span<const uint8_t> bytes, Texture& texture, std::string* error = nullptr);

}  // namespace host
