#include "driver/edition.h"

#include <algorithm>

#include "platform/dos.h"
#include "script/window_script.h"
#include "texts/texts.h"

namespace velt::driver {

const std::vector<std::string>& editionLanguages() {
  // A translation is its catalogue of the screens' texts (data/po/LANG.po) and
  // its window script (data/veltdemo.LANG.txt): the languages are the
  // catalogues', and the tests see that each has its script.
  static const std::vector<std::string> languages = texts::languages();
  return languages;
}

bool isEditionLanguage(std::string_view language) {
  const auto& all = editionLanguages();
  return std::find(all.begin(), all.end(), language) != all.end();
}

std::string scriptFileNameFor(std::string_view language) {
  if (language.empty() || language == kOriginalLanguage) return script::kScriptFileName;
  return "veltdemo." + std::string(language) + ".win";
}

std::string scriptFileName() { return scriptFileNameFor(platform::dos::config().language); }

}  // namespace velt::driver
