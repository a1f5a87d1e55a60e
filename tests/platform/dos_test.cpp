// DOS and the run-time library: the heap's accounting, files in the DOS current
// directory (case, escapes, links, exclusive creation), the program file look-up,
// program end, console output, the time of day and the random generator.
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace dos = platform::dos;
namespace bios = platform::bios;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// The heap.

dos::Config heapOf(uint32_t bytes) {
  // Only the heap size differs from the defaults; the tests in this section build their machines
  // from it.
  dos::Config c;
  c.heapBytes = bytes;
  return c;
}

// Runs f and turns a ProgramEnd exception into its exit code. The value -1 means f returned
// normally, which the tests use as proof that an allocation succeeded. Exceptions of other types
// pass through.
int endCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const dos::ProgramEnd& e) {
    return e.code;
  }
  return -1;
}

// A request of 1 byte costs 8 (1024 - 8 = 1016) and one of 9 costs 16 (1016 - 16 = 1000). The
// caller frees with the size it asked for, not the rounded one. A request for 0 bytes gives null
// and takes nothing.
TEST(Heap, BlocksAreRoundedToEightBytes) {
  platform::powerOn(heapOf(1024));
  void* p = dos::getMem(1);
  EXPECT_EQ(dos::memAvail(), 1016u);
  void* q = dos::getMem(9);
  EXPECT_EQ(dos::memAvail(), 1000u);
  dos::freeMem(p, 1);
  dos::freeMem(q, 9);
  EXPECT_EQ(dos::memAvail(), 1024u);
  EXPECT_EQ(dos::getMem(0), nullptr);
  EXPECT_EQ(dos::memAvail(), 1024u);
}

TEST(Heap, FirstFitAndCoalescing) {
  // The three blocks fill the heap exactly, 24 + 16 + 8 = 48, so the holes below come from the
  // frees alone.
  platform::powerOn(heapOf(48));
  void* a = dos::getMem(24);
  void* b = dos::getMem(16);
  void* c = dos::getMem(8);
  dos::freeMem(a, 24);
  dos::freeMem(c, 8);  // free: 24 at the start, 8 at the end
  EXPECT_EQ(dos::memAvail(), 32u);
  EXPECT_EQ(dos::maxAvail(), 24u);
  // Cutting 8 from the 24-byte hole leaves 16. Had the 8-byte hole at the end been used, maxAvail
  // would still say 24.
  void* d = dos::getMem(8);  // first fit cuts the first hole, best fit would not
  EXPECT_EQ(dos::maxAvail(), 16u);
  dos::freeMem(d, 8);
  // This block lies between two holes, so freeing it has to join both neighbours in one step.
  dos::freeMem(b, 16);  // all three holes merge into one
  EXPECT_EQ(dos::maxAvail(), 48u);
  // Taking all 48 bytes in one piece shows that the merge is real and not just a matter of the
  // figures.
  EXPECT_NE(dos::getMem(48), nullptr);
}

TEST(Heap, ExhaustionIsRunTimeError203) {
  // With 24 + 16 bytes taken, 24 stay free at the end. Freeing the first block adds another 24,
  // and the 16-byte block keeps the two holes apart.
  platform::powerOn(heapOf(64));
  void* a = dos::getMem(24);
  dos::getMem(16);
  dos::freeMem(a, 24);
  // 48 bytes free in all, but no 32 in one piece.
  testing::internal::CaptureStderr();
  EXPECT_EQ(endCode([] { dos::getMem(32); }), 203);
  // This request is larger than the whole heap, while the one before fits the total but no single
  // hole. Both must print the same line, hence the doubled report below.
  EXPECT_EQ(endCode([] { dos::getMem(100000); }), 203);
  const std::string report = "Runtime error 203: Heap overflow error\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), report + report);
}

// For 4101 bytes the whole units come to 4096. A heap that reported the odd 5 bytes as free would
// promise a block that getMem, which rounds up, could not give.
TEST(Heap, TheLargestFreeBlockCanAlwaysBeAllocated) {
  // Sizes that are no multiple of 8 hold whole 8-byte units only: what maxAvail
  // reports, getMem gives, right after power-on and in a cut-up heap.
  for (const uint32_t bytes : {4101u, 4267u, 12001u, 98007u, 409607u}) {
    SCOPED_TRACE(bytes);
    platform::powerOn(heapOf(bytes));
    EXPECT_EQ(dos::heapSize() % 8, 0u);
    EXPECT_EQ(dos::memAvail(), dos::heapSize());
    const uint32_t all = dos::maxAvail();
    void* p = nullptr;
    // The block is stored through the reference capture so that it can be freed again after the
    // check.
    EXPECT_EQ(endCode([&] { p = dos::getMem(all); }), -1);
    EXPECT_EQ(dos::memAvail(), 0u);
    dos::freeMem(p, all);
    // These take 104 and 16 bytes. Freeing the first leaves a 104-byte hole in front, while the
    // largest one is the rest behind b, 4096 - 120 = 3976 for the first size.
    void* a = dos::getMem(100);
    void* b = dos::getMem(13);
    dos::freeMem(a, 100);
    const uint32_t hole = dos::maxAvail();
    EXPECT_EQ(endCode([&] { p = dos::getMem(hole); }), -1);
    dos::freeMem(p, hole);
    dos::freeMem(b, 13);
    EXPECT_EQ(dos::memAvail(), dos::heapSize());
  }
}

