/*
 * Builds view, projection, clip plane and reflection matrices as functions that share no state. A
 * view goes into camera_space_plane, whose plane then goes into oblique_projection together with
 * the projection to be clipped. Unusable projection arguments are replaced by usable ones without
 * any report.
 */
#include "host/render/projection.h"

#include <cmath>

namespace host {

namespace {
float dot4(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
bool finite(float v) { return std::isfinite(v); }
}  // namespace

Mat4 world_to_camera(Vec3 position, Quat rotation) {
  // The inverse brings the world into the camera's frame, then Z is negated: a point 5 ahead of an
  // unturned camera at the origin lands at z = -5.
  return Mat4::scale({1, 1, -1}) * Mat4::trs(position, rotation, Vec3::one()).inverse();
}

Mat4 eye_view(const Mat4& view, Eye eye, float separation) {
  float half = (finite(separation) ? separation : 0.0f) * 0.5f;
  // Moving the eye left moves the world right in camera space.
  return Mat4::translate({eye == Eye::Left ? half : -half, 0, 0}) * view;
}

namespace {
// The negated comparisons also catch NaN, which fails any ordering. Near is settled before far,
// which depends on it: near 1 with far 1 gives far 2.001.
void safe_planes(float& aspect, float& near, float& far) {
  if (!(aspect > 1e-6f) || !finite(aspect)) aspect = 1.0f;
  if (!(near > 1e-6f) || !finite(near)) near = 1e-6f;
  if (!(far > near * (1.0f + 1e-5f)) || !finite(far)) far = near * 2.0f + 1e-3f;
}
}  // namespace

Mat4 safe_perspective(float fov, float aspect, float near, float far) {
  if (!(fov > 1e-4f) || !finite(fov)) fov = 1e-4f;
  if (fov > 179.9f) fov = 179.9f;
  safe_planes(aspect, near, far);
  return Mat4::perspective(fov, aspect, near, far);
}

Mat4 safe_orthographic(float size, float aspect, float near, float far) {
  if (!finite(size) || std::fabs(size) < 1e-6f) size = 1e-6f;
  safe_planes(aspect, near, far);
  return Mat4::ortho(-size * aspect, size * aspect, -size, size, near, far);
}

Vec4 camera_space_plane(const Mat4& m, Vec3 point, Vec3 normal, float side, float offset) {
  Vec3 q = m.multiply_point3x4(point + normal * offset);
  Vec3 n = m.multiply_vector(normal).normalized() * side;
  // The last term puts q on the plane: q = (0, 0, -3) with n = (0, 0, -1) gives d = -3.
  return {n.x, n.y, n.z, -dot(q, n)};
}

Mat4 oblique_projection(const Mat4& p, Vec4 c) {
  // A plane through the eye would squash every depth into one.
  float n = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  if (!(n > 1e-12f) || !(std::fabs(c.w) > 1e-6f * n)) return p;
  Mat4 inv = p.inverse();
  if (inv == Mat4::zero()) return p;
  // This is a far corner of clip space brought back to camera space. Scaling the plane so that its
  // dot with q is 2 gives that corner depth 2 - 1 = 1, while points on the plane get -1.
  Vec4 q = inv * Vec4{sign0(c.x), sign0(c.y), 1.0f, 1.0f};
  float d = dot4(c, q);
  if (!(std::fabs(d) > 1e-12f) || !finite(d)) return p;
  float k = 2.0f / d;
  Vec4 scaled{c.x * k, c.y * k, c.z * k, c.w * k};
  Vec4 r3 = p.row(3);
  Mat4 out = p;
  out.set_row(2, {scaled.x - r3.x, scaled.y - r3.y, scaled.z - r3.z, scaled.w - r3.w});
  for (int i = 0; i < 4; ++i)
    if (!finite(out.at(2, i))) return p;
  return out;
}

Mat4 reflection_matrix(Vec4 pl) {
  // Plane (0, 1, 0, -2), which is y = 2, takes a point at y = 5 to -5 + 4 = -1.
  Mat4 r;
  r.set_row(0, {1 - 2 * pl.x * pl.x, -2 * pl.x * pl.y, -2 * pl.x * pl.z, -2 * pl.x * pl.w});
  r.set_row(1, {-2 * pl.y * pl.x, 1 - 2 * pl.y * pl.y, -2 * pl.y * pl.z, -2 * pl.y * pl.w});
  r.set_row(2, {-2 * pl.z * pl.x, -2 * pl.z * pl.y, 1 - 2 * pl.z * pl.z, -2 * pl.z * pl.w});
  r.set_row(3, {0, 0, 0, 1});
  return r;
}

}  // namespace host
