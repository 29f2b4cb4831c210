#pragma once
// Templates: objects kept as an asset and copied into a world on demand.
// A template file holds one root object (see docs/scene-files.md); the
// copy's references inside it point into the copy, and its root is named
// after the template followed by "(Clone)". Creation steps run inside the
// instancing call, once every field is set.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/data/asset_store.h"
#include "host/core/result.h"
#include "host/scene/world.h"

namespace host {

namespace detail {
struct SceneDoc;
}

class Template : public Asset {
 public:
  static constexpr std::string_view asset_kind = "template";

  // At a world pose: in the active scene, or under `parent`.
  SceneObject& instantiate(World& world, Vec3 position, Quat rotation, Transform* parent = nullptr) const;
  // With the root's stored pose: as a root of the active scene when
  // `parent` is null; under `parent` with that pose as its world pose
  // (keep_world) or as its local pose.
  SceneObject& instantiate(World& world, Transform* parent = nullptr, bool keep_world = true) const;

  // Reads a template document (checked like a scene). `name` names the
  // instances; empty takes the file name.
  static Result<std::shared_ptr<Template>> parse(std::string_view json_text, const std::string& path,
                                                 AssetStore& store = AssetStore::shared(), std::string name = {});
  // From a parsed template document.
  static Result<std::shared_ptr<Template>> from_document(const Value& doc, const std::string& path,
                                                         AssetStore& store = AssetStore::shared(),
                                                         std::string name = {});
  // A template of a live object and its children, as they are now.
  // References leaving the subtree become null (listed in `warnings`).
  static Result<std::shared_ptr<Template>> capture(const SceneObject& root, std::string name = {},
                                                   std::vector<std::string>* warnings = nullptr);

  // The stored root's pose.
  Vec3 position() const;
  Quat rotation() const;
  // The checked document (null for an empty template).
  const std::shared_ptr<const detail::SceneDoc>& document() const { return doc_; }

 private:
  SceneObject& build(World& world, Scene* scene, Transform* parent) const;
  std::shared_ptr<const detail::SceneDoc> doc_;
};

}  // namespace host
