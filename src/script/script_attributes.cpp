// Attribute lines, the defaults and the three presets.
#include "script/script_file.h"

namespace velt::script {

std::array<ScriptPreset, 3> presets;

const std::array<std::string_view, 21> kAttributeKeywords = {
    "x",       "y",      "xsize",   "ysize",   "bkcolor", "txtcolor",     "framecolor",
    "verttab", "left",   "rigth",   "top",     "bottom",  "wshadowcolor", "tshadowcolor",
    "frame",   "center", "tshadow", "wshadow", "save",    "restore",      "default"};

void applyDefaults(ScriptAttributes& a) {
  ScriptAttributes defaults;
  defaults.x = a.x;
  defaults.y = a.y;
  a = defaults;
}

ScriptPreset presetOf(const ScriptAttributes& a) {
  return ScriptPreset{a.shadowRight, a.shadowDown, a.xsize,      a.ysize,  a.tshadowcolor, a.wshadowcolor,
                      a.bkcolor,     a.txtcolor,   a.framecolor, a.frame,  a.verttab,      a.left,
                      a.rigth,       a.top,        a.bottom,     a.center, a.tshadow};
}

void applyPreset(ScriptAttributes& a, const ScriptPreset& p) {
  a.shadowRight = p.shadowRight;
  a.shadowDown = p.shadowDown;
  a.xsize = p.xsize;
  a.ysize = p.ysize;
  a.tshadowcolor = p.tshadowcolor;
  a.wshadowcolor = p.wshadowcolor;
  a.bkcolor = p.bkcolor;
  a.txtcolor = p.txtcolor;
  a.framecolor = p.framecolor;
  a.frame = p.frame;
  a.verttab = p.verttab;
  a.left = p.left;
  a.rigth = p.rigth;
  a.top = p.top;
  a.bottom = p.bottom;
  a.center = p.center;
  a.tshadow = p.tshadow;
}

void resetPresets() { presets.fill(presetOf(ScriptAttributes{})); }

namespace {

// A byte value outside 0..255 keeps its low 8 bits.
bool setByte(std::string_view value, uint8_t& field) {
  auto v = parseInteger(value);
  if (!v) return false;
  field = static_cast<uint8_t>(static_cast<uint16_t>(*v) & 0xFF);
  return true;
}

bool setInteger(std::string_view value, int16_t& field) {
  auto v = parseInteger(value);
  if (!v) return false;
  field = *v;
  return true;
}

bool setReal(std::string_view value, double& field) {
  auto v = parseReal(value);
  if (!v) return false;
  field = *v;
  return true;
}

bool setSwitch(std::string_view value, bool& field) {
  auto v = parseSwitch(value);
  if (!v) return false;
  field = *v;
  return true;
}

// The first blank-separated word names slot 1, 2 or 3 (index 0..2); any other
// number, however large (65537 too), names none.
std::optional<int> slotOf(std::string_view value) {
  auto v = parseInteger32(value.substr(0, value.find(' ')));
  if (!v || *v < 1 || *v > 3) return std::nullopt;
  return *v - 1;
}

}  // namespace

AttributeResult applyAttribute(std::string_view record, ScriptAttributes& a) {
  size_t blank = record.find(' ', 1);
  std::string_view keyword = record.substr(std::min<size_t>(1, record.size()),
                                           blank == std::string_view::npos ? std::string_view::npos : blank - 1);
  Str lower = containers::lowerCase866(keyword);
  size_t index = 0;
  while (index < kAttributeKeywords.size() && kAttributeKeywords[index] != lower) ++index;
  if (index == kAttributeKeywords.size()) return AttributeResult::UnknownKeyword;
  std::string_view value =
      blank == std::string_view::npos ? std::string_view() : trimControls(record.substr(blank + 1));

  bool ok = false;
  switch (index) {
    case 0:
      ok = setInteger(value, a.x);
      break;
    case 1:
      ok = setInteger(value, a.y);
      break;
    case 2:
      ok = setReal(value, a.xsize);
      break;
    case 3:
      ok = setReal(value, a.ysize);
      break;
    case 4:
      ok = setByte(value, a.bkcolor);
      break;
    case 5:
      ok = setByte(value, a.txtcolor);
      break;
    case 6:
      ok = setByte(value, a.framecolor);
      break;
    case 7:
      ok = setInteger(value, a.verttab);
      break;
    case 8:
      ok = setInteger(value, a.left);
      break;
    case 9:
      ok = setInteger(value, a.rigth);
      break;
    case 10:
      ok = setInteger(value, a.top);
      break;
    case 11:
      ok = setInteger(value, a.bottom);
      break;
    case 12:
      ok = setByte(value, a.wshadowcolor);
      break;
    case 13:
      ok = setByte(value, a.tshadowcolor);
      break;
    case 14:
      ok = setByte(value, a.frame);
      break;
    case 15:
      ok = setSwitch(value, a.center);
      break;
    case 16:
      ok = setSwitch(value, a.tshadow);
      break;
    case 17: {
      bool on = false;
      ok = setSwitch(value, on);
      if (ok) {
        a.shadowRight = on ? 8 : 0;
        a.shadowDown = on ? 5 : 0;
      }
      break;
    }
    case 18:
      if (auto slot = slotOf(value)) {
        presets[*slot] = presetOf(a);
        ok = true;
      }
      break;
    case 19:
      if (auto slot = slotOf(value)) {
        applyPreset(a, presets[*slot]);
        ok = true;
      }
      break;
    case 20:
      applyDefaults(a);
      ok = true;
      break;
  }
  return ok ? AttributeResult::Applied : AttributeResult::BadValue;
}

}  // namespace velt::script
