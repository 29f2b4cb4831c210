/*
 * Checks that options and saved games survive being written and read back, down to the single byte
 * where the layout matters. The SaveFormat tests work in memory: they write records, read them
 * back, or spoil a parsed graph and expect bg::Error. The SaveFiles tests run the static SaveLoad
 * and SaveLoadGame against a temporary folder and a fixed clock. Save appends the current record
 * to a list in memory and writes the whole list, while Load replaces that list, so what a file
 * holds depends on the order of the calls before it.
 */
#include "tests/game_flow/save_test_data.h"
#include "tests/game_flow/local_time.h"
#include "tests/temp_folder.h"

namespace {

// The save classes and the host files are shared by the whole process, so the fixture resets them
// before and after each test and puts the earlier host files back. Otherwise records of one test
// would show up in the lists of the next.
class SaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = host::set_files(host::Files(dir / "persistent", dir / "data"));
    SaveLoad::reset();
    SaveLoadGame::reset();
    // Reads the member on each call, so a test can move time on by changing now. The lambda holds
    // this and must not be called once the fixture is gone.
    SaveLoadGame::clock = [this] { return now; };
  }
  void TearDown() override {
    SaveLoad::reset();
    SaveLoadGame::reset();
    host::set_files(previous);
  }

  fs::path folder() const { return dir / "persistent"; }
  std::vector<std::shared_ptr<GameSave>> saves_in(const std::string& file) {
    return read_saves(host::files().read_bytes(folder() / file));
  }
  std::vector<std::shared_ptr<Game>> options_in_file() {
    return read_options(host::files().read_bytes(folder() / "savedGameSettings.gd"));
  }
  // A capture: a new current record, told apart by its level.
  void capture(int level) {
    // A new object each time, so that setting the level cannot alter a record that an earlier Save
    // may still hold.
    GameSave::current = std::make_shared<GameSave>();
    GameSave::current->playersavedlevel = level;
  }
  // Reduces a list to its levels, so that one comparison covers count, order and identity of the
  // records.
  static std::vector<int> levels(const std::vector<std::shared_ptr<GameSave>>& list) {
    std::vector<int> out;
    for (const auto& s : list) out.push_back(s->playersavedlevel);
    return out;
  }

  test::TempFolder dir{"save_files_"};
  host::Files previous;
  // Month, day, hour, minute and second are single digits, so the expected name
  // save_20240305_070809 also proves the zero padding.
  std::chrono::system_clock::time_point now = local_time(2024, 3, 5, 7, 8, 9);
};

}  // namespace

// The expected bytes are spelled out by hand, because a mistake made alike in the writer and the
// reader would pass a mere round trip.
TEST(SaveFormat, OptionsFileHasThePublishedLayout) {
  auto g = std::make_shared<Game>();
  // The four floats all differ, and so do the two neighbouring bools at the end, so members
  // written in the wrong order change the bytes.
  g->ButtonlessTrigger = true;
  g->TriggerDuration = 1.5f;
  g->Precision = 0.25f;
  g->musicVolume = 0.75f;
  g->soundfxVolume = 1;
  g->ShowSubtitles = false;
  g->HelpfullHints = true;

  const std::string lib(kRecordLibrary);
  // Object ids in the stream: 1 is the list, 2 the library, 3 the item array and 4 the record.
  // Later parts refer back to these numbers.
  Bytes b;
  b.header(1).library(2, lib);
  b.u8(4).i32(1).str("System.Collections.Generic.List`1[[Game, " + lib + "]]").i32(3);  // SystemClassWithMembersAndTypes
  b.str("_items").str("_size").str("_version").u8(4).u8(0).u8(0).str("Game[]").i32(2).u8(8).u8(8);
  // The size is 1 although the array that follows has 4 slots: one reference and three nulls fill
  // it, and a reader must go by _size.
  b.u8(9).i32(3).i32(1).i32(1);                                              // _items by reference, _size, _version
  b.u8(7).i32(3).u8(0).i32(1).i32(4).u8(4).str("Game").i32(2);               // BinaryArray of 4 Game slots
  b.u8(9).i32(4).u8(13).u8(3);                                               // one record, three nulls
  b.u8(5).i32(4).str("Game").i32(7);                                         // ClassWithMembersAndTypes
  for (const char* n : {"ButtonlessTrigger", "TriggerDuration", "Precision", "musicVolume", "soundfxVolume",
                        "ShowSubtitles", "HelpfullHints"}) {
    b.str(n);
  }
  // Seven zeros say that each member is a primitive, then seven codes give which one: 1 for the
  // bools, 11 for the floats, in the order of the names. The closing 2 is the library id.
  b.u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(1).u8(11).u8(11).u8(11).u8(11).u8(1).u8(1).i32(2);
  b.u8(1).f32(1.5f).f32(0.25f).f32(0.75f).f32(1).u8(0).u8(1);
  b.end();

  EXPECT_EQ(write_options({g}), b.b);
  auto back = read_options(b.b);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(*back[0], *g);
}

