// Reading the translators' catalogues for the build.
#include "pocat/po_file.h"

#include <gtest/gtest.h>

namespace {

using pocat::parsePo;
using pocat::PoError;

// Feeds catalogue texts to parsePo as strings and checks both outcomes. Accepted text yields
// messages in order, each with its id, translation and starting line; refused text yields a false
// result and fills the PoError with a line and a message.
TEST(PoFile, TakesTheTranslatedMessagesAsGettextWould) {
  PoError error;
  const char* good =
      "msgid \"\"\n"
      "msgstr \"Language: en\\n\"\n"
      "\n"
      "msgid \"Карта\"\n"
      "msgstr \"Map\"\n"
      "\n"
      "msgid \"\"\n"
      "\"Два \"\n"
      "\"куска\"\n"
      "msgstr \"\"\n"
      "\"Two pieces\"\n"
      "\n"
      "#, fuzzy\n"
      "msgid \"Черновик\"\n"
      "msgstr \"Draft\"\n"
      "\n"
      "msgid \"Без перевода\"\n"
      "msgstr \"\"\n"
      "\n"
      "#~ msgid \"Старое\"\n"
      "#~ msgstr \"Old\"\n"
      "msgid \"Escapes\"\n"
      "msgstr \"\\\"q\\\" \\\\ \\t\\x01\\0372\"\n";
  auto messages = parsePo(good, error);
  // The checks below dereference the result, so the test has to stop here if parsing failed.
  ASSERT_TRUE(messages) << error.line << ": " << error.message;
  ASSERT_EQ(messages->size(), 3u);  // the header, the fuzzy and the untranslated one left out
  EXPECT_EQ((*messages)[0].id, "Карта");
  EXPECT_EQ((*messages)[0].str, "Map");
  EXPECT_EQ((*messages)[0].line, 4);
  // The quoted pieces are joined with nothing between them; the space comes from the end of the
  // first piece.
  EXPECT_EQ((*messages)[1].id, "Два куска");
  EXPECT_EQ((*messages)[1].str, "Two pieces");
  // Octal takes at most three digits: \037 then "2".
  EXPECT_EQ((*messages)[2].str,
            "\"q\" \\ \t\x01\x1f"
            "2");
}

TEST(PoFile, RefusesWhatTheProgramCannotUseAndSaysWhere) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"msgctxt \"menu\"\nmsgid \"a\"\nmsgstr \"b\"\n", 1, "not supported"},
      {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n", 2, "not supported"},
      {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"c\"\n", 1, "both msgid and msgstr"},
      {"msgstr \"b\"\n", 1, "without its msgid"},
      {"msgid \"a\nmsgstr \"b\"\n", 1, "quoted string"},
      {"msgid \"a\\q\"\nmsgstr \"b\"\n", 1, "unknown escape"},
      {"\"loose\"\n", 1, "continues no keyword"},
      {"msgid \"a\"\nmsgstr \"b\" \"c\"\n", 2, "unescaped quote"},
      {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", 3, "without its msgid"},
      {"msgid \"a\"\n", 1, "both msgid and msgstr"},
  };
  for (const Case& c : cases) {
    // Declared anew for each case, so that an earlier error cannot satisfy the checks.
    PoError error;
    EXPECT_FALSE(parsePo(c.text, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << " -> " << error.message;
  }
}

}  // namespace
