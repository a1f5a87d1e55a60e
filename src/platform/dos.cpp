// DOS and the run-time library of the stand-in PC.
//
// The heap keeps DOS's accounting (first fit over a fixed size, 8-byte rounding)
// but gives every block its own host allocation, so that overruns show up under
// the sanitizers.  Files live in one host directory that stands for "C:\"; names
// are matched without regard to case and never lead outside it or through a
// symbolic link.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/trace.h"

namespace platform::dos {
namespace {

Config g_config;

// ---------------------------------------------------------------------------
// Heap accounting.
struct Block {
  uint32_t offset;
  uint32_t rounded;
};

struct Heap {
  uint32_t capacity = 0;
  uint32_t freeTotal = 0;
  std::map<uint32_t, uint32_t> freeRanges;  // offset -> length, never adjacent
  std::unordered_map<void*, Block> blocks;

  // The blocks still allocated when the host process ends go with the heap.
  ~Heap() {
    for (auto& [p, b] : blocks) std::free(p);
  }

  // The heap is kept in whole 8-byte units, as every block is: a size that is
  // no multiple of 8 loses its odd tail, so that the largest free block is
  // always one that getMem can give.
  void init(uint32_t bytes) {
    for (auto& [p, b] : blocks) std::free(p);
    blocks.clear();
    freeRanges.clear();
    bytes &= ~7u;
    capacity = bytes;
    freeTotal = bytes;
    if (bytes) freeRanges.emplace(0, bytes);
  }

  void release(uint32_t offset, uint32_t length) {
    auto [it, inserted] = freeRanges.emplace(offset, length);
    (void)inserted;
    freeTotal += length;
    auto next = std::next(it);
    if (next != freeRanges.end() && it->first + it->second == next->first) {
      it->second += next->second;
      freeRanges.erase(next);
    }
    if (it != freeRanges.begin()) {
      auto prev = std::prev(it);
      if (prev->first + prev->second == it->first) {
        prev->second += it->second;
        freeRanges.erase(it);
      }
    }
  }
};
Heap g_heap = [] {
  Heap h;
  h.init(Config{}.heapBytes);
  return h;
}();

uint32_t roundUp8(uint32_t size) { return size > 0xFFFFFFF8u ? 0xFFFFFFF8u : (size + 7) & ~7u; }

// ---------------------------------------------------------------------------
std::vector<std::function<void()>> g_exitActions;
std::string g_programDirectory;
std::string g_pathVariable;
uint32_t g_seed = 0;
std::set<File*> g_openFiles;

// ---------------------------------------------------------------------------
// Names.  DOS compares names without case; code page 866 letters fold too.
uint8_t fold(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  if (c >= 0x80 && c <= 0x8F) return static_cast<uint8_t>(c + 0x20);  // А..П
  if (c >= 0x90 && c <= 0x9F) return static_cast<uint8_t>(c + 0x50);  // Р..Я
  if (c == 0xF0) return 0xF1;                                         // Ё
  return c;
}

bool sameName(std::string_view a866, std::string_view b866) {
  return a866.size() == b866.size() && std::equal(a866.begin(), a866.end(), b866.begin(), [](char x, char y) {
           return fold(static_cast<uint8_t>(x)) == fold(static_cast<uint8_t>(y));
         });
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The entry of host directory `dir` that the DOS name component `component`
// (code page 866) means: the exact spelling if it exists, else the first entry
// in sorted order that equals it without case.
std::optional<std::string> findEntry(const std::string& dir, std::string_view component) {
  const std::string exact = cp866::toUtf8(component);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> matches;
  bool haveExact = false;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (name == exact) {
      haveExact = true;
      break;
    }
    if (auto as866 = cp866::fromUtf8(name); as866 && sameName(*as866, component)) {
      matches.push_back(name);
    }
  }
  ::closedir(d);
  if (haveExact) return exact;
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

struct Resolved {
  std::string path;  // host path (the last part as given when it does not exist)
  bool directoryOk;  // every directory on the way exists (and is no link)
  bool exists;       // the last part names an existing entry
};

// A DOS name in the DOS current directory, "C:\" being that directory too.
// Another drive, an absolute host path, a ".." or a NUL names nothing.
std::optional<Resolved> resolve(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') {
    if (name[0] != 'C' && name[0] != 'c') return std::nullopt;
    name.remove_prefix(2);
  } else if (name.front() == '/') {
    return std::nullopt;
  }
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '\\' || name[i] == '/') {
      const std::string_view part = name.substr(start, i - start);
      start = i + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") return std::nullopt;
      parts.push_back(part);
    }
  }
  if (parts.empty()) return std::nullopt;

