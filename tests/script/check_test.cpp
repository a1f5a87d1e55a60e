/*
 * Runs the script checker over small scripts built in memory and looks for its warnings by record
 * number and a piece of their text. A good script must give no warnings and a window list that
 * agrees with the interpreter's own layout. The other tests each plant known mistakes and expect
 * them to be reported at the right record. Record numbers start at 1, and 0 stands for the file as
 * a whole. Adding or removing a record in a test script shifts the expected numbers after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "script/script_check.h"
#include "script/script_source.h"
#include "script/window_script.h"
#include "script_fixture.h"

namespace velt::script {

namespace {

class Check : public ScriptMachine {
 protected:
  ScriptCheck check(std::initializer_list<const char*> records) { return checkScript(scriptOf(records)); }
  // "line: message" of every warning.
  static std::vector<std::string> warnings(const ScriptCheck& c) {
    std::vector<std::string> out;
    for (const auto& w : c.warnings) out.push_back(std::to_string(w.line) + ": " + w.message);
    return out;
  }
  // The record number must match exactly, but the text only has to occur in the message, so the
  // wording around it may change.
  static bool has(const ScriptCheck& c, int line, const char* text) {
    for (const auto& w : c.warnings)
      if (w.line == line && w.message.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Check, ListsWindowsBySectionWithTheInterpretersSizes) {
  ScriptCheck c = check({"{", ".x 100", ".y 20", "Первая", "вторая строка", "_show", "}", ";", "{", "Ещё", "}", "{",
                         ".wshadow off", "И ещё", "}", ";", ";"});
  EXPECT_TRUE(c.warnings.empty()) << ::testing::PrintToString(warnings(c));
  EXPECT_EQ(c.sections, 3);
  ASSERT_EQ(c.windows.size(), 3u);
  // Sections are counted from 1, and window numbers start again in each section: the third window
  // is number 2 of section 2. The line count takes in text records only, so the first window has 2
  // although it also holds attributes and a command.
  EXPECT_EQ(c.windows[0].section, 1);
  EXPECT_EQ(c.windows[0].line, 1);
  EXPECT_EQ(c.windows[0].x, 100);
  EXPECT_EQ(c.windows[0].lines, 2);
  EXPECT_EQ(c.windows[2].section, 2);
  EXPECT_EQ(c.windows[2].window, 2);
  EXPECT_EQ(c.windows[2].shadowRight, 0);

  // The same numbers as the interpreter's layout.
  WindowScript ws;
  // Runs the real layout on the same two text lines with default attributes. The script's .x and
  // .y only place the window, so they can be left out when comparing sizes.
  ws.openSource(std::make_unique<MemoryRecordSource>(""));
  ws.lines.addString(cp("Первая"));
  ws.lines.addString(cp("вторая строка"));
  ws.layoutWindow();
  EXPECT_EQ(c.windows[0].width, ws.width);
  EXPECT_EQ(c.windows[0].height, ws.height);
  ws.lines.done();
  EXPECT_EQ(c.listing.back(), "section 3: no windows");
}

TEST_F(Check, WarnsAboutWhatDoesNothing) {
  ScriptCheck c = check({"{",                        // 1
                         ".colour 3",                // 2 unknown attribute
                         ".bkcolor 12 13",           // 3 value does not parse
                         "Текст",                    // 4
                         "_shw",                     // 5 unknown command
                         "_pause 500 ms",            // 6 pause without one integer
                         "_move 100  200",           // 7 y missing
                         "_zigzagshow low 900",      // 8 defaulted argument
                         "}",                        // 9
                         "{", ".x 8", "_show", "}",  // 10: commands that never run
                         ";"});
  EXPECT_TRUE(has(c, 2, "unknown attribute"));
  EXPECT_TRUE(has(c, 3, "does not parse"));
  EXPECT_TRUE(has(c, 5, "unknown command"));
  EXPECT_TRUE(has(c, 6, "pause needs one integer"));
  EXPECT_TRUE(has(c, 7, "move needs x and y"));
  EXPECT_TRUE(has(c, 8, "takes its default"));
  EXPECT_TRUE(has(c, 10, "without a text line"));
  // The exact total guards against extra warnings, for instance on the valid text in record 4 or a
  // second one for the same mistake.
  EXPECT_EQ(c.warnings.size(), 7u) << ::testing::PrintToString(warnings(c));
}

TEST_F(Check, WarnsAboutWindowsThatDoNotFit) {
  ScriptCheck c = check({"{",          ".top 170",      "Высокое окно",
                         "}",  // 1: too tall
                         "{",          ".top 10",       ".x 600",
                         "Справа",     "_show",
                         "}",  // 5: past the edge
                         "{",          ".x 0",          ".y 0",
                         "Едет",       "_move 0 340 4", "_show",
                         "}",  // 11: moved past the bottom
                         "{",          ".y 0",          "В",
                         "_move -8 0",
                         "}",  // 18: moved left of the screen
                         ";"});
  // A size warning belongs to the record that opens the window, a position warning to the command
  // that shows or moves it. In the third window both count: the move in record 15 goes too low,
  // and the show in record 16 happens where that move ended.
  EXPECT_TRUE(has(c, 1, "over the 640 x 175 limit"));
  EXPECT_TRUE(has(c, 9, "past the screen's edge"));
  EXPECT_TRUE(has(c, 15, "past the screen's edge"));
  EXPECT_TRUE(has(c, 16, "past the screen's edge"));  // shown where the move left it
  EXPECT_TRUE(has(c, 21, "past the screen's edge"));
}

TEST_F(Check, WarnsAboutTheEndOfTheFile) {
  struct Case {
    std::initializer_list<const char*> records;
    bool neverInterpreted, noSeparator;
  };
  const Case cases[] = {
      {{"{", "a", "}", ";"}, false, false},
      {{"{", "a", "}"}, false, true},
      {{"{", "a", "lost"}, true, true},
      {{"{", "a", "}", ";", "{"}, true, true},
  };
  for (const auto& k : cases) {
    ScriptCheck c = check(k.records);
    // The last record is where an unfinished window is reported. A closed window without a
    // separator is still interpreted, so the second case gives only the warning for the whole
    // file.
    int last = static_cast<int>(k.records.size());
    EXPECT_EQ(has(c, last, "never interpreted"), k.neverInterpreted) << ::testing::PrintToString(warnings(c));
    EXPECT_EQ(has(c, 0, "does not end with a section separator"), k.noSeparator);
  }
}

TEST_F(Check, WarnsAboutATruncatedRecordAndUndrawableBytes) {
  std::string bytes = scriptOf({"{", "tab\there", "}", ";"});
  // Appends a byte of value 32 and only five characters, which is reported as a fifth record that
  // breaks off.
  bytes += '\x20';
  bytes += "short";
  ScriptCheck c = checkScript(bytes);
  EXPECT_TRUE(has(c, 5, "run-time error 100"));
  // Must stop the test on failure, because the loop below checks the column only if it finds a
  // warning for record 2. The tab follows three letters, so it is in column 4, counted from 1.
  ASSERT_TRUE(has(c, 2, "control character"));
  for (const auto& w : c.warnings) {
    if (w.line == 2) {
      EXPECT_EQ(w.column, 4);
    }
  }
}

TEST_F(Check, TheSampleScriptIsClean) {
  std::ifstream in(VELT_SOURCE_DIR "/data/veltdemo.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string win;
  SourceError error;
  ASSERT_TRUE(compileScriptSource(text.str(), win, error)) << error.line << ": " << error.message;
  ScriptCheck c = checkScript(win);
  EXPECT_TRUE(c.warnings.empty()) << ::testing::PrintToString(warnings(c));
  // Keeps the test from passing on a script that produced no windows and therefore nothing to warn
  // about.
  EXPECT_GE(c.windows.size(), 3u);
}

}  // namespace

}  // namespace velt::script
