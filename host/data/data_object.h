#pragma once
// Data objects: assets that hold registered fields, stored as JSON
// ({"format": "data", "type": ..., "fields": {...}}). Register a class with
//
//   class ResourceDB : public host::DataObject { HOST_TYPE(ResourceDB) ... };
//   HOST_REGISTER_DATA(ResourceDB, host::DataObject) {
//     t.field("items", &ResourceDB::items);
//     t.before_store(&ResourceDB::OnBeforeSerialize);
//     t.after_load(&ResourceDB::OnAfterDeserialize);
//   }
//
// The before-store hook runs before the fields are read for storing; the
// after-load hook runs once every stored field is set.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/data/asset_store.h"
#include "host/core/result.h"
#include "host/reflect/registry.h"

namespace host {

class DataObject : public Asset {
  HOST_TYPE(DataObject)
 public:
  static constexpr std::string_view asset_kind = "data";
  DataObject() = default;
  ~DataObject() override = default;

  // The registered type of this object (null when its class is not registered).
  const TypeInfo* type() const;

  // An empty data object made in code (no file; no hooks run).
  template <class T>
  static std::shared_ptr<T> create() {
    return std::make_shared<T>();
  }
  static Result<std::shared_ptr<DataObject>> create(std::string_view type_name);
};

Result<std::shared_ptr<DataObject>> data_object_from_document(const Value& doc, const std::string& source,
                                                              AssetStore& store = AssetStore::shared());
Result<std::shared_ptr<DataObject>> parse_data_object(std::string_view json_text, const std::string& source,
                                                      AssetStore& store = AssetStore::shared());
// Runs the before-store hook, then gives the file text. Values that cannot
// be stored (references to scene objects, assets made at run time) become
// null and are listed in `warnings`.
Result<std::string> data_object_to_json(DataObject& obj, std::vector<std::string>* warnings = nullptr);
// Writes it (through a temporary file). `path` is relative to the store's
// data folder, or absolute.
Status save_data_object(DataObject& obj, const std::string& path, AssetStore& store = AssetStore::shared(),
                        std::vector<std::string>* warnings = nullptr);

}  // namespace host
