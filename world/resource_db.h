#pragma once
// The index of the resource store: every folder and asset below
// "Resources/", stored as a flat list (each folder before what it holds) in
// the data object "ResourceDB" and rebuilt into a tree when it is loaded.
// One instance serves the run: the stored one, or an empty one when the
// store has none.
//
//   ResourceItem* sky = ResourceDB::GetAsset<host::Texture>("sky_front");
//   auto tex = sky->Load<host::Texture>();
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/data/data_object.h"
#include "world/resource_item.h"

namespace game {

class ResourceDB : public host::DataObject {
  HOST_TYPE(ResourceDB)
 public:
  // The held instance: the last one made (loaded or created) that still lives.
  static host::Ref<ResourceDB> m_Instance;

  std::vector<ResourceItem> items;  // every folder before the items inside it
  int m_FileCount = 0;
  int m_FolderCount = 0;
  bool UpdateAutomatically = false;  // kept with the data; nothing reads it
  ResourceItem root{"", "", ResourceItem::Type::Folder, ""};
  // Why the last rebuild stopped, naming the item; empty when every item was linked.
  std::string rebuild_error;

  ResourceDB() { m_Instance.reset(this); }

  static ResourceDB& Instance();
  // The stored "ResourceDB" of the resource store, or null. A file that does
  // not load, or whose tree stops at a bad item, fills `error` (naming the
  // file and the item).
  static std::shared_ptr<ResourceDB> FindInstance(std::string* error = nullptr);

  static int FileCount() { return Instance().m_FileCount; }
  static int FolderCount() { return Instance().m_FolderCount; }
  static ResourceItem* GetFolder(std::string_view aPath);
  // Every asset below the root, any depth: of that name (any when empty)
  // and assignable to that type (any when null). Lazy.
  static ResourceSearch GetAllAssets(std::string aName, const host::RuntimeType* aAssetType);
  template <class T>
  static ResourceSearch GetAllAssets(std::string aName) {
    return GetAllAssets(std::move(aName), host::RuntimeType::of<T>());
  }
  static ResourceItem* GetAsset(std::string aName, const host::RuntimeType* aAssetType);
  template <class T>
  static ResourceItem* GetAsset(std::string aName) {
    return GetAsset(std::move(aName), host::RuntimeType::of<T>());
  }
  static std::string ConvertPath(std::string aPath);

  void OnBeforeSerialize() {}
  // Rebuilds the tree from `items`.
  void OnAfterDeserialize();

 private:
  // The tree points into `items`: rebuild it when the list has moved or grown.
  void ensure_linked();
  const ResourceItem* linked_data_ = nullptr;
  size_t linked_size_ = 0;
};

}  // namespace game
