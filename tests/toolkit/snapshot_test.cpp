// Plays a menu, a dialog with typing and the yes/no box from macros, as the
// tour does, and writes what the screen shows in the middle of each to PPM
// files (in toolkit_snapshots/ of the test temporary directory) for a visual
// check.  The checks here only make sure that each control was seen open.

#include <fstream>
#include <functional>

#include "platform/cp866.h"
#include "toolkit/dialog.h"
#include "toolkit/menu.h"
#include "toolkit_fixture.h"

namespace velt::toolkit {

namespace toolkit_test {
namespace {

std::function<void()> onCall;
void callHook() { onCall(); }

void writePpm(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << ega::kWidth << ' ' << ega::kHeight << "\n255\n";
  const auto& palette = ega::palette();
  for (int y = 0; y < ega::kHeight; ++y)
    for (int x = 0; x < ega::kWidth; ++x) {
      const uint32_t rgb = ega::rgbOf(palette[ega::pixel(0, x, y)]);
      const char bytes[3] = {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
      out.write(bytes, 3);
    }
}

class Snapshots : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    out_ = fs::path(testing::TempDir()) / "toolkit_snapshots";
    fs::create_directories(out_);
    input::macroHook = callHook;
    // Something to draw over: a blue desktop with a menu bar and a few lines.
    paint(1);
    graph::setFillStyle(graph::SolidFill, 7);
    graph::bar(0, 0, 639, 10);
    graph::setColour(0);
    graph::outTextXY(8, 2, cp("Файл  Правка  Поиск  Запуск  Отладка  Режимы"));
    graph::setColour(15);
    for (int i = 0; i < 12; ++i) graph::outTextXY(16, 40 + 24 * i, cp("begin  writeln('Привет');  end."));
  }
  void TearDown() override {
    onCall = nullptr;
    ToolkitTest::TearDown();
  }

  // The "C" token writes the screen with the pointer on it.
  void snapAt(const std::string& name) {
    onCall = [this, name] {
      input::showPointerAt(input::pointerX, input::pointerY);
      writePpm(out_ / (name + ".ppm"));
      input::hidePointerAt(input::pointerX, input::pointerY);
      written_.push_back(name);
    };
  }

  fs::path out_;
  std::vector<std::string> written_;
};

TEST_F(Snapshots, MenuDialogAndYesNoBoxPlayedFromMacros) {
  const auto desktop = screenPixels();

  PickMenu menu;
  menu.createMenu(0, 0, cp(" Кто Вы ? "), "");
  menu.addMenuItem(cp(" Начинающий"));
  menu.addMenuItem(cp(" Опытный пользователь"));
  menu.addMenuItem(cp(" Профессионал"));
  snapAt("menu");
  input::macroText = "M,12 mb1 p300 C mb1";
  menu.drawMenu();
  uint8_t key = 0;
  uint16_t number = 0;
  menu.runMenu(key, number);
  menu.closeMenu();
  EXPECT_EQ(number, 2);

  PickMenu files;
  files.createMenu(0, 0, " *.PAS ", cp(" Esc - отказ "));
  for (const char* f : {"BUBBLE.PAS", "CALC.PAS", "DEMO.PAS", "FACT.PAS", "GRAPH.PAS", "HANOI.PAS", "LIFE.PAS",
                        "MATRIX.PAS", "PRIMES.PAS", "QUEENS.PAS", "SORT.PAS", "TEXTEDIT_WITH_A_LONG_NAME.PAS"})
    files.addMenuItem(f);
  files.fixedWidth = 144;
  files.forceFixedWidth = true;
  snapAt("file_list");
  input::macroText = "KD KD KD KD KD KD KD KD KD KD KD _M _M C _\x1b";
  files.drawMenu();
  files.runMenu(key, number);
  files.closeMenu();

  Str text = "NONAME";
  snapAt("input_box");
  input::macroText = "MS D400 _F _i _r _s _t C D200 MR mb1";
  inputBox(cp("Задайте имя файла"), text, 25, true);
  EXPECT_EQ(text, "FIRST");

  snapAt("yes_no");
  input::macroText = "D200 GB2 C MB1";
  EXPECT_FALSE(askYesNo(cp(" Найден файл "), cp("C:\\BP\\BIN\\NE.COM$ - это то, что нужно?")));

  EXPECT_EQ(written_, (std::vector<std::string>{"menu", "file_list", "input_box", "yes_no"}));
  EXPECT_EQ(screenPixels(), desktop);
  std::cout << "snapshots in " << out_.string() << "\n";
}

}  // namespace
}  // namespace toolkit_test

}  // namespace velt::toolkit
