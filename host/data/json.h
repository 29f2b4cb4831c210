#pragma once
// JSON text to and from host::Value. Maps keep their key order; integers
// stay integers. Non-finite numbers, which JSON cannot hold, are written as
// {"$float": "inf" | "-inf" | "nan"} and read back.
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/data/result.h"
#include "host/reflect/value.h"

namespace host {

// `source` names the text in error messages (usually its file path).
// A duplicate key in one object is an error.
Result<Value> parse_json(std::string_view text, std::string_view source = {});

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
