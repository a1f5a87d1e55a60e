// The page's address chooses the edition as --lang does on the command line.
#include <gtest/gtest.h>

#include "host/web/web_params.h"

namespace {

// Runs page queries through parseQuery and checks the chosen language and the number of warnings,
// then looks at the text of one warning.
TEST(WebPageEdition, TheLangParameterChoosesAnEditionAndRefusesOthers) {
  struct Case {
    const char* query;
    const char* lang;
    size_t warnings;
  };
  // A missing parameter keeps "ru" silently, while an empty value is refused with a warning, just
  // as "de" is.
  for (const Case& c : {Case{"", "ru", 0}, Case{"?lang=en", "en", 0}, Case{"?seed=3&lang=ru", "ru", 0},
                        Case{"?lang=de", "ru", 1}, Case{"?lang=", "ru", 1}}) {
    std::vector<std::string> warnings;
    const auto params = host::web::parseQuery(c.query, warnings);
    EXPECT_EQ(params.options.lang, c.lang) << c.query;
    EXPECT_EQ(warnings.size(), c.warnings) << c.query;
  }
  std::vector<std::string> warnings;
  host::web::parseQuery("?lang=de", warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("lang"), std::string::npos) << warnings[0];
}

}  // namespace
