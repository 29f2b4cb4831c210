/*
 * Tests the file layer against the real file system, with every fixture test working in its own
 * temporary folder. They check that names cannot leave their folder, that a file is replaced whole
 * or not at all, and that temporary files of dead writers are cleared by later writes. Two tests
 * fork a child that dies during a write, and the parent then inspects what is left. The last tests
 * cover the default folders taken from the environment and the process-wide Files instance, and
 * they put back what they change.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "host/io/files.h"
#include "tests/temp_folder.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  // Neither folder is created here; several tests rely on the first write making the persistent
  // one.
  void SetUp() override { f = Files(dir / "persistent", dir / "data"); }

  // Every entry of a folder, hidden ones too.
  std::vector<std::string> entries(const fs::path& folder) {
    // Goes to the file system directly instead of through Files::list, which leaves out hidden
    // files and would hide leftover temporary ones. Directory order is unspecified, so the names
    // are sorted before comparison.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Declared before f, so it is destroyed after it.
  test::TempFolder dir{"files_test_"};
  Files f;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into a string because the pointer from getenv may not survive the
  // setenv or unsetenv that follows. A null value means the variable is to be unset. Only the
  // pointer to the name is kept, so the name must outlive the object, as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty when the variable was not set at all, which the destructor restores by unsetting it; a
  // variable set to nothing is a different case.
  std::optional<std::string> old_;
};

}  // namespace

TEST(SafeChild, AcceptsPlainNamesOnly) {
  // Leading dots are fine as long as the whole name is not "." or "..", so "...gsd" passes.
  for (std::string ok : {"autosave.gsd", "save_20240101_000000.gsd", "...gsd", ".hidden", "n\xC3\xA4me", "a b"}) {
    EXPECT_TRUE(is_plain_name(ok)) << ok;
    EXPECT_EQ(safe_child("/saves", ok), fs::path("/saves") / ok);
  }
  // A backslash is refused even though it is an ordinary character in a POSIX name. The embedded
  // NUL needs the explicit length 3, since a plain literal would end after "a".
  for (std::string bad : {std::string(), std::string("."), std::string(".."), std::string("../x.gsd"),
                          std::string("a/b"), std::string("/etc/passwd"), std::string("a\\b"),
                          std::string("x/.."), std::string("a\0b", 3), std::string("dir/")}) {
    EXPECT_FALSE(is_plain_name(bad)) << bad;
    EXPECT_THROW(safe_child("/saves", bad), FileError) << bad;
  }
}

TEST(Glob, MatchesStarAndQuestionMark) {
  // The pattern must cover the whole name, so "*.gsd" does not take "autosave.gsd.bak". A star may
  // stand for nothing, which is why ".gsd" matches here; leaving out hidden files is the business
  // of Files::list.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.gsd", "autosave.gsd", true},      {"*.gsd", "autosave.gsd.bak", false}, {"*.gsd", ".gsd", true},
      {"save_*.gsd", "save_1.gsd", true},   {"save_*.gsd", "autosave.gsd", false}, {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},           {"*", "", true},                       {"", "", true},
      {"", "a", false},                     {"a*b*c", "axxbyyc", true},            {"a*b*c", "axxbyy", false},
      {"*a*a*a*", "aaa", true},             {"*a*a*a*", "aa", false},              {"**", "x", true},
  };
  for (const Case& c : cases) EXPECT_EQ(glob_match(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST_F(FilesTest, WritesAndReadsWholeFiles) {
  const fs::path p = f.persistent_path("a.bin");
  EXPECT_FALSE(f.exists(p));
  // Zeros inside and at the start catch code that treats the content as a C string.
  const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 7};
  f.write_bytes(p, bytes);  // makes the missing folder
  EXPECT_TRUE(f.exists(p));
  EXPECT_EQ(f.read_bytes(p), bytes);

  f.write_text(p, "replaced");
  EXPECT_EQ(f.read_text(p), "replaced");
  // create() on an existing file empties it rather than failing.
  f.create(p);
  EXPECT_EQ(f.read_text(p), "");
  // Only the file itself is left: no temporary files beside it.
  EXPECT_EQ(entries(f.persistent_folder()), std::vector<std::string>{"a.bin"});

  EXPECT_TRUE(f.delete_file(p));
  // Deleting a missing file is not an error; the result only tells whether there was one to
  // delete.
  EXPECT_FALSE(f.delete_file(p));
  EXPECT_FALSE(f.exists(p));
}

TEST_F(FilesTest, FailuresNameThePathAndLoseNothing) {
  const fs::path missing = f.persistent_path("missing.gsd");
  try {
    f.read_bytes(missing);
    FAIL() << "read of a missing file succeeded";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), missing);
    EXPECT_NE(std::string(e.what()).find("missing.gsd"), std::string::npos);
  }

  fs::create_directories(dir / "persistent" / "folder");
  // exists() answers for files only, so a folder gives false. Deleting it throws, in contrast to a
  // missing file.
  EXPECT_FALSE(f.exists(dir / "persistent" / "folder"));
  EXPECT_THROW(f.read_bytes(dir / "persistent" / "folder"), FileError);
  EXPECT_THROW(f.delete_file(dir / "persistent" / "folder"), FileError);
  // Writing over a folder fails and leaves it, and nothing else, there.
  EXPECT_THROW(f.write_text(dir / "persistent" / "folder", "x"), FileError);
  EXPECT_TRUE(fs::is_directory(dir / "persistent" / "folder"));
  // A failed write must also remove its own temporary file.
  EXPECT_EQ(entries(dir / "persistent"), std::vector<std::string>{"folder"});
  // A parent that is a file.
  f.write_text(f.persistent_path("plain"), "keep");
  EXPECT_THROW(f.write_text(dir / "persistent" / "plain" / "child", "x"), FileError);
  EXPECT_EQ(f.read_text(f.persistent_path("plain")), "keep");

  Files small = f;
  // The limit is inclusive: "keep" has exactly 4 bytes and is read, "12345" has 5 and is refused.
  // It is set on a copy, so f keeps its own limit.
  small.set_max_read_size(4);
  f.write_text(f.persistent_path("big"), "12345");
  EXPECT_THROW(small.read_bytes(f.persistent_path("big")), FileError);
  EXPECT_EQ(small.read_text(f.persistent_path("plain")), "keep");

  // Without folders the path functions throw instead of returning a path relative to the working
  // directory.
  Files unset;
  EXPECT_THROW(unset.persistent_path("a"), FileError);
  EXPECT_THROW(unset.data_path("a"), FileError);
  EXPECT_THROW(f.persistent_path("../escape"), FileError);
  EXPECT_EQ(f.data_path("x.txt"), dir / "data" / "x.txt");
}

TEST_F(FilesTest, ListsMatchingFilesSorted) {
  const fs::path folder = f.persistent_folder();
  EXPECT_TRUE(f.list(folder, "*").empty());  // folder not made yet
  for (const char* n : {"save_2.gsd", "autosave.gsd", "save_1.gsd", "savedGameSettings.gd", ".hidden.gsd", "notes.txt"}) {
    f.write_text(folder / n, n);
  }
  // A folder whose name matches the pattern, which the listing below must leave out.
  fs::create_directories(folder / "dir.gsd");
  EXPECT_EQ(f.list(folder, "*.gsd"), (std::vector<std::string>{"autosave.gsd", "save_1.gsd", "save_2.gsd"}));
  EXPECT_EQ(f.list(folder, "save_?.gsd"), (std::vector<std::string>{"save_1.gsd", "save_2.gsd"}));
  // Hidden files appear only when the pattern itself starts with a dot.
  EXPECT_EQ(f.list(folder, ".*"), (std::vector<std::string>{".hidden.gsd"}));
  EXPECT_THROW(f.list(folder, "../*"), FileError);
  // Listing something that is not a folder throws, whereas a folder not yet made is simply empty.
  EXPECT_THROW(f.list(folder / "notes.txt", "*"), FileError);
}

TEST_F(FilesTest, TextWriterReplacesOnlyWhenClosed) {
  const fs::path p = f.persistent_path("log.txt");
  f.write_text(p, "old\n");
  {
    TextWriter w = f.text_writer(p);
    w.write("half");
    // The text goes to a temporary file until close(), so readers still see the old content.
    EXPECT_EQ(f.read_text(p), "old\n");
  }  // dropped without close()
  EXPECT_EQ(f.read_text(p), "old\n");
  EXPECT_EQ(entries(f.persistent_folder()), std::vector<std::string>{"log.txt"});

  TextWriter w = f.text_writer(p);
  w.write_line("one");
  w.write("two");
  w.write_line();
  w.close();
  EXPECT_FALSE(w.is_open());
  EXPECT_THROW(w.write("late"), FileError);
  EXPECT_EQ(f.read_text(p), "one\ntwo\n");
}

TEST_F(FilesTest, CrashDuringWriteLeavesTheOldFile) {
  const fs::path p = f.persistent_path("autosave.gsd");
  f.write_text(p, "complete old file");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The process dies halfway through replacing the file.
    TextWriter w = f.text_writer(p);
    w.write("half of a new fi");
    // _exit skips destructors, so the writer gets no chance to clean up, just as in a crash. It
    // also keeps the child from running the rest of the test program.
    _exit(0);
  }
  int status = 0;
  // The child must be gone before the folder is examined.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(f.read_text(p), "complete old file");
  // The only other entry is the dead writer's hidden temporary file, which
  // no listing shows.
  EXPECT_EQ(f.list(f.persistent_folder(), "*"), std::vector<std::string>{"autosave.gsd"});
  EXPECT_EQ(entries(f.persistent_folder()).size(), 2u);

  // The next write in the folder removes it, but not the temporary file of a
  // writer still at work, nor hidden files of other kinds.
  dir.write("persistent/.keep.tmp-notes", "mine");
  TextWriter open = f.text_writer(f.persistent_path("log.txt"));
  open.write("still writing");
  f.write_text(f.persistent_path("options.gd"), "new");
  std::vector<std::string> left = entries(f.persistent_folder());
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(left[0], ".keep.tmp-notes");
  // rfind with position 0 is a prefix test; the rest of the temporary name is not fixed.
  EXPECT_EQ(left[1].rfind(".log.txt.tmp-", 0), 0u);
  EXPECT_EQ(left[2], "autosave.gsd");
  EXPECT_EQ(left[3], "options.gd");
  // Closing succeeds only if the cleanup left this writer's temporary file alone.
  open.close();
  EXPECT_EQ(f.read_text(f.persistent_path("log.txt")), "still writing");
  EXPECT_EQ(entries(f.persistent_folder()),
            (std::vector<std::string>{".keep.tmp-notes", "autosave.gsd", "log.txt", "options.gd"}));
}

TEST_F(FilesTest, TheLongestNameTheFolderTakesIsWrittenAndALongerOneIsTooLong) {
  // Four bytes are left for ".gsd", so the full name has exactly 255. Temporary names add a prefix
  // and a suffix to the target's name, so this write works only if they are shortened for long
  // names.
  const std::string longest(kMaxNameBytes - 4, 'n');
  const fs::path p = f.persistent_path(longest + ".gsd");
  f.write_text(p, "fits");
  EXPECT_EQ(f.read_text(p), "fits");
  try {
    (void)f.persistent_path(longest + ".gsd2");
    FAIL() << "a name of " << kMaxNameBytes + 1 << " bytes was taken";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("is too long: 256 bytes, where a folder takes at most 255"), std::string::npos)
        << e.what();
  }
}

TEST_F(FilesTest, ReadsFollowNoSymbolicLinkOutOfTheFolder) {
  f.write_text(f.persistent_path("own.gsd"), "inside");
  // The path functions check names, but write_text takes any full path, which lets the test put a
  // file outside the persistent folder.
  f.write_text(dir / "elsewhere" / "secret.gsd", "outside");
  fs::create_symlink(dir / "elsewhere" / "secret.gsd", f.persistent_path("link_out.gsd"));
  // A relative target is resolved from the link's own folder, so this link stays inside and must
  // remain readable.
  fs::create_symlink("own.gsd", f.persistent_path("link_in.gsd"));
  EXPECT_EQ(f.read_text(f.persistent_path("link_in.gsd")), "inside");
  try {
    (void)f.read_text(f.persistent_path("link_out.gsd"));
    FAIL() << "read through a link out of the folder";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("symbolic link out of its folder"), std::string::npos) << e.what();
  }
}

// A child saves over and over and is killed at random moments; after each
// kill the file is whole, old or new, and the next write into the folder
// clears the temporary files the dead writers left.
TEST_F(FilesTest, KilledWhileSavingTheFileIsWholeAndTheNextWriteClearsTheLeftovers) {
  const fs::path p = f.persistent_path("autosave.gsd");
  // Every version is one letter repeated, in one of seven lengths: n = 10 gives 20000 + 3 * 3000 =
  // 29000 times 'k'. A mix of two versions shows as a second letter, a cut file as an unknown
  // length.
  auto version = [](int n) { return std::string(20000 + n % 7 * 3000, static_cast<char>('a' + n % 26)); };
  f.write_text(p, version(0));
  std::srand(12345);
  int generation = 0;
  // The loop variable hides the function kill, hence the :: in the call below.
  for (int kill = 0; kill < 200; ++kill) {
    const int first = generation + 1;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Files mine = f;
      mine.set_durable(false);
      // Never ends by itself; the child leaves this loop only through the parent's SIGKILL.
      for (int n = first;; ++n) mine.write_text(p, version(n));
    }
    // Up to 3 ms, so kills land at different points of a write, some before the first one starts.
    // The fixed seed repeats the delays but not the exact timing.
    usleep(static_cast<useconds_t>(std::rand() % 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string now = f.read_text(p);
    ASSERT_FALSE(now.empty());
    ASSERT_EQ(now, std::string(now.size(), now[0])) << "a file made of two versions, after kill " << kill;
    bool known = false;
    // Lengths repeat every seven versions, so 0 to 6 cover them all.
    for (int n = 0; n < 7 && !known; ++n) known = now.size() == version(n).size();
    ASSERT_TRUE(known) << "a cut file of " << now.size() << " bytes, after kill " << kill;
    // Moves the next child on to other version numbers: 1, 1001, 2001 and so on.
    generation += 1000;
  }
  f.write_text(f.persistent_path("options.gd"), "next write");
  EXPECT_EQ(entries(f.persistent_folder()), (std::vector<std::string>{"autosave.gsd", "options.gd"}));
}

TEST_F(FilesTest, UserDataFolderFollowsTheEnvironment) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(Files::user_data_folder("game"), fs::path("/xdg/data/game"));
  }
  {
    // A relative XDG_DATA_HOME counts as not set, and the folder under HOME is used instead.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(Files::user_data_folder("game"), fs::path("/home/player/.local/share/game"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_THROW(Files::user_data_folder("game"), FileError);
  }
  EXPECT_THROW(Files::user_data_folder("../game"), FileError);

  // Every program starts with the per-user folder as its persistent folder.
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(Files::program_default().persistent_folder(), fs::path("/xdg/data") / std::string(kApplicationFolder));
  }
  {
    // With no usable variable program_default() does not throw as user_data_folder() does; it
    // leaves the persistent folder empty, so a program can still start.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_TRUE(Files::program_default().persistent_folder().empty());
  }
}

TEST_F(FilesTest, ProcessWideInstanceCanBeReplacedAndRestored) {
  // The earlier instance is kept and put back at the end; otherwise later tests in this process
  // would use a temporary folder that no longer exists.
  Files previous = set_files(f);
  EXPECT_EQ(files().persistent_folder(), dir / "persistent");
  files().write_text(files().persistent_path("x"), "y");
  EXPECT_EQ(f.read_text(f.persistent_path("x")), "y");
  set_files(previous);
  EXPECT_EQ(files().persistent_folder(), previous.persistent_folder());
}
