/*
 * Reads JSON text into a Value and writes a Value back as text. parse_json runs nlohmann's event
 * parser over iterators that note the address of each character taken; ValueBuilder receives the
 * events and assembles the tree on a stack of open containers, returning false to stop at the
 * first fault. text_place then turns the fault's byte offset into a line and column. Writing goes
 * through write_pretty, which tries write_compact's one-line form first and splits a container
 * over lines when that is too wide. check_document tests the head of a parsed tree, using
 * check_keys for its key names.
 */
#include "host/reflect/json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <unordered_set>
#include <nlohmann/json.hpp>

#include "host/core/strings.h"

namespace host {

namespace {

using json = nlohmann::json;

// Where the lexer is: every character it takes passes through operator*,
// which records its address, so the events below know their place.
struct TrackedChar {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  const char* p = nullptr;
  // The parser copies iterators freely, so the position lives outside them: every copy writes
  // through this pointer to the one variable in parse_json.
  const char** last = nullptr;
  reference operator*() const {
    *last = p;
    return *p;
  }
  // Advancing records nothing. After a token has been read, `*last` therefore still points at the
  // last character taken, not at the one to come.
  TrackedChar& operator++() {
    ++p;
    return *this;
  }
  TrackedChar operator++(int) {
    TrackedChar t = *this;
    ++p;
    return t;
  }
  bool operator==(const TrackedChar& o) const { return p == o.p; }
};

// Builds a Value straight from the parser's events (the parser itself keeps
// an explicit stack, so nothing here recurses).
class ValueBuilder final : public nlohmann::json_sax<json> {
 public:
  ValueBuilder(std::string_view text, const char** last) : text_(text), last_(last) {}

  // Set by put() once the outermost value is complete. Text after it can still fail the parse, so
  // it counts only when the parse succeeds.
  Value root;
  std::string error;
  size_t error_at = 0;  // byte offset of the fault

