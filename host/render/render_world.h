#pragma once
// The world's rendering: the render phase of the frame, the screen, render
// settings, the pool of temporary render textures, and a record of what
// each camera render drew in the current frame.
//
// A camera render, for camera C (and possibly one eye):
//   1. every enabled component on C's object gets on_before_render(C);
//   2. C's target (its target texture, else the screen) is cleared to C's
//      background colour when C clears to a colour or to the sky;
//   3. for every renderer that is enabled, on an active object whose layer is
//      in C's culling mask, in scene order: every enabled component on the
//      renderer's object gets on_about_to_draw(C), then the renderer is drawn;
//   4. every enabled component on C's object gets on_after_render(C).
// Callbacks may render other cameras; renders nest up to kMaxNesting deep.
// There is no view-volume culling: every renderer in the mask is drawn.
// In editor mode only components that run while edited get the callbacks.
#include <memory>
#include <optional>
#include <vector>

#include "host/render/camera.h"
#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/render/texture_pool.h"
#include "host/scene/world.h"

namespace host {

class Renderer;

// One camera render.
struct RenderPass {
  Ref<Camera> camera;
  std::optional<Eye> eye;  // unset: the camera's own (mono) matrices
  int nesting = 0;         // 0 for renders not started inside another render
  std::shared_ptr<RenderTexture> target;  // null: the screen
  bool cleared = false;
  Color clear_color;
  std::shared_ptr<Material> skybox;  // the sky it cleared to, if any
  Mat4 view, projection;
  int culling_mask = -1;
  std::shared_ptr<Shader> replacement;
  bool inverted_culling = false;
  int pixel_light_count = 0;
  std::vector<Ref<Renderer>> drawn;  // in drawing order
};

class RenderWorld : public WorldService {
 public:
  static constexpr int kMaxNesting = 16;
  static constexpr size_t kMaxPassRecords = 4096;

  explicit RenderWorld(World& w);
  int order() const override { return 100; }

  // ---- Screen ----
  int screen_width() const { return screen_.width(); }
  int screen_height() const { return screen_.height(); }
  // Sizes out of 1..Texture::kMaxSize are refused.
  bool set_screen_size(int width, int height);
  const Texture& screen() const { return screen_; }
  Texture& screen() { return screen_; }

  // The texture pixel reads come from; null: the screen.
  const std::shared_ptr<RenderTexture>& active_texture() const { return active_; }
  void set_active_texture(std::shared_ptr<RenderTexture> t) { active_ = std::move(t); }
  // Copies the `source` rectangle of the active texture (or the screen) into
  // `dest` at (dest_x, dest_y). What lies outside either is skipped; false
  // when anything was, or when the source holds no pixels.
  bool read_pixels(Texture& dest, RectInt source, int dest_x = 0, int dest_y = 0);

  // ---- Settings ----
  // The scene's sky, shown by cameras that clear to the sky and have no
  // skybox of their own.
  const std::shared_ptr<Material>& skybox() const { return skybox_; }
  void set_skybox(std::shared_ptr<Material> m) { skybox_ = std::move(m); }
  Color ambient_light{0.2f, 0.2f, 0.2f, 1.0f};
  // Quality: most lights lit per pixel.
  int pixel_light_count() const { return pixel_lights_; }
  void set_pixel_light_count(int n) { pixel_lights_ = n < 0 ? 0 : n; }
  // Reverses which triangle side is culled (for mirrored renders).
  bool inverted_culling() const { return inverted_culling_; }
  void set_inverted_culling(bool on) { inverted_culling_ = on; }

  // ---- Temporary render textures ----
  std::shared_ptr<RenderTexture> get_temporary(int width, int height, int depth_bits = 0,
                                               TextureFormat format = TextureFormat::RGBA32, int samples = 1);
  void release_temporary(const std::shared_ptr<RenderTexture>& t);
  RenderTexturePool& pool() { return pool_; }

  // ---- Rendering ----
  // Renders a camera now (Camera::render and render_eye come here).
  void render(Camera& camera, std::optional<Eye> eye = std::nullopt);
  Camera* current_camera() const;
  std::optional<Eye> current_eye() const;
  // Every render since the current frame began (or the last frame's, between frames).
  const std::vector<RenderPass>& passes() const { return passes_; }
  // The enabled cameras on active objects, in the order they render.
  std::vector<Camera*> cameras() const;

  void on_frame_begin() override;
  void animation_phase(float dt) override;
  void render_phase() override;
  void end_of_frame() override;

 private:
  struct Active {
    Camera* camera;
    std::optional<Eye> eye;
  };
  template <class Fn>
  void each_callback(SceneObject& o, Fn&& fn);
  Texture screen_;
  std::shared_ptr<RenderTexture> active_;
  std::shared_ptr<Material> skybox_;
  int pixel_lights_ = 4;
  bool inverted_culling_ = false;
  RenderTexturePool pool_;
  std::vector<Active> stack_;
  std::vector<RenderPass> passes_;
  bool nesting_warned_ = false;
};

}  // namespace host
