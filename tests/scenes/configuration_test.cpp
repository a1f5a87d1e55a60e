// The modes menu: its items, the in-place values, the editor look-up, and
// "VELT.CFG" written exactly or its failure reported.

#include "scenes/configuration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "debugger_scene_fixture.h"
#include "platform/clock.h"
#include "toolkit/menu.h"

namespace velt::scenes {

namespace scenes_test {
namespace {

// Presses Enter when a red notice waits for the viewer.
class NoticeAnswerer : public platform::clock::Attendant {
 public:
  bool armed = false;
  void service(platform::MachineTime) override {
    if (!armed) return;
    armed = false;
    bios::stuffKey(0x1C0D);
  }
  platform::MachineTime nextEvent(platform::MachineTime) override { return UINT64_MAX; }
};

const Str kCompilerLabel = cp("Компиляция") + Str(21, ' ');
const Str kExecLabel = cp("Схема запуска") + Str(18, ' ');
const Str kEditorLabel39 = cp("Внешний редактор") + Str(23, ' ');

class ConfigurationTest : public DebuggerSceneTest {
 protected:
  void SetUp() override {
    DebuggerSceneTest::SetUp();
    platform::clock::install(nullptr, &answerer_);
    onEvent_ = [this](const json& e) {
      if (e["ev"] == "notice" && e["op"] == "show" && redNotice(e["text"])) answerer_.armed = true;
    };
  }
  void TearDown() override {
    platform::clock::install(nullptr, nullptr);
    toolkit::activeMenuItem = nullptr;
    DebuggerSceneTest::TearDown();
  }

  static bool redNotice(const std::string& text) {
    return text == "Внимание - сбой при записи!" || text == "Ошибка - не могу найти такой файл";
  }

  std::vector<std::string> noticesShown() const {
    std::vector<std::string> texts;
    for (const auto& e : events("notice", "show")) texts.push_back(e["text"]);
    return texts;
  }

