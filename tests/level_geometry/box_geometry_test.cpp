/*
 * Pins down the vertex layout, triangle table, normals and texture coordinates of a box built from
 * eight corners. The layout is six faces of four vertices, so vertex i of face f is at 4 * f + i
 * throughout, and the tests for triangles, quads and coordinates all rest on that. Coordinates are
 * computed from the box's size, then scaled, offset and rotated per face, in that order. The
 * remaining tests cover negative sizes, dragged corners and arrays that are too short.
 */
#include <gtest/gtest.h>

#include <set>

#include "level_geometry/box_geometry.h"

namespace {
using namespace game;
using host::Vec2;
using host::Vec3;

// Compares one face's four coordinates with a tolerance, because rotated values pass through sine
// and cosine and are not exact.
void expect_uvs(const std::vector<Vec2>& uvs, int face, std::array<Vec2, 4> want, const char* what) {
  for (int i = 0; i < 4; ++i) {
    const Vec2 got = uvs[4 * face + i];
    EXPECT_NEAR(got.x, want[i].x, 1e-5f) << what << " face " << face << " vertex " << i;
    EXPECT_NEAR(got.y, want[i].y, 1e-5f) << what << " face " << face << " vertex " << i;
  }
}

TEST(BoxLayout, VerticesStandAtTheCornersOfEachFaceInLayoutOrder) {
  const Vec3 size{2, 4, 6};
  const auto c = box_corners(size);
  // Corners 0 to 3 go round the bottom and 4 to 7 stand above them in the same order, so corner 5
  // is directly over corner 1.
  EXPECT_EQ(c[0], Vec3(-1, -2, 3));
  EXPECT_EQ(c[2], Vec3(1, -2, -3));
  EXPECT_EQ(c[5], Vec3(1, 2, 3));
  EXPECT_EQ(c[7], Vec3(-1, 2, -3));
  const auto v = box_vertices(c);
  ASSERT_EQ(v.size(), 24u);
  // The rows are in face order, so a row's position is also its face index. Each lists which
  // corner is used by the face's four vertices.
  struct Row {
    const char* face;
    std::array<int, 4> corners;
  } rows[] = {
      {"bottom", {0, 1, 2, 3}}, {"left", {7, 4, 0, 3}},  {"front", {4, 5, 1, 0}},
      {"back", {6, 7, 3, 2}},   {"right", {5, 6, 2, 1}}, {"top", {7, 6, 5, 4}},
  };
  for (int f = 0; f < 6; ++f)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[4 * f + i], c[rows[f].corners[i]]) << rows[f].face << " " << i;
}

TEST(BoxLayout, NormalsAreTheFaceAxesAndEachFaceIsFlatOnItsSide) {
  const Vec3 size{2, 4, 6};
  const auto v = box_vertices(box_corners(size));
  const auto n = box_normals();
  ASSERT_EQ(n.size(), 24u);
  const Vec3 want[] = {Vec3::down(), Vec3::left(), Vec3::forward(), Vec3::back(), Vec3::right(), Vec3::up()};
  for (int f = 0; f < 6; ++f)
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(n[4 * f + i], want[f]) << f;
      // Every vertex of the face lies on the box side the normal names.
      EXPECT_NEAR(host::dot(v[4 * f + i], want[f]), host::dot(host::scale(size * 0.5f, want[f]), want[f]), 1e-6f);
    }
}

TEST(BoxLayout, CornerTableNamesTheThreeVerticesAtEachCorner) {
  const auto c = box_corners({1, 2, 3});
  const auto v = box_vertices(c);
  std::set<int> seen;
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < 3; ++j) {
      // Each corner is shared by three faces, which have separate vertices there. Corner 0, for
      // example, is vertex 0 of the bottom, 6 of the left and 11 of the front. Moving a corner
      // means moving all three, or the faces come apart.
      const int idx = groupvertindices[k][j];
      EXPECT_EQ(v[idx], c[k]) << "corner " << k << " entry " << j;
      seen.insert(idx);
    }
  EXPECT_EQ(seen.size(), 24u);  // every vertex belongs to exactly one corner
}

TEST(BoxLayout, CornersReadBackFromVerticesAndShortArraysAreRefused) {
  BoxCorners moved = box_corners({1, 1, 1});
  // The result is no longer a box, so the corners can only come back right if they are read from
  // the vertices and not derived from a size.
  moved[5] = {3, 4, 5};  // a dragged corner
  const auto got = box_corners_from_vertices(box_vertices(moved));
  ASSERT_TRUE(got.has_value());
  for (int k = 0; k < 8; ++k) EXPECT_EQ((*got)[k], moved[k]);
  // Corner 6 is read from vertex 12: twelve vertices are not enough.
  EXPECT_FALSE(box_corners_from_vertices(std::vector<Vec3>(12)).has_value());
  // Thirteen is the smallest length that works: the highest index read is 12. The remaining
  // vertices are duplicates and are not needed.
  EXPECT_TRUE(box_corners_from_vertices(std::vector<Vec3>(13)).has_value());
  EXPECT_FALSE(box_corners_from_vertices({}).has_value());
}

