#pragma once
// One folder or asset of the resource index. The index stores its name,
// extension, folder path, kind and runtime type name; the links (parent,
// children by name, runtime type) are rebuilt after the index is loaded.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/data/resources.h"
#include "host/data/runtime_type.h"
#include "host/reflect/registry.h"

namespace game {

class ResourceSearch;

class ResourceItem {
 public:
  using host_record_tag = void;
  HOST_TYPE(ResourceItem)
 public:
  enum class Type : int { Unknown = 0, Any = 0, Folder = 1, Asset = 2 };
  // Children by name; searches visit them in this (name) order.
  using ChildMap = std::map<std::string, ResourceItem*, std::less<>>;

  std::string name;  // file name without its extension
  std::string ext;   // without the dot; empty when there is none
  std::string path;  // the parent's folder path, "/" between names; empty under the root
  Type type = Type::Unknown;
  std::string objectTypeName;
  const host::RuntimeType* objectType = nullptr;  // none when no type has that name
  ResourceItem* parent = nullptr;
  ChildMap childs;  // folders only

  ResourceItem() = default;
  // Splits the file name at its last "." (a leading dot starts no extension).
  ResourceItem(std::string_view aFileName, std::string aPath, Type aType, std::string aObjectType);

  const std::string& Name() const { return name; }
  const std::string& Ext() const { return ext; }
  const std::string& Path() const { return path; }
  Type ResourcesType() const { return type; }
  ResourceItem* Parent() const { return parent; }
  // The name the resource store loads it by.
  std::string ResourcesPath() const;
  template <class T>
  std::shared_ptr<T> Load() const {
    return host::resources().find<T>(ResourcesPath());
  }

  // The item at `aPath` ("a/b/c") below this folder, of that kind (Any: either).
  ResourceItem* GetChild(std::string_view aPath, Type aResourceType) const;
  // This folder's matching children, then (when asked) each sub-folder's
  // matches, depth first. Lazy: valid while the tree is not rebuilt.
  ResourceSearch GetChilds(std::string aName, Type aResourceType, bool aSearchSubFolders,
                           const host::RuntimeType* aAssetType) const;

  // Links this item below `root` (into the folder its path names). False,
  // with `error`, when that folder already holds an item of this name; an
  // item whose folder is not linked stays unlinked.
  bool OnDeserialize(ResourceItem& root, std::string* error);
  // Drops the links of an earlier rebuild.
  void Unlink();
};

// A depth-first search of the index, produced one item at a time.
class ResourceSearch {
 public:
  ResourceSearch(const ResourceItem& from, std::string name, ResourceItem::Type type, bool sub_folders,
                 const host::RuntimeType* asset_type);

  // The next match, or null when there are no more.
  ResourceItem* next();

  class iterator {
   public:
    using value_type = ResourceItem*;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    explicit iterator(ResourceSearch* s) : search_(s), item_(s->next()) {}
    ResourceItem* operator*() const { return item_; }
    iterator& operator++() {
      item_ = search_->next();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(const iterator& o) const { return item_ == o.item_; }

   private:
    ResourceSearch* search_ = nullptr;
    ResourceItem* item_ = nullptr;
  };
  iterator begin() { return iterator(this); }
  iterator end() { return iterator(); }

 private:
  struct Frame {
    const ResourceItem* folder;
    bool sub_folder_pass;
    ResourceItem::ChildMap::const_iterator at;
  };
  bool matches(const ResourceItem& child) const;
  std::vector<Frame> stack_;
  std::string name_;
  ResourceItem::Type type_;
  bool sub_folders_;
  const host::RuntimeType* asset_type_;
};

}  // namespace game
