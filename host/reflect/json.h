#pragma once
// JSON text to and from host::Value. Maps keep their key order; integers
// stay integers. Non-finite numbers, which JSON cannot hold, are written as
// {"$float": "inf" | "-inf" | "nan"} and read back.
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/core/result.h"
#include "host/reflect/value.h"

namespace host {

// Lists and maps nested deeper than this are refused, so that nothing that
// reads, copies, compares or frees a Value recurses without bound.
inline constexpr size_t kMaxJsonDepth = 512;

// Errors read "source:line:column: what" (`source` is usually the file's
// path; line and column count from 1, the column in characters). A duplicate
// key in one object, a number out of range and nesting past kMaxJsonDepth
// are errors.
Result<Value> parse_json(std::string_view text, std::string_view source = {});

// "line:column" of a byte offset in a text.
std::string text_place(std::string_view text, size_t byte);

// Indented text; short lists and maps stay on one line. Numbers that are
// exact floats are written in their shortest float form. References and
// assets cannot be written and come out as null: encode them first.
std::string write_json(const Value& v);

// Whether every key of the map `map` is one of `allowed`; else `err` names
// the first that is not.
bool check_keys(const Value& map, std::initializer_list<std::string_view> allowed, std::string& err);

// The opening checks of a versioned document: a JSON object whose keys are
// all in `allowed`, whose "format" is `format` and whose "version" is 1.
// Without `required` either of the two may be left out. The error does not
// name the source.
Status check_document(const Value& doc, std::string_view format, std::initializer_list<std::string_view> allowed,
                      bool required = false);

}  // namespace host
