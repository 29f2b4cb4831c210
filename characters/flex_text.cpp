/*
 * Reads, writes and pads the flex format's numbers and cuts its text at key strings. parse_number
 * works on what trim leaves, and chunk_at builds its pieces from the positions occurrences finds.
 * The functions share no state. The views and positions they return refer to the caller's text, so
 * that text must outlive them.
 */
#include "characters/flex_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace game::flex {

// The base class is built first, so what() gets its copy of file before file_ moves the string
// away.
FlexError::FlexError(std::string file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
      file_(std::move(file)),
      line_(line),
      message_(message) {}

std::string_view trim(std::string_view text) {
  constexpr std::string_view space = " \t\r\n";
  size_t a = text.find_first_not_of(space);
  if (a == std::string_view::npos) return {};
  size_t b = text.find_last_not_of(space);
  return text.substr(a, b - a + 1);
}

bool parse_number(std::string_view text, float& out) {
  std::string_view t = trim(text);
  // from_chars accepts a leading minus but no plus, so the plus is dropped here.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  // from_chars would take "inf" and "nan"; the format has only decimals.
  char c0 = t.front() == '-' && t.size() > 1 ? t[1] : t.front();
  if (!(c0 == '.' || (c0 >= '0' && c0 <= '9'))) return false;
  // Parsing as double lets 1e39 be read and then refused as too large for a float. On each failure
  // out keeps its old value.
  double d = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
  // The end check refuses trailing text, as in "1.5x".
  if (ec != std::errc() || end != t.data() + t.size()) return false;
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Works in two passes: the first counts the digits v needs, the second prints with that precision.
// 0.25 becomes "2.5e-01", two digits, and prints as "0.25".
std::string format_number(float v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  // Digits of the shortest text that reads back as v, capped at seven.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
  const size_t e = sci.find('e');
  int digits = 0;
  for (char c : sci.substr(0, e))
    if (c >= '0' && c <= '9') ++digits;
  int exponent = 0;
  // from_chars would stop at the plus of "e+03", so it is skipped. For 1200 there are 2 digits and
  // exponent 3, giving precision 4 and "1200"; precision 2 would print "1.2e+03".
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
  // Enough digits that whole numbers below 1E+07 keep the plain form, as
  // with seven digits.
  const int precision = std::clamp(std::max(digits, exponent + 1), 1, 7);
  r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::string addtrailingdecnums(std::string_view text) {
  std::string s(text);
  if (s.empty() || s.find_first_of("eE") != std::string::npos) return s;
  if (s.find('.') == std::string::npos && s.size() != 1) return s + ".0000";
  // The length includes the point: "0.5" has 3 characters and becomes "0.5000".
  switch (s.size()) {
    case 1: return s + ".0000";
    case 3: return s + "000";
    case 4: return s + "00";
    case 5: return s + "0";
    default: return s;
  }
}

std::vector<size_t> occurrences(std::string_view text, std::string_view key) {
  std::vector<size_t> at;
  // An empty key would match without moving forward, and the loop below would not end.
  if (key.empty()) return at;
  for (size_t p = text.find(key); p != std::string_view::npos; p = text.find(key, p + key.size())) at.push_back(p);
  return at;
}

std::vector<std::pair<size_t, size_t>> chunk_at(std::string_view text, std::string_view key) {
  std::vector<size_t> at = occurrences(text, key);
  std::vector<std::pair<size_t, size_t>> pieces;
  pieces.reserve(at.size());
  // With the key at 2 and 6 in a text of 10 characters, the pieces are [2, 6) and [6, 10).
  for (size_t i = 0; i < at.size(); ++i) pieces.emplace_back(at[i], i + 1 < at.size() ? at[i + 1] : text.size());
  return pieces;
}

}  // namespace game::flex