TEST(Heap, FreeingWhatWasNotAllocatedIsError204) {
  platform::powerOn(heapOf(64));
  void* a = dos::getMem(16);
  int local = 0;
  testing::internal::CaptureStderr();
  // An address outside the heap is refused, as are a wrong size and a second free of the same
  // block.
  EXPECT_EQ(endCode([&] { dos::freeMem(&local, 4); }), 204);
  EXPECT_EQ(endCode([&] { dos::freeMem(a, 32); }), 204);  // wrong size
  // This succeeds because the refused call with the wrong size left the block allocated.
  dos::freeMem(a, 16);
  EXPECT_EQ(endCode([&] { dos::freeMem(a, 16); }), 204);  // twice
  testing::internal::GetCapturedStderr();
  // The refused calls have not touched the accounting: the total is 64 again, with nothing counted
  // twice.
  EXPECT_EQ(dos::memAvail(), 64u);
}

// ---------------------------------------------------------------------------
// Files.

class Files : public ::testing::Test {
 protected:
  // Gives each test a new, empty host directory to serve as the DOS current directory. mkdtemp
  // writes the final name into its argument, so the pattern must be a writable array.
  void SetUp() override {
    char pattern[] = "/tmp/veltdos-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    dos::Config c;
    c.hostDirectory = dir.string();
    platform::powerOn(c);
  }
  void TearDown() override {
    // This comes before the removal, so that no file in the directory is still open when it is
    // deleted.
    platform::powerOn();  // closes what a test left open
    fs::remove_all(dir);
  }
  // Writes on the host side, past the DOS layer. The temporary stream closes at the end of the
  // statement, so the content is complete before the next line of a test runs. The parent
  // directory must exist.
  void put(const fs::path& p, const std::string& content) { std::ofstream(dir / p, std::ios::binary) << content; }
  // Reads the host file directly, so the result does not depend on the code under test. A file
  // that cannot be opened reads as an empty string.
  std::string get(const fs::path& p) {
    std::ifstream in(dir / p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

TEST_F(Files, NamesMatchWithoutCaseAndOnTheDrive) {
  put("velt.cfg", "abc");
  fs::create_directory(dir / "Sub");
  put("Sub/Data.Bin", "xy");
  // The spellings differ in case, drive prefix and leading backslash, yet must all lead to the one
  // host file, returned with its spelling on disk.
  for (const char* name : {"VELT.CFG", "velt.cfg", "C:\\VeLt.CfG", "c:velt.cfg", "\\VELT.CFG"}) {
    EXPECT_TRUE(dos::fileExists(name)) << name;
    EXPECT_EQ(dos::hostPath(name), (dir / "velt.cfg").string()) << name;
  }
  EXPECT_EQ(dos::hostPath("SUB\\DATA.BIN"), (dir / "Sub/Data.Bin").string());
  dos::File f;
  ASSERT_EQ(f.open("C:\\sub\\data.bin"), 0);
  char buf[8];
  uint32_t got = 0;
  // Asking for 8 bytes of a 2-byte file is no error; the count tells how much arrived.
  EXPECT_EQ(f.read(buf, 8, &got), 0);
  EXPECT_EQ(got, 2u);
  EXPECT_TRUE(f.eof());
  EXPECT_EQ(dos::hostPath("NEW.TXT"), (dir / "NEW.TXT").string());  // not there: as given
  // These are the DOS attribute bits: 10h marks a directory, 20h is the archive bit of an ordinary
  // file.
  EXPECT_EQ(dos::fileAttributes("sub"), 0x10);
  EXPECT_EQ(dos::fileAttributes("velt.cfg"), 0x20);
  EXPECT_FALSE(dos::fileExists("sub"));  // a directory is no file
}

TEST_F(Files, NamesThatWouldLeaveTheDirectoryNameNothing) {
  fs::create_directory(dir / "in");
  put("in/x", "1");
  put("top", "2");
  const std::string outside = (dir / "top").string();  // an absolute host path
  // The name in\..\top would end up inside the directory, but a parent step is refused wherever it
  // stands. The empty name and the bare root name no file either.
  const std::vector<std::string> names = {"..\\top", "in\\..\\top", "../top", outside, "D:\\top", "", "C:\\"};
  for (const std::string& name : names) {
    EXPECT_FALSE(dos::hostPath(name).has_value()) << name;
    EXPECT_FALSE(dos::fileExists(name)) << name;
    dos::File f;
    EXPECT_NE(f.open(name), 0) << name;
    EXPECT_NE(f.create(name), 0) << name;
  }
  // Creating under one of these names would have emptied the file, so its content shows that none
  // got through.
  EXPECT_EQ(get("top"), "2");
}

TEST_F(Files, SymbolicLinksAreNeverFollowed) {
  const fs::path target = dir / "target.txt";
  put("target.txt", "secret");
  fs::create_symlink(target, dir / "LINK.TXT");
  fs::create_directory(dir / "real");
  put("real/f", "in dir");
  fs::create_directory_symlink(dir / "real", dir / "dirlink");

  // The link's target exists, so false here means that the link itself does not count as a file.
  EXPECT_FALSE(dos::fileExists("link.txt"));
  dos::File f;
  EXPECT_NE(f.open("LINK.TXT"), 0);
  EXPECT_NE(f.create("LINK.TXT"), 0);
  EXPECT_NE(f.create("LINK.TXT", true), 0);
  EXPECT_EQ(get("target.txt"), "secret");
  // A link in the middle of a path is refused as well, although the directory behind it does hold
  // the file.
  EXPECT_NE(f.open("DIRLINK\\F"), 0);
  EXPECT_NE(dos::eraseFile("link.txt"), 0);
  EXPECT_TRUE(fs::is_symlink(dir / "LINK.TXT"));
}

TEST_F(Files, CreateRefusesAHardLinkToAnotherFile) {
  // A second name of a file elsewhere must not be written through: the file
  // keeps its bytes and both names stay.
  put("victim.txt", "secret");
  fs::create_hard_link(dir / "victim.txt", dir / "File_scr.~~~");
  dos::File f;
  // DOS error 5 is "access denied". It has to come before any truncation, or the other name would
  // lose its bytes too.
  EXPECT_EQ(f.create("FILE_SCR.~~~"), 5);
  EXPECT_EQ(f.create("File_scr.~~~", true), 5);
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(get("victim.txt"), "secret");
  // A count of 2 shows that neither name was removed or replaced by a new file.
  EXPECT_EQ(fs::hard_link_count(dir / "victim.txt"), 2u);
  // Once the other name is gone the file is the program's to write.
  fs::remove(dir / "victim.txt");
  ASSERT_EQ(f.create("File_scr.~~~"), 0);
  f.close();
  EXPECT_EQ(get("File_scr.~~~"), "");
}

TEST_F(Files, CreateWriteReadSeekAndErase) {
  std::vector<std::string> trace;
  // The sink writes into a local vector, so it is taken out again before the test returns.
  platform::trace::setSink([&](const std::string& l) { trace.push_back(l); });
  {
    dos::File f;
    ASSERT_EQ(f.create("File_scr.~~~"), 0);
    EXPECT_EQ(f.write("hello world", 11), 0);
    EXPECT_EQ(f.size(), 11u);
    EXPECT_EQ(f.close(), 0);
    // Error 103 means that the file is not open; a second close is reported rather than ignored.
    EXPECT_EQ(f.close(), 103);
  }
  EXPECT_EQ(get("File_scr.~~~"), "hello world");
  dos::File f;
  ASSERT_EQ(f.open("FILE_SCR.~~~"), 0);
  EXPECT_EQ(f.size(), 11u);
  // Offset 6 is the "w", just past "hello " with its space.
  EXPECT_EQ(f.seek(6), 0);
  char buf[5];
  uint32_t got = 0;
  EXPECT_EQ(f.read(buf, 5, &got), 0);
  EXPECT_EQ(std::string(buf, got), "world");
  EXPECT_NE(f.write("x", 1), 0);  // opened for reading
  f.close();
  EXPECT_EQ(f.read(buf, 1, &got), 103);
  EXPECT_EQ(dos::eraseFile("file_scr.~~~"), 0);
  EXPECT_EQ(dos::eraseFile("file_scr.~~~"), 2);
  EXPECT_FALSE(fs::exists(dir / "File_scr.~~~"));
  platform::trace::setSink(nullptr);
  // One line each for create, write and delete. The opens, reads, the refused write and the failed
  // second delete leave none.
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_NE(trace[0].find(R"("ev":"file","op":"create","name":"File_scr.~~~")"), std::string::npos);
  EXPECT_NE(trace[1].find(R"("op":"write")"), std::string::npos);
  EXPECT_NE(trace[2].find(R"("op":"delete","name":"file_scr.~~~")"), std::string::npos);
}

TEST_F(Files, CreateTruncatesAnExistingFileOfAnyCaseUnlessExclusive) {
  put("velt.cfg", "old contents");
  dos::File f;
  EXPECT_EQ(f.create("VELT.CFG", true), 5);
  EXPECT_EQ(get("velt.cfg"), "old contents");
  // The old text is 12 bytes long; without truncation the file would read "new contents"
  // afterwards.
  ASSERT_EQ(f.create("VELT.CFG"), 0);
  f.write("new", 3);
  f.close();
  EXPECT_EQ(get("velt.cfg"), "new");
  // On a host file system that ignores case both names exist but are one file. Only a second,
  // separate file fails the check.
  EXPECT_FALSE(fs::exists(dir / "VELT.CFG") && !fs::equivalent(dir / "VELT.CFG", dir / "velt.cfg"));
  EXPECT_EQ(f.create("FRESH.PTR", true), 0);
}

TEST_F(Files, MissingFilesAndDirectoriesGiveDosCodes) {
  dos::File f;
  // The DOS codes are 2 for a missing file, 3 for a missing directory on the way and 5 for access
  // denied.
  EXPECT_EQ(f.open("NOFILE.TXT"), 2);
  EXPECT_EQ(f.open("NODIR\\FILE.TXT"), 3);
  EXPECT_EQ(f.create("NODIR\\FILE.TXT"), 3);
  fs::create_directory(dir / "d");
  EXPECT_EQ(f.open("D"), 5);  // a directory cannot be read as a file
  EXPECT_EQ(dos::eraseFile("NODIR\\X"), 3);
}

TEST_F(Files, PowerOnClosesOpenFiles) {
  dos::File f;
  ASSERT_EQ(f.create("A.TMP"), 0);
  // The File object outlives the machine it was opened on and must report itself closed.
  platform::powerOn();
  EXPECT_FALSE(f.isOpen());
}

// ---------------------------------------------------------------------------
// The program file look-up.

TEST_F(Files, FindProgramFileTriesNameThenProgramDirectoryThenPath) {
  const fs::path prog = dir / "prog", p1 = dir / "p1", p2 = dir / "p2/";
  for (const auto& d : {prog, p1, p2}) fs::create_directory(d);
  // Several names exist twice to show the order: ne.com in the program directory and p1, only1.exe
  // in both path directories. In p1, dir.com is a directory and must be passed over.
  put("here.exe", "");
  put("prog/ne.com", "");
  put("p1/NE.COM", "");
  put("p1/Only1.Exe", "");
  put("p2/only1.exe", "");
  put("p2/only2.com", "");
  fs::create_directory(p1 / "dir.com");
  put("p2/dir.com", "");
  dos::setProgramDirectory(prog.string());
  // The doubled colon makes an empty entry, which must not end the search: only2.com is found
  // behind it.
  dos::setPathVariable(p1.string() + "::" + p2.string());

  EXPECT_EQ(dos::findProgramFile("HERE.EXE"), "HERE.EXE");  // as given, in the current directory
  EXPECT_EQ(dos::findProgramFile("NE.COM"), (prog / "ne.com").string());
  EXPECT_EQ(dos::findProgramFile("ONLY1.EXE"), (p1 / "Only1.Exe").string());
  EXPECT_EQ(dos::findProgramFile("only2.com"), p2.string() + "only2.com");  // no doubled "/"
  EXPECT_EQ(dos::findProgramFile("DIR.COM"), (p2 / "dir.com").string());    // directories do not count
  EXPECT_FALSE(dos::findProgramFile("NONE.EXE").has_value());
  EXPECT_FALSE(dos::findProgramFile("").has_value());
  // With both places cleared only the current directory is left, and ne.com is not there.
  dos::setProgramDirectory("");
  dos::setPathVariable("");
  EXPECT_FALSE(dos::findProgramFile("NE.COM").has_value());
}

// ---------------------------------------------------------------------------
// Program end, exit actions, console.

TEST(ProgramEnd, ExitActionsRunInReverseOnce) {
  platform::powerOn();
  std::vector<int> order;
  dos::addExitAction([&] { order.push_back(1); });
  dos::addExitAction([&] {
    order.push_back(2);
    // The halt inside an action must not cut the run short: action 1, registered earlier, still
    // follows.
    dos::halt(3, dos::EndHow::Break);  // ending while ending changes nothing
  });
  dos::addExitAction([&] { order.push_back(3); });
  dos::runExitActions();
  // The first run has used up the actions, so this one adds nothing to the order.
  dos::runExitActions();
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

TEST(ProgramEnd, RunErrorReportsAndEndsWithItsNumber) {
  platform::powerOn();
  testing::internal::CaptureStderr();
  try {
    dos::runError(101);
    // Reached only if runError returns instead of throwing ProgramEnd.
    FAIL();
  } catch (const dos::ProgramEnd& e) {
    EXPECT_EQ(e.code, 101);
    EXPECT_EQ(e.how, dos::EndHow::Error);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 101: Disk write error\n");
  EXPECT_STREQ(dos::endHowName(dos::EndHow::Esc), "esc");
}

TEST(Console, WritesUtf8AndTheTextScreenInTheTextAttribute) {
  platform::powerOn();
  bios::setTextAttribute(12);
  testing::internal::CaptureStdout();
  // One call feeds two outputs: stdout gets UTF-8 and a newline, the text screen the code page 866
  // bytes.
  dos::writeConsoleLine(cp("Ошибка"));
  dos::writeConsole("!");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ошибка\n!");
  const uint8_t* t = bios::textMemory();
  EXPECT_EQ(t[0], 0x8E);  // О
  EXPECT_EQ(t[1], 12);
  // A cell is two bytes, character then attribute, so the second row of 80 columns starts at 160.
  EXPECT_EQ(t[160], '!');
  // The row is in the high byte and the column in the low one: row 1, column 1, just after the
  // "!".
  EXPECT_EQ(bios::cursorPosition(), 1 << 8 | 1);

  bios::setVideoMode(bios::kEgaHiMode);
  testing::internal::CaptureStdout();
  dos::writeConsole("g");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "g");
  EXPECT_EQ(bios::cursorPosition(), 0);  // the graphics screen is not written
}

// ---------------------------------------------------------------------------
// Time of day and random numbers.

TEST(TimeOfDay, FollowsTheMachineClockFromTheStartTime) {
  dos::Config c;
  // The start is 9:07:00; 5,250,000 microseconds later the clock shows 5 seconds and 25
  // hundredths.
  c.startSecondOfDay = 9 * 3600 + 7 * 60;
  platform::powerOn(c);
  platform::clock::waitUntil(5'250'000);
  const auto t = dos::timeOfDay();
  EXPECT_EQ(t.hour, 9);
  EXPECT_EQ(t.minute, 7);
  EXPECT_EQ(t.second, 5);
  EXPECT_EQ(t.hundredths, 25);
  // One second before midnight, so that the next second wraps to hour 0.
  c.startSecondOfDay = 86399;
  platform::powerOn(c);
  platform::clock::waitUntil(1'000'000);
  EXPECT_EQ(dos::timeOfDay().hour, 0);
}

TEST(Random, LinearCongruentialSequence) {
  platform::powerOn();
  dos::setRandSeed(0);
  // The seed moves on first and is then scaled: 0 becomes 1, and 1 x 100 / 2^32 rounds down to 0.
  // The next step gives 1 x 134775813 + 1.
  EXPECT_EQ(dos::random(100), 0);  // seed 1
  EXPECT_EQ(dos::randSeed(), 1u);
  EXPECT_EQ(dos::random(100), 3);  // seed 134775814: 134775814 x 100 / 2^32
  EXPECT_EQ(dos::random(0), 0);
  for (int i = 0; i < 1000; ++i) ASSERT_LT(dos::random(7), 7);
  const double r = dos::randomReal();
  EXPECT_GE(r, 0.0);
  EXPECT_LT(r, 1.0);
}

TEST(Random, FixedSeedMakesRandomizeRepeatable) {
  dos::Config c;
  c.seed = 1234;
  platform::powerOn(c);
  platform::clock::waitUntil(1'000'000);
  dos::randomize();
  // The clock's ticks are added to the configured seed, so a repeat needs the same seed and the
  // same moment.
  EXPECT_EQ(dos::randSeed(), 1234u + bios::tickCount());
  const uint16_t first = dos::random(1000);
  // Power-on restarts the clock, so the same wait reaches the same tick count and the sequence
  // repeats.
  platform::powerOn(c);
  platform::clock::waitUntil(1'000'000);
  dos::randomize();
  EXPECT_EQ(dos::random(1000), first);
}

}  // namespace
