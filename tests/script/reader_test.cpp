/*
 * Checks how script records become blocks and sections, how records are encoded, and how a script
 * file is found and opened. The Reader tests feed records from memory and call section(), which
 * collects blocks until readBlock reports the end of a section. The ScriptFile tests go through
 * the emulated DOS with a real directory, where a failure arrives as a ProgramEnd exception
 * carrying an exit code. Attributes live outside the reader and last from block to block.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "script/script_file.h"
#include "script_fixture.h"

namespace velt::script {

namespace dos = platform::dos;

namespace {

// One section as the reader gives it: a list of blocks, each its text lines and
// commands.
struct Block {
  std::vector<Str> lines, commands;
  bool operator==(const Block&) const = default;
};

// Copies the list out, since the same list is filled again for the next block. Its strings are
// numbered from 1.
std::vector<Str> strings(const containers::StringList& list) {
  std::vector<Str> out;
  for (uint16_t i = 1; i <= list.count(); ++i) out.push_back(list.stringAt(i));
  return out;
}

class Reader : public ScriptMachine {
 protected:
  void open(std::initializer_list<const char*> records) {
    source = std::make_unique<MemoryRecordSource>(scriptOf(records));
    // The reader gets a bare pointer, so the fixture must keep the source alive while it reads. A
    // second open in one test replaces the source, attaches it anew and starts fresh lists, but
    // leaves attributes as they were.
    reader.attach(source.get());
    lines.init();
    commands.init();
  }
  std::vector<Block> section() {
    std::vector<Block> blocks;
    while (reader.readBlock(lines, commands, attributes)) blocks.push_back({strings(lines), strings(commands)});
    return blocks;
  }

  void TearDown() override {
    lines.done();
    commands.done();
    ScriptMachine::TearDown();
  }
  std::unique_ptr<MemoryRecordSource> source;
  ScriptReader reader;
  containers::StringList lines, commands;
  ScriptAttributes attributes;
};

// Only the first character of \"{ rest ignored\" matters. The first plain record ends the
// attributes, and from then on dots, braces, separators and empty records are text until a record
// starts with an underscore. \"skipped\" ends the commands, so \"_also skipped\" is lost as well.
TEST_F(Reader, BlockPartsFollowTheirMarkers) {
  open({"note outside", "{ rest ignored", ".x 8", ".y 9", "line one", ".not an attribute", "{", ";", "", "_show",
        "_pause 5", "skipped", "_also skipped", "}", "between", "{", "second", "}", ";"});
  auto blocks = section();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0], (Block{{"line one", ".not an attribute", "{", ";", ""}, {"_show", "_pause 5"}}));
  EXPECT_EQ(blocks[1], (Block{{"second"}, {}}));
  EXPECT_EQ(attributes.x, 8);
  EXPECT_EQ(attributes.y, 9);
}

// The empty record is itself the first text line, which turns \".x 2\" into text too and leaves x
// at 1.
TEST_F(Reader, AnEmptyRecordEndsTheAttributes) {
  open({"{", ".x 1", "", ".x 2", "}", ";"});
  auto blocks = section();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].lines, (std::vector<Str>{"", ".x 2"}));
  EXPECT_EQ(attributes.x, 1);
}

// The second section sets no colour, yet bkcolor is still 3: readBlock changes only the attributes
// it meets.
TEST_F(Reader, SectionsEndAtTheSeparatorAndAttributesCarryOver) {
  open({"{", ".bkcolor 3", "one", "}", ";", "{", "two", "}", ";"});
  EXPECT_EQ(section().size(), 1u);
  EXPECT_FALSE(reader.atEnd());
  auto second = section();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].lines, std::vector<Str>{"two"});
  EXPECT_EQ(attributes.bkcolor, 3);
  EXPECT_TRUE(reader.atEnd());
  EXPECT_TRUE(section().empty());
}

TEST_F(Reader, TheLastRecordCountsOnlyAsASeparator) {
  // A text line as the last record is never read into the block.
  open({"{", "shown", "lost"});
  auto blocks = section();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].lines, std::vector<Str>{"shown"});
  EXPECT_TRUE(section().empty());

  // An attribute as the last record is not applied: its block is read empty.
  open({"{", "text", "}", "{", ".x 77"});
  // Set to a known value, because open does not reset the attributes.
  attributes.x = 0;
  auto last = section();
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[1], Block{});
  EXPECT_EQ(attributes.x, 0);
  // Nor is an opening brace read as a block.
  open({";", "{"});
  EXPECT_TRUE(section().empty());
  EXPECT_TRUE(section().empty());

  // The separator as the last record still ends its section.
  open({"{", "a", "}", ";"});
  EXPECT_EQ(section().size(), 1u);
  EXPECT_TRUE(reader.atEnd());
}

TEST_F(Reader, AFileWithoutSeparatorEndsItsLastSectionAtTheEnd) {
  open({"{", "a", "}", "{", "b", "}", "trailing"});
  EXPECT_EQ(section().size(), 2u);
  EXPECT_TRUE(section().empty());
  EXPECT_TRUE(section().empty());
}

TEST_F(Reader, AnEmptyScriptHasOnlyEmptySections) {
  open({});
  EXPECT_TRUE(section().empty());
  EXPECT_TRUE(section().empty());
}

// One length byte followed by the characters, each combined with kScriptMask by exclusive or: two
// characters make 3 bytes.
TEST_F(Reader, RecordsAreMaskedButTheirLengthIsNot) {
  std::string bytes = encodeRecord("AB");
  ASSERT_EQ(bytes.size(), 3u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 2);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 'A' ^ kScriptMask);
  EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 'B' ^ kScriptMask);
}

// Only the part after the last dot is replaced, and a dot in a directory name does not count:
// \"demo.scripts\\\\veltdemo\" gains an extension and keeps its directory.
TEST(ScriptFileName, ExtensionIsForcedToWin) {
  EXPECT_EQ(forceWinExtension("veltdemo.win"), "veltdemo.WIN");
  EXPECT_EQ(forceWinExtension("veltdemo"), "veltdemo.WIN");
  EXPECT_EQ(forceWinExtension("demo.scripts\\veltdemo"), "demo.scripts\\veltdemo.WIN");
  EXPECT_EQ(forceWinExtension("a.b.c"), "a.b.WIN");
}

// The script file through DOS, in a directory of its own.
class ScriptFile : public ScriptMachine {
 protected:
  // Calls startMachine itself in place of the base SetUp, so that the machine is powered on once,
  // with the directory already in its configuration. Seed, test name and process id keep test runs
  // in parallel out of each other's files.
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          ("script_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    dos::Config config;
    config.hostDirectory = dir.string();
    startMachine(config);
  }
  void TearDown() override {
    ScriptMachine::TearDown();
    std::filesystem::remove_all(dir);
  }
  void write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // script is opened.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // Reads every section to the end; returns how the program ended, if it did.
  std::optional<dos::ProgramEnd> readAll(const char* name) {
    // Declared outside the try block so that both lists are released whether reading finishes or a
    // ProgramEnd cuts it short.
    containers::StringList lines, commands;
    std::optional<dos::ProgramEnd> ended;
    try {
      auto source = openScriptFile(name);
      ScriptReader reader;
      reader.attach(source.get());
      ScriptAttributes a;
      while (!reader.atEnd()) reader.readBlock(lines, commands, a);
    } catch (const dos::ProgramEnd& end) {
      ended = end;
    }
    lines.done();
    commands.done();
    return ended;
  }
  std::filesystem::path dir;
};

TEST_F(ScriptFile, OpensWithoutRegardToCaseAndReads) {
  // The name asked for is \"veltdemo.txt\": its extension is replaced first, then the file is
  // matched in spite of the different case.
  write("VELTDEMO.win", scriptOf({"{", "a", "}", ";"}));
  EXPECT_EQ(readAll("veltdemo.txt"), std::nullopt);
}

TEST_F(ScriptFile, MissingFileOrDirectoryIsWindowFileNotFound) {
  // The second round puts a directory under the script's name, which must fail in the same way as
  // no file at all.
  for (bool asDirectory : {false, true}) {
    if (asDirectory) std::filesystem::create_directory(dir / "veltdemo.win");
    ::testing::internal::CaptureStdout();
    auto end = readAll("veltdemo.win");
    std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 1);
    EXPECT_EQ(end->how, dos::EndHow::Error);
    EXPECT_NE(out.find("Window file not found."), std::string::npos) << out;
  }
}

TEST_F(ScriptFile, ARecordLongerThanTheRestIsReadError100) {
  std::string bytes = scriptOf({"{", "a"});
  // Announces 5 characters where only 2 follow, so the read runs into the end of the file.
  bytes += '\x05';
  bytes += "ab";
  write("veltdemo.win", bytes);
  ::testing::internal::CaptureStderr();
  auto end = readAll("veltdemo.win");
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 100);
}

}  // namespace

}  // namespace velt::script
