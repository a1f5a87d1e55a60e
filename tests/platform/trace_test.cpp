// The trace port: the line format, and the events that the machine's own
// services write.
#include "platform/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/speaker.h"

namespace trace = platform::trace;
namespace bios = platform::bios;

namespace {

// Runs each test on a freshly powered-on machine with a sink that appends every emitted trace line
// to a vector, so a test drives the trace port or a platform service and then compares the
// collected text.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::powerOn();
    trace::setSink([this](const std::string& line) { lines.push_back(line); });
  }
  // The sink holds this fixture's pointer, so it must be removed before the fixture is destroyed.
  void TearDown() override { trace::setSink(nullptr); }
  std::vector<std::string> lines;
};

TEST_F(TraceTest, LineHasTimeEventAndFieldsInOrder) {
  // The clock counts millionths of the unit in "t", which is rounded to three decimals: 1234567
  // gives 1.235.
  platform::clock::waitUntil(1'234'567);
  trace::Event("menu")
      .str("title", cp(" Режимы "))
      .num("item", -3)
      .flag("open", true)
      .real("x", 0.5)
      .strs("items", {cp("Да"), "No"})
      .utf8("host", "ok")
      .emit();
  ASSERT_EQ(lines.size(), 1u);
  // Text passed through cp() must come out as UTF-8, with its outer spaces kept.
  EXPECT_EQ(lines[0], R"({"t":1.235,"ev":"menu","title":" Режимы ","item":-3,"open":true,"x":0.5,)"
                      R"("items":["Да","No"],"host":"ok"})");
}

TEST_F(TraceTest, EventWithoutSinkOrEmitWritesNothing) {
  trace::Event("dropped").num("n", 1);  // never emitted
  trace::setSink(nullptr);
  EXPECT_FALSE(trace::enabled());
  trace::Event("off").num("n", 1).emit();
  EXPECT_TRUE(lines.empty());
}

TEST_F(TraceTest, MalformedHostTextIsReplacedNotThrown) {
  // The byte FF can never occur in valid UTF-8; only the key is checked, not the replacement text.
  trace::Event("bad").utf8("s", "\xFF").emit();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"s\":"), std::string::npos);
}

TEST_F(TraceTest, PlatformServicesReportTheirEvents) {
  namespace speaker = platform::speaker;
  speaker::sound(440);
  speaker::sound(440);  // no change, no line
  speaker::noSound();
  speaker::noSound();
  bios::setVideoMode(bios::kEgaHiMode);
  // 0x1C0D is 7181 in decimal, the code expected from both the stuffing and the read.
  bios::stuffKey(0x1C0D);
  bios::readKeyWord();
  // Comparing the whole list also proves that the repeated calls added no lines.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"t":0.0,"ev":"tone","hz":440})",
                       R"({"t":0.0,"ev":"silence"})",
                       R"({"t":0.0,"ev":"mode","mode":16})",
                       R"({"t":0.0,"ev":"key","kind":"stuffed","code":7181})",
                       R"({"t":0.0,"ev":"key","kind":"read","code":7181})",
                   }));
}

}  // namespace
