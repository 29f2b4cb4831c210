#pragma once
// Mesh holders and renderers.
#include <memory>
#include <string>
#include <vector>

#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/texture.h"
#include "host/scene/component.h"

namespace host {

// Appended to the name of a per-object copy of a mesh or material.
inline constexpr const char* kInstanceSuffix = " (Instance)";

// Holds the mesh an object shows (drawn by its MeshRenderer, and taken by
// mesh colliders that are given it).
class MeshHolder : public Component {
  HOST_TYPE(MeshHolder)
 public:
  // The mesh as given, possibly shared with other objects.
  const std::shared_ptr<Mesh>& shared_mesh() const { return mesh_; }
  void set_shared_mesh(std::shared_ptr<Mesh> m);
  // This object's own mesh: on first use a copy of the shared mesh (or a new
  // empty one), named after it with " (Instance)"; changing it changes no
  // other object. The copy then is the shared mesh too.
  std::shared_ptr<Mesh> mesh();
  // Makes `m` this object's own mesh (no copy is made of it).
  void set_mesh(std::shared_ptr<Mesh> m);
  bool has_own_mesh() const;

  static void register_fields(TypeBuilder<MeshHolder>& t);

 private:
  std::shared_ptr<Mesh> mesh_;
  std::weak_ptr<Mesh> own_;
};

class Camera;

// Base of everything drawn. A renderer is drawn by a camera when it is
// enabled, its object is active and its object's layer is in the camera's
// culling mask. Material slots pair with the mesh's sub-meshes.
class Renderer : public Component {
  HOST_TYPE(Renderer)
 public:
  // ---- Shared materials: as given, possibly used by other renderers. ----
  const std::vector<std::shared_ptr<Material>>& shared_materials() const { return materials_; }
  void set_shared_materials(std::vector<std::shared_ptr<Material>> list);
  std::shared_ptr<Material> shared_material() const;  // slot 0
  void set_shared_material(std::shared_ptr<Material> m);
  int material_count() const { return static_cast<int>(materials_.size()); }

  // ---- Own materials: each slot is replaced, on first use, by a copy of
  // its material named with " (Instance)"; changing one changes no other
  // renderer. Empty slots stay empty. ----
  std::vector<std::shared_ptr<Material>> materials();
  void set_materials(std::vector<std::shared_ptr<Material>> list);  // become own, no copies
  std::shared_ptr<Material> material();                              // own copy of slot 0
  void set_material(std::shared_ptr<Material> m);

  // World-space box around what is drawn.
  virtual Bounds bounds() const;
  // Frame number of the last time a camera drew it; -1 when never.
  int64_t last_drawn_frame() const { return last_drawn_; }

  static void register_fields(TypeBuilder<Renderer>& t);

 private:
  friend class RenderWorld;
  std::shared_ptr<Material> own_copy(size_t slot);
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<std::weak_ptr<Material>> own_;  // per slot: the own copy made for it
  int64_t last_drawn_ = -1;
};

// Draws the mesh of the MeshHolder on its object.
class MeshRenderer : public Renderer {
  HOST_TYPE(MeshRenderer)
 public:
  Bounds bounds() const override;
};

// Draws a mesh deformed by bones. Nothing deforms it here (there is no
// skinning without a GPU); bounds follow the root bone.
class SkinnedMeshRenderer : public Renderer {
  HOST_TYPE(SkinnedMeshRenderer)
 public:
  const std::shared_ptr<Mesh>& shared_mesh() const { return mesh_; }
  void set_shared_mesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  std::vector<Ref<Transform>> bones;
  Ref<Transform> root_bone;  // unset: the renderer's own transform
  // Box around the deformed mesh in the root bone's space; an empty box
  // takes the mesh's bounds.
  Bounds local_bounds;
  bool update_when_offscreen = false;

  Bounds bounds() const override;
  static void register_fields(TypeBuilder<SkinnedMeshRenderer>& t);

 private:
  std::shared_ptr<Mesh> mesh_;
};

// How a sprite shows with respect to sprite masks.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Renderer {
  HOST_TYPE(SpriteRenderer)
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flip_x = false, flip_y = false;
  MaskInteraction mask_interaction = MaskInteraction::None;
  int sorting_order = 0;

  Bounds bounds() const override;
};

}  // namespace host
