/*
 * Registers the fixture types with the host's type system, giving their stored members the names
 * used in scene and data files. The test documents and the expected error texts spell these names
 * out, so renaming one here means changing them too. A member that is not listed is neither saved
 * nor loaded.
 */
#include "tests/host/data/data_fixtures.h"

namespace data_test {
using namespace host;

// Stats is a record, stored as a value inside a component; Everything holds one directly and a
// list of them.
HOST_RECORD(Stats) {
  t.field("hp", &Stats::hp);
  t.field("speed", &Stats::speed);
  t.field("tags", &Stats::tags);
  t.field("target", &Stats::target);
}

// The static counter and journal stay out: they belong to the tests, not to an instance.
HOST_REGISTER(Probe, Component) {
  t.field("value", &Probe::value);
  t.field("partner", &Probe::partner);
}

HOST_REGISTER_DATA(Tuning, DataObject) {
  t.field("gravity", &Tuning::gravity);
  t.field("levels", &Tuning::levels);
  t.field("notes", &Tuning::notes);
  // The hooks are registered beside the fields. The loads and stores counters they raise are not
  // listed, so a saved object comes back with stores at 0.
  t.before_store(&Tuning::before_store);
  t.after_load(&Tuning::after_load);
}

HOST_REGISTER(Everything, Component) {
  t.field("flag", &Everything::flag);
  t.field("count", &Everything::count, "how many");
  t.field("mode", &Everything::mode);
  t.field("speed", &Everything::speed);
  t.field("precise", &Everything::precise);
  t.field("label", &Everything::label);
  t.field("v2", &Everything::v2);
  t.field("v3", &Everything::v3);
  t.field("v4", &Everything::v4);
  t.field("q", &Everything::q);
  t.field("colour", &Everything::colour);
  t.field("matrix", &Everything::matrix);
  t.field("box", &Everything::box);
  t.field("target", &Everything::target);
  t.field("marker", &Everything::marker);
  t.field("probe", &Everything::probe);
  t.field("text", &Everything::text);
  t.field("tmpl", &Everything::tmpl);
  t.field("tuning", &Everything::tuning);
  t.field("ints", &Everything::ints);
  t.field("floats", &Everything::floats);
  t.field("names", &Everything::names);
  t.field("bits", &Everything::bits);
  t.field("targets", &Everything::targets);
  t.field("markers", &Everything::markers);
  t.field("texts", &Everything::texts);
  t.field("triple", &Everything::triple);
  t.field("pair", &Everything::pair);
  t.field("stats", &Everything::stats);
  t.field("more", &Everything::more);
  // Registered through hidden instead of field, but still written to the file.
  t.hidden("built", &Everything::built);
}

}  // namespace data_test
