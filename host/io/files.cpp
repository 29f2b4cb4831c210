/*
 * Carries out whole-file reads, replacing writes, folder listings and name checks on POSIX calls,
 * and throws FileError for failures it does not tolerate. A replacing write passes through a
 * TextWriter: its constructor creates and locks a temporary file, write() appends to it, and
 * close() renames it over the target, while discard() drops it on failure. Files puts folders, a
 * read limit and a write observer on top of the free functions. Writers share one atomic counter
 * for their temporary names, and instance() holds the process-wide Files.
 */
#include "host/io/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace host {

namespace fs = std::filesystem;

namespace {

std::string errno_text(int err) { return std::generic_category().message(err); }

[[noreturn]] void fail(const fs::path& path, const std::string& cause) { throw FileError(path, cause); }

[[noreturn]] void fail_errno(const fs::path& path, const char* doing, int err) {
  fail(path, std::string(doing) + ": " + errno_text(err));
}

// write() may take fewer bytes than offered, so the loop advances by what it took: of 10 bytes
// with 4 accepted, p moves on 4 and size drops to 6. `path` only labels the error.
void write_all(int fd, const fs::path& path, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      // Interrupted before any byte was taken, so p and size still hold and the same call is
      // repeated.
      if (errno == EINTR) continue;
      fail_errno(path, "cannot write", errno);
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
}

// A bare name such as "save.dat" has an empty parent, which could not be opened or created; "."
// stands for the same folder.
fs::path folder_of(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Flushes a folder's entries (the rename) to the disk. A failure here comes
// after the new file is in place, so it is not worth failing the write for.
void sync_folder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Together with the process id it keeps names apart, both between threads and between processes.
std::atomic<unsigned> temp_counter{0};

constexpr std::string_view kTempMark = ".tmp-";

// Whether `name` is a writer's temporary file: ".<target>.tmp-<pid>-<n>".
bool is_temp_name(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return false;
  // The last mark counts, since the target's own name may contain ".tmp-". In ".a.tmp-12-3" the
  // mark is at 2, the tail is "12-3" and the dash is at 2. A mark below 2 would leave no target
  // name after the dot.
  size_t mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos || mark < 2) return false;
  std::string_view tail = name.substr(mark + kTempMark.size());
  size_t dash = tail.find('-');
  // all_of() accepts an empty range, so a missing number, as in "12-", has to be turned down here.
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == tail.size()) return false;
  auto digits = [](std::string_view s) { return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
  return digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
}

// Whether `fd` is still the file at `path` (nobody removed or replaced it).
bool still_at(int fd, const fs::path& path) {
  // Device and inode together identify a file. lstat() looks at the entry itself, so a symbolic
  // link put at the path does not pass for its target.
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary files in `folder` that no open writer holds locked.
void remove_stale_temporaries(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path path = it->path();
    if (!is_temp_name(path.filename().string())) continue;
    // O_NONBLOCK keeps a pipe with a matching name from stalling the open; O_NOFOLLOW makes a
    // symbolic link fail and be skipped.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    // A live writer's lock makes this fail at once, while a dead process has lost its lock. The
    // unlink happens with the lock held, so a writer that has created the file but not yet locked
    // it finds out through its own still_at() check.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_at(fd, path)) ::unlink(path.c_str());
    ::close(fd);
  }
}

Files& instance() {
  static Files files = Files::program_default();
  return files;
}

}  // namespace

FileError::FileError(const fs::path& path, const std::string& cause)
    : std::runtime_error(path.string() + ": " + cause), path_(path), cause_(cause) {}

bool is_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 is needed: without it the view would end at the NUL and that byte would not be
  // searched for.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

fs::path safe_child(const fs::path& folder, std::string_view name) {
  if (!is_plain_name(name)) {
    std::string shown;
    // what() is a C string, so a raw NUL would cut the message short.
    for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    fail(folder, "\"" + shown + "\" is not a plain file name");
  }
  if (name.size() > kMaxNameBytes) {
    fail(folder, "the name \"" + std::string(name.substr(0, 40)) + "...\" is too long: " + std::to_string(name.size()) +
                     " bytes, where a folder takes at most " + std::to_string(kMaxNameBytes));
  }
  return folder / fs::path(std::string(name));
}

// For "a*c" against "abcc", the '*' first takes nothing, then "b"; 'c' matches but the pattern
// ends one byte early, so the '*' is stretched to "bc" and the last 'c' completes the match.
bool glob_match(std::string_view pattern, std::string_view name) {
  // Greedy match with one backtrack point: the last '*' seen.
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // Mismatch after a '*': let it swallow one more byte and retry the rest of the pattern from
      // there.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Leftover '*' match nothing, so only other leftover bytes fail. An empty pattern matches just
  // the empty name.
  return p == pattern.size();
}

