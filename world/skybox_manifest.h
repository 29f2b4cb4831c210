#pragma once
// The six faces of a sky, in the order the sky material takes them.
#include <array>
#include <memory>

#include "host/render/texture.h"

namespace game {

struct SkyboxManifest {
  enum Face { Front, Back, Left, Right, Up, Down };
  std::array<std::shared_ptr<host::Texture>, 6> textures;

  SkyboxManifest(std::shared_ptr<host::Texture> front, std::shared_ptr<host::Texture> back,
                 std::shared_ptr<host::Texture> left, std::shared_ptr<host::Texture> right,
                 std::shared_ptr<host::Texture> up, std::shared_ptr<host::Texture> down)
      : textures{std::move(front), std::move(back), std::move(left),
                 std::move(right), std::move(up),   std::move(down)} {}
};

}  // namespace game