  Resolved r{g_config.hostDirectory, true, false};
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (r.directoryOk) {
      if (auto entry = findEntry(r.path, parts[i])) {
        struct stat st {};
        const std::string p = join(r.path, *entry);
        if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
          r.path = p;
          continue;
        }
      }
      r.directoryOk = false;
    }
    r.path = join(r.path, cp866::toUtf8(parts[i]));
  }
  std::optional<std::string> last;
  if (r.directoryOk) last = findEntry(r.path, parts.back());
  r.exists = last.has_value();
  r.path = join(r.path, last ? *last : cp866::toUtf8(parts.back()));
  return r;
}

// The read-only fallback of one file name: the program's data directory, where
// an installed program keeps the files it only reads.
std::string g_fallbackName;
std::string g_fallbackDirectory;
bool g_fallbackFirst = false;

// resolve() for a look-up that only reads: a bare name that the current directory
// lacks is found in the fallback directory when it is the fallback's name.
// `tried` gets every host path looked at.
std::optional<Resolved> resolveForReading(std::string_view name, std::vector<std::string>* tried = nullptr) {
  auto r = resolve(name);
  if (r && tried) tried->push_back(r->path);
  if (!r || (r->exists && !g_fallbackFirst) || g_fallbackDirectory.empty()) return r;
  std::string_view bare = name;
  if (bare.size() >= 2 && bare[1] == ':') bare.remove_prefix(2);
  while (!bare.empty() && (bare.front() == '\\' || bare.front() == '/')) bare.remove_prefix(1);
  if (!sameName(bare, g_fallbackName)) return r;
  auto entry = findEntry(g_fallbackDirectory, bare);
  if (tried) tried->push_back(join(g_fallbackDirectory, entry ? *entry : cp866::toUtf8(bare)));
  if (!entry) return r;
  return Resolved{join(g_fallbackDirectory, *entry), true, true};
}

FileUse g_lastUse;

void noteUse(const char* operation, std::string_view dosName, std::vector<std::string> hostPaths,
             std::string failure = {}) {
  g_lastUse = FileUse{operation, std::string(dosName), std::move(hostPaths), std::move(failure)};
}

std::string reasonOf(int err) { return std::strerror(err); }

std::optional<struct stat> lstatOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return st;
}

int dosError(int err, int fallback) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR:
    case ELOOP:
    case EROFS:
    case ENXIO:
    case EBADF:
      return 5;
    default:
      return fallback;
  }
}

// Host path to a program string: code page 866 where the name allows it.
std::string toProgramText(const std::string& utf8) {
  if (auto s = cp866::fromUtf8(utf8)) return *s;
  return utf8;
}

void closeAllFiles() {
  const std::vector<File*> open(g_openFiles.begin(), g_openFiles.end());
  for (File* f : open) f->close();
  g_openFiles.clear();
}

}  // namespace

// ---------------------------------------------------------------------------
const char* endHowName(EndHow how) {
  switch (how) {
    case EndHow::Complete:
      return "complete";
    case EndHow::Esc:
      return "esc";
    case EndHow::Break:
      return "break";
    case EndHow::Close:
      return "close";
    case EndHow::Error:
      return "error";
  }
  return "error";
}

