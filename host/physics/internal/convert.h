#pragma once
// Conversions between the host's math types and Bullet's, and the rigid
// pose (position and rotation, no scale) that the physics sources pass
// around. Shared by the physics area's sources only.
#include <LinearMath/btTransform.h>

#include <algorithm>
#include <cmath>

#include "host/core/math.h"

namespace host::physics_detail {

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat quat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct Pose {
  Vec3 p;
  Quat q;
};
inline Pose operator*(const Pose& a, const Pose& b) { return {a.p + a.q * b.p, (a.q * b.q).normalized()}; }
inline Pose inverse(const Pose& a) {
  Quat qi = a.q.inverse();
  return {qi * (-a.p), qi};
}
inline btTransform bt(const Pose& p) { return btTransform(bt(p.q), bt(p.p)); }
inline Pose pose(const btTransform& t) { return {vec(t.getOrigin()), quat(t.getRotation())}; }
inline bool near(const Pose& a, const Pose& b) {
  return (a.p - b.p).sqr_length() < 1e-12f && std::fabs(std::fabs(dot(a.q, b.q)) - 1.0f) < 1e-7f;
}

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const Pose& p) {
  return finite(p.p) && std::isfinite(p.q.x) && std::isfinite(p.q.y) && std::isfinite(p.q.z) && std::isfinite(p.q.w);
}
inline Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline float max_abs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace host::physics_detail
