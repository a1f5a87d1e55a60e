#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "script/script_file.h"
#include "script/script_source.h"

namespace velt::script {

namespace {

// The expectation is not fatal: after a failed compile the test goes on with whatever was left in
// `win`, and the error's position and text are in the log.
std::string compiled(std::string_view source) {
  std::string win;
  SourceError error;
  EXPECT_TRUE(compileScriptSource(source, win, error)) << error.line << ":" << error.column << " " << error.message;
  return win;
}

std::vector<std::string> recordsOf(std::string_view source) { return splitRecords(compiled(source)).records; }

TEST(ScriptSource, OneRecordPerLineInCodePage866) {
  EXPECT_EQ(recordsOf("{\n.x 200\nПривет\n}\n;\n"), (std::vector<std::string>{"{", ".x 200", cp("Привет"), "}", ";"}));
  EXPECT_EQ(recordsOf("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));  // no final newline needed
  EXPECT_EQ(recordsOf("a\n\n"), (std::vector<std::string>{"a", ""}));        // a final empty record
  EXPECT_EQ(recordsOf("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));  // CRLF files
  EXPECT_EQ(recordsOf("\xEF\xBB\xBF"
                      "a\n"),
            (std::vector<std::string>{"a"}));  // byte order mark
  EXPECT_TRUE(recordsOf("").empty());
}

TEST(ScriptSource, Escapes) {
  struct Case {
    const char* source;
    // A std::string, not a C string, because one expected record contains a zero byte.
    std::string record;
  };
  // Doubled backslashes collapse before any escape is seen: the source a\\x41 gives the record
  // a\x41, not aA. An incomplete or non-hexadecimal escape, or one with a capital X, stays as
  // typed.
  const Case cases[] = {
      {"\\x41\\x0d", "A\r"},
      {"\\xff\\x00", std::string("\xFF\0", 2)},
      {"C:\\VELT\\DEMO", "C:\\VELT\\DEMO"},  // a lone backslash is itself
      {"a\\\\x41", "a\\x41"},
      {"\\\\\\\\", "\\\\"},
      {"end\\", "end\\"},
      {"\\x4", "\\x4"},
      {"\\xZZ", "\\xZZ"},
      {"\\X41", "\\X41"},
  };
  for (const auto& c : cases) EXPECT_EQ(recordsOf(c.source), std::vector<std::string>{c.record}) << c.source;
}

TEST(ScriptSource, EveryRecordRoundTripsByteForByte) {
  // All 256 byte values, and the backslash next to everything that could make it
  // look like an escape.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // The 256 values are split into two records of 128 because a single record holds at most 255
  // bytes.
  const std::vector<std::string> records = {all.substr(0, 128),
                                            all.substr(128),
                                            "",
                                            " ",
                                            "a ",
                                            "  x  ",
                                            "\\",
                                            "\\\\",
                                            "\\x41",
                                            "\\\\x41",
                                            "\\\x01",
                                            "\\ ",
                                            "x\\",
                                            "\\xg1",
                                            std::string(255, 'z'),
                                            std::string(1, '\0')};
  std::string win;
  for (const auto& r : records) win += encodeRecord(r);
  std::string source, error;
  ASSERT_TRUE(decompileScript(win, source, error)) << error;
  EXPECT_EQ(compiled(source), win);
  // The source is plain text lines: no control characters but the line ends, and
  // no blank at the end of a line.
  for (size_t i = 0; i < source.size(); ++i) {
    // Unsigned, since a plain char may be negative for the bytes of UTF-8 letters and would then
    // fail the comparison with 32.
    auto c = static_cast<uint8_t>(source[i]);
    EXPECT_TRUE(c >= 32 || c == '\n') << "byte " << int(c) << " at " << i;
    if (c == '\n' && i > 0) {
      EXPECT_NE(source[i - 1], ' ') << "at " << i;
    }
  }
  // And a source written that way decompiles to itself.
  std::string again;
  ASSERT_TRUE(decompileScript(compiled(source), again, error));
  EXPECT_EQ(again, source);
}

TEST(ScriptSource, ErrorsNameLineAndColumn) {
  struct Case {
    const char* source;
    int line, column;
    const char* message;
  };
  // Columns count characters, not bytes: in "Цена 5 €" the euro sign is the 8th character but
  // starts at byte 12. An escape counts as typed, so the character after \x41 is in column 5.
  const Case cases[] = {
      {"{\nЦена 5 €\n}", 2, 8, "U+20AC"},
      {"ok\nok\n\xC3", 3, 1, "malformed"},
      {"a\xFF", 1, 2, "malformed"},
      {"\\x41中", 1, 5, "U+4E2D"},
  };
  for (const auto& c : cases) {
    std::string win;
    SourceError error;
    EXPECT_FALSE(compileScriptSource(c.source, win, error)) << c.source;
    EXPECT_EQ(error.line, c.line) << c.source;
    EXPECT_EQ(error.column, c.column) << c.source;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
  std::string win;
  SourceError error;
  EXPECT_FALSE(compileScriptSource("ok\n" + std::string(256, 'a'), win, error));
  EXPECT_EQ(error.line, 2);
  EXPECT_TRUE(compileScriptSource(std::string(255, 'a'), win, error));
}

TEST(ScriptSource, ATruncatedFileHasNoSource) {
  std::string win = encodeRecord("{");
  // The length byte says 9 but only three bytes follow, so the intact first record must not be
  // enough for success.
  win += '\x09';
  win += "abc";
  std::string source, error;
  EXPECT_FALSE(decompileScript(win, source, error));
  EXPECT_NE(error.find("promises 9 bytes"), std::string::npos) << error;
}

}  // namespace

}  // namespace velt::script
