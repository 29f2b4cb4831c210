/*
 * Text helpers for hashing, for messages and for suggesting a known name when a lookup fails.
 * known_names_hint builds its text on nearest_name, which ranks candidates by edit_distance.
 */
#include "host/core/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace host {

uint32_t string_hash(std::string_view s) {
  uint32_t h = 2166136261u;  // FNV-1a
  // Read as unsigned, since a sign-extended byte of 0x80 or above would change the high bits of
  // the hash.
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::string printable(std::string_view s) {
  std::string out;
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass through, which keeps UTF-8 text intact; a newline becomes \x0a.
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace host

namespace host {

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Levenshtein distance in a single row: before its update, row[j] still holds the value for the
// previous letter of a, and diag keeps the one to its left. Swapped letters cost 2, as in "Mian"
// against "Main".
size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}
}  // namespace

std::string nearest_name(std::string_view name, const std::vector<std::string>& known) {
  std::string best;
  size_t best_d = SIZE_MAX;
  for (const std::string& k : known) {
    const size_t d = edit_distance(name, k);
    // Strictly less, so the earliest name wins a tie.
    if (d < best_d) {
      best_d = d;
      best = k;
    }
  }
  // A slip: a few letters off, at most about a third of the name.
  if (best.empty() || best_d > std::max<size_t>(2, name.size() / 3)) return {};
  return best;
}

std::string known_names_hint(std::string_view name, const std::vector<std::string>& known, size_t most) {
  std::string out;
  if (std::string near = nearest_name(name, known); !near.empty()) out += "; did you mean '" + near + "'?";
  if (known.empty()) return out + "; there are none";
  // With 50 names and a limit of 40 this reads "; known (first 40 of 50): ".
  out += known.size() <= most ? "; known: " : "; known (first " + std::to_string(most) + " of " + std::to_string(known.size()) + "): ";
  for (size_t i = 0; i < known.size() && i < most; ++i) out += (i ? ", " : "") + known[i];
  return out;
}

}  // namespace host
