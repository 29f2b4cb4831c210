/*
 * Lends out render textures and keeps a shared pointer to each in its entries, which are either in
 * use or idle. A request reuses an idle entry that matches exactly or adds a new one. Idle entries
 * age by one with each end_frame() until they are dropped.
 */
#include "host/render/texture_pool.h"

#include <algorithm>

namespace host {

void RenderTexturePool::reclaim_abandoned() {
  for (Entry& e : entries_)
    if (e.in_use && e.texture.use_count() == 1) {
      e.in_use = false;
      e.idle_frames = 0;
      e.texture->temporary_ = false;
    }
}

std::shared_ptr<RenderTexture> RenderTexturePool::get(int width, int height, int depth_bits, TextureFormat format,
                                                      int samples) {
  if (width < 1 || height < 1 || width > Texture::kMaxSize || height > Texture::kMaxSize) return nullptr;
  reclaim_abandoned();
  // Never allocated; it only rounds depth bits and samples as a real texture does, so a request
  // for 20 bits matches an entry with 24.
  RenderTexture probe(1, 1, depth_bits, format);
  probe.set_samples(samples);
  for (Entry& e : entries_) {
    RenderTexture& t = *e.texture;
    if (e.in_use || t.width() != width || t.height() != height || t.format() != format ||
        t.depth_bits() != probe.depth_bits() || t.samples() != probe.samples())
      continue;
    e.in_use = true;
    e.idle_frames = 0;
    t.temporary_ = true;
    // Does nothing when the bytes still exist, so a reused texture shows its old pixels until it
    // is cleared.
    t.create();
    return e.texture;
  }
  auto t = std::make_shared<RenderTexture>(width, height, depth_bits, format);
  t->set_samples(samples);
  t->name = "Temporary " + std::to_string(width) + "x" + std::to_string(height) + " #" + std::to_string(++made_);
  t->hidden = true;
  t->never_stored = true;
  t->temporary_ = true;
  t->create();
  entries_.push_back({t, true, 0});
  return t;
}

bool RenderTexturePool::release(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return false;
  for (Entry& e : entries_)
    if (e.texture == texture) {
      if (!e.in_use) return false;
      e.in_use = false;
      e.idle_frames = 0;
      texture->temporary_ = false;
      return true;
    }
  return false;
}

void RenderTexturePool::end_frame() {
  reclaim_abandoned();
  // With kKeepFrames at 30, an idle entry survives 30 calls and is dropped in the 31st.
  for (Entry& e : entries_)
    if (!e.in_use) ++e.idle_frames;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                // Whoever still holds a dropped texture keeps it whole.
                                [](const Entry& e) { return !e.in_use && e.idle_frames > kKeepFrames; }),
                 entries_.end());
}

// Forgets lent textures too: their holders keep them alive, but a later release() returns false.
void RenderTexturePool::clear() { entries_.clear(); }

int RenderTexturePool::free_count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.in_use; }));
}

}  // namespace host
