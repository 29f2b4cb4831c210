#pragma once
// Writes the current view to a PNG file of the persistent folder in one of
// six ways: the platform's screen capture, reading the screen's pixels, or
// rendering every camera into an off-screen target, each at once or after
// the end of the frame. No other component calls it; a scene may carry it.
#include <filesystem>
#include <memory>
#include <string>

#include "host/render/texture.h"
#include "host/scene/component.h"
#include "host/scene/routine.h"

namespace game {

enum class CaptureMethod {
  AppCapture_Asynch = 0,
  AppCapture_Synch = 1,
  ReadPixels_Asynch = 2,
  ReadPixels_Synch = 3,
  RenderToTex_Asynch = 4,
  RenderToTex_Synch = 5,
};

class ScreenShotCapture : public host::Component {
  HOST_TYPE(ScreenShotCapture)
 public:
  // Number of the next temporary capture file ("screenshotBuffer<n>.png").
  static int tempFileCount;

  // Writes the view as PNG to `filePath`, a plain file name in the persistent
  // folder. A method outside 0 to 4 counts as RenderToTex_Synch. A name that
  // is not plain, or a write that fails, is logged as an error.
  void SaveScreenshot(CaptureMethod method, const std::string& filePath);
  // The view as a new RGB24 texture of the screen's size, for the Synch
  // methods; null for the others.
  std::shared_ptr<host::Texture> GetScreenshot(CaptureMethod method);

  // Where the platform capture of AppCapture_Synch goes: the folder in the
  // environment variable TEMP when it holds an absolute path, else the
  // system's temporary folder.
  static std::filesystem::path temp_folder();

 private:
  std::shared_ptr<host::Texture> read_screen();
  std::shared_ptr<host::Texture> render_to_texture();
  std::shared_ptr<host::Texture> app_capture();
  using Take = std::shared_ptr<host::Texture> (ScreenShotCapture::*)();
  // After the end of the frame takes the picture, a frame later writes it.
  host::Routine after_frame(Take take, std::filesystem::path path);
  void write(const host::Texture& picture, const std::filesystem::path& path);
};

}  // namespace game
