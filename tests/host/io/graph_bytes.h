#pragma once
// Hand-assembled streams of the binary object-graph format, for tests.
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace graph_bytes {

struct Bytes {
  std::vector<uint8_t> b;

  Bytes& u8(int v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& i16(int16_t v) { return le(static_cast<uint16_t>(v), 2); }
  Bytes& i32(int32_t v) { return le(static_cast<uint32_t>(v), 4); }
  Bytes& i64(int64_t v) { return le(static_cast<uint64_t>(v), 8); }
  Bytes& f32(float v) { return le(std::bit_cast<uint32_t>(v), 4); }
  Bytes& f64(double v) { return le(std::bit_cast<uint64_t>(v), 8); }
  // A length-prefixed string: 7 bits of the length a byte, low bits first.
  Bytes& str(std::string_view s) {
    size_t n = s.size();
    do {
      uint8_t byte = n & 0x7F;
      n >>= 7;
      if (n) byte |= 0x80;
      b.push_back(byte);
    } while (n);
    return raw(s);
  }
  Bytes& raw(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& bytes(const std::vector<uint8_t>& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
  // Header: root id, header id -1, version 1.0.
  Bytes& header(int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& library(int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
  Bytes& end() { return u8(11); }
};

}  // namespace graph_bytes
