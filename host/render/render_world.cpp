/*
 * Runs camera renders and records what they drew, without rasterising: a render clears its target,
 * calls component callbacks and lists the renderers its mask lets through. The render phase sends
 * the enabled cameras through render() in depth order, and callbacks may enter render() again,
 * with stack_ tracking the nesting. Callbacks can destroy cameras, objects and renderers, so what
 * must outlive a callback is held by Ref and tested again afterwards. Pass records last until the
 * next frame begins.
 */
#include "host/render/render_world.h"

#include <algorithm>

#include "host/render/effects.h"
#include "host/render/renderer.h"

namespace host {

RenderWorld::RenderWorld(World& w) : WorldService(w), screen_(1280, 720, TextureFormat::RGBA32) {
  screen_.name = "Screen";
}

bool RenderWorld::set_screen_size(int width, int height) {
  if (!screen_.resize(width, height)) {
    world().log().error("screen size refused: " + screen_.last_error());
    return false;
  }
  return true;
}

bool RenderWorld::read_pixels(Texture& dest, RectInt src, int dx, int dy) {
  const Texture& from = active_ ? static_cast<const Texture&>(*active_) : static_cast<const Texture&>(screen_);
  if (from.raw_data().empty() || dest.raw_data().empty()) {
    world().log().error("reading pixels: " + std::string(from.raw_data().empty() ? "the source" : "the texture") +
                        " holds no pixels");
    return false;
  }
  bool whole = true;
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      // Pixels are tested one by one, so a partial overlap is still copied: with src.x = -2, width
      // 4 and dx = 0, two columns are skipped and source columns 0 and 1 land in 2 and 3. An empty
      // rectangle copies nothing and returns true.
      int sx = src.x + x, sy = src.y + y, tx = dx + x, ty = dy + y;
      if (sx < 0 || sy < 0 || sx >= from.width() || sy >= from.height() || tx < 0 || ty < 0 || tx >= dest.width() ||
          ty >= dest.height()) {
        whole = false;
        continue;
      }
      dest.set_pixel(tx, ty, from.get_pixel(sx, sy));
    }
  if (!whole)
    world().log().warning("reading pixels: part of the rectangle (" + std::to_string(src.x) + ", " +
                          std::to_string(src.y) + ", " + std::to_string(src.width) + ", " +
                          std::to_string(src.height) + ") lies outside the source or the texture");
  return whole;
}

std::shared_ptr<RenderTexture> RenderWorld::get_temporary(int width, int height, int depth_bits, TextureFormat format,
                                                          int samples) {
  auto t = pool_.get(width, height, depth_bits, format, samples);
  if (!t)
    world().log().error("no temporary render texture of " + std::to_string(width) + "x" + std::to_string(height) +
                        ": the size is out of 1.." + std::to_string(Texture::kMaxSize));
  return t;
}

void RenderWorld::release_temporary(const std::shared_ptr<RenderTexture>& t) {
  if (!t) return;
  if (!pool_.release(t))
    world().log().warning("render texture '" + t->name + "' released to the pool twice or not from the pool");
}

Camera* RenderWorld::current_camera() const { return stack_.empty() ? nullptr : stack_.back().camera; }
std::optional<Eye> RenderWorld::current_eye() const { return stack_.empty() ? std::nullopt : stack_.back().eye; }

std::vector<Camera*> RenderWorld::cameras() const {
  std::vector<Camera*> out;
  for (Camera* c : world().find_components<Camera>())
    if (c->active_and_enabled()) out.push_back(c);
  // Lower depth renders first; the stable sort leaves cameras of equal depth in the order the
  // world lists them.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

template <class Fn>
void RenderWorld::each_callback(SceneObject& o, Fn&& fn) {
  // The components are copied into Refs first because a callback may add or remove some. The tests
  // run just before each call, so a component disabled by an earlier callback is passed over.
  std::vector<Ref<Component>> comps;
  for (const auto& c : o.components()) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || c == &o.transform() || !c->active_and_enabled() || !world().runs(*c)) continue;
    fn(*c);
  }
}

namespace {
bool in_mask(int mask, int layer) {
  // The range test comes first because shifting by 32 or more is undefined. Mask 5 (binary 101)
  // admits layers 0 and 2.
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}
}  // namespace