  bool null() override { return put(Value()); }
  bool boolean(bool b) override { return put(Value(b)); }
  bool number_integer(number_integer_t i) override { return put(Value(static_cast<int64_t>(i))); }
  bool number_unsigned(number_unsigned_t u) override {
    // 9223372036854775807 still fits and stays an Int; 9223372036854775808 becomes a Float,
    // rounded to the nearest double, instead of wrapping to a negative number.
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return put(Value(static_cast<double>(u)));
    return put(Value(static_cast<int64_t>(u)));
  }
  bool number_float(number_float_t d, const string_t&) override { return put(Value(static_cast<double>(d))); }
  bool string(string_t& s) override { return put(Value(std::move(s))); }
  bool binary(binary_t&) override { return put(Value()); }
  bool start_object(std::size_t) override { return open(Value(Value::Map{})); }
  // Only parks the key in the open frame; the next put() pairs it with its value. If that value is
  // a container, the key stays parked until the container closes, which where() relies on.
  bool key(string_t& k) override {
    Frame& f = stack_.back();
    bool dup = false;
    if (f.seen) {
      dup = !f.seen->insert(k).second;
    } else {
      for (const auto& [name, v] : f.value.as_map()) dup = dup || name == k;
      // Large objects switch to a set, so many keys cost no quadratic time.
      if (!dup && f.value.as_map().size() >= 16) {
        // Reached at the 17th distinct key. The 16 stored names go in, and k too, because its
        // value has not arrived and the map does not hold it yet. From then on the insert above
        // both tests and records a name.
        f.seen = std::make_unique<std::unordered_set<std::string>>();
        for (const auto& [name, v] : f.value.as_map()) f.seen->insert(name);
        f.seen->insert(k);
      }
    }
    if (dup) return fault(key_start(), "duplicate key '" + k + "'" + where());
    f.key = std::move(k);
    return true;
  }
  bool end_object() override {
    // The frame is popped before put() runs, so that put() finds the enclosing container on top,
    // or an empty stack for the root.
    Value v = std::move(stack_.back().value);
    stack_.pop_back();
    const auto& m = v.as_map();
    // Only a map with this single key and one of the three exact strings collapses to a number.
    // {"$float": "1"}, or a map with a second key, stays a map.
    if (m.size() == 1 && m[0].first == "$float" && m[0].second.kind() == Value::Kind::String) {
      const std::string& s = m[0].second.as_string();
      if (s == "inf") return put(Value(std::numeric_limits<double>::infinity()));
      if (s == "-inf") return put(Value(-std::numeric_limits<double>::infinity()));
      if (s == "nan") return put(Value(std::numeric_limits<double>::quiet_NaN()));
    }
    return put(std::move(v));
  }
  bool start_array(std::size_t) override { return open(Value(Value::List{})); }
  bool end_array() override {
    Value v = std::move(stack_.back().value);
    stack_.pop_back();
    return put(std::move(v));
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // `position` counts the characters taken, the offending one included.
    // The library's text only picks the kind of fault; the words are ours.
    size_t at = std::min(position > 0 ? position - 1 : 0, text_.size());
    std::string_view what = ex.what();
    auto says = [&](std::string_view part) { return what.find(part) != std::string_view::npos; };
    if (ex.id == 406) return fault(word_start(at), "number out of range: " + word(at));
    if (says("invalid string")) {
      if (says("missing closing quote")) return fault(at, "a string without its closing quote");
      if (says("control character")) return fault(at, "control character in a string (write it as \\n, \\t or \\u0001)");
      if (says("surrogate") || says("\\u")) return fault(at, "bad \\u escape in a string");
      if (says("UTF-8")) return fault(at, "a string that is not valid UTF-8");
      return fault(at, "bad escape in a string");
    }
    if (says("invalid number")) return fault(word_start(at), "bad number: " + word(at));
    if (says("invalid literal")) return fault(word_start(at), "unknown word " + word(at) + " (true, false or null?)");
    if (at >= text_.size()) return fault(at, "unexpected end of the text");
    // In "{} {}" the first map has already become the root, so the second brace, at offset 3, is
    // reported as surplus text and not as an unexpected character.
    if (done_) return fault(at, "more text after the end of the document");
    return fault(at, "unexpected '" + printable(text_.substr(at, 1)) + "'");
  }

 private:
  // One list or map still open. `key` waits for its value and is unused in a list; `seen` stays
  // null until a map is large enough to need it.
  struct Frame {
    Value value;
    std::string key;
    std::unique_ptr<std::unordered_set<std::string>> seen;
  };
  std::string_view text_;
  const char** last_;
  std::vector<Frame> stack_;
  bool done_ = false;

  size_t here() const { return *last_ ? static_cast<size_t>(*last_ - text_.data()) : 0; }

  // Returns false so that a handler can return the call directly; false makes the parser stop
  // without raising an event of its own, so the first fault is the one kept.
  bool fault(size_t at, std::string what) {
    error_at = at;
    error = std::move(what);
    return false;
  }

