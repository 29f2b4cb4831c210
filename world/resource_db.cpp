/*
 * Keeps one index of folders and assets and answers lookups from a tree of raw pointers into the
 * flat `items` list. Folder and asset lookups go through `Instance()`, which loads or creates the
 * index on first use and relinks the tree when the list's buffer or size has changed. Returned
 * items live inside `items`, so they last only while that list keeps its buffer.
 */
#include "world/resource_db.h"

#include <algorithm>

namespace game {

host::Ref<ResourceDB> ResourceDB::m_Instance;

namespace {
constexpr const char* kResourceName = "ResourceDB";
// Keeps the instance that Instance() loaded or made alive for the run.
std::shared_ptr<ResourceDB>& held() {
  static std::shared_ptr<ResourceDB> db;
  return db;
}
}  // namespace

ResourceDB& ResourceDB::Instance() {
  if (!m_Instance) {
    held() = FindInstance();
    if (!held()) held() = DataObject::create<ResourceDB>();
    // The constructor points `m_Instance` at whichever object was made last, so it is set again to
    // the held one.
    m_Instance.reset(held().get());
  }
  m_Instance->ensure_linked();
  return *m_Instance;
}

std::shared_ptr<ResourceDB> ResourceDB::FindInstance(std::string* error) {
  host::Resources res = host::resources();
  const std::vector<std::string> files = res.candidates(kResourceName, host::DataObject::asset_kind);
  // A store without the index is not an error: `error` stays untouched.
  if (files.empty()) return nullptr;
  auto db = res.load<ResourceDB>(kResourceName);
  if (!db) {
    if (error) *error = db.error();
    return nullptr;
  }
  m_Instance.reset(db.value().get());
  if (error && !db.value()->rebuild_error.empty()) *error = files.front() + ": " + db.value()->rebuild_error;
  return db.value();
}

ResourceItem* ResourceDB::GetFolder(std::string_view aPath) {
  return Instance().root.GetChild(aPath, ResourceItem::Type::Folder);
}

ResourceSearch ResourceDB::GetAllAssets(std::string aName, const host::RuntimeType* aAssetType) {
  return Instance().root.GetChilds(std::move(aName), ResourceItem::Type::Asset, true, aAssetType);
}

ResourceItem* ResourceDB::GetAsset(std::string aName, const host::RuntimeType* aAssetType) {
  // The search is lazy, so this stops at the first match, nearest the root along the first branch;
  // null when nothing matches.
  return GetAllAssets(std::move(aName), aAssetType).next();
}

std::string ResourceDB::ConvertPath(std::string aPath) {
  std::replace(aPath.begin(), aPath.end(), '\\', '/');
  return aPath;
}

void ResourceDB::OnAfterDeserialize() {
  root.childs.clear();
  rebuild_error.clear();
  // Every item is unlinked before the first is linked, because old links may point into a buffer
  // the list has left.
  for (ResourceItem& item : items) item.Unlink();
  for (size_t i = 0; i < items.size(); ++i) {
    ResourceItem& item = items[i];
    if (item.name.empty()) continue;  // an empty entry
    std::string why;
    if (!item.OnDeserialize(root, &why)) {
      // Later items stay unlinked, as the list's order promises folders first.
      rebuild_error = "items[" + std::to_string(i) + "]: " + why;
      break;
    }
  }
  // Recorded even after a stop at a bad item, so `ensure_linked` does not repeat the failed
  // rebuild on every call.
  linked_data_ = items.data();
  linked_size_ = items.size();
}

void ResourceDB::ensure_linked() {
  if (items.data() != linked_data_ || items.size() != linked_size_) OnAfterDeserialize();
}

HOST_REGISTER_DATA(ResourceDB, host::DataObject) {
  t.field("items", &ResourceDB::items, "every folder and asset, each folder before what it holds");
  t.field("m_FileCount", &ResourceDB::m_FileCount, "number of assets");
  t.field("m_FolderCount", &ResourceDB::m_FolderCount, "number of folders");
  t.field("UpdateAutomatically", &ResourceDB::UpdateAutomatically, "kept with the data; nothing reads it");
  t.before_store(&ResourceDB::OnBeforeSerialize);
  t.after_load(&ResourceDB::OnAfterDeserialize);
}

}  // namespace game
