/*
 * Implements the longer vector, quaternion, matrix and box operations. Quaternions are built from
 * an axis and half an angle, and the Euler, look and turning functions all rest on that form.
 * Functions that would divide by a length or determinant near zero test it first and return a
 * fixed fallback. Compositions read right to left: the rightmost factor acts first.
 */
#include "host/core/math.h"

#include <cstdio>

namespace host {

namespace {
std::string fmt_floats(std::initializer_list<float> vals) {
  std::string out = "(";
  bool first = true;
  for (float v : vals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    if (!first) out += ", ";
    out += buf;
    first = false;
  }
  return out + ")";
}
}  // namespace

std::string Vec3::str() const { return fmt_floats({x, y, z}); }
std::string Quat::str() const { return fmt_floats({x, y, z, w}); }

// Distance 10 with max_distance 3 covers 3/10 of the way. Landing exactly on target when it is in
// reach prevents overshoot, and the kEpsilon test keeps the division away from zero.
Vec3 move_toward(Vec3 cur, Vec3 target, float max_distance) {
  Vec3 d = target - cur;
  float len = d.length();
  if (len <= max_distance || len < kEpsilon) return target;
  return cur + d / len * max_distance;
}

float angle_between(Vec3 a, Vec3 b) {
  float denom = std::sqrt(a.sqr_length() * b.sqr_length());
  // A zero vector has no direction, so the angle is reported as 0 instead of dividing by zero.
  if (denom < 1e-15f) return 0;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  float c = std::clamp(dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

// Direction and length change independently. From (0,0,1) toward (3,0,0) with limits of 30 degrees
// and 1, the result points 30 degrees from forward toward right and has length 2.
Vec3 rotate_toward(Vec3 cur, Vec3 target, float max_degrees, float max_length) {
  float lc = cur.length(), lt = target.length();
  if (lc < kEpsilon || lt < kEpsilon) return move_toward(cur, target, max_length);
  Vec3 a = cur / lc, b = target / lt;
  float angle = angle_between(a, b);
  float new_len = move_toward(lc, lt, max_length);
  // Nearly equal directions give no usable cross product, so they leave here. A vanishing axis
  // further down can then only mean opposite directions.
  if (angle < 1e-4f) return b * new_len;
  float step = std::min(angle, max_degrees);
  Vec3 axis = cross(a, b);
  if (axis.sqr_length() < 1e-12f) {
    // Opposite directions: any perpendicular axis will do.
    axis = cross(a, std::fabs(a.y) < 0.99f ? Vec3::up() : Vec3::right());
  }
  return (Quat::angle_axis(step, axis.normalized()) * a) * new_len;
}

// Dividing by the squared length lets the normal have any length. A normal near zero leaves v as
// it is.
Vec3 project_on_plane(Vec3 v, Vec3 normal) {
  float l2 = normal.sqr_length();
  if (l2 < 1e-12f) return v;
  return v - normal * (dot(v, normal) / l2);
}

// The rightmost factor acts first, which gives roll, pitch, yaw. Changing the order would break
// euler_angles(), which takes the same product apart.
Quat Quat::euler(float pitch, float yaw, float roll) {
  Quat qx = angle_axis(pitch, Vec3::right());
  Quat qy = angle_axis(yaw, Vec3::up());
  Quat qz = angle_axis(roll, Vec3::forward());
  return qy * qx * qz;
}

Quat Quat::angle_axis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  // normalized() yields length 1 or the zero vector, so 0.5 cleanly separates the two.
  if (n.sqr_length() < 0.5f) return identity();
  // A quaternion holds half the angle: 90 degrees about up gives (0, 0.707, 0, 0.707), which turns
  // forward into right.
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// Equals q * v * inverse(q) with fewer multiplications. It holds for unit quaternions; other
// lengths distort the result.
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

// q and -q are the same rotation. Components, not the dot product, which
// near 1 cannot tell apart rotations a thousandth of a radian apart.
bool Quat::operator==(Quat o) const {
  auto dist2 = [&](float sign) {
    float dx = x - sign * o.x, dy = y - sign * o.y, dz = z - sign * o.z, dw = w - sign * o.w;
    return dx * dx + dy * dy + dz * dz + dw * dw;
  };
  // Comparing against both o and -o and taking the nearer makes the sign irrelevant.
  return std::min(dist2(1), dist2(-1)) < kEpsilon * kEpsilon;
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return identity();
  return {x / l, y / l, z / l, w / l};
}

// Pitch comes out between -90 and 90 before wrapping, so the angles may differ from those given to
// euler() while describing the same rotation: (120, 0, 0) returns as about (60, 180, 180).
Vec3 Quat::euler_angles() const {
  // Matrix rows of R = Ry * Rx * Rz; see euler().
  Quat q = normalized();
  float r02 = 2 * (q.x * q.z + q.w * q.y);
  float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float r12 = 2 * (q.y * q.z - q.w * q.x);
  float r10 = 2 * (q.x * q.y + q.w * q.z);
  float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float r20 = 2 * (q.x * q.z - q.w * q.y);
  // atan2 keeps the pitch exact near +-90 degrees, where asin loses it.
  float sp = -r12;
  // r10 and r11 are cos(pitch) times the sine and cosine of roll, so their length is the size of
  // cos(pitch), free of roll.
  float cp = std::sqrt(r10 * r10 + r11 * r11);
  float pitch = std::atan2(sp, cp);
  float yaw, roll;
  if (cp > 1e-6f) {
    yaw = std::atan2(r02, r22);
    // Near the edge yaw alone is imprecise; the roll is what remains of the
    // rotation once yaw and pitch are undone, so the three rebuild it.
    Quat rest = (angle_axis(yaw * kRad2Deg, Vec3::up()) * angle_axis(pitch * kRad2Deg, Vec3::right())).inverse() * q;
    roll = 2 * std::atan2(rest.z, rest.w);
  } else {  // exactly at the edge: yaw and roll turn about one axis
    // With roll fixed at 0, r00 is cos(yaw) and r20 is -sin(yaw), so yaw carries the whole turn.
    yaw = std::atan2(-r20, r00);
    roll = 0;
  }
  return {wrap_degrees(pitch * kRad2Deg), wrap_degrees(yaw * kRad2Deg), wrap_degrees(roll * kRad2Deg)};
}

// Builds three perpendicular axes and converts them to a quaternion. A zero forward gives
// identity.
Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqr_length() < 0.5f) return identity();
  Vec3 r = cross(up, f);
  if (r.sqr_length() < 1e-10f) {
    // Forward parallel to up: pick any right axis.
    r = cross(std::fabs(f.z) < 0.99f ? Vec3::forward() : Vec3::right(), f);
  }
  r = r.normalized();
  // Recomputed from f and r, so the given up need not be perpendicular to forward; it just fixes
  // the tilt.
  Vec3 u = cross(f, r);
  // Rotation matrix columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch takes the root for a component that is large enough, since s is four times that
  // component and divides the others. For identity, tr is 3, s is 4 and w is 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

// Gives the shortest turn. From right to up, the cross product is (0,0,1) and d is 0, so (0,0,1,1)
// normalizes to 90 degrees about Z.
Quat Quat::from_to(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  if (a.sqr_length() < 0.5f || b.sqr_length() < 0.5f) return identity();
  float d = dot(a, b);
  if (d > 1.0f - 1e-7f) return identity();
  // For opposite directions both the cross product and 1 + d vanish, so a half turn about some
  // perpendicular axis is built directly.
  if (d < -1.0f + 1e-7f) {
    Vec3 axis = cross(a, std::fabs(a.x) < 0.9f ? Vec3::right() : Vec3::up()).normalized();
    return angle_axis(180.0f, axis);
  }
  Vec3 c = cross(a, b);
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The dot product is the cosine of half the angle, hence the doubling, and fabs treats q and -q as
// one rotation. Differences below about 0.16 degrees come out as exactly 0.
float angle_between(Quat a, Quat b) {
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

// Expects unit quaternions, as the inputs are not normalized here.
Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  // Negating b keeps its rotation but makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close to 1 the sine below nears zero and would ruin the division, so a normalized straight
  // blend stands in.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat rotate_toward(Quat from, Quat to, float max_degrees) {
  float angle = angle_between(from, to);
  // Also avoids dividing by a zero angle. Beyond it, 90 degrees apart with a limit of 30 gives t =
  // 1/3, while a negative limit clamps to t = 0 and stays at from.
  if (angle < 1e-4f) return to;
  return slerp(from, to, std::min(1.0f, max_degrees / angle));
}

Color lerp(Color a, Color b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Needed because a default Mat4 is the identity, not zero.
Mat4 Mat4::zero() {
  Mat4 r;
  for (auto& c : r.m)
    for (float& v : c) v = 0;
  return r;
}

Mat4 Mat4::translate(Vec3 t) {
  Mat4 r;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Mat4 Mat4::rotate(Quat q) {
  // Without this, a quaternion of another length would add scale or skew to the matrix.
  q = q.normalized();
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.at(0, 0) = 1 - 2 * (yy + zz);
  r.at(0, 1) = 2 * (xy - wz);
  r.at(0, 2) = 2 * (xz + wy);
  r.at(1, 0) = 2 * (xy + wz);
  r.at(1, 1) = 1 - 2 * (xx + zz);
  r.at(1, 2) = 2 * (yz - wx);
  r.at(2, 0) = 2 * (xz - wy);
  r.at(2, 1) = 2 * (yz + wx);
  r.at(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

Mat4 Mat4::scale(Vec3 s) {
  Mat4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

// Points are scaled, then rotated, then moved: with t.x = 10, no rotation and scale 2, x = 1 lands
// at 12.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) { return translate(t) * rotate(q) * scale(s); }

// The view looks down negative Z, since the -1 in the last row makes clip w equal to -z. With near
// 1 and far 3, z = -1 maps to -1 and z = -3 to 1 after the divide. Aspect must not be 0, nor near
// equal far.
Mat4 Mat4::perspective(float fov, float aspect, float near, float far) {
  Mat4 r = zero();
  float f = 1.0f / std::tan(fov * kDeg2Rad * 0.5f);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  r.at(2, 2) = -(far + near) / (far - near);
  r.at(2, 3) = -2.0f * far * near / (far - near);
  r.at(3, 2) = -1.0f;
  return r;
}

// Maps the box to [-1, 1] on each axis, with view z = -n going to -1 and -f to 1. The last row
// stays that of the identity, so w remains 1. Opposite sides must differ.
Mat4 Mat4::ortho(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.at(0, 0) = 2.0f / (rt - l);
  r.at(1, 1) = 2.0f / (t - b);
  r.at(2, 2) = -2.0f / (f - n);
  r.at(0, 3) = -(rt + l) / (rt - l);
  r.at(1, 3) = -(t + b) / (t - b);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

// (A * B) * p equals A * (B * p), so the right factor acts first.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r = zero();
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  Vec4 r;
  for (int row = 0; row < 4; ++row)
    r[row] = at(row, 0) * v.x + at(row, 1) * v.y + at(row, 2) * v.z + at(row, 3) * v.w;
  return r;
}

bool Mat4::operator==(const Mat4& o) const {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::fabs(m[c][r] - o.m[c][r]) > kEpsilon) return false;
  return true;
}

Vec3 Mat4::multiply_point(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  // A w near zero is replaced by 1, which skips the divide instead of producing infinities.
  float w = std::fabs(r.w) > 1e-12f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

// Ignores w, so it matches multiply_point() for matrices such as trs() whose last row is 0, 0, 0,
// 1.
Vec3 Mat4::multiply_point3x4(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  return {r.x, r.y, r.z};
}

// The fourth component of 0 cancels the translation; rotation and scale still apply.
Vec3 Mat4::multiply_vector(Vec3 v) const {
  Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
  return {r.x, r.y, r.z};
}

Mat4 Mat4::transpose() const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.at(row, c) = at(c, row);
  return r;
}

// Combines 2x2 determinants from the first two columns (b00 to b05) with those from the last two
// (b06 to b11).
float Mat4::determinant() const {
  const float* a = &m[0][0];
  float b00 = a[0] * a[5] - a[1] * a[4], b01 = a[0] * a[6] - a[2] * a[4];
  float b02 = a[0] * a[7] - a[3] * a[4], b03 = a[1] * a[6] - a[2] * a[5];
  float b04 = a[1] * a[7] - a[3] * a[5], b05 = a[2] * a[7] - a[3] * a[6];
  float b06 = a[8] * a[13] - a[9] * a[12], b07 = a[8] * a[14] - a[10] * a[12];
  float b08 = a[8] * a[15] - a[11] * a[12], b09 = a[9] * a[14] - a[10] * a[13];
  float b10 = a[9] * a[15] - a[11] * a[13], b11 = a[10] * a[15] - a[11] * a[14];
  return b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;
}

// Divides the matrix of cofactors by the determinant, using the same 2x2 terms as determinant().
Mat4 Mat4::inverse() const {
  const float* a = &m[0][0];
  float b00 = a[0] * a[5] - a[1] * a[4], b01 = a[0] * a[6] - a[2] * a[4];
  float b02 = a[0] * a[7] - a[3] * a[4], b03 = a[1] * a[6] - a[2] * a[5];
  float b04 = a[1] * a[7] - a[3] * a[5], b05 = a[2] * a[7] - a[3] * a[6];
  float b06 = a[8] * a[13] - a[9] * a[12], b07 = a[8] * a[14] - a[10] * a[12];
  float b08 = a[8] * a[15] - a[11] * a[12], b09 = a[9] * a[14] - a[10] * a[13];
  float b10 = a[9] * a[15] - a[11] * a[13], b11 = a[10] * a[15] - a[11] * a[14];
  float det = b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;
  // The limit is absolute: a uniform scale of 1e-7 has determinant 1e-21 and already counts as
  // singular.
  if (std::fabs(det) < 1e-20f) return zero();
  float id = 1.0f / det;
  Mat4 r;
  float* o = &r.m[0][0];
  o[0] = (a[5] * b11 - a[6] * b10 + a[7] * b09) * id;
  o[1] = (a[2] * b10 - a[1] * b11 - a[3] * b09) * id;
  o[2] = (a[13] * b05 - a[14] * b04 + a[15] * b03) * id;
  o[3] = (a[10] * b04 - a[9] * b05 - a[11] * b03) * id;
  o[4] = (a[6] * b08 - a[4] * b11 - a[7] * b07) * id;
  o[5] = (a[0] * b11 - a[2] * b08 + a[3] * b07) * id;
  o[6] = (a[14] * b02 - a[12] * b05 - a[15] * b01) * id;
  o[7] = (a[8] * b05 - a[10] * b02 + a[11] * b01) * id;
  o[8] = (a[4] * b10 - a[5] * b08 + a[7] * b06) * id;
  o[9] = (a[1] * b08 - a[0] * b10 - a[3] * b06) * id;
  o[10] = (a[12] * b04 - a[13] * b02 + a[15] * b00) * id;
  o[11] = (a[9] * b02 - a[8] * b04 - a[11] * b00) * id;
  o[12] = (a[5] * b07 - a[4] * b09 - a[6] * b06) * id;
  o[13] = (a[0] * b09 - a[1] * b07 + a[2] * b06) * id;
  o[14] = (a[13] * b01 - a[12] * b03 - a[14] * b00) * id;
  o[15] = (a[8] * b03 - a[9] * b01 + a[10] * b00) * id;
  return r;
}

// Points on the faces count as inside.
bool Bounds::contains(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Boxes overlap when their ranges overlap on all three axes. Touching counts: size 2 boxes
// centered at x = 0 and x = 2 meet at x = 1.
bool Bounds::intersects(const Bounds& o) const {
  Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

}  // namespace host
