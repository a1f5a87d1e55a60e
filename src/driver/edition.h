// The editions of the demonstration: the Russian original and its translations.
// The host picks one (--lang) and hands its language to the machine
// (platform::dos::Config::language); the program reads it back from there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "texts/texts.h"

namespace velt::driver {

// The original's language: its texts are the program's own, its window script is
// veltdemo.win.
constexpr const char* kOriginalLanguage = texts::kOriginalLanguage;

// Every language the demonstration can be shown in, the original first.
const std::vector<std::string>& editionLanguages();
bool isEditionLanguage(std::string_view language);

// The window script of an edition: "veltdemo.win" for the original,
// "veltdemo.LANG.win" for a translation.
std::string scriptFileNameFor(std::string_view language);
// The one of the machine's language.
std::string scriptFileName();

}  // namespace velt::driver
