#pragma once
// A pool of temporary render textures: get one of a size, use it, release
// it; a later get of the same kind hands the released one back instead of
// making a new one.
#include <memory>
#include <vector>

#include "host/render/texture.h"

namespace host {

class RenderTexturePool {
 public:
  // Frames a released texture waits for reuse before it is freed.
  static constexpr int kKeepFrames = 30;

  // A texture of that size, depth bits, format and sample count, created;
  // a released one of the same kind when the pool has one. Null for a size
  // out of 1..Texture::kMaxSize.
  std::shared_ptr<RenderTexture> get(int width, int height, int depth_bits = 0,
                                     TextureFormat format = TextureFormat::RGBA32, int samples = 1);
  // Returns a texture to the pool. False (changing nothing) for a texture
  // this pool did not hand out or one already released.
  bool release(const std::shared_ptr<RenderTexture>& texture);

  // Once a frame: frees released textures unused for kKeepFrames frames, and
  // takes back handed-out ones that nobody holds any more.
  void end_frame();
  void clear();

  int size() const { return static_cast<int>(entries_.size()); }
  int free_count() const;

 private:
  struct Entry {
    std::shared_ptr<RenderTexture> texture;
    bool in_use = false;
    int idle_frames = 0;
  };
  void reclaim_abandoned();
  std::vector<Entry> entries_;
  int made_ = 0;
};

}  // namespace host
