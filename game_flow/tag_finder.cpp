/*
 * Registers the component's five fields with the host under their own names, and gives the
 * component no behaviour of its own.
 */
#include "game_flow/tag_finder.h"

namespace game {

HOST_REGISTER(TagFinder, host::Component) {
  t.field("maketxtfileoftags", &TagFinder::maketxtfileoftags, "not read");
  t.field("readtags", &TagFinder::readtags, "not read");
  t.field("writetags", &TagFinder::writetags, "not read");
  t.field("datatowrite", &TagFinder::datatowrite, "not read");
  t.field("tags", &TagFinder::tags, "not read");
}

}  // namespace game