namespace {
// The file use at the first end of a run, kept from the exit actions' own.
FileUse g_useAtEnd;
bool g_endNoted = false;

void noteEnd() {
  if (g_endNoted) return;
  g_endNoted = true;
  g_useAtEnd = g_lastUse;
}
}  // namespace

void halt(int code, EndHow how) {
  noteEnd();
  throw ProgramEnd{code, how};
}

const char* runErrorText(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Path not found";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 6:
      return "Invalid file handle";
    case 12:
      return "Invalid file access code";
    case 15:
      return "Invalid drive number";
    case 100:
      return "Disk read error";
    case 101:
      return "Disk write error";
    case 102:
      return "File not assigned";
    case 103:
      return "File not open";
    case 104:
      return "File not open for input";
    case 105:
      return "File not open for output";
    case 106:
      return "Invalid numeric format";
    case 150:
      return "Disk is write-protected";
    case 152:
      return "Drive not ready";
    case 162:
      return "Hardware failure";
    case 200:
      return "Division by zero";
    case 201:
      return "Range check error";
    case 202:
      return "Stack overflow error";
    case 203:
      return "Heap overflow error";
    case 204:
      return "Invalid pointer operation";
    case 205:
      return "Floating point overflow";
    case 206:
      return "Floating point underflow";
    case 207:
      return "Invalid floating point operation";
    case 215:
      return "Arithmetic overflow error";
    default:
      return "Unknown error";
  }
}

void runError(int code) {
  writeError("Runtime error " + std::to_string(code) + ": " + runErrorText(code) + "\n");
  noteEnd();
  throw ProgramEnd{code, EndHow::Error};
}

void addExitAction(std::function<void()> action) { g_exitActions.push_back(std::move(action)); }

void runExitActions() {
  while (!g_exitActions.empty()) {
    auto action = std::move(g_exitActions.back());
    g_exitActions.pop_back();
    // The program is ending already: an end raised by an exit action changes
    // nothing, and the remaining actions still run.
    try {
      action();
    } catch (const ProgramEnd&) {
    }
  }
}

// ---------------------------------------------------------------------------
void* getMem(uint32_t size) {
  if (size == 0) return nullptr;
  const uint32_t rounded = roundUp8(size);
  auto it = std::find_if(g_heap.freeRanges.begin(), g_heap.freeRanges.end(),
                         [&](const auto& r) { return r.second >= rounded; });
  if (it == g_heap.freeRanges.end()) runError(203);
  void* p = std::malloc(size);
  if (!p) runError(203);
  const uint32_t offset = it->first, length = it->second;
  g_heap.freeRanges.erase(it);
  if (length > rounded) g_heap.freeRanges.emplace(offset + rounded, length - rounded);
  g_heap.freeTotal -= rounded;
  g_heap.blocks.emplace(p, Block{offset, rounded});
  return p;
}

void freeMem(void* block, uint32_t size) {
  if (!block) return;
  auto it = g_heap.blocks.find(block);
  if (it == g_heap.blocks.end() || it->second.rounded != roundUp8(size)) runError(204);
  const Block b = it->second;
  g_heap.blocks.erase(it);
  std::free(block);
  g_heap.release(b.offset, b.rounded);
}

uint32_t memAvail() { return g_heap.freeTotal; }

uint32_t maxAvail() {
  uint32_t best = 0;
  for (const auto& r : g_heap.freeRanges) best = std::max(best, r.second);
  return best;
}

uint32_t heapSize() { return g_heap.capacity; }

// ---------------------------------------------------------------------------
std::string currentDirectory() { return "C:\\"; }

std::optional<std::string> hostPath(std::string_view dosName) {
  auto r = resolveForReading(dosName);
  if (!r) return std::nullopt;
  return r->path;
}

bool fileExists(std::string_view dosName) {
  std::vector<std::string> tried;
  auto r = resolveForReading(dosName, &tried);
  auto st = r && r->exists ? lstatOf(r->path) : std::nullopt;
  const bool exists = st && S_ISREG(st->st_mode);
  noteUse("look-up", dosName, std::move(tried), exists ? "" : "not found");
  return exists;
}

