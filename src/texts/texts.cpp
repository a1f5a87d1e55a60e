/*
 * Looks a text up in the catalogue of the configured language and falls back to the source text,
 * converted by cp(), when the language has no catalogue or the catalogue lacks the text.
 */
#include "texts/texts.h"

#include <algorithm>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "texts/catalogue.h"

namespace velt::texts {

namespace {

const Catalogue* catalogueFor(std::string_view language) {
  if (language == std::string_view(kOriginalLanguage)) return nullptr;
  for (const Catalogue& c : catalogues())
    if (c.language == language) return &c;
  return nullptr;
}

}  // namespace

std::string tr(std::string_view original) {
  if (const Catalogue* c = catalogueFor(platform::dos::config().language)) {
    // The binary search relies on messages being sorted bytewise; lower_bound may land on a
    // different, greater text, hence the equality check.
    const auto at = std::lower_bound(c->messages.begin(), c->messages.end(), original,
                                     [](const Translation& t, std::string_view key) { return t.original < key; });
    if (at != c->messages.end() && at->original == original) return std::string(at->text);
  }
  return cp(original);
}

std::vector<std::string> languages() {
  std::vector<std::string> all{kOriginalLanguage};
  for (const Catalogue& c : catalogues()) all.emplace_back(c.language);
  return all;
}

}  // namespace velt::texts
