// The translations of the program's texts, compiled in: the build turns each
// data/po/LANG.po into a table (tools/pocat), so that no gettext library is
// needed at run time.
#pragma once

#include <span>
#include <string_view>

namespace velt::texts {

struct Translation {
  std::string_view original;  // the program's own text, UTF-8 as in the source
  std::string_view text;      // its translation, code page 866
};

struct Catalogue {
  std::string_view language;              // "en": the catalogue's file name
  std::span<const Translation> messages;  // sorted by original, bytewise
};

// Every compiled-in catalogue, by language.
std::span<const Catalogue> catalogues();

}  // namespace velt::texts