std::optional<uint8_t> fileAttributes(std::string_view dosName) {
  std::vector<std::string> tried;
  auto r = resolveForReading(dosName, &tried);
  auto st = r && r->exists ? lstatOf(r->path) : std::nullopt;
  noteUse("look-up", dosName, std::move(tried), st && !S_ISLNK(st->st_mode) ? "" : "not found");
  if (!st || S_ISLNK(st->st_mode)) return std::nullopt;
  if (S_ISDIR(st->st_mode)) return 0x10;
  uint8_t attributes = 0x20;
  if ((st->st_mode & 0222) == 0) attributes |= 0x01;
  return attributes;
}

int eraseFile(std::string_view dosName) {
  auto r = resolve(dosName);
  if (!r || !r->directoryOk) return 3;
  if (!r->exists) return 2;
  auto st = lstatOf(r->path);
  if (!st || S_ISLNK(st->st_mode)) return 2;
  if (!S_ISREG(st->st_mode)) return 5;
  if (::unlink(r->path.c_str()) != 0) {
    const int err = errno;
    noteUse("erase", dosName, {r->path}, reasonOf(err));
    return dosError(err, 5);
  }
  noteUse("erase", dosName, {r->path});
  trace::Event("file").str("op", "delete").str("name", dosName).emit();
  return 0;
}

// ---------------------------------------------------------------------------
File::~File() {
  if (fd_ >= 0) {
    ::close(fd_);
    g_openFiles.erase(this);
  }
}

File::File(File&& other) noexcept
    : fd_(other.fd_),
      position_(other.position_),
      size_(other.size_),
      dosName_(std::move(other.dosName_)),
      hostPath_(std::move(other.hostPath_)) {
  if (fd_ >= 0) {
    g_openFiles.erase(&other);
    g_openFiles.insert(this);
  }
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) close();
  fd_ = other.fd_;
  position_ = other.position_;
  size_ = other.size_;
  dosName_ = std::move(other.dosName_);
  hostPath_ = std::move(other.hostPath_);
  if (fd_ >= 0) {
    g_openFiles.erase(&other);
    g_openFiles.insert(this);
  }
  other.fd_ = -1;
  return *this;
}

namespace {
// Opens `path` without following a final symbolic link, refusing anything that is
// not a plain file (a directory, a FIFO that would block, a device).  For
// writing, a file with more than one name is refused too: a hard link to a file
// elsewhere would be written through like a symbolic link.  The check comes
// before the truncation, so a refused file keeps its bytes.
int openRegular(const std::string& path, int flags, int fallbackError, int* fdOut, std::string& reason) {
  const bool truncate = (flags & O_TRUNC) != 0;
  const int fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    reason = errno == ELOOP ? "a symbolic link" : reasonOf(errno);
    // Creating in a directory that vanished is a path that is not found.
    if (errno == ENOENT && (flags & O_CREAT)) return 3;
    return dosError(errno, fallbackError);
  }
  struct stat st {};
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (writing && st.st_nlink > 1)) {
    reason = !S_ISREG(st.st_mode) ? "not a plain file" : "a second name of another file (a hard link)";
    ::close(fd);
    return 5;
  }
  if (truncate && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    reason = reasonOf(err);
    ::close(fd);
    return dosError(err, fallbackError);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *fdOut = fd;
  return 0;
}
}  // namespace

int File::create(std::string_view dosName, bool exclusive) {
  if (fd_ >= 0) close();
  auto r = resolve(dosName);
  if (!r || !r->directoryOk) {
    noteUse("create", dosName, r ? std::vector<std::string>{r->path} : std::vector<std::string>{}, "no such directory");
    return 3;
  }
  int fd = -1;
  const int flags = O_RDWR | O_CREAT | O_TRUNC | (exclusive ? O_EXCL : 0);
  std::string reason;
  if (int err = openRegular(r->path, flags, 5, &fd, reason)) {
    noteUse("create", dosName, {r->path}, reason);
    return err;
  }
  noteUse("create", dosName, {r->path});
  fd_ = fd;
  position_ = size_ = 0;
  dosName_ = std::string(dosName);
  hostPath_ = r->path;
  g_openFiles.insert(this);
  trace::Event("file").str("op", "create").str("name", dosName_).emit();
  return 0;
}

