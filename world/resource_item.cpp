/*
 * Splits file names into index items, links the items into a folder tree and searches that tree.
 * On a rebuild `Unlink` clears an item's old links, then `OnDeserialize` finds its parent folder
 * with `GetChild` and enters the item in that folder's `childs`. The tree holds raw pointers and
 * owns nothing, so the items must stay where they are while it is in use. `ResourceSearch` walks
 * it with its own stack, which lets `next()` stop at a match and resume later.
 */
#include "world/resource_item.h"

namespace game {

ResourceItem::ResourceItem(std::string_view aFileName, std::string aPath, Type aType, std::string aObjectType)
    : path(std::move(aPath)), type(aType), objectTypeName(std::move(aObjectType)) {
  const size_t dot = aFileName.rfind('.');
  // "sky.front.png" gives the name "sky.front" and the extension "png", while ".cfg" has its only
  // dot at 0 and stays whole.
  if (dot != std::string_view::npos && dot >= 1) {
    name = aFileName.substr(0, dot);
    ext = aFileName.substr(dot + 1);
  } else {
    name = aFileName;
  }
  objectType = host::RuntimeType::find(objectTypeName);
}

std::string ResourceItem::ResourcesPath() const { return path.empty() ? name : path + "/" + name; }

ResourceItem* ResourceItem::GetChild(std::string_view aPath, Type aResourceType) const {
  const ResourceItem* at = this;
  for (;;) {
    if (at->type != Type::Folder) return nullptr;
    std::string_view head = aPath, rest;
    // One name is taken per pass: "a/b" looks up "a", then "b" inside it. "a/" leaves an empty
    // rest and finds "a"; a slash at 0 does not split, so "/a" is looked up as one name.
    if (const size_t slash = aPath.find('/'); slash != std::string_view::npos && slash >= 1) {
      head = aPath.substr(0, slash);
      rest = aPath.substr(slash + 1);
    }
    auto it = at->childs.find(head);
    if (it == at->childs.end()) return nullptr;
    if (rest.empty())
      return aResourceType == Type::Any || aResourceType == it->second->type ? it->second : nullptr;
    at = it->second;
    aPath = rest;
  }
}

ResourceSearch ResourceItem::GetChilds(std::string aName, Type aResourceType, bool aSearchSubFolders,
                                       const host::RuntimeType* aAssetType) const {
  return ResourceSearch(*this, std::move(aName), aResourceType, aSearchSubFolders, aAssetType);
}

void ResourceItem::Unlink() {
  parent = nullptr;
  childs.clear();
  objectType = nullptr;
}

bool ResourceItem::OnDeserialize(ResourceItem& root, std::string* error) {
  ResourceItem* folder = path.empty() ? &root : root.GetChild(path, Type::Folder);
  // True here lets the rebuild go on without this item, as when it is listed before its folder.
  if (!folder) return true;
  // The key has no extension, so "sky.png" and "sky.mat" in one folder clash and the second is
  // refused.
  if (!folder->childs.emplace(name, this).second) {
    if (error)
      *error = "a second item named \"" + name + "\" in the folder \"" + (path.empty() ? "(root)" : path) + "\"";
    return false;
  }
  parent = folder;
  childs.clear();
  objectType = host::RuntimeType::find(objectTypeName);
  return true;
}

ResourceSearch::ResourceSearch(const ResourceItem& from, std::string name, ResourceItem::Type type, bool sub_folders,
                               const host::RuntimeType* asset_type)
    : name_(std::move(name)), type_(type), sub_folders_(sub_folders), asset_type_(asset_type) {
  if (from.type == ResourceItem::Type::Folder) stack_.push_back({&from, false, from.childs.begin()});
}

bool ResourceSearch::matches(const ResourceItem& c) const {
  if (type_ != ResourceItem::Type::Any && type_ != c.type) return false;
  if (!name_.empty() && name_ != c.name) return false;
  // An asset whose type name was not found has no `objectType`, so it fails any search that asks
  // for a type.
  if (asset_type_ && !(c.objectType && c.objectType->is_assignable_to(*asset_type_))) return false;
  return true;
}

ResourceItem* ResourceSearch::next() {
  while (!stack_.empty()) {
    Frame& f = stack_.back();
    const auto end = f.folder->childs.end();
    if (!f.sub_folder_pass) {
      while (f.at != end) {
        ResourceItem* c = (f.at++)->second;
        if (matches(*c)) return c;
      }
      if (!sub_folders_) {
        stack_.pop_back();
        continue;
      }
      // The same children are walked again, now only to enter folders. With asset "m" and folder
      // "a" holding "x", an asset search gives "m" first, then "x".
      f.sub_folder_pass = true;
      f.at = f.folder->childs.begin();
    }
    while (f.at != end && f.at->second->type != ResourceItem::Type::Folder) ++f.at;
    if (f.at == end) {
      stack_.pop_back();
      continue;
    }
    const ResourceItem* sub = (f.at++)->second;
    stack_.push_back({sub, false, sub->childs.begin()});  // `f` is not used after this
  }
  return nullptr;
}

HOST_RECORD(ResourceItem) {
  t.field("name", &ResourceItem::name, "file name without its extension");
  t.field("ext", &ResourceItem::ext, "extension without the dot");
  t.field("path", &ResourceItem::path, "folder path of the parent; empty under the root");
  t.field("type", &ResourceItem::type, "1 folder, 2 asset");
  t.field("objectTypeName", &ResourceItem::objectTypeName, "the asset's runtime type");
}

}  // namespace game