  std::string configFile() const {
    std::ifstream in(dir_ / "VELT.CFG", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs an item action as the menu does, on a copy of an item with `text`.
  static Str runAction(toolkit::MenuAction action, const Str& text) {
    toolkit::MenuItem item{};
    item.text.assign(text);
    toolkit::activeMenuItem = &item;
    action();
    toolkit::activeMenuItem = nullptr;
    return item.text.str();
  }

  NoticeAnswerer answerer_;
};

TEST_F(ConfigurationTest, SetItemValueRewritesOnlyTheLastWordInPlace) {
  struct Case {
    Str text, value, expected;
  };
  const std::vector<Case> cases = {
      {kCompilerLabel + cp("    Нормальная"), cp("Оптимизирующая"), kCompilerLabel + cp("Оптимизирующая")},
      // Only the last word is blanked: the shorter value keeps its spaces.
      {kCompilerLabel + cp("Оптимизирующая"), cp("Нормальная"), kCompilerLabel + cp("    Нормальная")},
      {kExecLabel + cp("     Медленная"), cp("Быстрая"), kExecLabel + cp("       Быстрая")},
      {"abc def", "", "abc    "},
      {"abcdef", "xy", "    xy"},
      // Longer than the text: its last characters, never before the start.
      {"abc def", "123456789", "3456789"},
      {kEditorLabel39 + "ne.com", "/usr/local/bin/NE.EXE", cp("Внешний редактор") + "        /usr/local/bin/NE.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::cp866::toUtf8(c.text) + " <- " + platform::cp866::toUtf8(c.value));
    Str text = c.text;
    setItemValue(text, c.value);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(text.size(), c.text.size());
  }
}

TEST_F(ConfigurationTest, TogglesFlipTheirSettingAndTheValueShown) {
  Str item = runAction(toggleCompilerMode, kCompilerLabel + cp("    Нормальная"));
  EXPECT_EQ(compilerMode, 0);
  EXPECT_EQ(item, kCompilerLabel + cp("Оптимизирующая"));
  item = runAction(toggleCompilerMode, item);
  EXPECT_EQ(compilerMode, 1);
  EXPECT_EQ(item, kCompilerLabel + cp("    Нормальная"));

  item = runAction(toggleExecType, kExecLabel + cp("       Быстрая"));
  EXPECT_EQ(execType, 1);
  EXPECT_EQ(item, kExecLabel + cp("     Медленная"));
  item = runAction(toggleExecType, item);
  EXPECT_EQ(execType, 0);
  EXPECT_EQ(item, kExecLabel + cp("       Быстрая"));
}

TEST_F(ConfigurationTest, EditorItemGivesWayToTheName) {
  struct Case {
    std::string name, stored, item3;
  };
  const std::string sixty(60, 'n');
  const std::vector<Case> cases = {
      {"ne.com", "ne.com", "Внешний редактор" + std::string(23, ' ') + "ne.com"},
      {"my ed .exe", "myed.exe", "Внешний редактор" + std::string(21, ' ') + "myed.exe"},
      // A found path longer than the item leaves no label (and no endless loop).
      {sixty, sixty, sixty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editorName = cp(c.name);
    input::macroText = "_\x1B";
    configurationMenu();
    EXPECT_EQ(editorName, cp(c.stored));
    const auto items = events("menu", "open").back()["items"].get<std::vector<std::string>>();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], "Компиляция" + std::string(21, ' ') + "    Нормальная");
    EXPECT_EQ(items[1], "Схема запуска" + std::string(18, ' ') + "       Быстрая");
    EXPECT_EQ(items[2], c.item3);
    EXPECT_EQ(items[3], "Записать конфигурацию");
  }
}

// The tour's macro chooses item 1 (Enter on the first row), then only
// highlights item 4 and leaves with Esc: nothing is written, yet the notice says
// so.
TEST_F(ConfigurationTest, TheTourSwitchesToOptimisingAndWritesNothing) {
  std::vector<int> row1, reference;
  // The menu is centred: 360 pixels of content, row 1's text at (129, 144).
  auto rowPixels = [] {
    std::vector<int> p;
    for (int y = 144; y < 152; ++y)
      for (int x = 129; x < 129 + 360; ++x) p.push_back(graph::getPixel(x, y));
    return p;
  };
  onEvent_ = [&](const json& e) {
    if (e["ev"] == "menu" && e["op"] == "close") row1 = rowPixels();
  };
  configurationScene();

  EXPECT_EQ(compilerMode, 0);
  EXPECT_EQ(execType, 0);
  EXPECT_EQ(menuOutcomes(), (std::vector<std::pair<int, int>>{{27, 4}}));
  EXPECT_FALSE(fs::exists(dir_ / "VELT.CFG"));
  EXPECT_TRUE(events("file").empty());
  EXPECT_EQ(noticesShown(), std::vector<std::string>{"Конфигурация записана"});
  EXPECT_EQ(events("notice", "hide").size(), 1u);
  EXPECT_EQ(events("status").at(0)["text"], "\x1F\x1E - выбор режима, <Enter> - конфигурирование\x01<Esc> - отказ");
  EXPECT_EQ(events("scene", "end").size(), 1u);

  graph::setFillStyle(graph::SolidFill, 3);
  graph::bar(129, 144, 129 + 360, 151);
  graph::setColour(15);
  graph::outTextXY(129, 144, kCompilerLabel + cp("Оптимизирующая"));
  reference = rowPixels();
  EXPECT_EQ(row1, reference);
}

// The last item, reached by a click that highlights it and one that chooses it.
TEST_F(ConfigurationTest, LastItemWritesTheFileByteForByte) {
  struct Case {
    Str editor;
    uint8_t mode, exec;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"ne.com", 1, 0, "TextEditor=ne.com\r\nCompilator=Normal\r\nExecType=Fast\r\n"},
      {cp("C:\\РЕД\\NE.EXE"), 0, 1, "TextEditor=C:\\\x90\x85\x84\\NE.EXE\r\nCompilator=Optimize\r\nExecType=Slow\r\n"},
  };
  // Whatever was there before is replaced.
  std::ofstream(dir_ / "VELT.CFG") << std::string(500, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    editorName = c.editor;
    compilerMode = c.mode;
    execType = c.exec;
    events_.clear();
    input::macroText = "m,35 mb1 mb1";
    configurationMenu();
    EXPECT_EQ(configFile(), c.expected);
    EXPECT_EQ(noticesShown(), std::vector<std::string>{"Конфигурация записана"});
    EXPECT_EQ(events("notice", "hide").size(), 1u);
    EXPECT_EQ(menuOutcomes(), (std::vector<std::pair<int, int>>{{27, 4}}));
  }
}

// A file that cannot be written: the red notice waits for a key, the settings
// stay, the menu goes on.
TEST_F(ConfigurationTest, AFailedWriteIsReportedAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<bool(const fs::path&)> prepare;  // false: not possible here
  };
  const std::vector<Case> cases = {
      {"the name is taken by a directory", [](const fs::path& d) { return fs::create_directory(d / "VELT.CFG"); }},
      {"read-only directory",
       [](const fs::path& d) {
         ::chmod(d.c_str(), 0555);
         // The superuser writes into it all the same.
         return ::access(d.c_str(), W_OK) != 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (!c.prepare(dir_)) {
      ::chmod(dir_.c_str(), 0755);
      std::cout << "[ SKIPPED  ] " << c.what << ": writable for this user\n";
      continue;
    }
    events_.clear();
    compilerMode = 0;
    input::macroText = "m,35 mb1 mb1";
    configurationMenu();
    ::chmod(dir_.c_str(), 0755);
    EXPECT_EQ(noticesShown(), std::vector<std::string>{"Внимание - сбой при записи!"});
    EXPECT_EQ(events("notice", "hide").size(), 1u);
    EXPECT_EQ(compilerMode, 0);
    EXPECT_EQ(editorName, "ne.com");
    EXPECT_EQ(menuOutcomes(), (std::vector<std::pair<int, int>>{{27, 4}}));
    EXPECT_FALSE(fs::is_regular_file(dir_ / "VELT.CFG"));
  }
}

// The editor: typed into the box, upper-cased, looked up as given or with EXE
// or COM, in the DOS directory, the program's directory and along PATH.
TEST_F(ConfigurationTest, ChooseEditorAcceptsAsFoundOrAsked) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // "bin/..." lies on PATH
    std::string macro;
    std::string editor;  // "{bin}" is the PATH directory
    int inputBoxes;
    bool asked;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {"as typed, with its extension", {"NE.COM"}, "_n _e _. _c _o _m _\r", "NE.COM", 1, false, ""},
      {"as typed, EXE before COM", {"ne.com", "ne.exe"}, "_n _e _\r gb1 mb1", "NE.EXE", 1, true, ""},
      {"along PATH, yes", {"bin/ne.exe"}, "_n _e _\r gb1 mb1", "{bin}/ne.exe", 1, true, ""},
      {"along PATH, no, then cancelled", {"bin/ne.exe"}, "_n _e _\r gb2 mb1 _\x1B", "ne.com", 2, true, ""},
      {"nowhere", {}, "_x _\r", "ne.com", 1, false, "Ошибка - не могу найти такой файл"},
      {"cancelled", {"NE.COM"}, "_\x1B", "ne.com", 1, false, ""},
  };
  const fs::path bin = fs::path(testing::TempDir()) / ("scenes_config_bin_" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(bin);
    fs::create_directories(bin);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    for (const auto& f : c.files) {
      const fs::path p = f.rfind("bin/", 0) == 0 ? bin / f.substr(4) : dir_ / f;
      std::ofstream(p) << "MZ";
    }
    dos::setPathVariable(bin.string());
    resetConfiguration();
    events_.clear();

    input::macroText = cp(c.macro);
    const Str item = runAction(chooseEditor, kEditorLabel39 + "ne.com");

    std::string expected = c.editor;
    if (auto at = expected.find("{bin}"); at != std::string::npos) expected.replace(at, 5, bin.string());
    EXPECT_EQ(editorName, expected);
    int boxes = 0, questions = 0;
    for (const auto& e : events("dialog", "open")) {
      boxes += e["title"] == " Задайте название редактора :  ";
      questions += e["title"] == " Найден файл ";
    }
    EXPECT_EQ(boxes, c.inputBoxes);
    EXPECT_EQ(questions, c.asked ? 1 : 0);
    EXPECT_EQ(noticesShown(), c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
    // The item shows the accepted name at its right end, its length kept.
    EXPECT_EQ(item.size(), 45u);
    const size_t n = std::min<size_t>(45, expected.size());
    EXPECT_EQ(item.substr(45 - n), expected.substr(expected.size() - n));
  }
  fs::remove_all(bin);
}

}  // namespace
}  // namespace scenes_test

}  // namespace velt::scenes
