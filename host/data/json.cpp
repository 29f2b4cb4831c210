/*
 * Reads JSON text into a Value and writes a Value as JSON text. Reading feeds parser events to a
 * builder that keeps a stack of open containers and attaches each one to its parent when it
 * closes. Writing tries a one-line form first and breaks a list or map over several lines when
 * that is too wide. Non-finite numbers travel as a small "$float" map, which the writer emits and
 * the builder turns back into a number. The key and version checks for documents work on the
 * finished Value.
 */
#include "host/data/json.h"

#include "host/core/strings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace host {

namespace {

using json = nlohmann::json;

// Builds a Value straight from the parser's events.
class ValueBuilder final : public nlohmann::json_sax<json> {
 public:
  Value root;
  // Set by key() or parse_error(), whose false return stops the parser.
  std::string error;

  bool null() override { return put(Value()); }
  bool boolean(bool b) override { return put(Value(b)); }
  bool number_integer(number_integer_t i) override { return put(Value(static_cast<int64_t>(i))); }
  // Values up to 9223372036854775807 stay integers. One more no longer fits int64_t and becomes a
  // float, which may round it, instead of wrapping to a negative number.
  bool number_unsigned(number_unsigned_t u) override {
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return put(Value(static_cast<double>(u)));
    return put(Value(static_cast<int64_t>(u)));
  }
  bool number_float(number_float_t d, const string_t&) override { return put(Value(static_cast<double>(d))); }
  bool string(string_t& s) override { return put(Value(std::move(s))); }
  // The parser interface demands this handler, but JSON text has no binary values.
  bool binary(binary_t&) override { return put(Value()); }
  bool start_object(std::size_t) override {
    stack_.push_back({Value(Value::Map{}), {}});
    return true;
  }
  // Refuses a key the open object already holds, comparing it with each earlier one. An accepted
  // key waits in the frame until its value arrives in put().
  bool key(string_t& k) override {
    Frame& f = stack_.back();
    for (const auto& [name, v] : f.value.as_map())
      if (name == k) {
        error = "duplicate key '" + k + "'" + where();
        return false;
      }
    f.key = std::move(k);
    return true;
  }
  // The frame is popped first, so that put() sees the parent. A map whose only entry is "$float"
  // with "inf", "-inf" or "nan" becomes that number: {"a": {"$float": "inf"}} gives "a" an
  // infinite float. With any other text it stays an ordinary map.
  bool end_object() override {
    Value v = std::move(stack_.back().value);
    stack_.pop_back();
    const auto& m = v.as_map();
    if (m.size() == 1 && m[0].first == "$float" && m[0].second.kind() == Value::Kind::String) {
      const std::string& s = m[0].second.as_string();
      if (s == "inf") return put(Value(std::numeric_limits<double>::infinity()));
      if (s == "-inf") return put(Value(-std::numeric_limits<double>::infinity()));
      if (s == "nan") return put(Value(std::numeric_limits<double>::quiet_NaN()));
    }
    return put(std::move(v));
  }
  bool start_array(std::size_t) override {
    stack_.push_back({Value(Value::List{}), {}});
    return true;
  }
  bool end_array() override {
    Value v = std::move(stack_.back().value);
    stack_.pop_back();
    return put(std::move(v));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    // Drops the library's bracketed tag and keeps the readable part of the message.
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    error = what;
    return false;
  }

 private:
  struct Frame {
    Value value;
    // The key whose value is being read; unused while the frame holds a list.
    std::string key;
  };
  // Open containers, outermost first. A container is not yet part of its parent while it is here.
  std::vector<Frame> stack_;

  // Stores a finished value: as the root when nothing is open, else at the end of the innermost
  // list or under the pending key of the innermost map.
  bool put(Value v) {
    if (stack_.empty()) {
      root = std::move(v);
      return true;
    }
    Frame& f = stack_.back();
    if (f.value.kind() == Value::Kind::List)
      f.value.as_list().push_back(std::move(v));
    else
      f.value.as_map().emplace_back(std::move(f.key), std::move(v));
    return true;
  }
  // Names the place of the innermost open object for an error message. In {"a": [{}, {"b": 1, "b":
  // 2}]} the outer map gives "a" and the list gives "[1]", so the result is " in a[1]". A list's
  // size is the index of its open element, because that element is appended only on closing. The
  // innermost frame adds nothing, so a fault in the top object gives an empty string.
  std::string where() const {
    std::string path;
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      if (f.value.kind() == Value::Kind::List) {
        if (i + 1 < stack_.size()) path += "[" + std::to_string(f.value.as_list().size()) + "]";
      } else if (i + 1 < stack_.size()) {
        path += (path.empty() ? "" : ".") + f.key;
      }
    }
    return path.empty() ? std::string() : " in " + path;
  }
};

// Expects a finite number; write_compact handles the others. A double that equals some float is
// written with the digits a float needs: 0.1f, held as 0.10000000149011612, becomes "0.1", which
// narrows to the same float again. A value of 2 prints as "2" and gets ".0" added.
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
  // Text that is not ASCII is kept unescaped. Invalid UTF-8 becomes the replacement character; the
  // library's default would throw.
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

// Counts the indentation and the flat text, but not a key before it or a comma after it, so a line
// can come out longer.
constexpr size_t kLineWidth = 80;

// Writes a container flat if it fits, else one element per line with each element tried again one
// level deeper. At depth 2 the indentation takes 4 columns, which leaves 76 for the flat text. The
// caller has already written the indentation of the first line.
void write_pretty(const Value& v, std::string& out, int depth) {
  bool container = v.kind() == Value::Kind::List || v.kind() == Value::Kind::Map;
  if (container) {
    std::string flat;
    write_compact(v, flat);
    if (flat.size() + static_cast<size_t>(depth) * 2 <= kLineWidth) {
      out += flat;
      return;
    }
  } else {
    write_compact(v, out);
    return;
  }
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

Result<Value> parse_json(std::string_view text, std::string_view source) {
  ValueBuilder b;
  bool ok = json::sax_parse(text.begin(), text.end(), &b, nlohmann::detail::input_format_t::json, true, false);
  // The two flags above make text after the value an error and disallow comments.
  if (!ok) {
    std::string msg = b.error.empty() ? std::string("malformed JSON") : b.error;
    return fail(source.empty() ? msg : std::string(source) + ": " + msg);
  }
  return std::move(b.root);
}

std::string write_json(const Value& v) {
  std::string out;
  write_pretty(v, out, 0);
  out += '\n';
  return out;
}

// `map` must be of kind Map, since as_map() is called unchecked. `err` is left alone on success.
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
  // Comes first because the key check needs a map.
  if (doc.kind() != Value::Kind::Map) return fail("expected a JSON object at the top");
  std::string err;
  if (!check_keys(doc, allowed, err)) return fail(err);
  const Value* f = doc.find("format");
  // A key that is present must match; one that is absent counts as a fault only when `required` is
  // set. The version check below works the same way, and it wants an integer: 1.0 is read as a
  // float and refused.
  if (f ? !(f->kind() == Value::Kind::String && f->as_string() == format) : required)
    return fail("\"format\" should be \"" + std::string(format) + "\"");
  const Value* ver = doc.find("version");
  if (ver ? !(ver->kind() == Value::Kind::Int && ver->as_int() == 1) : required)
    return fail("version: only 1 is supported");
  return {};
}

}  // namespace host
