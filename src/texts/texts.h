// The one look-up of every text the program draws or writes.  A text is named by
// its Russian original, UTF-8 in the source as cp() takes it; the look-up gives
// the code page 866 bytes of the machine's language: the original's own bytes
// for the original (so that its run stays what it always was), the catalogue's
// translation otherwise.
//
//   menu.addMenuItem(tr("Следующий шаг"));
//
// The build collects the texts to translate from the calls of tr() and trNoop()
// (xgettext), so each is given a literal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velt::texts {

// The original's language: its texts are the program's own.
inline constexpr const char* kOriginalLanguage = "ru";

// The text in the machine's language (platform::dos::Config::language).  A text
// that the language's catalogue lacks comes out as the original.
std::string tr(std::string_view original);

// Marks a literal as a text for the catalogue where it is stored before it is
// looked up (a table of lines); returns it unchanged.
constexpr const char* trNoop(const char* original) { return original; }

// The languages the program has texts for: the original's ("ru") and one for
// each compiled-in catalogue.
std::vector<std::string> languages();

}  // namespace velt::texts
