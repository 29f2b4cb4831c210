#pragma once
// Camera matrix math. World space is left-handed (Z forward); camera space
// is right-handed with the camera looking along -Z, the layout the
// projection matrices of Mat4 (clip z in [-1, 1]) expect.
#include "host/core/math.h"

namespace host {

enum class Eye { Left = 0, Right = 1 };

// 1 above 0, -1 below 0, 0 at 0.
inline float sign0(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// World-to-camera matrix of a camera at `position` turned by `rotation`
// (scale is ignored).
Mat4 world_to_camera(Vec3 position, Quat rotation);

// An eye's view: the camera's view moved half the eye separation to that
// side (left eye to the camera's left).
Mat4 eye_view(const Mat4& world_to_camera, Eye eye, float separation);

// Perspective projection with its arguments made safe: field of view kept
// in (0, 180), aspect and near above 0, far beyond near.
Mat4 safe_perspective(float fov, float aspect, float near, float far);
// Orthographic projection of half-height `size`, made safe the same way.
Mat4 safe_orthographic(float size, float aspect, float near, float far);

// A plane (a, b, c, d), dot((a, b, c), p) + d = 0, in camera space: the
// world plane through `point` with `normal`, moved `offset` along the
// normal, its normal turned to the camera side by `side` (1 or -1).
Vec4 camera_space_plane(const Mat4& world_to_camera, Vec3 point, Vec3 normal, float side = 1.0f, float offset = 0.0f);

// The projection with its near plane replaced by `clip_plane` (camera
// space), so that nothing on the plane's back side is drawn. The depth
// range stays [-1, 1]. A plane the projection cannot take (degenerate
// projection, or a plane through the eye) returns the projection unchanged.
Mat4 oblique_projection(const Mat4& projection, Vec4 clip_plane);

// Reflection in the plane (a, b, c, d) with a unit normal (a, b, c).
Mat4 reflection_matrix(Vec4 plane);

}  // namespace host
