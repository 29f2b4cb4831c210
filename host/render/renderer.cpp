/*
 * Implements the mesh and material slots of drawable components and their world-space boxes.
 * Shared setters store what they are given, while mesh(), material() and materials() replace it by
 * a private copy on first use. Weak pointers beside the slots mark which content is the object's
 * own: a slot is own while its mark points to the same object. Whoever changes a slot must
 * therefore update or drop its mark.
 */
#include "host/render/renderer.h"

#include "host/scene/scene_object.h"

namespace host {

HOST_REGISTER(MeshHolder, Component) { MeshHolder::register_fields(t); }
HOST_REGISTER(Renderer, Component) { Renderer::register_fields(t); }
HOST_REGISTER(MeshRenderer, Renderer) {}
HOST_REGISTER(SkinnedMeshRenderer, Renderer) { SkinnedMeshRenderer::register_fields(t); }
HOST_REGISTER(SpriteRenderer, Renderer) {
  t.field("sprite", &SpriteRenderer::sprite);
  t.field("color", &SpriteRenderer::color, "tint");
  t.field("flip_x", &SpriteRenderer::flip_x);
  t.field("flip_y", &SpriteRenderer::flip_y);
  t.field("mask_interaction", &SpriteRenderer::mask_interaction,
          "0 ignores sprite masks, 1 shows only inside them, 2 only outside");
  t.field("sorting_order", &SpriteRenderer::sorting_order);
}

// ---------------------------------------------------------------- MeshHolder

void MeshHolder::register_fields(TypeBuilder<MeshHolder>& t) { t.field("mesh", &MeshHolder::mesh_); }

void MeshHolder::set_shared_mesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  // Without the mark, the next mesh() call makes a fresh copy, even if `m` was this object's own
  // mesh before.
  own_.reset();
}

// The null test comes first, since an empty mark would otherwise equal an empty slot.
bool MeshHolder::has_own_mesh() const { return mesh_ && own_.lock() == mesh_; }

std::shared_ptr<Mesh> MeshHolder::mesh() {
  if (has_own_mesh()) return mesh_;
  std::shared_ptr<Mesh> copy = mesh_ ? mesh_->clone() : std::make_shared<Mesh>();
  copy->name = (mesh_ ? mesh_->name : std::string()) + kInstanceSuffix;
  mesh_ = copy;
  own_ = copy;
  return copy;
}

void MeshHolder::set_mesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  // Marking it as own makes mesh() hand back this very mesh instead of a copy.
  own_ = mesh_;
}

// ---------------------------------------------------------------- Renderer

void Renderer::register_fields(TypeBuilder<Renderer>& t) {
  t.field("materials", &Renderer::materials_, "material of each sub-mesh");
}

void Renderer::set_shared_materials(std::vector<std::shared_ptr<Material>> list) {
  materials_ = std::move(list);
  own_.clear();
}

std::shared_ptr<Material> Renderer::shared_material() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::set_shared_material(std::shared_ptr<Material> m) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = std::move(m);
  // Only slot 0 loses its mark; own copies in other slots stay own. An empty own_ has no mark to
  // drop.
  if (!own_.empty()) own_[0].reset();
}

// Returns the slot's material, cloning it first unless it is already own; a slot that is empty or
// out of range gives null. One material in two slots ends up as two separate copies.
std::shared_ptr<Material> Renderer::own_copy(size_t slot) {
  if (slot >= materials_.size()) return nullptr;
  if (own_.size() < materials_.size()) own_.resize(materials_.size());
  std::shared_ptr<Material>& m = materials_[slot];
  if (!m) return nullptr;
  if (own_[slot].lock() == m) return m;
  auto copy = m->clone();
  copy->name = m->name + kInstanceSuffix;
  // `m` refers to the slot itself, so this replaces the shared material there and later calls find
  // the copy.
  m = copy;
  own_[slot] = copy;
  return copy;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) own_copy(i);
  // The list is returned by value: editing it leaves the slots alone, while editing a material in
  // it affects this renderer.
  return materials_;
}

void Renderer::set_materials(std::vector<std::shared_ptr<Material>> list) {
  materials_ = std::move(list);
  // Each mark is taken from the new list, so later calls to materials() clone none of these.
  own_.assign(materials_.begin(), materials_.end());
}

std::shared_ptr<Material> Renderer::material() { return own_copy(0); }

void Renderer::set_material(std::shared_ptr<Material> m) {
  if (materials_.empty()) materials_.resize(1);
  // own_ may still be shorter than materials_, as it grows only when needed; slot 0 must exist
  // before it is marked.
  if (own_.size() < materials_.size()) own_.resize(materials_.size());
  materials_[0] = std::move(m);
  own_[0] = materials_[0];
}

// With nothing to measure, the box is a point at the object's position; the kinds below fall back
// to it.
Bounds Renderer::bounds() const { return Bounds(transform().position(), Vec3::zero()); }

// ---------------------------------------------------------------- kinds

Bounds MeshRenderer::bounds() const {
  MeshHolder* holder = object().get<MeshHolder>();
  if (!holder || !holder->shared_mesh()) return Renderer::bounds();
  return transform_bounds(holder->shared_mesh()->bounds(), transform().local_to_world());
}

void SkinnedMeshRenderer::register_fields(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.field("mesh", &SkinnedMeshRenderer::mesh_);
  t.field("bones", &SkinnedMeshRenderer::bones);
  t.field("root_bone", &SkinnedMeshRenderer::root_bone);
  t.field("local_bounds", &SkinnedMeshRenderer::local_bounds, "box around the deformed mesh, root bone space");
  t.field("update_when_offscreen", &SkinnedMeshRenderer::update_when_offscreen);
}

Bounds SkinnedMeshRenderer::bounds() const {
  Bounds local = local_bounds;
  // Zero extents mean no box was set, so the mesh's own box stands in and is placed by the root
  // bone like a set one.
  if (local.extents == Vec3::zero()) {
    if (!mesh_) return Renderer::bounds();
    local = mesh_->bounds();
  }
  const Transform& t = root_bone ? *root_bone : transform();
  return transform_bounds(local, t.local_to_world());
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return Renderer::bounds();
  // The flips do not enter the box; it is the sprite's own box under the object's transform.
  return transform_bounds(sprite->bounds(), transform().local_to_world());
}

}  // namespace host
