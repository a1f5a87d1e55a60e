// The page's address parameters.
#include "host/web/web_params.h"

#include <gtest/gtest.h>

namespace {

using host::web::parseQuery;

// Feeds query strings to parseQuery and compares the resulting options, mode flags and warnings
// with what each address should give, first for good values, then for bad ones.
TEST(WebParams, TheAddressSetsTheMachineAndTheModes) {
  std::vector<std::string> warnings;
  const auto p = parseQuery("?seed=7&clock=09%3A07%3A05&virtual=1&trace=1", warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(p.options.seed, 7u);
  // The clock's %3A escapes must decode to colons first; 09:07:05 is then 32825 seconds.
  EXPECT_EQ(p.options.startSecondOfDay, 9u * 3600 + 7 * 60 + 5);
  EXPECT_TRUE(p.virtualTime);
  EXPECT_TRUE(p.trace);

  const auto plain = parseQuery("", warnings);
  EXPECT_FALSE(plain.options.seed);
  EXPECT_FALSE(plain.virtualTime);
  EXPECT_FALSE(plain.trace);
  EXPECT_EQ(plain.options.startSecondOfDay, host::Options().startSecondOfDay);
}

TEST(WebParams, BadValuesAndUnknownNamesAreLeftOutWithAWarning) {
  struct Case {
    const char* query;
    const char* warningStart;
  };
  // 4294967296 is 2^32, one more than 32 bits can hold, so it must be refused and not wrap to 0.
  const Case cases[] = {
      {"seed=x", "seed: 'x' is not a number"},         {"seed=4294967296", "seed: '4294967296' is not a number"},
      {"seed=", "seed: '' is not a number"},           {"clock=25:00:00", "clock: '25:00:00' is not a time of day"},
      {"virtual=yes", "virtual: 'yes' is not 1 or 0"}, {"colour=red", "unknown parameter 'colour'"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    const auto p = parseQuery(c.query, warnings);
    ASSERT_EQ(warnings.size(), 1u) << c.query;
    EXPECT_EQ(warnings[0].rfind(c.warningStart, 0), 0u) << warnings[0];
    EXPECT_FALSE(p.options.seed) << c.query;
    EXPECT_EQ(p.options.startSecondOfDay, host::Options().startSecondOfDay) << c.query;
  }
  // The good parameters beside a bad one still count.
  std::vector<std::string> warnings;
  // The single warning is for seed2: the empty piece between the ampersands passes silently, and
  // trace without a value counts as on.
  const auto p = parseQuery("seed=3&&seed2=1&trace", warnings);
  EXPECT_EQ(p.options.seed, 3u);
  EXPECT_TRUE(p.trace);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
