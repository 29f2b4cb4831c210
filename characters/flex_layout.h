#pragma once
// The lines of a written flex file, in one place for every writer (the
// loader's whole-file, header and merged writers and the flex tool's
// write-back). Indentation is blanks; each line ends with `eol` except the
// channel's closing "}".
#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "characters/flex_records.h"
#include "characters/flex_text.h"

namespace game::flex {

inline constexpr std::string_view kSamplesKeyword =
    "flexanimations samples_use_time defaultcurvetype=curve_catmullrom_normalize_x_to_curve_catmullrom_normalize_x";

struct Layout {
  std::string eol = "\n";

  void line(std::string& out, int indent, std::string_view text) const {
    out.append(static_cast<size_t>(indent), ' ');
    out.append(text);
    out.append(eol);
  }
  void channel_header(std::string& out, std::string_view channel) const {
    line(out, 2, "channel \"" + std::string(channel) + "\"");
    line(out, 2, "{");
  }
  // The event line through the node-list open line.
  void event_header(std::string& out, std::string_view name, float start, float end) const {
    line(out, 4, "event flexanimation \"" + std::string(name) + "\"");
    line(out, 4, "{");
    line(out, 6, "time " + format_number(start) + " " + format_number(end));
    line(out, 6, "param \"\"");
    line(out, 6, kSamplesKeyword);
    line(out, 6, "{");
  }
  // The node line always ends in a blank.
  void node_line(std::string& out, std::string_view name, bool combo) const {
    line(out, 8, "\"" + std::string(name) + "\" " + (combo ? "combo " : ""));
  }
  // One block: a sample line of `times[i]` and `values[i]` per pair, or of
  // `times[i]` and `fixed_value` when `values` is empty. Numbers are padded.
  void block(std::string& out, std::span<const float> times, std::span<const float> values,
             std::string_view fixed_value = {}) const {
    line(out, 8, "{");
    const size_t n = values.empty() ? times.size() : std::min(times.size(), values.size());
    for (size_t i = 0; i < n; ++i) {
      std::string v = values.empty() ? std::string(fixed_value) : addtrailingdecnums(format_number(values[i]));
      line(out, 10, addtrailingdecnums(format_number(times[i])) + " " + v);
    }
    line(out, 8, "}");
  }
  // A node under `written_name`: its line, its first block and, for a combo
  // node with samples, its second block.
  void node(std::string& out, std::string_view written_name, const flexeventparams& p) const {
    node_line(out, written_name, p.typecombo);
    block(out, p.timestamp, p.weightvalue);
    if (p.typecombo && !p.timestamp.empty()) block(out, p.timestampnormalizedval, p.weightnormalizedval);
  }
  // The node-list and event closings.
  void event_closings(std::string& out) const {
    line(out, 6, "}");
    line(out, 4, "}");
  }
  void channel_close(std::string& out) const { out.append("}"); }
};

}  // namespace game::flex
