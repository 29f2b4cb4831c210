/*
 * Writes small asset and scene files into a temporary folder, loads them through AssetStore,
 * Resources or load_scene_file, and checks the objects that come out. References between files are
 * followed on the way: a scene leads to an animator graph, a material or sprite to its texture,
 * and pointer comparisons show that the same asset is shared instead of loaded twice. Broken input
 * must give an error that names the file or the place in it. The last test goes the other way,
 * saving a mesh that has no file inside its scene and loading it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/anim/animator.h"
#include "host/data/resources.h"
#include "host/data/scene_file.h"
#include "host/audio/audio.h"
#include "host/render/image.h"
#include "host/render/mesh.h"
#include "host/render/material.h"
#include "host/render/texture.h"
#include "tests/temp_folder.h"

namespace app_test {
using namespace host;

namespace {
// The folder must exist before the store that reads from it, so the store is made in SetUp. Being
// declared later, it is also destroyed first.
struct Loaders : ::testing::Test {
  test::TempFolder folder{"host-loaders-"};
  std::unique_ptr<AssetStore> store;
  void SetUp() override { store = std::make_unique<AssetStore>(folder.path()); }
  // Writes a 2x1 picture with both pixels in one colour, so a test can tell files apart by any
  // pixel. The ASSERT leaves only this helper, not the test that called it.
  void write_png(const std::string& rel, Color c) {
    Texture t(2, 1);
    t.set_pixel(0, 0, c);
    t.set_pixel(1, 0, c);
    std::vector<uint8_t> png = encode_png(t);
    ASSERT_FALSE(png.empty());
    // Building the string from iterators keeps the zero bytes that a PNG contains; a C string
    // would end at the first one.
    folder.write(rel, std::string(png.begin(), png.end()));
  }
};
}  // namespace

TEST_F(Loaders, TexturesOfAFolderShadersByNameAndBrokenPictures) {
  // The second frame is written first, so the order checked below cannot come from the order of
  // writing.
  write_png("Resources/Sequence/frame_02.png", Color::green());
  write_png("Resources/Sequence/frame_01.png", Color::red());
  folder.write("Resources/Sequence/notes.txt", "not a texture");
  Resources res(*store);
  auto frames = res.load_all<Texture>("Sequence");
  ASSERT_TRUE(frames) << frames.error();
  // notes.txt lies in the same folder but is not a texture, so it is passed over without an error.
  ASSERT_EQ(frames->size(), 2u);
  EXPECT_EQ(frames.value()[0]->name, "frame_01");
  EXPECT_EQ(frames.value()[0]->get_pixel(0, 0), Color::red());
  EXPECT_EQ(frames.value()[1]->width(), 2);
  EXPECT_EQ(res.find<Texture>("Sequence/frame_02"), frames.value()[1]);

  // No file backs this shader: load<Shader> finds it by the name it was added under, and a name
  // that was never added fails.
  Shader::add("Custom/DepthShader");
  auto depth = res.load<Shader>("Custom/DepthShader");
  ASSERT_TRUE(depth) << depth.error();
  EXPECT_EQ(depth.value(), Shader::find("Custom/DepthShader"));
  EXPECT_FALSE(res.load<Shader>("Custom/NoSuchShader"));

  folder.write("Resources/bad.png", "garbage");
  auto bad = res.load<Texture>("bad");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("Resources/bad.png"), std::string::npos) << bad.error();
}

TEST_F(Loaders, ScenesReferToAnimatorGraphsAndTextures) {
  // A graph from the project's own content is copied in, so this test also depends on that file
  // being present and loadable.
  std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/content/animators/example.json");
  folder.write("animators/example.json", std::string(std::istreambuf_iterator<char>(in), {}));
  write_png("textures/t.png", Color::blue());
  folder.write("scene.json", R"({"format": "scene", "objects": [
      {"name": "A", "components": [{"type": "Animator", "fields": {"graph": {"$asset": "animators/example.json"}}}]},
      {"name": "B", "components": [{"type": "Animator", "fields": {"graph": {"$asset": "animators/example.json"}}}]}]})");
  World w;
  auto s = load_scene_file(w, "scene.json", *store);
  ASSERT_TRUE(s) << s.error();
  auto a = w.find("A")->get<Animator>()->graph;
  ASSERT_TRUE(a);
  // Both objects name the same file, so they hold the same graph instance, not equal copies.
  EXPECT_EQ(a, w.find("B")->get<Animator>()->graph);
  EXPECT_EQ(a->path, "animators/example.json");
  EXPECT_TRUE(store->load_as<Texture>("textures/t.png"));

  folder.write("broken.json", R"({"format": "scene", "objects": [
      {"name": "A", "components": [{"type": "Animator", "fields": {"graph": {"$asset": "animators/bad.json"}}}]}]})");
  folder.write("animators/bad.json", R"({"layers": 3})");
  auto broken = load_scene_file(w, "broken.json", *store);
  ASSERT_FALSE(broken);
  // The error has to carry both ends of the failed reference: the scene field that asked for the
  // graph and the file that could not be read as one.
  EXPECT_NE(broken.error().find("field 'graph'"), std::string::npos) << broken.error();
  EXPECT_NE(broken.error().find("animators/bad.json"), std::string::npos) << broken.error();
}

}  // namespace app_test

namespace app_test {

TEST_F(Loaders, MeshMaterialSpriteAndSoundDocuments) {
  folder.write("m.json", R"({"format": "mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0],[1,1,0]],
    "uv": [[0,0],[1,0],[0,1],[1,1]], "sub_meshes": [[0,2,1], [1,2,3]]})");
  write_png("t.png", Color::blue());
  folder.write("mat.json", R"({"format": "material", "shader": "Host/Unlit", "floats": {"_Glossiness": 0.25},
    "colors": {"_Color": [1, 0, 0, 1]}, "textures": {"_MainTex": {"path": "t.png", "scale": [2, 3]}},
    "keywords": ["_EMISSION"]})");
  folder.write("s.json", R"({"format": "sprite", "texture": "t.png", "rect": [0, 0, 1, 1]})");
  folder.write("c.json", R"({"format": "sound", "length": 2.5})");

  auto mesh = store->load_as<Mesh>("m.json");
  ASSERT_TRUE(mesh) << mesh.error();
  EXPECT_EQ(mesh.value()->vertex_count(), 4);
  EXPECT_EQ(mesh.value()->sub_mesh_count(), 2);
  // Sub-mesh 1 is the second triangle list in the document; its indices count into the vertices
  // shared by the whole mesh.
  EXPECT_EQ(mesh.value()->triangles(1), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(mesh.value()->bounds().max(), Vec3(1, 1, 0));

  // The shader must be known before the material is loaded, since a material naming an unknown
  // shader is refused, as the "No/Such" case further down shows.
  Shader::add("Host/Unlit");
  auto mat = store->load_as<Material>("mat.json");
  ASSERT_TRUE(mat) << mat.error();
  EXPECT_FLOAT_EQ(mat.value()->get_float("_Glossiness"), 0.25f);
  EXPECT_EQ(mat.value()->get_color("_Color"), Color::red());
  // Loading the material has already brought in t.png, so find returns that same texture.
  EXPECT_EQ(mat.value()->get_texture("_MainTex"), store->find("t.png"));
  EXPECT_EQ(mat.value()->get_texture_scale("_MainTex"), Vec2(2, 3));
  EXPECT_TRUE(mat.value()->is_keyword_enabled("_EMISSION"));

  auto sprite = store->load_as<Sprite>("s.json");
  ASSERT_TRUE(sprite) << sprite.error();
  EXPECT_EQ(sprite.value()->texture(), store->find("t.png"));
  auto clip = store->load_as<AudioClip>("c.json");
  ASSERT_TRUE(clip) << clip.error();
  EXPECT_FLOAT_EQ(clip.value()->length, 2.5f);
}

TEST_F(Loaders, MalformedDocumentsNameTheFileAndThePlace) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"format": "mesh", "vertices": [[0,0]]})", "vertices[0]"},
      {R"({"format": "mesh", "vertices": [[0,0,0]], "sub_meshes": [[0,0,5]]})", "sub_meshes[0]"},
      {R"({"format": "material", "shader": "No/Such"})", "No/Such"},
      {R"({"format": "material", "textures": {"_MainTex": {"path": "missing.png"}}})", "textures._MainTex"},
      {R"({"format": "sprite", "texture": "t.png", "rect": [0, 0, 50, 50]})", "bad.json"},
      {R"({"format": "sound", "length": -1})", "length"},
  };
  // The picture has to exist so that the sprite case fails on its 50x50 rect, which does not fit a
  // 2x1 texture, and not on a missing file.
  write_png("t.png", Color::blue());
  for (const auto& c : cases) {
    folder.write("bad.json", c.text);
    // The cases share one path, so the store is emptied to keep anything loaded earlier from
    // answering for the new text.
    store->clear();
    auto r = store->load("bad.json");
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
  }
}

}  // namespace app_test

#include "host/physics/collider.h"
#include "host/render/renderer.h"

namespace app_test {

// A mesh built in code (as the level builder does while editing) is kept
// inside the saved scene, once, and every field that shared it shares the
// loaded copy.
TEST_F(Loaders, MeshesMadeInCodeAreKeptWithTheScene) {
  // The scene is saved from an inner block, so the first world and the original mesh are gone
  // before loading. What is found afterwards can only come from the file.
  std::string path = (folder / "scenes/built.json").string();
  {
    World world;
    Scene& scene = world.create_scene("built");
    auto& box = world.create_object("box", &scene);
    auto mesh = std::make_shared<Mesh>("box");
    mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->set_triangles({0, 2, 1});
    // The holder and the collider get the same pointer; the identity check after loading depends
    // on it.
    box.add<MeshHolder>()->set_shared_mesh(mesh);
    box.add<MeshCollider>()->mesh = mesh;
    auto saved = save_scene_file(world, scene, path);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(saved->warnings.empty());
  }
  World world;
  auto loaded = load_scene_file(world, path, *store);
  ASSERT_TRUE(loaded) << loaded.error();
  SceneObject* box = world.find("box");
  ASSERT_NE(box, nullptr);
  auto held = box->get<MeshHolder>()->shared_mesh();
  // Without this check the comparison below would also pass if both fields had come back empty.
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held, box->get<MeshCollider>()->mesh);  // one instance for both
  EXPECT_EQ(held->name, "box");
  EXPECT_EQ(held->vertices()[1], Vec3(1, 0, 0));
  EXPECT_EQ(held->triangles(0), (std::vector<int>{0, 2, 1}));

  // A use of a key that was never given is an error naming it.
  folder.write("scenes/bad.json", R"({"format": "scene", "version": 1, "objects": [{"id": 1, "name": "b",
    "components": [{"id": 2, "type": "MeshHolder", "fields": {"mesh": {"$inline": {"key": "asset9"}}}}]}]})");
  World other;
  auto bad = load_scene_file(other, (folder / "scenes/bad.json").string(), *store);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("asset9"), std::string::npos) << bad.error();
}

}  // namespace app_test