TEST(BoxTriangles, TableListsTwoTrianglesPerFace) {
  // Each face repeats 3, 1, 0, 3, 2, 1 with 4 added per face, so the two triangles share the edge
  // between vertices 1 and 3.
  const std::vector<int> want{3,  1,  0,  3,  2,  1,  7,  5,  4,  7,  6,  5,  11, 9,  8,  11, 10, 9,
                              15, 13, 12, 15, 14, 13, 19, 17, 16, 19, 18, 17, 23, 21, 20, 23, 22, 21};
  EXPECT_EQ(box_triangles(), want);
}

// Each triangle, wound (b - a) x (c - a), points along its face normal: seen
// from outside for a positive size, from inside for a negative one.
TEST(BoxTriangles, WindingFacesOutwardAndInwardForNegativeSize) {
  struct Case {
    Vec3 size;
    bool outward;
  } cases[] = {{{1, 1, 1}, true}, {{2, 0.5f, 7}, true}, {{-1, -1, -1}, false}, {{-3, -2, -0.5f}, false}};
  const auto tris = box_triangles();
  const auto normals = box_normals();
  for (const auto& c : cases) {
    const auto v = box_vertices(box_corners(c.size));
    for (size_t t = 0; t < tris.size(); t += 3) {
      const Vec3 a = v[tris[t]], b = v[tris[t + 1]], d = v[tris[t + 2]];
      const Vec3 n = normals[tris[t]];
      EXPECT_EQ(normals[tris[t + 1]], n);
      EXPECT_EQ(normals[tris[t + 2]], n);
      const Vec3 w = host::cross(b - a, d - a);
      // Negating all three sizes turns every vertex v into -v. The cross product of two negated
      // edges is unchanged, so the winding still agrees with the normals, but the face now lies on
      // the other side of the centre. That is why this check holds in all cases while the side
      // check below flips.
      EXPECT_GT(host::dot(w, n), 0) << c.size.str() << " triangle " << t / 3;
      // The normal points away from the box centre (outside) or toward it.
      const float side = host::dot((a + b + d) / 3.0f, n);
      EXPECT_EQ(side > 0, c.outward) << c.size.str() << " triangle " << t / 3;
    }
  }
}

TEST(BoxTriangles, FaceQuadTakesItsFourVerticesAndTheFirstFaceTriangles) {
  const auto box = build_box(Vec3{2, 1, 3}, FaceUVSettings{});
  for (int f = 0; f < 6; ++f) {
    const auto q = face_quad(box, f);
    ASSERT_EQ(q.vertices.size(), 4u);
    // The indices start again at 0 for each quad, since it carries its own four vertices.
    EXPECT_EQ(q.triangles, (std::vector<int>{3, 1, 0, 3, 2, 1}));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(q.vertices[i], box.vertices[4 * f + i]);
      EXPECT_EQ(q.normals[i], box.normals[4 * f + i]);
      EXPECT_EQ(q.uvs[i], box.uvs[4 * f + i]);
    }
  }
  // Past the sixth face, or over a short build, there is nothing to hand out.
  EXPECT_TRUE(face_quad(box, 6).vertices.empty());
  EXPECT_TRUE(face_quad(box, -1).triangles.empty());
  BoxMeshData short_build = box;
  // With 22 vertices the last face, which needs 20 to 23, is incomplete and gives an empty quad,
  // while face 4 ends at 19 and is still whole.
  short_build.vertices.resize(22);
  EXPECT_TRUE(face_quad(short_build, 5).vertices.empty());
  EXPECT_EQ(face_quad(short_build, 4).vertices.size(), 4u);
}

TEST(FaceUV, DefaultsRepeatOncePerUnitOfLength) {
  const auto cube = build_box(Vec3::one(), FaceUVSettings{});
  ASSERT_EQ(cube.uvs.size(), 24u);
  for (int f = 0; f < 6; ++f) expect_uvs(cube.uvs, f, {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}, "cube");

  const auto box = build_box(Vec3{2, 1, 3}, FaceUVSettings{});
  // Each face uses the two sizes that span it: x and z for bottom and top, z and y for left and
  // right, x and y for front and back.
  const Vec2 extent[] = {{2, 3}, {3, 1}, {2, 1}, {2, 1}, {3, 1}, {2, 3}};  // bottom, left, front, back, right, top
  for (int f = 0; f < 6; ++f) {
    const Vec2 e = extent[f];
    expect_uvs(box.uvs, f, {{{e.x, e.y}, {0, e.y}, {0, 0}, {e.x, 0}}}, "2x1x3");
  }
}