int File::open(std::string_view dosName) {
  if (fd_ >= 0) close();
  std::vector<std::string> tried;
  auto r = resolveForReading(dosName, &tried);
  if (!r || !r->directoryOk || !r->exists) {
    noteUse("open", dosName, std::move(tried), r && r->directoryOk ? "not found" : "no such directory");
    return !r || !r->directoryOk ? 3 : 2;
  }
  int fd = -1;
  std::string reason;
  if (int err = openRegular(r->path, O_RDONLY, 2, &fd, reason)) {
    noteUse("open", dosName, {r->path}, reason);
    return err;
  }
  noteUse("open", dosName, {r->path});
  struct stat st {};
  ::fstat(fd, &st);
  fd_ = fd;
  position_ = 0;
  size_ = static_cast<uint32_t>(std::min<off_t>(st.st_size, UINT32_MAX));
  dosName_ = std::string(dosName);
  hostPath_ = r->path;
  g_openFiles.insert(this);
  return 0;
}

int File::read(void* buffer, uint32_t n, uint32_t* got) {
  if (got) *got = 0;
  if (fd_ < 0) return 103;
  uint32_t done = 0;
  while (done < n) {
    const ssize_t k = ::read(fd_, static_cast<char*>(buffer) + done, n - done);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      noteUse("read", dosName_, {hostPath_}, reasonOf(errno));
      return 100;
    }
    if (k == 0) break;
    done += static_cast<uint32_t>(k);
  }
  position_ += done;
  if (got) *got = done;
  noteUse("read", dosName_, {hostPath_}, done < n ? "the file ended" : "");
  return 0;
}

int File::write(const void* buffer, uint32_t n) {
  if (fd_ < 0) return 103;
  uint32_t done = 0;
  while (done < n) {
    const ssize_t k = ::write(fd_, static_cast<const char*>(buffer) + done, n - done);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      const int err = k < 0 ? errno : ENOSPC;
      position_ += done;
      size_ = std::max(size_, position_);
      noteUse("write", dosName_, {hostPath_}, err == EBADF ? "opened for reading" : reasonOf(err));
      return err == EBADF ? 5 : 101;
    }
    done += static_cast<uint32_t>(k);
  }
  position_ += done;
  size_ = std::max(size_, position_);
  noteUse("write", dosName_, {hostPath_});
  trace::Event("file").str("op", "write").str("name", dosName_).emit();
  return 0;
}

int File::seek(uint32_t position) {
  if (fd_ < 0) return 103;
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return 100;
  position_ = position;
  return 0;
}

uint32_t File::size() const { return size_; }
uint32_t File::position() const { return position_; }
bool File::eof() const { return position_ >= size_; }

int File::close() {
  if (fd_ < 0) return 103;
  const int rc = ::close(fd_);
  noteUse("close", dosName_, {hostPath_}, rc == 0 ? "" : reasonOf(errno));
  fd_ = -1;
  g_openFiles.erase(this);
  return rc == 0 ? 0 : 101;
}

const FileUse& lastFileUse() { return g_endNoted ? g_useAtEnd : g_lastUse; }

// ---------------------------------------------------------------------------
std::string programDirectory() { return g_programDirectory; }
void setProgramDirectory(std::string hostDir) { g_programDirectory = std::move(hostDir); }
void setReadOnlyFallback(std::string dosName, std::string hostDir, bool beforeCurrentDirectory) {
  g_fallbackName = std::move(dosName);
  g_fallbackDirectory = std::move(hostDir);
  g_fallbackFirst = beforeCurrentDirectory;
}
void setPathVariable(std::string value) { g_pathVariable = std::move(value); }