Files::Files(fs::path persistent_folder, fs::path data_folder)
    : persistent_(std::move(persistent_folder)), data_(std::move(data_folder)) {}

fs::path Files::user_data_folder(std::string_view game) {
  // Checked before joining, because an absolute right-hand side would replace the base folder and
  // ".." would climb out of it.
  if (!is_plain_name(game)) fail(fs::path(std::string(game)), "not a plain folder name for a game");
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative value is passed over and HOME is tried instead.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / std::string(game);
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / std::string(game);
  fail(fs::path(std::string(game)), "no per-user data folder: neither XDG_DATA_HOME nor HOME is set");
}

Files Files::program_default() {
  Files f;
  try {
    f.set_persistent_folder(user_data_folder(kApplicationFolder));
  } catch (const FileError&) {
    // No per-user folder: paths in it throw until one is set.
  }
  return f;
}

fs::path Files::persistent_path(std::string_view name) const {
  // Joining to an empty folder would give a path relative to the working directory, so unset is an
  // error.
  if (persistent_.empty()) fail(fs::path(std::string(name)), "the persistent data folder is not set");
  return safe_child(persistent_, name);
}

fs::path Files::data_path(std::string_view name) const {
  if (data_.empty()) fail(fs::path(std::string(name)), "the data folder is not set");
  return safe_child(data_, name);
}

bool Files::exists(const fs::path& path) const {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

void Files::create(const fs::path& path) const { write_bytes(path, {}); }

bool Files::delete_file(const fs::path& path) const {
  // For a symbolic link this removes the link, not the file it points to.
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  fail_errno(path, "cannot delete", errno);
}

std::vector<uint8_t> read_whole_file(const fs::path& path, size_t max_size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // O_NOFOLLOW reports a link in the last path component as ELOOP.
  if (fd < 0 && errno == ELOOP) {
    // A symbolic link: followed only while it stays in the file's own folder.
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    const fs::path folder = fs::canonical(folder_of(path), ec);
    // The second canonical() resets ec, but a failed first one leaves target empty, whose parent
    // cannot equal the folder, so this test catches both.
    if (ec || target.parent_path() != folder) fail(path, "is a symbolic link out of its folder; not read");
    fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (fd < 0) fail_errno(path, "cannot open", errno);
  // Closes the descriptor on every way out, including the throws below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) fail_errno(path, "cannot read", errno);
  if (S_ISDIR(st.st_mode)) fail(path, "is a folder, not a file");
  std::vector<uint8_t> out;
  // Pipes and devices have no meaningful size; for them the check inside the loop is the only
  // limit.
  if (S_ISREG(st.st_mode)) {
    if (static_cast<uint64_t>(st.st_size) > max_size) {
      fail(path, "file of " + std::to_string(st.st_size) + " bytes is larger than the limit of " +
                     std::to_string(max_size));
    }
    out.reserve(static_cast<size_t>(st.st_size));
  }
  // Reads to the end rather than trusting the size, which may change.
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_errno(path, "cannot read", errno);
    }
    if (n == 0) break;
    // Tested before appending, so out never exceeds the limit. With a limit of 100000, reads of
    // 65536 and 34464 bytes pass and one further byte throws.
    if (out.size() + static_cast<size_t>(n) > max_size) {
      fail(path, "file is larger than the limit of " + std::to_string(max_size) + " bytes");
    }
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

std::string read_whole_text(const fs::path& path, size_t max_size) {
  std::vector<uint8_t> bytes = read_whole_file(path, max_size);
  return std::string(bytes.begin(), bytes.end());
}

// If writing throws, the destructor of w removes the temporary file and the target is untouched.
void replace_file(const fs::path& path, std::span<const uint8_t> bytes, bool durable) {
  TextWriter w(path, durable);
  if (!bytes.empty()) write_all(w.fd_, w.temp_, bytes.data(), bytes.size());
  w.close();
}

void replace_text_file(const fs::path& path, std::string_view text, bool durable) {
  TextWriter w(path, durable);
  w.write(text);
  w.close();
}

std::vector<uint8_t> Files::read_bytes(const fs::path& path) const { return read_whole_file(path, max_read_); }

std::string Files::read_text(const fs::path& path) const { return read_whole_text(path, max_read_); }

void Files::observed(const fs::path& path, const std::function<void()>& write) const {
  try {
    write();
  } catch (const FileError& e) {
    // The pointer refers to the exception in flight, so it is good only during the call.
    if (observer_) observer_(path, &e);
    throw;
  }
  // Outside the try, so an exception from the observer is not reported as a failed write.
  if (observer_) observer_(path, nullptr);
}

void Files::write_bytes(const fs::path& path, std::span<const uint8_t> bytes) const {
  observed(path, [&] { replace_file(path, bytes, durable_); });
}

void Files::write_text(const fs::path& path, std::string_view text) const {
  observed(path, [&] { replace_text_file(path, text, durable_); });
}

std::vector<std::string> Files::list(const fs::path& folder, std::string_view pattern) const {
  if (pattern.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    fail(folder, "the pattern \"" + std::string(pattern) + "\" names more than one folder");
  }
  std::error_code ec;
  if (!fs::exists(folder, ec)) return {};
  if (!fs::is_directory(folder, ec)) fail(folder, "is not a folder");
  fs::directory_iterator it(folder, ec);
  if (ec) fail(folder, "cannot list: " + ec.message());
  // Also keeps writers' temporary files, which start with a dot, out of a "*" listing.
  const bool hidden = !pattern.empty() && pattern[0] == '.';
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!hidden && !name.empty() && name[0] == '.') continue;
    // Separate from ec: an entry whose type cannot be read is skipped without failing the listing.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    if (glob_match(pattern, name)) names.push_back(std::move(name));
  }
  // A failed increment also ends the loop, so only ec tells it from the real end.
  if (ec) fail(folder, "cannot list: " + ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

TextWriter Files::text_writer(const fs::path& path) const { return TextWriter(path, durable_); }

// ---- TextWriter ----

TextWriter::TextWriter(fs::path target, bool durable) : target_(std::move(target)), durable_(durable) {
  if (target_.filename().empty()) fail(target_, "names a folder, not a file");
  fs::path folder = folder_of(target_);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) fail(target_, "cannot make its folder: " + ec.message());
  remove_stale_temporaries(folder);
  // A hidden name beside the target, so the rename stays on one file system;
  // the target's part is cut so the whole fits where the target's name fits.
  const std::string pid = std::string(kTempMark) + std::to_string(::getpid()) + "-";
  std::string stem = target_.filename().string();
  // With process id 1234, pid is ".tmp-1234-", 10 bytes, which leaves 255 - 1 - 10 - 10 = 234 for
  // the stem.
  const size_t room = kMaxNameBytes - 1 - pid.size() - 10;  // "." and up to ten digits of the counter
  if (stem.size() > room) stem.resize(room);
  const std::string base = "." + stem + pid;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = folder / (base + std::to_string(temp_counter.fetch_add(1)));
    // O_EXCL guarantees a newly made file, never an existing one or a link's target.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      if (errno != EEXIST) fail_errno(target_, "cannot create a temporary file beside it", errno);
      continue;
    }
    // The lock tells other writers' clean-up that the file is in use; one
    // that took it first has removed the file, so try another name.
    if (::flock(fd_, LOCK_EX) == 0 && still_at(fd_, temp_)) return;
    ::close(fd_);
    fd_ = -1;
  }
  fail(target_, "cannot find a free temporary file name beside it");
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      fd_(std::exchange(other.fd_, -1)),
      durable_(other.durable_) {}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    // An unfinished file of this writer is dropped first, or its descriptor and temporary file
    // would be left behind.
    discard();
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
    fd_ = std::exchange(other.fd_, -1);
    durable_ = other.durable_;
  }
  return *this;
}