TEST(SaveFormat, GameSaveRoundTripsEveryMember) {
  auto full = std::make_shared<GameSave>(full_save());
  auto empty = std::make_shared<GameSave>();
  // The same object goes in twice with an empty record between, so both places must read back
  // equal and no value may leak from a full record into the empty one.
  auto back = read_saves(write_saves({full, empty, full}));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(*back[0], *full);
  EXPECT_EQ(*back[2], *full);
  EXPECT_EQ(*back[1], *empty);
  // "No string at all" stays that, apart from the empty string.
  EXPECT_FALSE(back[1]->playerweaponstoremodulename.has_value());
  EXPECT_EQ(back[1]->maptitle, "");
}

// The file's GameSave class has every member in order, with its type, and
// holds under each name the value of that member.
TEST(SaveFormat, GameSaveMembersInOrderWithTheirValues) {
  const GameSave s = full_save();
  const std::vector<uint8_t> bytes = write_saves({std::make_shared<GameSave>(s)});
  // Looks at the parsed graph instead of calling read_saves, so that a wrong name or type shows
  // even if the reader would accept it.
  const bg::Graph g = bg::read(bytes);
  bg::Decoder d(g);
  std::span<const bg::Value> items = d.list(d.root(), "GameSave");
  ASSERT_EQ(items.size(), 1u);
  const bg::Object& rec = d.class_object(items[0], "GameSave");
  const bg::ClassInfo& cls = g.classes[rec.class_index];
  // Must stop the test on a mismatch, since the loop below indexes save_members() by the file's
  // member count.
  ASSERT_EQ(cls.members.size(), save_members().size());
  EXPECT_EQ(g.libraries[static_cast<size_t>(cls.library)], kRecordLibrary);

  // A list's class name contains the name of its element type, so the expected type is built from
  // the element.
  auto list_of = [&](const std::string& element) {
    return bg::TypeSpec::system_class(bg::list_class_name(element));
  };
  const int32_t lib = cls.library;
  for (size_t i = 0; i < cls.members.size(); ++i) {
    // The one-letter kind picks the type check, and the expected value is looked up by name. Two
    // members of one type that changed places therefore fail.
    const auto& [name, kind] = save_members()[i];
    const bg::Member& m = cls.members[i];
    SCOPED_TRACE(name);
    // Ends the test at the first wrong name, because after a lost or extra member every later
    // index would be shifted.
    ASSERT_EQ(m.name, name);
    const bg::Value v = rec.values[i];
    switch (kind) {
      case 'b':
        EXPECT_EQ(m.type, bg::TypeSpec::of(bg::PrimitiveType::Boolean));
        EXPECT_EQ(v.as_bool(), bval(name));
        break;
      case 'i':
        EXPECT_EQ(m.type, bg::TypeSpec::of(bg::PrimitiveType::Int32));
        EXPECT_EQ(v.as_int32(), ival(name));
        break;
      case 'f':
        EXPECT_EQ(m.type, bg::TypeSpec::of(bg::PrimitiveType::Single));
        EXPECT_EQ(v.as_single(), fval(name));
        break;
      case 's':
        EXPECT_EQ(m.type, bg::TypeSpec::string());
        EXPECT_EQ(d.string(v), sval(name));
        break;
      case 'v': {
        EXPECT_EQ(m.type, bg::TypeSpec::user_class("SerializableVector3", lib));
        const bg::Object& o = d.class_object(v, "SerializableVector3");
        EXPECT_TRUE(o.nested);
        EXPECT_EQ(d.member(o, "x").as_single(), vval(name).x);
        EXPECT_EQ(d.member(o, "z").as_single(), vval(name).z);
        break;
      }
      case 'c': {
        EXPECT_EQ(m.type, bg::TypeSpec::user_class("SerializableColor", lib));
        const bg::Object& o = d.class_object(v, "SerializableColor");
        EXPECT_EQ(d.member(o, "r").as_single(), cval(name).r);
        EXPECT_EQ(d.member(o, "a").as_single(), cval(name).a);
        break;
      }
      case 'B': {
        EXPECT_EQ(m.type, list_of(bg::system_type_name("System.Boolean")));
        std::vector<bool> got;
        for (bg::Value e : d.list(v, "System.Boolean")) got.push_back(e.as_bool());
        EXPECT_EQ(got, blist(name));
        break;
      }
      case 'I': {
        EXPECT_EQ(m.type, list_of(bg::system_type_name("System.Int32")));
        std::vector<int> got;
        for (bg::Value e : d.list(v, "System.Int32")) got.push_back(e.as_int32());
        EXPECT_EQ(got, ilist(name));
        break;
      }
      case 'S': {
        EXPECT_EQ(m.type, list_of(bg::system_type_name("System.String")));
        std::vector<std::string> got;
        // The dereference relies on the sample record having no null string in its lists.
        for (bg::Value e : d.list(v, "System.String")) got.push_back(*d.string(e));
        EXPECT_EQ(got, slist(name));
        break;
      }
      case 'V': {
        EXPECT_EQ(m.type, list_of("SerializableVector3, " + std::string(kRecordLibrary)));
        std::span<const bg::Value> got = d.list(v, "SerializableVector3");
        EXPECT_EQ(got.size(), vlist(name).size());
        // Unused capacity holds default records, not nulls.
        const bg::Object& list = d.class_object(v, bg::list_class_name("SerializableVector3, " + std::string(kRecordLibrary)));
        // The decoded list ends at its count, so the spare slots are reached through _items
        // itself.
        for (bg::Value slot : g.object(d.member(list, "_items")).values) EXPECT_TRUE(slot.is_object());
        break;
      }
      default:
        // A new kind letter in save_members() without a case here fails instead of passing
        // unchecked.
        FAIL() << "unknown kind";
    }
  }
}