std::optional<std::string> findProgramFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (fileExists(name)) return std::string(name);
  // Only a bare file name is looked for along the directories.
  if (name.find_first_of("\\/:") != std::string_view::npos || name == "." || name == "..") {
    return std::nullopt;
  }
  auto lookIn = [&](const std::string& dir) -> std::optional<std::string> {
    if (dir.empty()) return std::nullopt;
    auto entry = findEntry(dir, name);
    if (!entry) return std::nullopt;
    const std::string path = join(dir, *entry);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return toProgramText(path);
  };
  if (auto hit = lookIn(g_programDirectory)) return hit;
  size_t start = 0;
  while (start <= g_pathVariable.size()) {
    size_t end = g_pathVariable.find(':', start);
    if (end == std::string::npos) end = g_pathVariable.size();
    if (auto hit = lookIn(g_pathVariable.substr(start, end - start))) return hit;
    start = end + 1;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
void writeConsole(std::string_view cp866Text) {
  writeStandardOutput(cp866Text);
  if (bios::videoMode() == bios::kTextMode) {
    for (char c : cp866Text) bios::writeConsoleChar(static_cast<uint8_t>(c));
  }
}

void writeConsoleLine(std::string_view cp866Text) {
  writeConsole(cp866Text);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (bios::videoMode() == bios::kTextMode) {
    bios::writeConsoleChar('\r');
    bios::writeConsoleChar('\n');
  }
}

void writeStandardOutput(std::string_view cp866Text) {
  const std::string utf8 = cp866::toUtf8(cp866Text);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void writeError(std::string_view utf8Text) {
  std::fwrite(utf8Text.data(), 1, utf8Text.size(), stderr);
  std::fflush(stderr);
}

// ---------------------------------------------------------------------------
TimeOfDay timeOfDay() {
  constexpr uint64_t kDay = 86400ull * kMicrosPerSecond;
  const uint64_t m =
      (static_cast<uint64_t>(g_config.startSecondOfDay % 86400) * kMicrosPerSecond + clock::now()) % kDay;
  const uint64_t s = m / kMicrosPerSecond;
  return TimeOfDay{static_cast<uint8_t>(s / 3600), static_cast<uint8_t>(s / 60 % 60), static_cast<uint8_t>(s % 60),
                   static_cast<uint8_t>(m % kMicrosPerSecond / 10000)};
}

void randomize() {
  if (g_config.seed) {
    g_seed = *g_config.seed + bios::tickCount();
    return;
  }
  // As DOS's get-time call leaves it: seconds and hundredths in the high word,
  // hours and minutes in the low word.
  const TimeOfDay t = timeOfDay();
  g_seed = static_cast<uint32_t>(t.second << 8 | t.hundredths) << 16 | static_cast<uint32_t>(t.hour << 8 | t.minute);
}

namespace {
void stepSeed() { g_seed = g_seed * 134775813u + 1u; }
}  // namespace

uint16_t random(uint16_t range) {
  if (range == 0) return 0;
  stepSeed();
  return static_cast<uint16_t>((static_cast<uint64_t>(g_seed) * range) >> 32);
}

double randomReal() {
  stepSeed();
  return static_cast<double>(g_seed) / 4294967296.0;
}

uint32_t randSeed() { return g_seed; }
void setRandSeed(uint32_t seed) { g_seed = seed; }

// ---------------------------------------------------------------------------
void configure(const Config& config) {
  g_config = config;
  if (g_heap.blocks.empty()) g_heap.init(config.heapBytes);
}

const Config& config() { return g_config; }

void reset(const Config& config) {
  closeAllFiles();
  g_heap.init(config.heapBytes);
  g_config = config;
  g_exitActions.clear();
  g_programDirectory.clear();
  g_fallbackName.clear();
  g_fallbackDirectory.clear();
  g_fallbackFirst = false;
  g_pathVariable.clear();
  g_seed = 0;
  g_lastUse = {};
  g_useAtEnd = {};
  g_endNoted = false;
}

}  // namespace platform::dos