// Each face reads its own three fields and no other face's.
TEST(FaceUV, EachFaceTakesItsOwnScaleOffsetAndAngle) {
  struct Case {
    const char* name;
    int face;
    void (*set)(FaceUVSettings&);
    // Traced from the plain extents: bottom (2, 3) scaled by (0.5, 2) is (1, 6); left (3, 1) plus
    // (1, -1) is (4, 0); front (2, 1) turned by 90 is (-1, 2); top (2, 3) turned by -90 is (3,
    // -2).
    std::array<Vec2, 4> want;  // for a box of size (2, 1, 3)
  } cases[] = {
      {"bottom scale", kBottom, [](FaceUVSettings& s) { s.bottom_UV = {0.5f, 2}; }, {{{1, 6}, {0, 6}, {0, 0}, {1, 0}}}},
      {"left offset", kLeft, [](FaceUVSettings& s) { s.left_offset_UV = {1, -1}; }, {{{4, 0}, {1, 0}, {1, -1}, {4, -1}}}},
      {"front angle 90", kFront, [](FaceUVSettings& s) { s.front_angle_UV = 90; }, {{{-1, 2}, {-1, 0}, {0, 0}, {0, 2}}}},
      {"back scale", kBack, [](FaceUVSettings& s) { s.back_UV = {2, 3}; }, {{{4, 3}, {0, 3}, {0, 0}, {4, 0}}}},
      {"right offset", kRight, [](FaceUVSettings& s) { s.right_offset_UV = {0.25f, 0.5f}; },
       {{{3.25f, 1.5f}, {0.25f, 1.5f}, {0.25f, 0.5f}, {3.25f, 0.5f}}}},
      {"top angle -90", kTop, [](FaceUVSettings& s) { s.top_angle_UV = -90; }, {{{3, -2}, {3, 0}, {0, 0}, {0, -2}}}},
  };
  // The baseline for the five faces a case does not touch; they must match it exactly, so a
  // setting that leaks to another face shows up.
  const auto plain = build_box(Vec3{2, 1, 3}, FaceUVSettings{});
  for (const auto& c : cases) {
    FaceUVSettings s;
    c.set(s);
    const auto box = build_box(Vec3{2, 1, 3}, s);
    for (int f = 0; f < 6; ++f) {
      if (f == c.face)
        expect_uvs(box.uvs, f, c.want, c.name);
      else
        for (int i = 0; i < 4; ++i) EXPECT_EQ(box.uvs[4 * f + i], plain.uvs[4 * f + i]) << c.name << " face " << f;
    }
  }
}

TEST(FaceUV, RotationTurnsAboutTheOriginAfterTheOffset) {
  FaceUVSettings s;
  s.bottom_angle_UV = 90;  // (u, v) -> (-v, u)
  auto uvs = build_box(Vec3{2, 1, 3}, s).uvs;
  expect_uvs(uvs, kBottom, {{{-3, 2}, {-3, 0}, {0, 0}, {0, 2}}}, "90");

  s.bottom_angle_UV = 180;
  // Order matters here. With the offset first, the zero vertex becomes (1, 0) and then (-1, 0);
  // turning first would leave it at (1, 0). The far vertex goes from (2, 3) to (3, 3) to (-3, -3).
  s.bottom_offset_UV = {1, 0};
  uvs = build_box(Vec3{2, 1, 3}, s).uvs;
  // The vertex at (ox, oy) = (1, 0) lands at (-1, 0): the offset turns too.
  expect_uvs(uvs, kBottom, {{{-3, -3}, {-1, -3}, {-1, 0}, {-3, 0}}}, "180 with offset");
}

TEST(Rotate, UsesDegreesAboutTheOrigin) {
  // Positive angles turn counterclockwise, taking (1, 0) to (0, 1) at 90. A full turn returns the
  // input, and the origin stays put at any angle.
  struct Case {
    Vec2 in;
    float angle;
    Vec2 out;
  } cases[] = {
      {{1, 0}, 0, {1, 0}},      {{1, 0}, 90, {0, 1}},   {{0, 1}, 90, {-1, 0}},     {{2, 3}, 180, {-2, -3}},
      {{1, 0}, -90, {0, -1}},   {{1, 0}, 45, {0.70710678f, 0.70710678f}},       {{1, 1}, 360, {1, 1}},
      {{0, 0}, 123, {0, 0}},
  };
  for (const auto& c : cases) {
    const Vec2 r = Rotate(c.in, c.angle);
    EXPECT_NEAR(r.x, c.out.x, 1e-5f) << c.angle;
    EXPECT_NEAR(r.y, c.out.y, 1e-5f) << c.angle;
  }
}

TEST(FaceUV, ExtentsComeFromTheSizeNotFromEditedCorners) {
  BoxCorners corners = box_corners({1, 1, 1});
  corners[5] = {4, 4, 4};
  // Corners and extents are passed separately. The corners come from a unit cube with one dragged
  // out, the extents from a size of (2, 1, 3), and the front coordinates follow the latter.
  // Dragging a corner therefore stretches the texture instead of repeating it more.
  const auto box = build_box(corners, box_uv_extents({2, 1, 3}), FaceUVSettings{});
  EXPECT_EQ(box.vertices[9], Vec3(4, 4, 4));  // the front face's vertex at p5
  expect_uvs(box.uvs, kFront, {{{2, 1}, {0, 1}, {0, 0}, {2, 0}}}, "edited");
}

}  // namespace
