#include "driver/edition.h"

#include <algorithm>

#include "driver/driver.h"
#include "platform/dos.h"

const std::vector<std::string>& editionLanguages() {
  // A translation is its window script and its catalogue of the screens' texts.
  static const std::vector<std::string> languages{kOriginalLanguage, "en"};
  return languages;
}

bool isEditionLanguage(std::string_view language) {
  const auto& all = editionLanguages();
  return std::find(all.begin(), all.end(), language) != all.end();
}

std::string scriptFileNameFor(std::string_view language) {
  if (language.empty() || language == kOriginalLanguage) return kScriptFileName;
  return "veltdemo." + std::string(language) + ".win";
}

std::string scriptFileName() { return scriptFileNameFor(platform::dos::config().language); }
