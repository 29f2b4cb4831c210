/*
 * Turns a capture request into a PNG on disk. SaveScreenshot resolves the target path first, then
 * hands the work to the host's capture, starts a routine that waits for the end of the frame, or
 * takes the picture at once through GetScreenshot. Each route that holds a picture in memory ends
 * in write, which encodes it and logs a failure instead of throwing. The capture helpers share
 * nothing but the temporary file counter, and each returns a new texture of the screen's size.
 */
#include "game_flow/screenshot_capture.h"

#include <cstdlib>
#include <vector>

#include "host/io/files.h"
#include "host/render/camera.h"
#include "host/render/image.h"
#include "host/render/render_world.h"
#include "host/render/screen_capture.h"
#include "host/scene/world.h"

namespace game {

int ScreenShotCapture::tempFileCount = 0;

namespace {
std::shared_ptr<host::Texture> screen_sized(host::RenderWorld& rw) {
  return std::make_shared<host::Texture>(rw.screen_width(), rw.screen_height(), host::TextureFormat::RGB24);
}
}  // namespace

std::filesystem::path ScreenShotCapture::temp_folder() {
  // An unset TEMP would put the file at the root of the file system.
  const char* temp = std::getenv("TEMP");
  // The null test has to come first, since no path can be built from a null pointer. A relative
  // value such as "cache" falls through to the system folder.
  if (temp && std::filesystem::path(temp).is_absolute()) return temp;
  return std::filesystem::temp_directory_path();
}

void ScreenShotCapture::SaveScreenshot(CaptureMethod method, const std::string& filePath) {
  std::filesystem::path path;
  try {
    // Resolved before the switch, so a rejected name ends the call before a capture or a routine
    // is started.
    path = host::files().persistent_path(filePath);
  } catch (const host::FileError& e) {
    log().error(std::string("ScreenShotCapture: no screenshot written: ") + e.what(), object().name);
    return;
  }
  switch (method) {
    case CaptureMethod::AppCapture_Asynch:
      host::capture_screen(world(), path);
      return;
    case CaptureMethod::ReadPixels_Asynch:
      start_routine(after_frame(&ScreenShotCapture::read_screen, path), "ReadPixels_Asynch");
      return;
    case CaptureMethod::RenderToTex_Asynch:
      start_routine(after_frame(&ScreenShotCapture::render_to_texture, path), "RenderToTex_Asynch");
      return;
    case CaptureMethod::AppCapture_Synch:
    case CaptureMethod::ReadPixels_Synch:
      break;
    default:
      // Value 5 and values outside the enum, such as 9, both arrive here, so GetScreenshot below
      // gets one of the three methods it answers.
      method = CaptureMethod::RenderToTex_Synch;
      break;
  }
  if (std::shared_ptr<host::Texture> picture = GetScreenshot(method)) write(*picture, path);
}

std::shared_ptr<host::Texture> ScreenShotCapture::GetScreenshot(CaptureMethod method) {
  switch (method) {
    case CaptureMethod::RenderToTex_Synch:
      return render_to_texture();
    case CaptureMethod::ReadPixels_Synch:
      return read_screen();
    case CaptureMethod::AppCapture_Synch:
      return app_capture();
    default:
      return nullptr;
  }
}

std::shared_ptr<host::Texture> ScreenShotCapture::read_screen() {
  host::RenderWorld& rw = world().service<host::RenderWorld>();
  auto picture = screen_sized(rw);
  rw.read_pixels(*picture, {0, 0, rw.screen_width(), rw.screen_height()});
  return picture;
}

std::shared_ptr<host::Texture> ScreenShotCapture::render_to_texture() {
  host::RenderWorld& rw = world().service<host::RenderWorld>();
  auto target = std::make_shared<host::RenderTexture>(rw.screen_width(), rw.screen_height(), 24);
  target->create();  // black when no camera renders
  // Handles rather than raw pointers, because rendering one camera may destroy another or itself.
  // They are tested before the render and again before the texture is put back.
  std::vector<host::Ref<host::Camera>> cameras;
  for (host::Camera* c : rw.cameras()) cameras.emplace_back(c);
  for (auto& c : cameras) {
    if (!c) continue;
    // A camera that draws into its own texture (a mirror) keeps it afterwards.
    std::shared_ptr<host::RenderTexture> own = c->target_texture;
    // The cameras share one target and draw into it in list order.
    c->target_texture = target;
    c->render();
    if (c) c->target_texture = own;
  }
  // read_pixels takes its pixels from the active texture, so the target is made active for the
  // read and the previous one is put back afterwards.
  const std::shared_ptr<host::RenderTexture> active = rw.active_texture();
  rw.set_active_texture(target);
  auto picture = screen_sized(rw);
  rw.read_pixels(*picture, {0, 0, rw.screen_width(), rw.screen_height()});
  rw.set_active_texture(active);
  return picture;
}

std::shared_ptr<host::Texture> ScreenShotCapture::app_capture() {
  host::RenderWorld& rw = world().service<host::RenderWorld>();
  const std::filesystem::path temp = temp_folder() / ("screenshotBuffer" + std::to_string(tempFileCount) + ".png");
  // Counted up before the capture is tried, so a failed attempt uses up its number too: 0 gives
  // screenshotBuffer0.png and the next call uses 1.
  ++tempFileCount;
  // Created outside the try block so that a failure still returns a texture and not null.
  auto picture = screen_sized(rw);
  try {
    // Written now rather than at the end of the frame, so that the fetch
    // below finds this frame's picture instead of none.
    host::write_screen_png(world(), temp);
    std::vector<uint8_t> bytes = host::files().read_bytes(temp);
    std::string error;
    if (!host::decode_png(bytes, *picture, &error))
      log().warning("ScreenShotCapture: " + temp.string() + ": " + error + "; the screenshot is blank", object().name);
    host::files().delete_file(temp);
  } catch (const host::FileError& e) {
    log().warning(std::string("ScreenShotCapture: ") + e.what() + "; the screenshot is blank", object().name);
  }
  return picture;
}

// The path is taken by value because the routine outlives the call that started it; a reference
// would dangle after the first wait.
host::Routine ScreenShotCapture::after_frame(Take take, std::filesystem::path path) {
  co_await host::wait_end_of_frame();
  std::shared_ptr<host::Texture> picture = (this->*take)();
  co_await host::wait_frames(1);
  write(*picture, path);
}

void ScreenShotCapture::write(const host::Texture& picture, const std::filesystem::path& path) {
  std::string error;
  std::vector<uint8_t> png = host::encode_png(picture, &error);
  try {
    // Thrown so that a failed encoding reaches the same log line as a failed write, and no empty
    // file is written.
    if (png.empty()) throw host::FileError(path, "the picture cannot be encoded: " + error);
    host::files().write_bytes(path, png);
  } catch (const host::FileError& e) {
    log().error(std::string("ScreenShotCapture: ") + e.what(), object().name);
  }
}

HOST_REGISTER(ScreenShotCapture, host::Component) {}

}  // namespace game
