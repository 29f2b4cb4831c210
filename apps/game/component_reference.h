#pragma once
// The component reference, from the type registry: what a level author can
// put in a scene file. `game --list-types`, `game --describe TYPE` and
// docs/components.md (`game --components-md`, kept current by a test) all
// come from here.
#include <string>

#include "host/core/result.h"

namespace apps {

// One registered component or data type a line: "name (component, base X)".
std::string list_types();
// A type's fields (type, default, description; hidden ones marked) and
// operations (with their argument types). An unknown name is an error that
// names the nearest known one.
host::Result<std::string> describe_type(const std::string& name);
// Every component and data type, as the markdown of docs/components.md.
std::string components_markdown();

}  // namespace apps
