#include "characters/flexeditor.h"

namespace game {

HOST_REGISTER(flexeditor, host::Component) {
  t.field("flexfilenames", &flexeditor::flexfilenames, "the library's flex files, in order");
  t.field("loadflexfiles", &flexeditor::loadflexfiles, "rebuild the curves at the next frame");
}

}  // namespace game
