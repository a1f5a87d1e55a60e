// The look-up of the program's texts and the catalogues compiled into it.
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "texts/catalogue.h"

namespace {

using velt::texts::Catalogue;
using velt::texts::catalogues;
using velt::texts::tr;
using velt::texts::Translation;

// Restarts the emulated machine with this language in its configuration; the other settings keep
// their defaults.
void speak(const std::string& language) {
  platform::dos::Config config;
  config.language = language;
  platform::powerOn(config);
}

// Null when no catalogue has that language.
const Catalogue* catalogue(std::string_view language) {
  for (const Catalogue& c : catalogues())
    if (c.language == language) return &c;
  return nullptr;
}

bool hasCyrillic(std::string_view cp866Text) {
  for (char c : cp866Text) {
    // The cast keeps bytes from 128 up, where code page 866 has its Cyrillic letters, from turning
    // negative.
    const char32_t u = platform::cp866::toUnicode(static_cast<uint8_t>(c));
    if (u >= 0x400 && u <= 0x4FF) return true;
  }
  return false;
}

class TextsTest : public testing::Test {
 protected:
  // Powers on again with the default configuration, so that a language chosen by one test does not
  // reach the next.
  void TearDown() override { platform::powerOn(); }
};

TEST_F(TextsTest, TheOriginalGetsItsOwnBytesEvenWhereATranslationExists) {
  const Catalogue* en = catalogue("en");
  ASSERT_NE(en, nullptr);
  // With an empty table the loops below would pass without checking anything.
  ASSERT_FALSE(en->messages.empty());
  // Also a language without a catalogue: the original, not some other translation.
  for (const std::string language : {"ru", "xx"}) {
    speak(language);
    // tr() answers in code page 866 while the originals are UTF-8 literals, hence cp() on the
    // expected side.
    for (const Translation& t : en->messages) EXPECT_EQ(tr(t.original), cp(t.original)) << language;
  }
}

TEST_F(TextsTest, EveryTranslationIsFoundByItsOriginal) {
  // Catches a table out of order for the binary search as well as a lost entry.
  speak("en");
  // The stored translation is compared as it is, without cp(), because catalogue texts are already
  // in the code page.
  for (const Translation& t : catalogue("en")->messages) EXPECT_EQ(tr(t.original), t.text) << t.original;
  EXPECT_EQ(tr("Следующий шаг"), "Next step");
}

TEST_F(TextsTest, AnUncataloguedTextComesOutAsTheOriginal) {
  speak("en");
  // The fallback is still converted to code page 866, even though English is selected and nothing
  // was found.
  EXPECT_EQ(tr("Текст, которого нет в каталоге"), cp("Текст, которого нет в каталоге"));
  EXPECT_EQ(tr(""), "");
}

TEST_F(TextsTest, NoTranslationHasACyrillicLetter) {
  for (const Catalogue& c : catalogues())
    for (const Translation& t : c.messages)
      EXPECT_FALSE(hasCyrillic(t.text)) << c.language << ": \"" << t.original << "\" is translated as \""
                                        << platform::cp866::toUtf8(t.text) << "\"";
}

TEST_F(TextsTest, TheLanguagesAreTheOriginalAndOnePerCatalogue) {
  const auto all = velt::texts::languages();
  // Fatal, because front() on an empty list would be undefined; two is the original plus at least
  // one catalogue.
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all.front(), "ru");
  EXPECT_NE(std::find(all.begin(), all.end(), "en"), all.end());
}

}  // namespace
