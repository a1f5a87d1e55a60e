// Attribute lines, the defaults and the three presets.
#include <algorithm>
#include <iterator>
#include <type_traits>
#include <variant>

#include "script/script_file.h"

namespace velt::script {

// One set of slots for all attribute objects: "save" copies the preset part of the current
// attributes into a slot, "restore" copies it back, and resetPresets puts all three at the
// defaults.
std::array<ScriptPreset, 3> presets;

// Assigning through the base reference replaces only the ScriptPreset part, so a member declared
// in ScriptAttributes itself keeps its value.
void applyDefaults(ScriptAttributes& a) { static_cast<ScriptPreset&>(a) = ScriptPreset{}; }

// The conversion to the base type copies the preset part and drops the rest.
ScriptPreset presetOf(const ScriptAttributes& a) { return a; }

void applyPreset(ScriptAttributes& a, const ScriptPreset& p) { static_cast<ScriptPreset&>(a) = p; }

void resetPresets() { presets.fill(ScriptPreset{}); }

namespace {

// A byte value outside 0..255 keeps its low 8 bits.
bool setField(std::string_view value, uint8_t& field) {
  auto v = parseInteger(value);
  if (!v) return false;
  // 300 is stored as 44, and -1 becomes 65535 and then 255.
  field = static_cast<uint8_t>(static_cast<uint16_t>(*v) & 0xFF);
  return true;
}

bool setField(std::string_view value, int16_t& field) {
  auto v = parseInteger(value);
  // Returning before the assignment leaves the old value in place, which the checker's "nothing
  // changes" warning relies on.
  if (!v) return false;
  field = *v;
  return true;
}

bool setField(std::string_view value, double& field) {
  auto v = parseReal(value);
  if (!v) return false;
  field = *v;
  return true;
}

// "on" or "off".
bool setField(std::string_view value, bool& field) {
  auto v = parseSwitch(value);
  if (!v) return false;
  field = *v;
  return true;
}

// The first blank-separated word names slot 1, 2 or 3 (index 0..2); any other
// number, however large (65537 too), names none.
std::optional<int> slotOf(std::string_view value) {
  // Without a blank, find gives npos and the whole value is taken; "2 abc" gives the word "2" and
  // so index 1.
  auto v = parseInteger32(value.substr(0, value.find(' ')));
  if (!v || *v < 1 || *v > 3) return std::nullopt;
  return *v - 1;
}

// The keywords that do more than set one field.
enum class Action { WindowShadow, Save, Restore, Default };

// One attribute: its keyword, and the field it sets (read as the field's type
// is: an integer, a byte, a real number or a switch) or what it does.
struct AttributeRule {
  std::string_view keyword;
  // The type of the member pointer picks the alternative and, in applyAttribute, the setField
  // overload. A field of a new type therefore needs both a new alternative and an overload.
  std::variant<int16_t ScriptAttributes::*, uint8_t ScriptAttributes::*, double ScriptAttributes::*,
               bool ScriptAttributes::*, Action>
      effect;
};

// Keywords must be in lower case here, because applyAttribute lowers the record's keyword before
// it compares.
const AttributeRule kAttributes[] = {
    {"x", &ScriptAttributes::x},
    {"y", &ScriptAttributes::y},
    {"xsize", &ScriptAttributes::xsize},
    {"ysize", &ScriptAttributes::ysize},
    {"bkcolor", &ScriptAttributes::bkcolor},
    {"txtcolor", &ScriptAttributes::txtcolor},
    {"framecolor", &ScriptAttributes::framecolor},
    {"verttab", &ScriptAttributes::verttab},
    {"left", &ScriptAttributes::left},
    {"rigth", &ScriptAttributes::rigth},
    {"top", &ScriptAttributes::top},
    {"bottom", &ScriptAttributes::bottom},
    {"wshadowcolor", &ScriptAttributes::wshadowcolor},
    {"tshadowcolor", &ScriptAttributes::tshadowcolor},
    {"frame", &ScriptAttributes::frame},
    {"center", &ScriptAttributes::center},
    {"tshadow", &ScriptAttributes::tshadow},
    {"wshadow", Action::WindowShadow},
    {"save", Action::Save},
    {"restore", Action::Restore},
    {"default", Action::Default},
};

bool act(Action action, std::string_view value, ScriptAttributes& a) {
  switch (action) {
    case Action::WindowShadow: {
      bool on = false;
      // Parsing into a local first means a bad value leaves both shadow fields alone. The 8 is one
      // whole byte column, the unit in which the effects copy the window with its shadow.
      if (!setField(value, on)) return false;
      a.shadowRight = on ? 8 : 0;
      a.shadowDown = on ? 5 : 0;
      return true;
    }
    case Action::Save:
      if (auto slot = slotOf(value)) {
        presets[*slot] = presetOf(a);
        return true;
      }
      return false;
    case Action::Restore:
      if (auto slot = slotOf(value)) {
        // After resetPresets, restoring a slot that was not saved since has the same result as
        // "default".
        applyPreset(a, presets[*slot]);
        return true;
      }
      return false;
    case Action::Default:
      // The value is ignored, so this action cannot report BadValue.
      applyDefaults(a);
      return true;
  }
  return false;
}

}  // namespace

AttributeResult applyAttribute(std::string_view record, ScriptAttributes& a) {
  // The search starts at 1 because the first character is not part of the keyword. With "x 120"
  // after that character, the blank is at 2, the keyword is the 1 character before it and the
  // value is "120". The min below keeps substr from throwing on an empty record.
  size_t blank = record.find(' ', 1);
  std::string_view keyword = record.substr(std::min<size_t>(1, record.size()),
                                           blank == std::string_view::npos ? std::string_view::npos : blank - 1);
  const Str lower = containers::lowerCase866(keyword);
  const auto rule = std::find_if(std::begin(kAttributes), std::end(kAttributes),
                                 [&](const AttributeRule& r) { return r.keyword == lower; });
  if (rule == std::end(kAttributes)) return AttributeResult::UnknownKeyword;
  std::string_view value =
      blank == std::string_view::npos ? std::string_view() : trimControls(record.substr(blank + 1));

  const bool ok = std::visit(
      [&](auto effect) {
        // The test has to be made at compile time: a.*effect does not compile for an Action, nor
        // act for a member pointer.
        if constexpr (std::is_same_v<decltype(effect), Action>) {
          return act(effect, value, a);
        } else {
          return setField(value, a.*effect);
        }
      },
      rule->effect);
  return ok ? AttributeResult::Applied : AttributeResult::BadValue;
}

}  // namespace velt::script