void RenderWorld::render(Camera& camera, std::optional<Eye> eye) {
  // Callbacks that render each other's cameras would otherwise recurse without end. The error is
  // logged once, until on_frame_begin clears the flag.
  if (static_cast<int>(stack_.size()) >= kMaxNesting) {
    if (!nesting_warned_)
      world().log().error("renders nested more than " + std::to_string(kMaxNesting) +
                              " deep; the inner render of this camera is skipped",
                          camera.name());
    nesting_warned_ = true;
    return;
  }
  Ref<Camera> cam(&camera);
  SceneObject& obj = camera.object();
  Ref<SceneObject> obj_ref(&obj);
  stack_.push_back({&camera, eye});
  struct Pop {
    // Popping in a destructor covers every return below. It refers to the vector, not to the
    // entry, since nested pushes may move the entries.
    std::vector<Active>& s;
    ~Pop() { s.pop_back(); }
  } pop{stack_};

  // Start order: a render's record comes before those of the renders nested in it.
  const size_t slot = passes_.size();
  // Past the limit the render still runs but leaves no record. The slot is kept as an index
  // because nested renders can reallocate passes_.
  if (slot < kMaxPassRecords) {
    passes_.emplace_back();
    passes_.back().camera = cam;
    passes_.back().eye = eye;
  }

  each_callback(obj, [&](Component& c) {
    if (cam) c.on_before_render(*cam);
  });
  if (!cam || !obj_ref) return;

  // Camera and world settings are read after the on_before_render callbacks, so changes made there
  // count for this render.
  RenderPass pass;
  pass.camera = cam;
  pass.eye = eye;
  pass.nesting = static_cast<int>(stack_.size()) - 1;
  pass.target = camera.target_texture;
  pass.view = camera.view_for(eye);
  pass.projection = camera.projection_for(eye);
  pass.culling_mask = camera.culling_mask;
  pass.replacement = camera.replacement_shader();
  pass.inverted_culling = inverted_culling_;
  pass.pixel_light_count = pixel_lights_;
  if (camera.clear_mode == ClearMode::Skybox) {
    if (Skybox* own = obj.get<Skybox>(); own && own->active_and_enabled() && own->material)
      pass.skybox = own->material;
    else
      pass.skybox = skybox_;
  }
  // Other clear modes leave the target's earlier pixels in place. The target is the camera's own
  // or the screen; the active texture plays no part here.
  if (camera.clear_mode == ClearMode::Skybox || camera.clear_mode == ClearMode::SolidColor) {
    // Without a rasteriser the sky has no pixels of its own: both clear to the background colour.
    Texture* target = &screen_;
    if (pass.target) {
      pass.target->create();
      target = pass.target.get();
    }
    target->fill(camera.background_color);
    pass.cleared = true;
    pass.clear_color = camera.background_color;
  }

  // The list is fixed before any draw callback runs, so renderers created by those callbacks wait
  // for a later render.
  std::vector<Ref<Renderer>> list;
  for (Renderer* r : world().find_components<Renderer>()) list.emplace_back(r);
  // This copy keeps one mask for the whole pass, even if a callback changes the camera's.
  const int mask = camera.culling_mask;
  for (auto& ref : list) {
    Renderer* r = ref.get();
    if (!r || !r->active_and_enabled() || !in_mask(mask, r->object().layer)) continue;
    each_callback(r->object(), [&](Component& c) {
      if (cam) c.on_about_to_draw(*cam);
    });
    if (!cam) return;  // a callback destroyed the camera
    // A renderer destroyed by its own object's callbacks is neither stamped nor listed.
    if (!ref) continue;
    r->last_drawn_ = world().time().frame;
    pass.drawn.push_back(ref);
  }
  // Stored before on_after_render, so those callbacks find the finished record in passes(). The
  // test fails when no slot was reserved.
  if (slot < passes_.size()) passes_[slot] = std::move(pass);

  if (obj_ref)
    each_callback(obj, [&](Component& c) {
      if (cam) c.on_after_render(*cam);
    });
}

void RenderWorld::on_frame_begin() {
  passes_.clear();
  nesting_warned_ = false;
}

void RenderWorld::animation_phase(float dt) {
  for (ParticleSystem* p : world().find_components<ParticleSystem>())
    if (p->active_and_enabled()) p->simulate(dt);
}

void RenderWorld::render_phase() {
  // Rendering one camera may destroy or disable a later one, so the order is held as Refs and
  // tested again at each turn.
  std::vector<Ref<Camera>> order;
  for (Camera* c : cameras()) order.emplace_back(c);
  for (auto& c : order)
    if (c && c->active_and_enabled()) render(*c);
}

void RenderWorld::end_of_frame() { pool_.end_frame(); }

}  // namespace host
