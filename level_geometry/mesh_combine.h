#pragma once
// The per-material combine that the BuildMesh command runs on a builder:
// the meshes of the builder's object and of its active descendants merge
// into one mesh on the builder's object, one sub-mesh per material slot of
// its renderer, and the parts are hidden. Each builder class runs the same
// procedure with the differences its row of CombineCopy gives.
#include <memory>
#include <string>
#include <vector>

#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/renderer.h"
#include "host/scene/scene_object.h"

namespace game {

class PlaneMesh;
class MeshMakerInner;

// One material group while a combine runs.
struct SubMeshCombine {
  std::vector<host::CombineEntry> matlist;
  std::shared_ptr<host::Mesh> combinedMatMesh = std::make_shared<host::Mesh>();
};

// How one builder class's copy of the combine differs from the others.
struct CombineCopy {
  const char* builder;          // class name, for log lines
  bool gathers_face_materials;  // its faces' materials go to `mats` first
  bool logs_face_materials;     // each gathered face material's name is logged
  bool logs_groups;             // each key, slot compared and part added is logged
  bool merges_inner_shell;      // the inner shell, when set, is merged after
};
inline constexpr CombineCopy kMeshMakerCombine{"MeshMaker", true, false, false, true};
inline constexpr CombineCopy kLeftCombine{"left", true, false, false, true};
inline constexpr CombineCopy kRightCombine{"right", true, true, false, true};
inline constexpr CombineCopy kSubMeshCombine{"SubMesh", true, false, false, false};
inline constexpr CombineCopy kInnerShellCombine{"MeshMakerInner", false, false, true, false};

// What a builder hands to its combine.
struct CombineTarget {
  host::SceneObject& object;
  host::Renderer* renderer;  // the builder's `Renderer`: its slots are the groups
  const std::vector<host::Ref<PlaneMesh>>* planes = nullptr;
  std::vector<std::shared_ptr<host::Material>>* mats = nullptr;
  MeshMakerInner* inner = nullptr;  // `meshmakerMesh`
  bool* isBuilt = nullptr;          // none on the inner shell
};

// A material's name with every " (Instance)" removed; empty for none.
std::string material_key(const host::Material* m);

// Runs the combine. Parts whose renderer is off are hidden, not merged. A
// builder already built is left alone (a second merge
// would find only its own merged mesh and keep its first sub-mesh); so is
// one whose renderer holds no material, which would merge its parts into
// nothing. Returns whether a merge ran.
bool combine_per_material(const CombineCopy& copy, const CombineTarget& target);

}  // namespace game
