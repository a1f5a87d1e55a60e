// The texts that trace lines carry, tidied the way a reader sees them on the
// screen: no padding, one space between words, a status text's lines apart.
// Narration and subtitles both take their words from here.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace host::trace_text {

// Trims the ends, turns every run of blanks into one space and the other
// control codes into the characters the screen shows for them.
std::string tidy(std::string_view utf8);

// The window's lines, tidied, the empty ones left out.
std::vector<std::string> windowLines(const nlohmann::json& event);
// A status text's lines: code 1 starts a new line in the status strip.
std::vector<std::string> statusLines(const nlohmann::json& event);
// Whether a window line brings the window onto the screen (plainly or with an
// effect), or takes it away.
bool windowAppears(const nlohmann::json& event);
bool windowGoes(const nlohmann::json& event);

std::string stringField(const nlohmann::json& event, const char* key);

}  // namespace host::trace_text