  bool open(Value container) {
    // Tested before the push: 512 containers may be open at once, and the 513th is refused at its
    // opening bracket, where the lexer stands.
    if (stack_.size() >= kMaxJsonDepth)
      return fault(here(), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    stack_.push_back({std::move(container), {}, nullptr});
    return true;
  }

  // Hands a finished value to the innermost open container, or makes it the root when none is
  // open. In a map it uses up the key parked by key().
  bool put(Value v) {
    if (stack_.empty()) {
      root = std::move(v);
      done_ = true;
      return true;
    }
    Frame& f = stack_.back();
    if (f.value.kind() == Value::Kind::List)
      f.value.as_list().push_back(std::move(v));
    else
      f.value.as_map().emplace_back(std::move(f.key), std::move(v));
    return true;
  }

  // The opening quote of the key just read (the lexer stands on its closing one).
  size_t key_start() const {
    size_t i = here();
    while (i > 0) {
      --i;
      if (text_[i] != '"') continue;
      // A quote after an odd number of backslashes is escaped and belongs to the key. In "a\"b"
      // the inner quote has one before it and is skipped; the opening quote has none and is
      // returned.
      size_t slashes = 0;
      while (i > slashes && text_[i - 1 - slashes] == '\\') ++slashes;
      if (slashes % 2 == 0) return i;
    }
    return 0;
  }

  static bool word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  }
  // The number or word around `at`: where it starts, and its text.
  size_t word_start(size_t at) const {
    size_t i = std::min(at, text_.size());
    while (i > 0 && word_char(text_[i - 1])) --i;
    return i;
  }
  // Quotes at most 24 characters, which keeps a long run of digits from filling the message.
  std::string word(size_t at) const {
    size_t b = word_start(at), e = b;
    while (e < text_.size() && word_char(text_[e]) && e - b < 24) ++e;
    return "'" + printable(text_.substr(b, e - b)) + "'";
  }

