// Narration: trace lines in, the lines a screen reader says out.
#include "host/narration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One trace line goes in, and the exact list of spoken lines comes out. The first case shows the
// tidying of text: outer spaces go, an empty line is dropped, and the run of spaces inside the
// third entry shrinks to one.
TEST(Narration, SaysWhatAppearsAndNothingForWhatGoes) {
  struct Case {
    const char* line;
    // Empty when the line must stay silent, which includes text that does not parse as JSON.
    Lines said;
  };
  const Case cases[] = {
      {R"({"t":1,"ev":"window","op":"zigzagshow","x":0,"y":0,"width":8,"height":8,"text":["  Окно  ","","два   слова"]})",
       {"Окно", "два слова"}},
      {R"({"t":1,"ev":"window","op":"spiralshow","text":["Спираль"]})", {"Спираль"}},
      {R"({"t":1,"ev":"window","op":"hide","text":["Окно"]})", {}},
      {R"({"t":1,"ev":"window","op":"move","text":["Окно"]})", {}},
      {R"({"t":1,"ev":"notice","op":"show","text":" Линкование "})", {"Линкование"}},
      {R"({"t":1,"ev":"notice","op":"hide","text":" Линкование "})", {}},
      // Code 1 breaks a status text into its two lines; the arrows are the PC's glyphs.
      {R"({"t":1,"ev":"status","text":" Создается -\u0001 Сканирую DOS"})", {"Создается -", "Сканирую DOS"}},
      {R"({"t":1,"ev":"status","text":"\u001f\u001e - выбор"})", {"▼▲ - выбор"}},
      {R"({"t":1,"ev":"status","text":""})", {}},
      {R"({"t":1,"ev":"dialog","op":"open","title":" Задайте имя файла "})", {"Диалог: Задайте имя файла"}},
      {R"({"t":1,"ev":"dialog","op":"close","key":13,"fields":["FIRST",""]})", {"Введено: FIRST"}},
      {R"({"t":1,"ev":"dialog","op":"close","key":27,"fields":["FIRST"]})", {"Отказ"}},
      {R"({"t":1,"ev":"tone","hz":1000})", {}},
      {"not json", {}},
  };
  for (const auto& c : cases) {
    // A new narrator for each case, so no case depends on what an earlier one left open. The
    // dialog closings are thus told from their own line alone.
    host::Narrator narrator;
    EXPECT_EQ(narrator.narrate(c.line), c.said) << c.line;
  }
}

// One narrator takes the whole sequence, because a close event carries just an item number and the
// names come from the open events before it. The order of the calls matters.
TEST(Narration, AMenuClosingNamesTheItemOfItsOwnMenu) {
  host::Narrator n;
  EXPECT_EQ(n.narrate(R"({"ev":"menu","op":"open","title":" Кто Вы ? ","items":[" Начинающий"," Опытный"]})"),
            (Lines{"Меню: Кто Вы ?", "  Начинающий", "  Опытный"}));
  // A menu opened from inside the first closes first.
  EXPECT_EQ(n.narrate(R"({"ev":"menu","op":"open","title":"","items":["A","B","C"]})"),
            (Lines{"Меню", "  A", "  B", "  C"}));
  // Items count from 1, and the latest menu opened is the one that closes: item 3 is C. With that
  // menu gone, item 2 in the next close is looked up in the first menu.
  EXPECT_EQ(n.narrate(R"({"ev":"menu","op":"close","key":13,"item":3})"), (Lines{"Выбрано: C"}));
  EXPECT_EQ(n.narrate(R"({"ev":"menu","op":"close","key":13,"item":2})"), (Lines{"Выбрано: Опытный"}));
  // Esc, an item out of range and a close without an open say no item.
  n.narrate(R"({"ev":"menu","op":"open","title":"T","items":["A"]})");
  EXPECT_EQ(n.narrate(R"({"ev":"menu","op":"close","key":27,"item":1})"), (Lines{"Отказ"}));
  n.narrate(R"({"ev":"menu","op":"open","title":"T","items":["A"]})");
  // The number is past the single item, so nothing is said, yet the menu is still taken off.
  // Otherwise the next close, with item 1, would say A.
  EXPECT_EQ(n.narrate(R"({"ev":"menu","op":"close","key":13,"item":2})"), Lines{});
  EXPECT_EQ(n.narrate(R"({"ev":"menu","op":"close","key":13,"item":1})"), Lines{});
}

TEST(Narration, TheEnglishEditionsWords) {
  // The language changes the narrator's own words, while titles and items pass through as the
  // trace gives them.
  host::Narrator n("en");
  EXPECT_EQ(n.narrate(R"({"ev":"menu","op":"open","title":" Who are you? ","items":["Beginner"]})"),
            (Lines{"Menu: Who are you?", "  Beginner"}));
  EXPECT_EQ(n.narrate(R"({"ev":"menu","op":"close","key":13,"item":1})"), (Lines{"Chosen: Beginner"}));
  EXPECT_EQ(n.narrate(R"({"ev":"dialog","op":"close","key":27,"fields":[]})"), (Lines{"Cancelled"}));
}

}  // namespace
