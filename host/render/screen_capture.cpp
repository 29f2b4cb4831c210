/*
 * Turns the screen texture into PNG bytes and hands them to files() to be written. The immediate
 * path throws on failure, while the deferred one runs the same steps as an end-of-frame callback
 * and turns a FileError into a log entry.
 */
#include "host/render/screen_capture.h"

#include "host/io/files.h"
#include "host/render/image.h"
#include "host/render/render_world.h"

namespace host {

namespace {
// The screen's pixels without alpha, in a texture of its size.
void screen_rgb(const Texture& screen, Texture& rgb) {
  rgb.resize(screen.width(), screen.height(), TextureFormat::RGB24);
  const size_t n = static_cast<size_t>(screen.width()) * screen.height();
  const std::vector<uint8_t>& from = screen.raw_data();
  // A screen with a size but no bytes also goes this way: get_pixels() is then empty, set_pixels()
  // refuses it, and rgb stays black.
  if (screen.format() != TextureFormat::RGBA32 || from.size() < n * 4) {
    rgb.set_pixels(screen.get_pixels());  // another layout: through colours
    return;
  }
  std::vector<uint8_t> to(n * 3);
  for (size_t i = 0; i < n; ++i)
    for (size_t c = 0; c < 3; ++c) to[i * 3 + c] = from[i * 4 + c];
  rgb.load_raw_data(to);
}
}  // namespace

void write_screen_png(World& world, const std::filesystem::path& path) {
  Texture rgb;
  screen_rgb(world.service<RenderWorld>().screen(), rgb);
  std::string error;
  std::vector<uint8_t> png = encode_png(rgb, &error);
  if (png.empty()) throw FileError(path, "the screen cannot be encoded: " + error);
  files().write_bytes(path, png);
}

void capture_screen(World& world, std::filesystem::path path) {
  // The path is moved into the callback, which outlives this call; world is held by reference and
  // must still exist then.
  world.at_end_of_frame({}, [&world, path = std::move(path)] {
    try {
      write_screen_png(world, path);
    } catch (const FileError& e) {
      world.log().error(std::string("screen capture: ") + e.what());
    }
  });
}

}  // namespace host
