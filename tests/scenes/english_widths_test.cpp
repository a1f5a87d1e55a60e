// Texts that the screen gives a fixed width, in each language: the configuration
// items keep their 45 columns with the value right-aligned, and the statistics
// panel's labels end before their figures.

#include <string>
#include <vector>

#include "debugger_scene_fixture.h"
#include "scenes/configuration.h"
#include "scenes/statistics.h"
#include "texts/texts.h"
#include "toolkit/menu.h"

namespace velt::scenes {
namespace scenes_test {
namespace {

// Characters, not bytes: the trace's texts are UTF-8.
size_t columns(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

class FixedWidthsTest : public DebuggerSceneTest, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    DebuggerSceneTest::SetUp();
    dos::Config config = dos::config();
    config.language = GetParam();
    dos::configure(config);
    resetConfiguration();
  }
  void TearDown() override {
    toolkit::activeMenuItem = nullptr;
    DebuggerSceneTest::TearDown();
  }
};

TEST_P(FixedWidthsTest, ConfigurationItemsKeepTheirColumnsWhicheverValueTheyShow) {
  input::macroText = "_\x1B";
  configurationMenu();
  const auto items = events("menu", "open").back()["items"].get<std::vector<std::string>>();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(columns(items[0]), 45u) << items[0];
  EXPECT_EQ(columns(items[1]), 45u) << items[1];
  EXPECT_LE(columns(items[2]), 45u) << items[2];
  EXPECT_TRUE(items[2].ends_with(" ne.com")) << items[2];

  // The other values, written in place as the menu's actions write them: the
  // label stays whole, and a space keeps it apart from the value.
  struct Toggle {
    std::string item;
    void (*action)();
    Str label;
  };
  for (const Toggle& t : {Toggle{items[0], toggleCompilerMode, texts::tr("Компиляция")},
                          Toggle{items[1], toggleExecType, texts::tr("Схема запуска")}}) {
    const Str before = cp(t.item);
    toolkit::MenuItem copy{};
    copy.text.assign(before);
    toolkit::activeMenuItem = &copy;
    t.action();
    const Str after = copy.text.str();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, t.label.size() + 1), t.label + " ") << platform::cp866::toUtf8(after);
  }
}

TEST_P(FixedWidthsTest, StatisticsLabelsEndBeforeTheFiguresOfTheirRow) {
  const auto texts = statisticsTexts("ROOT", "09:07:05", 409600);
  for (const StatisticsText& t : texts) {
    const int end = t.x + graph::textWidth(t.text);
    EXPECT_LE(end, 637) << platform::cp866::toUtf8(t.text);  // inside the panel's frame
    for (const StatisticsText& next : texts)
      if (next.y == t.y && next.x > t.x) {
        EXPECT_LT(end, next.x) << platform::cp866::toUtf8(t.text);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, FixedWidthsTest, testing::Values("ru", "en"));

}  // namespace
}  // namespace scenes_test
}  // namespace velt::scenes
