#pragma once
// JSON text to and from host::Value. Maps keep their key order; integers
// stay integers. Non-finite numbers, which JSON cannot hold, are written as
// {"$float": "inf" | "-inf" | "nan"} and read back.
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

}  // namespace host
