// Copies of objects: the subtree with every component's registered fields,
// references into the copied subtree pointing at the copies, and creation
// steps held back until the copy is complete.
#include "host/scene/world.h"

#include <unordered_map>

#include "host/scene/scene_object.h"

namespace host {

namespace {
// Changes the value in place. A reference to something outside the copied subtree is not in the
// map and keeps pointing at the original, so the copy shares it. Map keys are left as they are.
void remap_value(Value& v, const std::unordered_map<ObjectBase*, ObjectBase*>& map) {
  switch (v.kind()) {
    case Value::Kind::Object: {
      auto it = map.find(v.as_object());
      if (it != map.end()) v = Value::object(it->second);
      break;
    }
    case Value::Kind::List:
      for (auto& x : v.as_list()) remap_value(x, map);
      break;
    case Value::Kind::Map:
      for (auto& [k, x] : v.as_map()) remap_value(x, map);
      break;
    default:
      break;
  }
}
}  // namespace

// Works in two passes: the first builds the whole subtree and fills the map, the second copies
// fields. A field on the root may refer to a grandchild, whose copy has to be in the map before
// the reference can be redirected.
SceneObject& World::clone(SceneObject& original, Transform* parent, bool keep_world) {
  begin_batch();
  std::unordered_map<ObjectBase*, ObjectBase*> map;
  std::vector<std::pair<Component*, Component*>> pairs;
  auto& reg = TypeRegistry::instance();

  std::function<SceneObject&(SceneObject&, Transform*, bool)> copy = [&](SceneObject& src, Transform* under,
                                                                        bool is_root) -> SceneObject& {
    SceneObject& dst = new_object(is_root ? src.name + "(Clone)" : src.name, src.scene_, under);
    dst.tag = src.tag;
    dst.layer = src.layer;
    dst.is_static = src.is_static;
    dst.active_self_ = src.active_self_;
    Transform* p = dst.transform_->parent_;
    // Set by hand from the parent's flag, which is final by now because parents are copied before
    // their children.
    dst.active_in_hierarchy_ = src.active_self_ && (p ? p->object().active_in_hierarchy_ : true);
    const Transform& st = src.transform();
    if (is_root && (!under || keep_world)) {
      dst.transform_->set_position(st.position());
      dst.transform_->set_rotation(st.rotation());
      dst.transform_->local_scale_ = st.local_scale_;
      dst.transform_->touch();
    } else {
      dst.transform_->local_position_ = st.local_position_;
      dst.transform_->local_rotation_ = st.local_rotation_;
      dst.transform_->local_scale_ = st.local_scale_;
      dst.transform_->touch();
    }
    map[&src] = &dst;
    map[src.transform_] = dst.transform_;
    for (auto& c : src.components_) {
      // new_object already gave the copy its transform, so a second one must not be attached.
      if (c.get() == src.transform_ || c->destroyed_) continue;
      const TypeInfo* t = reg.type_of(*c);
      if (!t || !t->factory) {
        log_.error("cannot copy a component of an unregistered type", src.name);
        continue;
      }
      std::unique_ptr<ObjectBase> made = t->factory();
      // If the cast fails, made still owns the object and frees it. Otherwise release() hands it
      // over, so that it has one owner at a time.
      auto* nc = dynamic_cast<Component*>(made.get());
      if (!nc) continue;
      made.release();
      nc->enabled_ = c->enabled_;
      dst.attach(std::unique_ptr<Component>(nc));
      map[c.get()] = nc;
      pairs.emplace_back(c.get(), nc);
    }
    for (Transform* ch : st.children_) copy(ch->object(), dst.transform_, false);
    return dst;
  };

  SceneObject& root = copy(original, parent, true);
  // Only components with a type entry reached pairs, so t is not null here. A field that fails to
  // set is logged and the others still get copied.
  for (auto& [src, dst] : pairs) {
    const TypeInfo* t = reg.type_of(*src);
    for (const FieldInfo* f : t->all_fields()) {
      Value v = f->get(static_cast<ObjectBase*>(src));
      remap_value(v, map);
      std::string err;
      if (!f->set(static_cast<ObjectBase*>(dst), v, err))
        log_.error("copying field " + f->name + ": " + err, root.name);
    }
  }
  // If this batch is the outermost, the creation steps run here, with fields and references in
  // place. Inside another batch they wait for that one to close.
  end_batch();
  return root;
}

// The outer batch keeps the inner clone from running creation steps at the original's pose; they
// see the requested position and rotation.
SceneObject& World::clone(SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
  begin_batch();
  SceneObject& o = clone(original, parent, true);
  o.transform().set_position(position);
  o.transform().set_rotation(rotation);
  end_batch();
  return o;
}

}  // namespace host