TextWriter::~TextWriter() { discard(); }

// A negative fd_ means closed, moved from or already discarded, so repeated calls do nothing.
void TextWriter::discard() noexcept {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
  fd_ = -1;
}

void TextWriter::write(std::string_view text) {
  if (fd_ < 0) fail(target_, "writer is closed");
  try {
    write_all(fd_, target_, text.data(), text.size());
  } catch (...) {
    // Closes the writer, so a later close() throws instead of putting a partial file in place.
    discard();
    throw;
  }
}

void TextWriter::write_line(std::string_view text) {
  write(text);
  write("\n");
}

void TextWriter::close() {
  if (fd_ < 0) fail(target_, "writer is closed");
  // Contents must reach the disk before the rename, or a power loss could leave the new name on
  // incomplete data.
  if (durable_ && ::fsync(fd_) != 0) {
    // Saved because the calls in discard() may overwrite errno.
    int err = errno;
    discard();
    fail_errno(target_, "cannot flush", err);
  }
  // Cleared first, so the destructor cannot close the same descriptor number again.
  int fd = std::exchange(fd_, -1);
  // Some file systems report a delayed write error only here, so the rename waits for the result.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp_.c_str());
    fail_errno(target_, "cannot write", err);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    int err = errno;
    ::unlink(temp_.c_str());
    fail_errno(target_, "cannot replace", err);
  }
  if (durable_) sync_folder(folder_of(target_));
}

// ---- process-wide instance ----

Files& files() { return instance(); }

// Assigns into the same object, so references obtained from files() stay valid and see the
// replacement.
Files set_files(Files replacement) { return std::exchange(instance(), std::move(replacement)); }

}  // namespace host
