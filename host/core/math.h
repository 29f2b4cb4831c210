/*
 * Small value types for vectors, rotations, colors, matrices and simple shapes, with the short
 * operations defined inline and the longer ones declared for the source file. Operators return new
 * values, apart from the compound assignments and the indexing that hands out references. Most
 * equality tests allow for rounding, so two values that compare equal may still differ in their
 * bits. Rotations and matrices compose right to left, and quaternion code largely expects unit
 * length.
 */
#pragma once
// Game math. Left-handed, Y up, Z forward, X right. Angles in degrees unless
// a name says radians. Euler angles are (x pitch, y yaw, z roll), applied
// roll, then pitch, then yaw.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace host {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Shared tolerance for equality tests and for lengths too short to hold a direction. Code that
// compares squared lengths uses its square.
inline constexpr float kEpsilon = 1e-5f;

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t outside 0 to 1 stops at an end: from 0 to 10, t = 1.5 gives 10 here and 15 from
// lerp_unclamped().
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
// Returns target itself once it is in reach, so repeated steps end exactly there instead of
// swinging around it. From 2 toward 5 by 1 gives 3; a negative max_delta moves away.
inline float move_toward(float cur, float target, float max_delta) {
  if (std::fabs(target - cur) <= max_delta) return target;
  return cur + (target > cur ? max_delta : -max_delta);
}
// The one float-to-int conversion for outside values: truncates toward zero,
// NaN gives 0, values outside the int range saturate.
inline int saturating_int(float v) {
  // The range checks must come before the cast, because casting NaN or an out-of-range float to
  // int is undefined. The upper limit is 2 to the power 31, since the largest int has no exact
  // float form.
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
// Wraps an angle into [0, 360).
inline float wrap_degrees(float a) {
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 below.
  float r = std::fmod(a, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to exactly 360, which this brings back to 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Tolerant equality is not transitive: a may equal b and b equal c while a and c differ. That
  // makes it unfit for keys in hashed or sorted containers.
  bool operator==(Vec2 o) const { return (*this - o).length() < kEpsilon; }
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }

  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Index 0 is x, 1 is y, and any other value gives z without a range check.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  // Equal within a distance of 1e-5.
  bool operator==(Vec3 o) const { return (*this - o).sqr_length() < kEpsilon * kEpsilon; }
  bool operator!=(Vec3 o) const { return !(*this == o); }

  float sqr_length() const { return x * x + y * y + z * z; }
  float length() const { return std::sqrt(sqr_length()); }
  // Vectors of length 1e-5 or less become zero rather than being divided. The quaternion builders
  // rely on this to recognize a missing direction.
  Vec3 normalized() const {
    float l = length();
    return l > kEpsilon ? *this / l : Vec3{};
  }
  std::string str() const;
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order sets the sign: cross(up, forward) is right, and swapping the arguments gives left.
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies component by component, unlike dot() and cross().
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 vmin(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
inline Vec3 vmax(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
// Moves toward a point by at most max_distance.
Vec3 move_toward(Vec3 cur, Vec3 target, float max_distance);
// Unsigned angle between two directions, in degrees.
float angle_between(Vec3 a, Vec3 b);
// Turns direction cur toward target by at most max_degrees (and changes its
// length toward the target's by at most max_length).
Vec3 rotate_toward(Vec3 cur, Vec3 target, float max_degrees, float max_length);
// Removes the part of v along normal, which need not have unit length.
Vec3 project_on_plane(Vec3 v, Vec3 normal);

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  bool operator==(Vec4 o) const {
    float dx = x - o.x, dy = y - o.y, dz = z - o.z, dw = w - o.w;
    return dx * dx + dy * dy + dz * dz + dw * dw < kEpsilon * kEpsilon;
  }
  // Index 3 and any other value outside 0 to 2 give w.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
};

// A rotation stored as a quaternion, with the default being no rotation. The constructor takes the
// components as given, so callers passing their own numbers must supply unit length or call
// normalized().
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  // Rotation from Euler degrees (pitch x, yaw y, roll z): roll, then pitch, then yaw.
  static Quat euler(float pitch, float yaw, float roll);
  static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
  static Quat angle_axis(float degrees, Vec3 axis);
  // Rotation whose forward (Z) is `forward` and whose up is as near `up` as possible.
  static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
  // Turns the direction of from onto that of to; their lengths do not matter, but if either is
  // close to zero the result is identity.
  static Quat from_to(Vec3 from, Vec3 to);

  // a * b rotates by b first, then by a, so the order of the factors matters.
  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const;
  // Same rotation (q and -q) within a small angle.
  bool operator==(Quat o) const;
  bool operator!=(Quat o) const { return !(*this == o); }
  // Flipping the vector part undoes a rotation at unit length. For other lengths the product with
  // the original is not identity.
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  // Euler angles in degrees, each in [0, 360).
  Vec3 euler_angles() const;
  std::string str() const;
};
float dot(Quat a, Quat b);
// Size of the turn between the two rotations in degrees, from 0 to 180.
float angle_between(Quat a, Quat b);
Quat slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
// Turns by at most max_degrees along the shorter way and does not pass the target.
Quat rotate_toward(Quat from, Quat to, float max_degrees);

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // Compares each channel on its own, whereas the vectors compare overall distance.
  bool operator==(Color o) const {
    return std::fabs(r - o.r) < kEpsilon && std::fabs(g - o.g) < kEpsilon &&
           std::fabs(b - o.b) < kEpsilon && std::fabs(a - o.a) < kEpsilon;
  }
  // Alpha is scaled and added along with the color channels, and nothing is clamped, so results
  // may leave 0 to 1.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
};
Color lerp(Color a, Color b, float t);

// Column-major 4x4 matrix: m[col][row]; points are column vectors (M * p).
struct Mat4 {
  // Starts as the identity, which lets the builders set just the cells that differ. Each inner
  // brace is a column, so a translation sits in m[3].
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 identity() { return {}; }
  static Mat4 zero();
  static Mat4 translate(Vec3 t);
  static Mat4 rotate(Quat q);
  static Mat4 scale(Vec3 s);
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // Perspective projection (fov in degrees, vertical), clip z in [-1, 1].
  static Mat4 perspective(float fov, float aspect, float near, float far);
  static Mat4 ortho(float left, float right, float bottom, float top, float near, float far);

  // Takes row first, the reverse of the storage order, so formulas can be written as in usual
  // matrix notation.
  float& at(int row, int col) { return m[col][row]; }
  float at(int row, int col) const { return m[col][row]; }
  Vec4 row(int r) const { return {m[0][r], m[1][r], m[2][r], m[3][r]}; }
  Vec4 column(int c) const { return {m[c][0], m[c][1], m[c][2], m[c][3]}; }
  void set_row(int r, Vec4 v) { m[0][r] = v.x; m[1][r] = v.y; m[2][r] = v.z; m[3][r] = v.w; }
  void set_column(int c, Vec4 v) { m[c][0] = v.x; m[c][1] = v.y; m[c][2] = v.z; m[c][3] = v.w; }

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  bool operator==(const Mat4& o) const;
  Vec3 multiply_point(Vec3 p) const;  // with perspective divide
  Vec3 multiply_point3x4(Vec3 p) const;
  Vec3 multiply_vector(Vec3 v) const;
  Mat4 inverse() const;  // zero matrix when singular
  Mat4 transpose() const;
  float determinant() const;
};

// An axis-aligned box. A default one is a single point at the origin, not an empty box, so growing
// it with encapsulate() keeps the origin inside; start from the first point instead.
struct Bounds {
  Vec3 center, extents;  // extents: half size
  Bounds() = default;
  Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  // Expects lo to be no greater than hi on each axis; otherwise the extents turn negative and
  // contains() fails for every point.
  void set_min_max(Vec3 lo, Vec3 hi) { center = (lo + hi) * 0.5f; extents = (hi - lo) * 0.5f; }
  // A box of size 2 at the origin grown to reach (3,0,0) spans -1 to 3 in x, so its center moves
  // to x = 1 and its x extent becomes 2.
  void encapsulate(Vec3 p) { set_min_max(vmin(min(), p), vmax(max(), p)); }
  // Taking in the two opposite corners is enough to cover the whole of b.
  void encapsulate(const Bounds& b) { encapsulate(b.min()); encapsulate(b.max()); }
  bool contains(Vec3 p) const;
  bool intersects(const Bounds& o) const;
};

struct Ray {
  Vec3 origin, direction;
  // d is a distance only when direction has unit length, since the ray does not normalize it.
  Vec3 at(float d) const { return origin + direction * d; }
};

struct Plane {
  Vec3 normal{0, 1, 0};
  float distance = 0;  // plane: dot(normal, p) + distance = 0
  Plane() = default;
  // normal is declared before distance and so is initialized first; the second initializer reads
  // the normalized member and depends on that order. A normal of (0,2,0) through (0,3,0) gives
  // (0,1,0) and distance -3.
  Plane(Vec3 n, Vec3 point) : normal(n.normalized()), distance(-dot(normal, point)) {}
  // Positive on the side the normal points to: for the plane through y = 3 facing up, the point
  // (0,5,0) gives 2.
  float signed_distance(Vec3 p) const { return dot(normal, p) + distance; }
};

}  // namespace host
