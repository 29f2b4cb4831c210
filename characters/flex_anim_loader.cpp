/*
 * Cuts flex text into event and node records by substring position, answers lookups on them and
 * writes them back as text. Reading joins the bracketed lines, cuts them into events, those into
 * nodes, and those into blocks of samples. Helpers report a fault as an offset within their own
 * piece, and callers add the offsets of the enclosing pieces to find the line. The reader appends
 * to the loader's members as it goes, so it must start from an empty loader. Lookups and writers
 * then work from flexanimationevents.
 */
#include "characters/flex_anim_loader.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace game {

using flex::FlexError;

namespace {

constexpr std::string_view kTenBlanks = "          ";
// Stops short of the name's quote, so an event line with a malformed name still starts a piece and
// is refused, not swallowed by the event before it.
constexpr std::string_view kEventKey = "event flexanimation";
// The "s " at the end keeps this from matching inside an "event flexanimation" line.
constexpr std::string_view kNodeListKey = "flexanimations ";

// A fault at a position of the text being cut; the reader turns it into a
// FlexError with the line.
struct PosError {
  // Relative to the piece the throwing helper was given, not to the file.
  size_t pos;
  std::string message;
};

// The line ends are gone from the text, so `starts` is what still ties an offset to a line. Its
// offsets never decrease, which lets a binary search work on it.
struct Joined {
  std::string text;
  std::vector<std::pair<size_t, int>> starts;  // offset in text, 1-based line
  int first_open_line = 0;                      // 0: no line holds "{"
  bool balanced = false;
};

// The bracketed lines joined; `keep_open_lines` false leaves out lines that
// hold "{" and a balancing line that holds "}".
Joined join_bracketed(std::string_view raw, bool keep_open_lines) {
  Joined j;
  int opens = 0, closes = 0, line = 0;
  size_t pos = 0;
  // A text that ends in a line end yields one more, empty line here; the break on a missing line
  // end is what finishes the loop.
  while (pos <= raw.size()) {
    size_t nl = raw.find('\n', pos);
    std::string_view l = raw.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    ++line;
    const bool open = l.find('{') != std::string_view::npos, close = l.find('}') != std::string_view::npos;
    // Lines are counted, not braces: a line with two "{" adds 1, and a line with both "{" and "}"
    // adds 1 to either count.
    opens += open;
    closes += close;
    if (!j.first_open_line && open) j.first_open_line = line;
    if (j.first_open_line) {
      const bool balance = opens == closes;
      // Only "\n" is cut off, so with CRLF lines the joined text keeps each "\r".
      if (keep_open_lines || (!open && !(balance && close))) {
        j.starts.emplace_back(j.text.size(), line);
        j.text.append(l);
      }
      if (balance) {
        j.balanced = true;
        break;
      }
    }
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return j;
}

// A name that the layout can carry back: no braces (they would count as
// bracket lines) and no control characters (they could break lines).
bool writable_name(std::string_view name) {
  // The bytes must be taken as unsigned: as signed char, a UTF-8 byte of 0x80 or above would be
  // negative and fail the test against 0x20.
  for (unsigned char c : name)
    if (c == '{' || c == '}' || c < 0x20 || c == 0x7f) return false;
  return true;
}

// Views into the block that was cut, which must outlive them; `pos` is where the sample's ten
// blanks begin in that block.
struct Sample {
  std::string_view time, weight;
  size_t pos;
};

// A piece runs from one run of ten blanks to the next. In ten blanks followed by "0.2500 0.0000"
// the separator is found at 16, so `time` is the blanks with "0.2500" and `weight` is " 0.0000".
// The blanks stay in `time`, and the synthesized second block depends on that.
std::vector<Sample> cut_samples(std::string_view block) {
  auto pieces = flex::chunk_at(block, kTenBlanks);
  // Without a single piece the whole block counts as `before`: a blank block gives no samples, and
  // one with other text is refused.
  std::string_view before = block.substr(0, pieces.empty() ? block.size() : pieces.front().first);
  if (!flex::trim(before).empty())
    throw PosError{0, "sample lines must start after exactly ten blanks, not '" + std::string(flex::trim(before)) + "'"};
  std::vector<Sample> out;
  out.reserve(pieces.size());
  for (auto [a, z] : pieces) {
    std::string_view piece = block.substr(a, z - a);
    // The search starts behind the ten blanks, otherwise the indent itself would be taken for the
    // separator.
    size_t sp = piece.find(' ', kTenBlanks.size());
    Sample s{piece.substr(0, sp), sp == std::string_view::npos ? std::string_view{} : piece.substr(sp), a};
    // With eleven blanks the separator is found at 10, directly behind the indent, which leaves a
    // time of nothing but blanks.
    if (flex::trim(s.time).empty())
      throw PosError{a, "a sample line is indented by more than ten blanks, or a block holds an empty sample"};
    out.push_back(s);
  }
  return out;
}

// The sample lines of a block: each starts with ten blanks.
size_t sample_lines(std::string_view block) { return flex::occurrences(block, kTenBlanks).size(); }

// Text that does not parse throws; it does not fall back to 0.
float number(std::string_view text, size_t pos, const char* what) {
  float v = 0;
  if (!flex::parse_number(text, v))
    throw PosError{pos, std::string(what) + " '" + std::string(flex::trim(text)) + "' is not a number"};
  return v;
}

// The result is flat: times at even indexes, weights at odd ones, so its size is even and twice
// the number of samples.
std::vector<float> parse_block(std::string_view block) {
  std::vector<float> out;
  for (const Sample& s : cut_samples(block)) {
    out.push_back(number(s.time, s.pos, "the sample time"));
    if (flex::trim(s.weight).empty()) throw PosError{s.pos, "a sample has a time but no weight"};
    out.push_back(number(s.weight, s.pos, "the sample weight"));
  }
  return out;
}

// [begin, end) of the node list inside g, which starts at the node-list
// keyword: inside its first "{", dropping from the end twice the length
// from the last "}" to the end (the closings that follow the node list).
std::pair<size_t, size_t> node_list_range(std::string_view g) {
  size_t o = g.find('{');
  if (o == std::string_view::npos) throw PosError{0, "the node list has no \"{\""};
  size_t last = g.rfind('}');
  // No closing after the opening brace, so there is nothing to drop and the range runs to the end.
  if (last == std::string_view::npos || last < o) return {o + 1, g.size()};
  // For a g of 100 characters with its last "}" at 90, the tail is 10 long, brace included, so 20
  // are dropped and the range ends at 80.
  const size_t drop = 2 * (g.size() - last);
  // Sizes are unsigned: subtracting a larger drop would wrap round to a huge end.
  const size_t end = drop <= g.size() ? g.size() - drop : 0;
  // The end is held at or behind the start, so a short tail gives an empty range and the length
  // taken in range() cannot wrap.
  return {o + 1, std::max(end, o + 1)};
}

std::string_view range(std::string_view s, std::pair<size_t, size_t> r) { return s.substr(r.first, r.second - r.first); }

// The static text operations know neither file nor line, so the position is dropped. Being
// noreturn, it lets their catch blocks end without a return value.
[[noreturn]] void static_fail(const PosError& e) { throw FlexError("", 0, e.message); }

}  // namespace

// The other constructors delegate here, so the remap tables are filled before anything is read,
// and stay filled in a loader that read nothing.
flexAnimLoader::flexAnimLoader() { fill_remap_tables(); }

// A malformed text does not throw out of here; the caller has to look at error(). textFile is left
// empty.
flexAnimLoader::flexAnimLoader(std::string_view text, const std::string& filename) : flexAnimLoader() {
  read(text, filename, {});
}

// Turns a FlexError into an empty loader with loaderror set; other exceptions pass through.
// eventdataloaded is set after a complete read, so a refused file does not stop a later
// LoadTextResource.
void flexAnimLoader::read(std::string_view text, const std::string& filename, ReadOptions options) {
  try {
    read_checked(text, filename, options);
    eventdataloaded = true;
  } catch (const FlexError& e) {
    // A refused file leaves nothing half-read behind.
    flexAnimLoader empty;
    // The text and the log sink are carried over because the assignment below replaces every
    // member.
    empty.textFile = std::move(textFile);
    empty.log = std::move(log);
    *this = std::move(empty);
    // Has to follow the assignment, which would otherwise wipe the message.
    loaderror = e.what();
  }
}

// Throws with members partly filled and leaves the clearing to read().
void flexAnimLoader::read_checked(std::string_view text, const std::string& filename, ReadOptions options) {
  if (text.size() > kMaxTextSize)
    throw FlexError(filename, 1,
                    "the file holds " + std::to_string(text.size()) + " bytes, more than a flex file may (" +
                        std::to_string(kMaxTextSize) + ")");
  if (flex::trim(text).empty()) throw FlexError(filename, 1, "the file is empty");
  // The first line end decides for the whole file. The test for `first_nl > 0` keeps the look at
  // the character before it inside the text.
  size_t first_nl = text.find('\n');
  if (first_nl != std::string_view::npos && first_nl > 0 && text[first_nl - 1] == '\r') lineend = "\r\n";

  // For offsets in the raw text; offsets in the joined text go through line_of instead.
  auto raw_line = [&](size_t pos) { return 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n')); };

  Joined joined = join_bracketed(text, true);
  if (!joined.first_open_line) throw FlexError(filename, 1, "no line holds a \"{\"");
  if (!joined.balanced)
    throw FlexError(filename, joined.first_open_line, "the \"{\" of this line is never closed");
  // Moves just the text out of `joined`; line_of below still uses its starts and first_open_line.
  Contentdata = std::move(joined.text);
  auto line_of = [&](size_t pos) {
    auto it = std::upper_bound(joined.starts.begin(), joined.starts.end(), std::make_pair(pos, std::numeric_limits<int>::max()));
    return it == joined.starts.begin() ? joined.first_open_line : std::prev(it)->second;
  };

  constexpr std::string_view kChannelKey = "channel \"";
  // Searched in the raw text, since lines before the first "{" are not part of the joined one.
  size_t c = text.find(kChannelKey);
  if (c == std::string_view::npos) throw FlexError(filename, 1, "no channel line (channel \"name\")");
  size_t cb = c + kChannelKey.size(), ce = text.find('"', cb);
  if (ce == std::string_view::npos) throw FlexError(filename, raw_line(c), "the channel name is not closed");
  Channelname = std::string(text.substr(cb, ce - cb));
  if (!writable_name(Channelname))
    throw FlexError(filename, raw_line(c), "the channel name holds a brace or a control character");

  // Content also loses the character just before the last brace: "{abc}" has base 1, close 4 and
  // end 3, which gives "ab". For "{}" the end falls back to base and Content is empty.
  const size_t open = Contentdata.find('{'), close = Contentdata.rfind('}');
  const size_t base = open + 1;
  const size_t end = close != std::string::npos && close >= base + 1 ? close - 1 : base;
  Content = Contentdata.substr(base, end - base);
  // The event, node and block views below all point into Content, so it must not change during the
  // loop.
  const std::string_view content(Content);

  for (const auto& piece : flex::chunk_at(content, kEventKey)) {
    const size_t eb = piece.first, ee = piece.second;
    std::string_view ev = content.substr(eb, ee - eb);
    Eventcontent.emplace_back(ev);
    // `rel` is an offset in this event's text; adding base and eb makes it an offset in
    // Contentdata, as line_of expects.
    auto fail = [&](size_t rel, const std::string& message) -> FlexError {
      return FlexError(filename, line_of(base + eb + rel), message);
    };

    constexpr std::string_view kNameKey = "event flexanimation \"";
    if (ev.substr(0, kNameKey.size()) != kNameKey) throw fail(0, "an event line must read event flexanimation \"name\"");
    size_t ne = ev.find('"', kNameKey.size());
    if (ne == std::string_view::npos) throw fail(0, "the event name is not closed");
    const std::string name(ev.substr(kNameKey.size(), ne - kNameKey.size()));
    if (!writable_name(name)) throw fail(0, "the event name holds a brace or a control character");

    // The search begins behind the name, so a name that holds "time " does not count.
    size_t t = ev.find("time ", ne + 1);
    if (t == std::string_view::npos) throw fail(ne, "event '" + name + "' has no time line");
    // For "time 0.25 2.5      param ", s..b is "0.25" and b + 1..p is "2.5"; the span becomes
    // "0.25 2.5", or "0.25-2.5" when the join is "-".
    size_t s = t + 5, b = ev.find(' ', s);
    // Without the test, adding 1 to npos would wrap to 0 and search from the start of the event.
    size_t p = b == std::string_view::npos ? b : ev.find("      param ", b + 1);
    if (p == std::string_view::npos) throw fail(t, "the time line of event '" + name + "' is not followed by its param line");
    std::string span = std::string(ev.substr(s, b - s)) + std::string(options.time_join) + std::string(ev.substr(b + 1, p - b - 1));
    std::vector<float> times;
    try {
      times = getTimeRange(span, options.time_join);
    } catch (const FlexError& e) {
      throw fail(t, "event '" + name + "': " + e.message());
    }
    // These four lists share one index per event and are extended together, after the times have
    // parsed.
    Eventname.push_back(name);
    Eventtimespan.push_back(span);
    Eventtimestamp.push_back(times[0]);
    Eventtimestampend.push_back(times[1]);
    // Collects the nodes of the current event and is copied into flexanimationevents once they
    // have all been read.
    flxanim = flexanimation(name, times[0], times[1]);

    size_t gb = ev.find(kNodeListKey, p);
    if (gb == std::string_view::npos) throw fail(p, "event '" + name + "' has no flexanimations line");
    // npos is the largest size_t, so the minimum gives the end of the event when no second keyword
    // follows.
    size_t ge = std::min(ev.find(kNodeListKey, gb + kNodeListKey.size()), ev.size());
    std::string_view g = ev.substr(gb, ge - gb);
    std::pair<size_t, size_t> nl;
    try {
      nl = node_list_range(g);
    } catch (const PosError& e) {
      throw fail(gb, "event '" + name + "': " + e.message);
    }
    const std::string_view nodes = range(g, nl);
    // Offset of the node list in the event's text, the base for the fault positions of its nodes.
    const size_t nodes_at = gb + nl.first;
    Eventflexanimationsdata = std::string(nodes);
    flexanimdata.emplace_back(nodes);
    // Emptied for each event, so after reading they hold the last event's nodes, while
    // flexanimdata keeps one entry per event.
    flexnodedata.clear();
    nodeflexdata.clear();

    // A node starts at a blank followed by a quote. A name that ends in a blank is therefore cut
    // at its closing quote and refused as not closed.
    for (const auto& node_piece : flex::chunk_at(nodes, " \"")) {
      const size_t nb = node_piece.first, nz = node_piece.second;
      std::string_view nv = nodes.substr(nb, nz - nb);
      const size_t at = nodes_at + nb;
      flexnodedata.emplace_back(nv);
      size_t q1 = nv.find('"'), q2 = nv.find('"', q1 + 1);
      if (q2 == std::string_view::npos) throw fail(at, "a node name is not closed");
      const std::string fname(nv.substr(q1 + 1, q2 - q1 - 1));
      if (!writable_name(fname)) throw fail(at, "the node name '" + fname + "' holds a control character");
      const bool combo = nv.find(" combo", q2 + 1) != std::string_view::npos;
      size_t o1 = nv.find('{', q2), c1 = o1 == std::string_view::npos ? o1 : nv.find('}', o1);
      if (o1 == std::string_view::npos) throw fail(at, "node '" + fname + "' has no sample block");
      if (c1 == std::string_view::npos) throw fail(at + o1, "the sample block of node '" + fname + "' is not closed");
      std::string_view first = nv.substr(o1 + 1, c1 - o1 - 1);
      nodeflexdata.emplace_back(first);
      // `block_at` is where the block's first character lies in the event's text.
      auto parse = [&](std::string_view block, size_t block_at) {
        try {
          return parse_block(block);
        } catch (const PosError& e) {
          throw fail(block_at + e.pos, "node '" + fname + "': " + e.message);
        }
      };
      std::vector<float> a = parse(first, at + o1 + 1);
      curvepointtimeweightdata = a;
      // A plain node is handed on as pairs (time, weight), a combo node as groups of four.
      if (!combo) {
        curvepointtimeweightnormalizeddata.clear();
        combinedtimeweightdata = a;
        flxanim.addflexanimparam(fname, false, a);
        continue;
      }
      size_t o2 = nv.rfind('{'), c2 = nv.rfind('}');
      if (c2 < o2) throw fail(at + o2, "the second block of node '" + fname + "' is not closed");
      std::string_view second = nv.substr(o2 + 1, c2 - o2 - 1);
      // When the closing brace of the node list is still in this piece, the last "}" is that one
      // and the node's own lies inside `second`; the block is cut back to it.
      if (size_t inner = second.rfind('}'); inner != std::string_view::npos) second = second.substr(0, inner);
      // Declared out here because `second` becomes a view of it and is parsed after the branch.
      std::string made;
      bool synthetic = false;
      // A second block with fewer sample lines than the first is not a full
      // one: split points of 0.5 at the first block's times. Lines, not text
      // lengths, decide, so that a block written with wider numbers reads
      // back as written.
      if (options.synthesize_second_block && sample_lines(second) < sample_lines(first)) {
        std::vector<Sample> samples;
        try {
          samples = cut_samples(first);
        } catch (const PosError& e) {
          throw fail(at + o1 + 1 + e.pos, "node '" + fname + "': " + e.message);
        }
        // The time text brings its ten blanks along, so cut_samples can cut the made text like a
        // written block. First-block times 0.25 and 0.75 give samples 0.25 0.5000 and 0.75 0.5000.
        for (const Sample& smp : samples) made += std::string(smp.time) + " 0.5000";
        // Eight blanks, too few to start another sample.
        made += "        ";
        second = made;
        synthetic = true;
      }
      // Made text has no place of its own in the file, so a fault in it is reported at the first
      // block, where its times come from.
      std::vector<float> d = synthetic ? parse(second, at + o1 + 1) : parse(second, at + o2 + 1);
      // The loop below reads `d` with the indexes of `a`, so the sizes must agree.
      if (a.size() != d.size())
        throw fail(at, "combo node '" + fname + "' has " + std::to_string(a.size() / 2) + " samples in its first block and " +
                           std::to_string(d.size() / 2) + " in its second");
      curvepointtimeweightnormalizeddata = d;
      combinedtimeweightdata.clear();
      combinedtimeweightdata.reserve(a.size() * 2);
      // Interleaves the blocks sample by sample: a = {0.25, 0} and d = {0.25, 0.5} give {0.25, 0,
      // 0.25, 0.5}. Written as i + 1 < size, the test also holds for empty blocks, where size - 1
      // would wrap.
      for (size_t i = 0; i + 1 < a.size(); i += 2)
        combinedtimeweightdata.insert(combinedtimeweightdata.end(), {a[i], a[i + 1], d[i], d[i + 1]});
      flxanim.addflexanimparam(fname, true, combinedtimeweightdata);
    }
    flexanimationevents.push_back(flxanim);
  }
}

// ---- Queries ----

std::vector<float> flexAnimLoader::samples_of(const std::string& flexname, const std::string& eventname,
                                              std::vector<float> flexeventparams::*list) const {
  // The member pointer selects which list is copied out, so the four public getters share this
  // lookup.
  const flexeventparams* p = node(flexname, eventname);
  return p ? p->*list : std::vector<float>{};
}

// The pointer leads into flexanimationevents and is good until that vector changes. With duplicate
// names, later events cannot be reached by name.
const flexanimation* flexAnimLoader::event(const std::string& eventname) const {
  for (const flexanimation& e : flexanimationevents)
    if (e.FlexEventName == eventname) return &e;
  return nullptr;
}

const flexeventparams* flexAnimLoader::node(const std::string& flexname, const std::string& eventname) const {
  const flexanimation* e = event(eventname);
  return e ? e->node(flexname) : nullptr;
}

std::vector<float> flexAnimLoader::getTimeStampListFromFlexName(const std::string& flexname,
                                                                const std::string& eventname) const {
  return samples_of(flexname, eventname, &flexeventparams::timestamp);
}

std::vector<float> flexAnimLoader::getWeightValueListFromFlexName(const std::string& flexname,
                                                                  const std::string& eventname) const {
  return samples_of(flexname, eventname, &flexeventparams::weightvalue);
}

std::vector<float> flexAnimLoader::getTimeStampNormalizedListFromFlexName(const std::string& flexname,
                                                                          const std::string& eventname) const {
  return samples_of(flexname, eventname, &flexeventparams::timestampnormalizedval);
}

std::vector<float> flexAnimLoader::getWeightValueNormilizedListFromFlexName(const std::string& flexname,
                                                                            const std::string& eventname) const {
  return samples_of(flexname, eventname, &flexeventparams::weightnormalizedval);
}

// False stands for a plain node as well as for one that was not found.
bool flexAnimLoader::GetComboStateFromFlexName(const std::string& flexname, const std::string& eventname) const {
  const flexeventparams* p = node(flexname, eventname);
  return p && p->typecombo;
}

// {0, 0} is also what an event timed from 0 to 0 returns, so it does not prove that the name is
// absent.
std::vector<float> flexAnimLoader::getEventStartEndTimesFromEventName(const std::string& eventname) const {
  const flexanimation* e = event(eventname);
  return e ? std::vector<float>{e->starttime, e->endtime} : std::vector<float>{0, 0};
}

std::vector<flexeventparams> flexAnimLoader::GetFlexEventListFromName(const std::string& eventname) const {
  const flexanimation* e = event(eventname);
  return e ? e->getFlexDataAsList() : std::vector<flexeventparams>{};
}

// In file order, with duplicate names kept.
std::vector<std::string> flexAnimLoader::getEventNamesArrayFromList() const {
  std::vector<std::string> names;
  names.reserve(flexanimationevents.size());
  for (const flexanimation& e : flexanimationevents) names.push_back(e.FlexEventName);
  return names;
}

// ---- Writers ----

std::string flexAnimLoader::getFlexFileDataAsString() {
  const flex::Layout lay = layout();
  // Seeded with the names already listed, so a second call adds none of them again.
  std::unordered_set<std::string> seen(uniqueflexnamesSTR.begin(), uniqueflexnamesSTR.end());
  std::string out;
  lay.channel_header(out, Channelname);
  for (const flexanimation& e : flexanimationevents) {
    lay.event_header(out, e.FlexEventName, e.starttime, e.endtime);
    for (const flexeventparams& p : e.flexevent) {
      // The list takes the name as read, in order of first appearance; the remapped name goes into
      // the text alone.
      if (seen.insert(p.name).second) uniqueflexnamesSTR.push_back(p.name);
      lay.node(out, replacestr(p.name), p);
    }
    lay.event_closings(out);
  }
  lay.channel_close(out);
  return out;
}

// No closings are written, so the headers of several events follow one another and the result is
// not a complete file.
std::string flexAnimLoader::getFlexFileDataStartString() const {
  const flex::Layout lay = layout();
  std::string out;
  lay.channel_header(out, Channelname);
  for (const flexanimation& e : flexanimationevents) lay.event_header(out, e.FlexEventName, e.starttime, e.endtime);
  return out;
}

// ---- Text operations ----

std::string flexAnimLoader::getContentBetweenBrackets(std::string_view text) { return join_bracketed(text, true).text; }

// The lines "{", "a" and "}" give "a". A text whose braces do not balance is not refused here: the
// lines up to its end are returned.
std::string flexAnimLoader::getFlexDataContentBetweenBrackets(std::string_view text) {
  return join_bracketed(text, false).text;
}

std::string flexAnimLoader::getContentBetweenBracketsAfterSubStr(std::string_view text, std::string_view key) {
  size_t gb = text.find(key);
  // An empty key would match at once, so it is treated like one that is not found.
  if (gb == std::string_view::npos || key.empty()) return {};
  size_t ge = std::min(text.find(key, gb + key.size()), text.size());
  std::string_view g = text.substr(gb, ge - gb);
  try {
    return std::string(range(g, node_list_range(g)));
  } catch (const PosError&) {
    // A key with no "{" after it gives an empty text, where the file reader refuses the event.
    return {};
  }
}

int flexAnimLoader::getNumberOfOccurancesOfSubstring(std::string_view text, std::string_view key) {
  return static_cast<int>(flex::occurrences(text, key).size());
}

std::vector<float> flexAnimLoader::getTimeRange(std::string_view text, std::string_view delimiter) {
  // An empty delimiter would be found at 0 and split nothing, so it counts as absent.
  size_t d = delimiter.empty() ? std::string_view::npos : text.find(delimiter);
  if (d == std::string_view::npos) throw FlexError("", 0, "the time line needs a start and an end time");
  float a = 0, b = 0;
  try {
    a = number(text.substr(0, d), 0, "the start time");
    b = number(text.substr(d + delimiter.size()), 0, "the end time");
  } catch (const PosError& e) {
    static_fail(e);
  }
  // Exactly two values, start before end in position; their order in time is not checked. The
  // reader indexes both without looking at the size.
  return {a, b};
}

std::vector<float> flexAnimLoader::getTimeAndWeightData(std::string_view text) {
  try {
    return parse_block(text);
  } catch (const PosError& e) {
    static_fail(e);
  }
}

// The texts are handed out as cut: the time with its ten blanks, the weight with its leading
// blank. Nothing is parsed as a number, and a sample without a weight gives an empty second text.
std::vector<std::string> flexAnimLoader::getTimeAndWeightDataAsString(std::string_view text) {
  std::vector<std::string> out;
  try {
    for (const Sample& s : cut_samples(text)) {
      out.emplace_back(s.time);
      out.emplace_back(s.weight);
    }
  } catch (const PosError& e) {
    static_fail(e);
  }
  return out;
}

std::string flexAnimLoader::addtrailingdecnums(const std::string& text) { return flex::addtrailingdecnums(text); }

// Works on a copy, so the caller has to take the returned array; its own stays as it was.
std::vector<std::string> flexAnimLoader::FindInArrayOrAddToArray(const std::string& name,
                                                                 std::vector<std::string> array) {
  if (std::find(array.begin(), array.end(), name) == array.end()) array.push_back(name);
  return array;
}

// ---- Printing ----

void flexAnimLoader::print_node(const flexeventparams& p, std::string_view name_label) const {
  if (!log) return;
  log(std::string(name_label) + p.name);
  // The two print operations spell this label differently, and the name label tells which one is
  // calling.
  log(std::string(name_label == "flexname: " ? "iscombo: " : "isCombo: ") + (p.typecombo ? "True" : "False"));
  for (size_t i = 0; i < p.timestamp.size(); ++i) {
    log("timestamp: " + flex::format_number(p.timestamp[i]));
    // The loop runs over the first block's times, so the other lists are checked against the index
    // before they are read.
    if (i < p.weightvalue.size()) log("weightvalue: " + flex::format_number(p.weightvalue[i]));
    if (p.typecombo && i < p.timestampnormalizedval.size() && i < p.weightnormalizedval.size()) {
      log("timestampnormalized: " + flex::format_number(p.timestampnormalizedval[i]));
      log("weightvaluenormalized: " + flex::format_number(p.weightnormalizedval[i]));
    }
  }
}

void flexAnimLoader::printFlexAnimDataToConsole() const {
  if (!log) return;
  for (const flexanimation& e : flexanimationevents) {
    log("EventName: " + e.FlexEventName);
    for (const flexeventparams& p : e.flexevent) print_node(p, "flexname: ");
  }
}

void flexAnimLoader::printCombinedDataToConsole() const {
  // Reads the merged records, not the events, so it prints nothing while flexdatafinallist is
  // empty. print_node checks for a missing log.
  for (const FlexDataCombine& r : flexdatafinallist)
    for (const flexeventparams& p : r.flexevent) print_node(p, "FlexNode Name: ");
}

}  // namespace game
