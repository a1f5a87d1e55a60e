// The page's settings from its address: ?seed=N&clock=HH:MM:SS&lang=en&start=T&virtual=1&trace=1.
// Every parameter is one row of a table (name, what it sets, what it means), so
// that a new one is one more row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/options.h"

namespace host::web {

struct WebParams {
  Options options;           // the machine: seed, time of day, the edition's language
  bool virtualTime = false;  // as fast as the page allows, for tests
  bool trace = false;        // the trace lines shown in the page and kept in veltdemo.trace
};

struct ParamRow {
  std::string_view name;
  std::string_view meaning;
  // Sets the value; false, with `error`, when the value is not one.
  bool (*apply)(const std::string& value, WebParams& params, std::string& error);
};

// The table of the page's parameters.
const std::vector<ParamRow>& paramTable();

// Reads a query string ("?a=1&b=2", the "?" optional; values percent-encoded).
// Unknown names and bad values are left out, each with a warning.
WebParams parseQuery(std::string_view query, std::vector<std::string>& warnings);

}  // namespace host::web
