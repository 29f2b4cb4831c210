#pragma once
// The application's files: the persistent data folder (saved games, options),
// the data folder (shipped content), and whole-file operations.
//
// Writes that replace a file go to a temporary file in the same folder that
// is renamed over the target once complete, so a crash leaves either the old
// file or the new one, never half of one; the next write into that folder
// removes the temporary files that crashed writers left. Names that come from outside (a
// listed save, a name typed or read from a file) go through safe_child(),
// which keeps them inside their folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A file operation that failed; what() names the path and the cause.
class FileError : public std::runtime_error {
 public:
  FileError(const std::filesystem::path& path, const std::string& cause);
  const std::filesystem::path& path() const { return path_; }
  // what() without the path.
  const std::string& cause() const { return cause_; }

 private:
  std::filesystem::path path_;
  std::string cause_;
};

// The longest file name a folder takes, in bytes.
inline constexpr size_t kMaxNameBytes = 255;

// Whether `name` is a single entry of a folder: not empty, not "." or "..",
// and without '/', '\\' or NUL (so also never absolute).
bool is_plain_name(std::string_view name);

// folder / name for a name that comes from outside; throws FileError unless
// is_plain_name(name), and names a name longer than kMaxNameBytes as too long.
std::filesystem::path safe_child(const std::filesystem::path& folder, std::string_view name);

// The one whole-file reader: every byte of the file at `path`. Throws
// FileError when it is missing, unreadable, a folder, or larger than
// `max_size` bytes.
inline constexpr size_t kMaxReadSize = size_t{256} << 20;
std::vector<uint8_t> read_whole_file(const std::filesystem::path& path, size_t max_size = kMaxReadSize);
std::string read_whole_text(const std::filesystem::path& path, size_t max_size = kMaxReadSize);

// The one writer of the host's files: replaces the file at `path` whole
// (see TextWriter), creating missing parent folders. Throws FileError; on
// failure the old file is left as it was. `durable` off skips the flushes to
// the disk, trading safety on power loss for speed.
void replace_file(const std::filesystem::path& path, std::span<const uint8_t> bytes, bool durable = true);
void replace_text_file(const std::filesystem::path& path, std::string_view text, bool durable = true);

// Whether `name` matches `pattern`, byte by byte: '*' matches any run of
// bytes (also none), '?' any one byte, every other byte itself.
bool glob_match(std::string_view pattern, std::string_view name);

class TextWriter;

// The name of the per-user folder of the host's programs.
inline constexpr std::string_view kApplicationFolder = "headset_story";

class Files {
 public:
  // Both folders unset: paths inside them throw until they are set.
  Files() = default;
  Files(std::filesystem::path persistent_folder, std::filesystem::path data_folder);

  // The per-user folder for a game's persistent data: $XDG_DATA_HOME/<game>
  // when that variable holds an absolute path, else $HOME/.local/share/<game>.
  // Throws FileError when neither is set or `game` is not a plain name.
  static std::filesystem::path user_data_folder(std::string_view game);
  // What every program of the host starts with: the persistent folder is
  // user_data_folder(kApplicationFolder), or unset when there is none.
  static Files program_default();

  const std::filesystem::path& persistent_folder() const { return persistent_; }
  void set_persistent_folder(std::filesystem::path folder) { persistent_ = std::move(folder); }
  const std::filesystem::path& data_folder() const { return data_; }
  void set_data_folder(std::filesystem::path folder) { data_ = std::move(folder); }

  // safe_child() of the folder; throws FileError when the folder is unset.
  std::filesystem::path persistent_path(std::string_view name) const;
  std::filesystem::path data_path(std::string_view name) const;

  // Largest file that read_bytes() and read_text() accept (default 256 MiB).
  size_t max_read_size() const { return max_read_; }
  void set_max_read_size(size_t bytes) { max_read_ = bytes; }
  // Whether a replacing write reaches the disk before the rename (default
  // on); off trades durability on power loss for speed.
  bool durable() const { return durable_; }
  void set_durable(bool on) { durable_ = on; }

  // Whether a regular file (or a link to one) is at `path`.
  bool exists(const std::filesystem::path& path) const;
  // Makes an empty file at `path`, replacing one that is there.
  void create(const std::filesystem::path& path) const;
  // Deletes the file; false when there was none. Throws FileError when it
  // cannot (a folder, no permission).
  bool delete_file(const std::filesystem::path& path) const;

  // The whole file. Throws FileError when it is missing, unreadable, a
  // folder, larger than max_read_size(), or a symbolic link to a file outside
  // its own folder.
  std::vector<uint8_t> read_bytes(const std::filesystem::path& path) const;
  std::string read_text(const std::filesystem::path& path) const;

  // Replaces the whole file (creating missing parent folders). Throws
  // FileError; on failure the old file is left as it was.
  void write_bytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) const;
  void write_text(const std::filesystem::path& path, std::string_view text) const;

  // Names of the regular files directly in `folder` that match `pattern`
  // (see glob_match), in byte order. Names starting with '.' are left out
  // unless the pattern starts with '.'. A missing folder gives no names;
  // a pattern with a separator throws FileError.
  std::vector<std::string> list(const std::filesystem::path& folder, std::string_view pattern) const;

  // A writer that replaces the file at `path` when it is closed.
  TextWriter text_writer(const std::filesystem::path& path) const;

  // Told of every write_bytes() and write_text(): the path, and the error
  // when it failed (null when it succeeded), before the error is thrown. The
  // runner uses it to list what a run wrote and to fail a run whose save
  // could not be written, even when the game caught the error.
  using WriteObserver = std::function<void(const std::filesystem::path&, const FileError*)>;
  void set_write_observer(WriteObserver observer) { observer_ = std::move(observer); }

 private:
  // Runs the write and tells the observer how it went.
  void observed(const std::filesystem::path& path, const std::function<void()>& write) const;

  WriteObserver observer_;
  std::filesystem::path persistent_, data_;
  size_t max_read_ = kMaxReadSize;
  bool durable_ = true;
};

// Writes a file piece by piece into a temporary file beside it; close()
// flushes it to the disk, renames it over the target and flushes the folder.
// Destroyed without close() (an error, an exception), it removes the
// temporary file and leaves the target as it was. The temporary file has a
// unique hidden name and is locked while it is written; opening a writer
// first removes the temporary files of the folder that no writer holds,
// those left by a process that died while writing.
class TextWriter {
 public:
  TextWriter(TextWriter&& other) noexcept;
  TextWriter& operator=(TextWriter&& other) noexcept;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  void write(std::string_view text);
  void write_line(std::string_view text = {});
  // Completes the file; throws FileError (the target then stays as it was).
  void close();
  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return target_; }

 private:
  friend class Files;
  friend void replace_file(const std::filesystem::path&, std::span<const uint8_t>, bool);
  friend void replace_text_file(const std::filesystem::path&, std::string_view, bool);
  TextWriter(std::filesystem::path target, bool durable);
  void discard() noexcept;

  std::filesystem::path target_, temp_;
  int fd_ = -1;
  bool durable_ = true;
};

// The process-wide instance that game code reads and writes through. It
// starts as Files::program_default(); the runner may choose another
// persistent folder at start, tests set their own and restore it.
Files& files();
// Replaces the process-wide instance; returns the one it replaced.
Files set_files(Files replacement);

}  // namespace host