// A file whose record has a member of another type or name is refused with
// an error that names the member.
TEST(SaveFormat, RejectsRecordsThatDoNotMatch) {
  const std::vector<uint8_t> good = write_saves({std::make_shared<GameSave>(full_save())});
  // Each case makes one kind of change to a good graph and gives a part of the expected message.
  // spoil is a plain function pointer, so the lambdas must not capture anything. save_class is the
  // index of GameSave in g.classes, which the cases that search by class name ignore.
  struct Case {
    const char* what;
    void (*spoil)(bg::Graph&, uint32_t save_class);
    const char* error;
  } cases[] = {
      {"int member as float",
       [](bg::Graph& g, uint32_t c) {
         for (size_t i = 0; i < g.classes[c].members.size(); ++i) {
           if (g.classes[c].members[i].name != "playerhealth") continue;
           g.classes[c].members[i].type = bg::TypeSpec::of(bg::PrimitiveType::Single);
           // The stored values change along with the declared type; otherwise the graph would
           // contradict itself and the error might not be the one about the member.
           for (bg::Object& o : g.objects) {
             if (o.kind == bg::ObjectKind::Class && o.class_index == c) o.values[i] = bg::Value::single(1);
           }
         }
       },
       "GameSave.playerhealth: expected a Int32 value, found a Single value"},
      {"renamed member",
       [](bg::Graph& g, uint32_t c) {
         for (bg::Member& m : g.classes[c].members) {
           // Position, type and value stay the same, so the refusal has to come from the name
           // alone.
           if (m.name == "playerpos") m.name = "playerpoz";
         }
       },
       "without member 'playerpos'"},
      {"another record where a colour belongs",
       [](bg::Graph& g, uint32_t) {
         for (bg::ClassInfo& k : g.classes) {
           // Renaming the class spoils every colour member at once; the error names the one that
           // the reader complains about first, Obj1color.
           if (k.name == "SerializableColor") k.name = "Other";
         }
       },
       "GameSave.Obj1color: expected a 'SerializableColor' record, found a 'Other' record"},
      {"list of another element type",
       [](bg::Graph& g, uint32_t) {
         for (bg::ClassInfo& k : g.classes) {
           // The items stay Int32 and only the class name of the list changes, so the refusal
           // rests on the declared element type.
           if (bg::list_element_name(k.name) == "System.Int32") k.name = bg::list_class_name("System.Int64, x");
         }
       },
       "expected a list of 'System.Int32'"},
      {"record of another class",
       [](bg::Graph& g, uint32_t c) { g.classes[c].name = "Game"; },
       "expected a 'GameSave' record, found a 'Game' record"},
  };
  for (const Case& c : cases) {
    // Parsed again for each case, so that one case's damage does not reach the next.
    bg::Graph g = bg::read(good);
    // Found by searching, as the place of a class in the graph is up to the writer. The search
    // relies on GameSave being there, which holds for a file with one record.
    uint32_t save_class = 0;
    while (g.classes[save_class].name != "GameSave") ++save_class;
    c.spoil(g, save_class);
    try {
      // Writing the spoiled graph has to succeed. A bg::Error from bg::write would land in the
      // same handler, and the check of the message is what tells the two apart.
      read_saves(bg::write(g));
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const bg::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // An options file is not a saved game, nor the other way round.
  EXPECT_THROW(read_saves(write_options({std::make_shared<Game>()})), bg::Error);
  EXPECT_THROW(read_options(good), bg::Error);
  // A null record is refused on writing, so it cannot end up in a file.
  EXPECT_THROW(write_saves({nullptr}), bg::Error);
}

TEST(SaveFormat, TextFormsAndConversions) {
  EXPECT_EQ(SerializableVector3(1, 2, 3).ToString(), "[1, 2, 3]");
  // Floats print in their short form. 0.1f is really about 0.1000000015, so printing it with more
  // digits would give a longer text than 0.1.
  EXPECT_EQ(SerializableVector3(0.1f, -2.5f, 1e-5f).ToString(), "[0.1, -2.5, 1e-05]");
  EXPECT_EQ(SerializableColor(1, 0.5f, 0, 1).ToString(), "[1, 0.5, 0, 1]");
  EXPECT_EQ(SerializableQuaternion(0, 0, 0, 1).ToString(), "[0, 0, 0, 1]");
  EXPECT_EQ(SerializableVector3().ToString(), "[0, 0, 0]");

  // Naming the host type as the result makes this a round trip: the constructor takes the vector
  // in and the implicit conversion gives it back.
  const host::Vec3 v = SerializableVector3(host::Vec3(1, 2, 3));
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.z, 3);
  const host::Color c = SerializableColor(host::Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(c.a, 0.4f);
  const host::Quat q = SerializableQuaternion(host::Quat(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(q.w, 0.5f);
  // These components do not have unit length, so the test also shows that converting does not
  // normalise them.
  EXPECT_EQ(SerializableQuaternion(host::Quat(1, 2, 3, 4)), SerializableQuaternion(1, 2, 3, 4));
}

TEST_F(SaveFiles, OptionChangesAccumulateAcrossRuns) {
  SaveLoad::Load();  // fresh installation: no file, nothing changes
  EXPECT_TRUE(SaveLoad::savedGames.empty());
  for (int i = 1; i <= 3; ++i) {
    Game::current = std::make_shared<Game>();
    Game::current->musicVolume = static_cast<float>(i);
    SaveLoad::Save();
    // Save rewrites the file with the whole list, so the count in the file equals the number of
    // saves so far.
    EXPECT_EQ(options_in_file().size(), static_cast<size_t>(i));
  }
  EXPECT_EQ(SaveLoad::savedGames.back(), Game::current);  // the same record object

  SaveLoad::reset();  // a restart
  // Needed before the next Save: it brings back three records, and the fourth is appended to them.
  // Without it the list would start empty and the file would end up with one record.
  SaveLoad::Load();
  ASSERT_EQ(SaveLoad::savedGames.size(), 3u);
  Game::current = std::make_shared<Game>();
  Game::current->musicVolume = 4;
  SaveLoad::Save();
  const auto file = options_in_file();
  ASSERT_EQ(file.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(file[static_cast<size_t>(i)]->musicVolume, static_cast<float>(i + 1));
}

TEST_F(SaveFiles, ExitsAndPlayerSavesAccumulateInCaptureOrder) {
  capture(2);
  SaveLoadGame::isautosave = true;
  // isautosave is read during Save and picks the file name: the fixed "autosave", or "save_" with
  // the clock's time stamp.
  SaveLoadGame::Save();
  EXPECT_EQ(SaveLoadGame::filename, "autosave");

  capture(3);
  SaveLoadGame::isautosave = false;
  SaveLoadGame::Save();
  EXPECT_EQ(SaveLoadGame::filename, "save_20240305_070809");
  EXPECT_FALSE(SaveLoadGame::isautosave);  // Save leaves it as the caller set it

  capture(4);
  SaveLoadGame::isautosave = true;
  SaveLoadGame::Save();

  // Both kinds of file are fed from one list. The player save came second and holds 2 and 3; the
  // autosave was written again at the end and holds 2, 3 and 4, although 3 was captured for a
  // player save.
  EXPECT_EQ(levels(saves_in("save_20240305_070809.gsd")), (std::vector<int>{2, 3}));
  EXPECT_EQ(levels(saves_in("autosave.gsd")), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(host::files().list(folder(), "*.gsd"), (std::vector<std::string>{"autosave.gsd", "save_20240305_070809.gsd"}));
}

TEST_F(SaveFiles, LoadingASaveThenLeavingASceneBeginsTheAutosaveWithIt) {
  host::files().write_bytes(folder() / "save_1.gsd", write_saves({std::make_shared<GameSave>(), std::make_shared<GameSave>()}));
  capture(9);
  SaveLoadGame::Save();  // held before the load: replaced by it
  // The name is given without its .gsd ending, which Load adds.
  SaveLoadGame::Load("save_1");
  EXPECT_FALSE(SaveLoadGame::noautosaveexists);
  ASSERT_EQ(SaveLoadGame::savedGames.size(), 2u);
  capture(5);
  SaveLoadGame::Save();
  // The zeros are the two default records from save_1. Level 9 is gone because Load replaced the
  // list, and 5 was appended afterwards. The file is the autosave because isautosave is true after
  // a reset.
  EXPECT_EQ(levels(saves_in("autosave.gsd")), (std::vector<int>{0, 0, 5}));
}

TEST_F(SaveFiles, MissingNameKeepsTheListAndSetsTheFlag) {
  SaveLoadGame::Load("autosave");
  EXPECT_TRUE(SaveLoadGame::noautosaveexists);
  EXPECT_TRUE(SaveLoadGame::savedGames.empty());

  capture(7);
  SaveLoadGame::Save();
  // Emptied by hand, so that the 7 found after Load can only have come from the file.
  SaveLoadGame::savedGames.clear();
  SaveLoadGame::Load("autosave");
  EXPECT_FALSE(SaveLoadGame::noautosaveexists);
  ASSERT_EQ(levels(SaveLoadGame::savedGames), std::vector<int>{7});

  SaveLoadGame::Load("save_that_is_not_there");  // any missing name, not only "autosave"
  EXPECT_TRUE(SaveLoadGame::noautosaveexists);
  EXPECT_EQ(levels(SaveLoadGame::savedGames), std::vector<int>{7});
}

TEST_F(SaveFiles, PlayerSaveNamesFollowTheLocalTime) {
  EXPECT_EQ(SaveLoadGame::time_stamp(local_time(1999, 12, 31, 23, 59, 58)), "19991231_235958");
  SaveLoadGame::isautosave = false;
  capture(1);
  SaveLoadGame::Save();
  capture(2);
  SaveLoadGame::Save();  // the same second: the same file, replaced
  // Replacing the file loses nothing, since the second Save writes the first record again together
  // with its own.
  EXPECT_EQ(levels(saves_in("save_20240305_070809.gsd")), (std::vector<int>{1, 2}));
  // One second more is enough for a new name, so the third save leaves the earlier file alone.
  now += std::chrono::seconds(1);
  capture(3);
  SaveLoadGame::Save();
  EXPECT_EQ(SaveLoadGame::filename, "save_20240305_070810");
  EXPECT_EQ(host::files().list(folder(), "save_*.gsd"),
            (std::vector<std::string>{"save_20240305_070809.gsd", "save_20240305_070810.gsd"}));
}

TEST_F(SaveFiles, FailedReadsKeepTheListsAndReachTheCaller) {
  capture(1);
  SaveLoadGame::Save();
  // The good bytes of both formats are kept before anything is spoiled, because each one also
  // serves as the wrong kind of file for the other loader.
  const std::vector<uint8_t> saves = host::files().read_bytes(folder() / "autosave.gsd");
  Game::current = std::make_shared<Game>();
  SaveLoad::Save();
  const std::vector<uint8_t> options = host::files().read_bytes(folder() / "savedGameSettings.gd");

  auto half = [](const std::vector<uint8_t>& v) {
    return std::vector<uint8_t>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2));
  };
  const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  // Each a file that does not parse, or a list of the other record.
  for (const auto& bytes : {std::vector<uint8_t>{}, garbage, half(saves), options}) {
    host::files().write_bytes(folder() / "broken.gsd", bytes);
    // Set to the opposite first, so the false below proves that Load cleared it even though
    // parsing then failed.
    SaveLoadGame::noautosaveexists = true;
    EXPECT_THROW(SaveLoadGame::Load("broken"), bg::Error);
    // The list may be replaced only after the whole file has been read; a failure part of the way
    // must leave the earlier record in place.
    EXPECT_EQ(levels(SaveLoadGame::savedGames), std::vector<int>{1});
    EXPECT_FALSE(SaveLoadGame::noautosaveexists);  // the file is there
  }
  for (const auto& bytes : {std::vector<uint8_t>{}, garbage, half(options), saves}) {
    host::files().write_bytes(folder() / "savedGameSettings.gd", bytes);
    EXPECT_THROW(SaveLoad::Load(), bg::Error);
    EXPECT_EQ(SaveLoad::savedGames.size(), 1u);
  }
}

TEST_F(SaveFiles, NamesFromOutsideNeverLeaveTheFolder) {
  capture(1);
  SaveLoadGame::Save();
  // A valid save just outside the folder. If the path were followed, "../outside" would load and
  // the list would change, so the test does not pass merely because there is nothing to find.
  host::files().write_bytes(dir / "outside.gsd", write_saves({std::make_shared<GameSave>()}));
  // Reported and taken as missing, as a name with no file.
  for (std::string name : {std::string("../outside"), std::string("/etc/passwd"), std::string("a/../../outside"),
                           std::string("auto\0save", 9), std::string("..\\outside")}) {
    // The name with a zero byte is built with its length, 9, as it would otherwise end after
    // "auto" and test something else.
    SCOPED_TRACE(name);
    host::Log log;
    SaveLoadGame::noautosaveexists = false;
    EXPECT_NO_THROW(SaveLoadGame::Load(name, &log));
    EXPECT_EQ(levels(SaveLoadGame::savedGames), std::vector<int>{1});
    EXPECT_TRUE(SaveLoadGame::noautosaveexists);
    EXPECT_TRUE(log.contains(host::LogLevel::Error, "is not a plain file name"));
  }
  EXPECT_NO_THROW(SaveLoadGame::Load("../outside"));  // no log to report to
  EXPECT_TRUE(SaveLoadGame::noautosaveexists);
  // A name longer than the folder takes is reported as too long, not as no save.
  SaveLoadGame::noautosaveexists = false;
  try {
    // Plain letters, so the name does not count as leaving the folder, but 300 bytes is past the
    // 255 that common file systems allow.
    SaveLoadGame::Load(std::string(300, 's'));
    ADD_FAILURE() << "a 300-byte name was taken";
  } catch (const host::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("too long"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(SaveLoadGame::noautosaveexists);
  EXPECT_EQ(levels(SaveLoadGame::savedGames), std::vector<int>{1});
}

TEST_F(SaveFiles, SaveNeedsACurrentRecord) {
  EXPECT_THROW(SaveLoadGame::Save(), std::logic_error);
  EXPECT_THROW(SaveLoad::Save(), std::logic_error);
  // The missing record is noticed before the append and before any writing, so the lists and the
  // folder stay empty.
  EXPECT_TRUE(SaveLoadGame::savedGames.empty());
  EXPECT_TRUE(SaveLoad::savedGames.empty());
  EXPECT_TRUE(host::files().list(folder(), "*").empty());
}

TEST_F(SaveFiles, WriteFailureReachesTheCallerAfterTheAppend) {
  // An ordinary file stands where the folder should be, so writing below it fails even for a user
  // whom permission bits do not stop.
  host::files().write_text(dir / "not_a_folder", "x");
  host::files().set_persistent_folder(dir / "not_a_folder");
  capture(1);
  EXPECT_THROW(SaveLoadGame::Save(), host::FileError);
  // The append and the choice of the name come before the write, so both remain after a failure. A
  // caller must not take a throwing Save to mean that the list is unchanged.
  EXPECT_EQ(levels(SaveLoadGame::savedGames), std::vector<int>{1});
  EXPECT_EQ(SaveLoadGame::filename, "autosave");
  Game::current = std::make_shared<Game>();
  EXPECT_THROW(SaveLoad::Save(), host::FileError);
  EXPECT_EQ(SaveLoad::savedGames.size(), 1u);
}

namespace {

// Every list of the record 50 entries long, each entry its own (equal strings
// would be written once).
GameSave crowded_save(int level) {
  GameSave s = full_save();
  s.playersavedlevel = level;
  const int n = 50;
  // Pointers to the members, since the loop has to refill the record's own lists and not copies of
  // them.
  for (auto* list : {&s.restorenavpathnodes, &s.restorenpctransforms, &s.hasnavpaths, &s.restoredoortransforms,
                     &s.doorslocked, &s.restorephysicslighttransforms, &s.physlightsalive, &s.physlightactiveandon}) {
    list->clear();
    // The pattern shifts with the level: level 0 is true at 0, 3, 6 and level 1 at 2, 5, 8, so
    // neighbouring records differ.
    for (int i = 0; i < n; ++i) list->push_back((i + level) % 3 == 0);
  }
  for (auto* list : {&s.nodestorestore, &s.npcshealth, &s.DOORS_STATE, &s.physlighthealth}) {
    list->clear();
    // With 50 entries the ranges of two levels do not overlap: level 2 gives 200 to 249 and level
    // 3 starts at 300.
    for (int i = 0; i < n; ++i) list->push_back(level * 100 + i);
  }
  for (auto* list : {&s.playerweaponstoremodulenames, &s.navpathmannames, &s.enemynpcnames, &s.doorsnames,
                     &s.physlightnames}) {
    list->clear();
    // Level and index are both in the text, as in "item 2/7", so entries differ within a list and
    // from record to record.
    for (int i = 0; i < n; ++i) list->push_back("item " + std::to_string(level) + "/" + std::to_string(i));
  }
  for (auto* list : {&s.npcspos, &s.npcsangles, &s.doorspos, &s.doorsangles, &s.physlightspos, &s.physlightsangles}) {
    list->clear();
    for (int i = 0; i < n; ++i) list->push_back({static_cast<float>(level), static_cast<float>(i), 0.5f});
  }
  return s;
}

}  // namespace

// 1,500 such records make a 19 MB file of about 4.22 million values, past the
// reader's fixed floor of 4,194,304 (reached at about 1,490 records), so the
// file loads only because the bounds grow with it. The size cannot shrink
// much without leaving the floor behind, though the test takes about 20 s of
// CPU time under the sanitizers.
TEST_F(SaveFiles, TheLargestSavesTheGameWritesLoadBack) {
  const int records = 1500;
  // All but the last record go straight into the list, because calling Save for each would write
  // the growing file 1,500 times. The last one takes the normal way through Save.
  for (int i = 0; i < records - 1; ++i) SaveLoadGame::savedGames.push_back(std::make_shared<GameSave>(crowded_save(i)));
  GameSave::current = std::make_shared<GameSave>(crowded_save(records - 1));
  SaveLoadGame::Save();
  // Copies the shared pointers, not the records, and keeps the records alive for the comparison
  // after reset has dropped the list.
  const std::vector<std::shared_ptr<GameSave>> written = SaveLoadGame::savedGames;

  const std::vector<uint8_t> bytes = host::files().read_bytes(folder() / "autosave.gsd");
  EXPECT_GT(bytes.size(), size_t{18} << 20);
  bg::ReadLimits fixed;  // the floors alone, as the reader's bounds once were
  // Zero takes away the share of the bound that grows with the file's size, leaving the fixed
  // floor of 4,194,304 values, which this file must exceed.
  fixed.values_per_byte = 0;
  try {
    bg::read(bytes, fixed);
    ADD_FAILURE() << "the file is within the fixed floors, so it shows nothing";
  } catch (const bg::Error& e) {
    EXPECT_NE(std::string(e.what()).find("more than 4194304 values"), std::string::npos) << e.what();
  }

  SaveLoadGame::reset();  // a restart
  SaveLoadGame::Load("autosave");
  EXPECT_FALSE(SaveLoadGame::noautosaveexists);
  ASSERT_EQ(SaveLoadGame::savedGames.size(), written.size());
  // Stops at the first record that differs, instead of printing a failure for each of the 1,500.
  for (size_t i = 0; i < written.size(); ++i)
    ASSERT_EQ(*SaveLoadGame::savedGames[i], *written[i]) << "record " << i;
}