  // Path to the innermost container, built from the frames around it. An element joins its list
  // only when complete, so the list's size is the index of the one still open: a repeated key in
  // the map of {"a": [1, {}]} gives " in a[1]".
  std::string where() const {
    std::string path;
    for (size_t i = 0; i + 1 < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      if (f.value.kind() == Value::Kind::List)
        path += "[" + std::to_string(f.value.as_list().size()) + "]";
      else
        path += (path.empty() ? "" : ".") + f.key;
    }
    return path.empty() ? std::string() : " in " + path;
  }
};

// Takes finite numbers only; write_compact handles NaN and the infinities first. A double that
// came from a float gets the float's shortest digits, so 0.1f is written 0.1 and not
// 0.10000000149011612.
std::string number_text(double d) {
  char buf[64];
  std::to_chars_result r;
  float f = static_cast<float>(d);
  if (static_cast<double>(f) == d)
    r = std::to_chars(buf, buf + sizeof buf, f);
  else
    r = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";  // stays a float when read back
  return s;
}

std::string string_text(const std::string& s) {
  // With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the default handler
  // would throw. Other non-ASCII characters are written as they are.
  return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

void write_compact(const Value& v, std::string& out) {
  switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Object:
    case Value::Kind::Asset: out += "null"; break;
    case Value::Kind::Bool: out += v.as_bool() ? "true" : "false"; break;
    case Value::Kind::Int: out += std::to_string(v.as_int()); break;
    case Value::Kind::Float: {
      double d = v.as_double();
      if (std::isnan(d))
        out += "{\"$float\": \"nan\"}";
      else if (std::isinf(d))
        out += d > 0 ? "{\"$float\": \"inf\"}" : "{\"$float\": \"-inf\"}";
      else
        out += number_text(d);
      break;
    }
    case Value::Kind::String: out += string_text(v.as_string()); break;
    case Value::Kind::List: {
      out += '[';
      bool first = true;
      for (const auto& x : v.as_list()) {
        if (!first) out += ", ";
        first = false;
        write_compact(x, out);
      }
      out += ']';
      break;
    }
    case Value::Kind::Map: {
      out += '{';
      bool first = true;
      for (const auto& [k, x] : v.as_map()) {
        if (!first) out += ", ";
        first = false;
        out += string_text(k);
        out += ": ";
        write_compact(x, out);
      }
      out += '}';
      break;
    }
  }
}

constexpr size_t kLineWidth = 80;

void write_pretty(const Value& v, std::string& out, int depth) {
  bool container = v.kind() == Value::Kind::List || v.kind() == Value::Kind::Map;
  if (container) {
    std::string flat;
    write_compact(v, flat);
    // The indent counts towards the width, at two spaces a level: at depth 2 a flat form of 76
    // bytes stays on one line and one of 77 is split. A key written before the value is not
    // counted.
    if (flat.size() + static_cast<size_t>(depth) * 2 <= kLineWidth) {
      out += flat;
      return;
    }
  } else {
    write_compact(v, out);
    return;
  }
  // Only the children get this padding. The opening bracket continues the current line, perhaps
  // after a key, and the closing one goes back to the container's own depth.
  std::string pad(static_cast<size_t>(depth + 1) * 2, ' ');
  std::string end_pad(static_cast<size_t>(depth) * 2, ' ');
  if (v.kind() == Value::Kind::List) {
    out += "[\n";
    const auto& l = v.as_list();
    for (size_t i = 0; i < l.size(); ++i) {
      out += pad;
      write_pretty(l[i], out, depth + 1);
      out += i + 1 < l.size() ? ",\n" : "\n";
    }
    out += end_pad + "]";
  } else {
    out += "{\n";
    const auto& m = v.as_map();
    for (size_t i = 0; i < m.size(); ++i) {
      out += pad + string_text(m[i].first) + ": ";
      write_pretty(m[i].second, out, depth + 1);
      out += i + 1 < m.size() ? ",\n" : "\n";
    }
    out += end_pad + "}";
  }
}

}  // namespace

// For the bytes of "{\n  é?" offset 6, the question mark, gives 2:4, since the two bytes of é
// count as one column. An offset past the end gives the place of the end.
std::string text_place(std::string_view text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      line++;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {  // a character, not a UTF-8 continuation
      column++;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

Result<Value> parse_json(std::string_view text, std::string_view source) {
  const char* last = nullptr;
  ValueBuilder b(text, &last);
  bool ok = false;
  try {
    // The last two flags allow nothing but whitespace after the document and refuse comments.
    ok = json::sax_parse(TrackedChar{text.data(), &last}, TrackedChar{text.data() + text.size(), &last}, &b,
                         nlohmann::detail::input_format_t::json, true, false);
  } catch (const std::exception&) {
    // `ok` is still false here, and error_at is 0 unless a handler had set it, so the failure goes
    // through the same message below.
    b.error = "cannot read the text";
  }
  if (!ok) {
    std::string msg = text_place(text, b.error_at) + ": " + (b.error.empty() ? "malformed JSON" : b.error);
    return fail(source.empty() ? msg : std::string(source) + ":" + msg);
  }
  return std::move(b.root);
}

std::string write_json(const Value& v) {
  std::string out;
  write_pretty(v, out, 0);
  out += '\n';
  return out;
}

// `map` must be of kind Map. The first unknown key in map order ends the search, and `err` is left
// alone on success.
bool check_keys(const Value& map, std::initializer_list<std::string_view> allowed, std::string& err) {
  for (const auto& [k, v] : map.as_map()) {
    bool ok = false;
    for (auto a : allowed)
      if (k == a) ok = true;
    if (!ok) {
      err = "unknown key '" + k + "'" + known_names_hint(k, std::vector<std::string>(allowed.begin(), allowed.end()));
      return false;
    }
  }
  return true;
}

Status check_document(const Value& doc, std::string_view format, std::initializer_list<std::string_view> allowed,
                      bool required) {
  if (doc.kind() != Value::Kind::Map) return fail("expected a JSON object at the top");
  std::string err;
  // Runs before the two lookups, so `allowed` has to list "format" and "version" as well if the
  // document may carry them.
  if (!check_keys(doc, allowed, err)) return fail(err);
  const Value* f = doc.find("format");
  // A key that is present must match whether or not it is required; `required` only decides about
  // a missing one.
  if (f ? !(f->kind() == Value::Kind::String && f->as_string() == format) : required)
    return fail("\"format\" should be \"" + std::string(format) + "\"");
  const Value* ver = doc.find("version");
  // The kind is compared too, so 1.0, which parses as a Float, is refused.
  if (ver ? !(ver->kind() == Value::Kind::Int && ver->as_int() == 1) : required)
    return fail("version: only 1 is supported");
  return {};
}

}  // namespace host
