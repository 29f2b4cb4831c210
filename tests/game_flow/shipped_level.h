#pragma once
// A shipped level of content/ loaded through the build list as the game
// runner loads it, with the VR head and pointer on and the persistent folder
// in a temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_flow/loading_screen_manager.h"
#include "game_flow/save_load.h"
#include "game_flow/settings.h"
#include "host/app/build_list.h"
#include "host/io/files.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"
#include "host/scene/world.h"
#include "host/vr/head.h"
#include "tests/temp_folder.h"

namespace test {

struct ShippedLevel {
  TempFolder dir{"shipped_level_"};
  host::AssetStore store{std::string(PROJECT_SOURCE_DIR) + "/content"};
  host::Files previous_files;
  host::World world;
  host::SceneManager* scenes = nullptr;

  ShippedLevel() {
    game::Settings::reset_statics();
    game::LoadingScreenManager::reset_statics();
    game::SaveLoadGame::reset();
    game::SaveLoad::reset();
    previous_files = host::set_files(host::Files(dir / "persistent", std::string(PROJECT_SOURCE_DIR) + "/content"));
    host::vr::enable(world);
    scenes = &world.service<host::SceneManager>();
    scenes->set_store(store);
    host::Result<host::BuildList> list = host::BuildList::read("build_list.json", store);
    if (list) scenes->set_build_list(list.value());
  }
  ~ShippedLevel() {
    game::Settings::reset_statics();
    game::LoadingScreenManager::reset_statics();
    game::SaveLoadGame::reset();
    game::SaveLoad::reset();
    host::set_files(previous_files);
  }
  ShippedLevel(const ShippedLevel&) = delete;
  ShippedLevel& operator=(const ShippedLevel&) = delete;

  // Loads the scene of that name from the build list; false, with the
  // reason added to the test's failures, when it does not load.
  bool load(const std::string& name) {
    const int index = scenes->build_list().index_of(name);
    if (index < 0) {
      ADD_FAILURE() << name << " is not in the build list";
      return false;
    }
    host::Result<host::Scene*> s = scenes->load_now(index);
    if (!s) ADD_FAILURE() << s.error();
    return static_cast<bool>(s);
  }

  template <class T>
  T* find() const {
    auto all = world.find_components<T>(true);
    return all.empty() ? nullptr : all.front();
  }
};

}  // namespace test
