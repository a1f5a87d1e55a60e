/*
 * Turns the page's query string into a WebParams, starting from the defaults and changing only
 * what the query names. parseQuery splits the text into pairs, decodes each half, finds the row of
 * that name in paramTable and calls its apply function. An apply function writes to the params
 * only once the value has passed its check, so a refused one leaves the setting as it was and its
 * error text becomes a warning.
 */
#include "host/web/web_params.h"

#include <charconv>
#include <cstdint>

#include "driver/edition.h"
#include "host/seek_target.h"

namespace host::web {
namespace {

// The -1 for a character that is no hex digit is what decode tests before it combines two digits.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// application/x-www-form-urlencoded: "+" is a space, "%XX" a byte; a "%" not
// followed by two hex digits stands for itself.
std::string decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, a "/"; the loop's own step then passes the "%" and the 2
      // added here passes the digits.
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// An empty value counts as on, so "?trace" means the same as "?trace=1".
bool applyFlag(const std::string& value, bool& flag, std::string& error) {
  if (value == "1" || value == "true" || value.empty()) {
    flag = true;
  } else if (value == "0" || value == "false") {
    flag = false;
  } else {
    error = "'" + value + "' is not 1 or 0";
    return false;
  }
  return true;
}

bool applySeed(const std::string& value, WebParams& params, std::string& error) {
  uint32_t seed = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
  // from_chars stops at the first character that does not fit, so "12x" parses as 12 and only the
  // test of `end` refuses it; a minus sign or a number above 32 bits comes back in `ec`.
  if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
    error = "'" + value + "' is not a number from 0 to 4294967295";
    return false;
  }
  params.options.seed = seed;
  return true;
}

bool applyClock(const std::string& value, WebParams& params, std::string& error) {
  auto second = parseClock(value, error);
  if (!second) return false;
  params.options.startSecondOfDay = *second;
  return true;
}

bool applyLang(const std::string& value, WebParams& params, std::string& error) {
  if (!velt::driver::isEditionLanguage(value)) {
    error = "there is no '" + value + "' edition";
    return false;
  }
  params.options.lang = value;
  return true;
}

bool applyStart(const std::string& value, WebParams& params, std::string& error) {
  auto target = parseSeekTarget(value, error);
  if (!target) return false;
  params.options.startAt = *target;
  return true;
}

}  // namespace

const std::vector<ParamRow>& paramTable() {
  // Built once and kept, so the row pointer parseQuery takes stays valid after its search loop.
  static const std::vector<ParamRow> table = {
      {"seed", "fixed seed of the random numbers (a repeatable run)", applySeed},
      {"clock", "time of day at power-on, HH:MM:SS", applyClock},
      {"lang", "the edition: ru (the original, the default) or en", applyLang},
      {"start", "where the tour starts: SECONDS, section:N or scene:NAME", applyStart},
      {"virtual", "1: virtual time, as fast as the page allows (for tests)",
       [](const std::string& v, WebParams& p, std::string& e) { return applyFlag(v, p.virtualTime, e); }},
      {"trace", "1: each trace line shown in the page and kept in veltdemo.trace",
       [](const std::string& v, WebParams& p, std::string& e) { return applyFlag(v, p.trace, e); }},
  };
  return table;
}

WebParams parseQuery(std::string_view query, std::vector<std::string>& warnings) {
  WebParams params;
  if (!query.empty() && query[0] == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // Without the npos case, amp + 1 would wrap to 0 and the last pair would be read for ever.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    // Decoding comes after the split, so "%26" and "%3D" can put "&" and "=" inside a value.
    const std::string name = decode(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1));
    const ParamRow* row = nullptr;
    for (const auto& r : paramTable()) {
      if (r.name == name) row = &r;
    }
    if (!row) {
      warnings.push_back("unknown parameter '" + name + "' left out");
      continue;
    }
    std::string error;
    if (!row->apply(value, params, error)) warnings.push_back(name + ": " + error + "; left out");
  }
  return params;
}

}  // namespace host::web
