// DOS and the run-time library: program end, exit actions, run-time errors, the
// heap, files in the DOS current directory, console output, time of day, PATH and
// the random number generator.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// ---------------------------------------------------------------------------
// Program end.  Every end of the program (the tour complete, Esc, the script's
// "break", a closed window, an error) is this one exception; it unwinds to main,
// which runs the exit actions and returns `code`.
enum class EndHow { Complete, Esc, Break, Close, Error };
const char* endHowName(EndHow how);  // "complete", "esc", "break", "close", "error"

struct ProgramEnd {
  int code;
  EndHow how;
};

[[noreturn]] void halt(int code, EndHow how);
// Run-time error: writes "Runtime error N" and a short description to standard
// error and ends the program with exit code N (100 read error, 101 write error,
// 2 file not found, 3 path not found, 5 access denied, 201 range check,
// 203 heap overflow, ...).
[[noreturn]] void runError(int code);
const char* runErrorText(int code);

// Exit actions run in reverse order of registration, once, at every end.
void addExitAction(std::function<void()> action);
void runExitActions();

// ---------------------------------------------------------------------------
// The heap: a first-fit allocator over a fixed amount of memory, so that "memory
// is short" is real.  Blocks are rounded up to 8 bytes as the run-time library
// does; a heap size that is no multiple of 8 is rounded down to one, so that
// maxAvail's block can always be allocated.  getMem ends the program with
// run-time error 203 when no block fits.
// getMem(0) allocates nothing and gives null; freeMem(null, ...) does nothing.
// Freeing a block that getMem did not give, twice, or with another size than it
// was allocated with (after rounding) ends the program with run-time error 204 instead of
// corrupting the heap.
void* getMem(uint32_t size);
void freeMem(void* block, uint32_t size);
uint32_t memAvail();  // total free bytes
uint32_t maxAvail();  // largest free block
uint32_t heapSize();

// ---------------------------------------------------------------------------
// Files.  Names are DOS names: "VELT.CFG", "C:\ABCDEFGH.ptr", "veltdemo.WIN".
// The drive root "C:\" is the DOS current directory, which maps onto one host
// directory; names match without regard to case, as DOS does.  A name that would
// leave that directory (a "..", an absolute host path) names no file.
// Files are never opened through a symbolic link, and never created over a file
// that has another name too (a hard link): that file is refused, with 5.
//
// I/O results follow the run-time library: 0 for success, else a DOS error code
// (2 not found, 3 path not found, 4 too many files, 5 access denied, 100 read past
// end, 101 disk write error, 103 file not open).
std::string currentDirectory();                                 // "C:\"
std::optional<std::string> hostPath(std::string_view dosName);  // the host file a DOS name means (existing file matched
                                                                // without case; else the name as given)

bool fileExists(std::string_view dosName);
// DOS attributes of an existing entry (0x10 directory, 0x08 volume label,
// 0x01 read-only, 0x20 archive); nullopt when there is none.
std::optional<uint8_t> fileAttributes(std::string_view dosName);
int eraseFile(std::string_view dosName);  // I/O result

class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  // Create or truncate (Rewrite).  exclusive: fail with 5 if the file exists.
  int create(std::string_view dosName, bool exclusive = false);
  int open(std::string_view dosName);  // open for reading (Reset)
  // Read up to n bytes; `got` tells how many.  Reading fewer than asked is not an
  // error here: callers that need all n (BlockRead without a count) check `got`.
  int read(void* buffer, uint32_t n, uint32_t* got);
  int write(const void* buffer, uint32_t n);
  int seek(uint32_t position);
  uint32_t size() const;
  uint32_t position() const;
  bool eof() const;
  bool isOpen() const { return fd_ >= 0; }
  int close();

 private:
  int fd_ = -1;
  uint32_t position_ = 0;
  uint32_t size_ = 0;
  std::string dosName_;
  std::string hostPath_;
};

// The program's last use of a file, for a host that says where a run-time
// error or a missing file came from.  Once the program's end is raised (halt,
// runError) it stays the use before that end, whatever the exit actions do.
// Power-on clears it.
struct FileUse {
  std::string operation;               // "look-up", "create", "open", "read", "write", "close", "erase"
  std::string dosName;                 // as the program gave it (code page 866)
  std::vector<std::string> hostPaths;  // every host file looked at, in order
  std::string failure;                 // why it failed ("not found", the host's reason); empty when it worked
};
const FileUse& lastFileUse();

// The host directory the program was started from ("" when unknown).
std::string programDirectory();
void setProgramDirectory(std::string hostDir);
// A host directory that read-only look-ups (fileExists, fileAttributes, hostPath,
// File::open) fall back to for one bare file name that the DOS current directory
// lacks: the program's data directory, for its window script.  Creating, writing
// and erasing never go there.  Power-on clears it.  `beforeCurrentDirectory`:
// the host directory is looked at first (a script being edited elsewhere).
void setReadOnlyFallback(std::string dosName, std::string hostDir, bool beforeCurrentDirectory = false);
// The PATH environment variable of the DOS machine (entries separated by ":" on
// this platform, each a host directory).
void setPathVariable(std::string value);
// The look-up of a program file: the name as given (in the DOS current
// directory), then the program's own directory, then every PATH entry in order;
// names match without regard to case.  A hit in a directory gives its full host
// path (directory "/" entry name); a hit as given gives the name unchanged.
std::optional<std::string> findProgramFile(std::string_view name);

// ---------------------------------------------------------------------------
// Console output (standard output), converted from code page 866 to UTF-8.  While
// a text mode is set the characters also go to the text screen (BIOS teletype).
void writeConsole(std::string_view cp866Text);
void writeConsoleLine(std::string_view cp866Text);
// Standard output alone, for what the BIOS writes on the text screen but a
// terminal that started the program should see as well.
void writeStandardOutput(std::string_view cp866Text);
// Standard error, for the run-time error reports and host messages (UTF-8 as is).
void writeError(std::string_view utf8Text);

// ---------------------------------------------------------------------------
// Time of day, from the machine clock and the time of day the machine started at.
struct TimeOfDay {
  uint8_t hour, minute, second, hundredths;
};
TimeOfDay timeOfDay();

// The run-time library's random generator (a 32-bit linear congruential
// generator: seed := seed x 134775813 + 1).
void randomize();                 // seed from the time of day
uint16_t random(uint16_t range);  // 0..range-1; 0 for range 0
double randomReal();              // [0, 1)
uint32_t randSeed();
void setRandSeed(uint32_t seed);

// ---------------------------------------------------------------------------
// Machine configuration (set by the host before the program starts).
struct Config {
  uint32_t heapBytes = 409600;
  std::string hostDirectory = ".";        // the DOS current directory
  uint32_t startSecondOfDay = 12 * 3600;  // time of day at power-on
  std::optional<uint32_t> seed;           // fixed seed: randomize() then uses it
  // The language the machine's user reads (a two-letter code), like the country
  // setting of a localised DOS: the program picks its texts and its window
  // script by it.  "ru" is the program's own.
  std::string language = "ru";
};
// Takes the configuration; the heap takes the new size only while no block is
// allocated.
void configure(const Config& config);
const Config& config();

// Power-on state: the configuration applied, an empty heap, no exit actions, every
// file closed, no program directory and an empty PATH, random seed 0.
void reset(const Config& config);

}  // namespace platform::dos
