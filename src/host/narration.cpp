/*
 * Turns one trace line at a time into the lines to say, choosing by the event's "ev" and, for
 * menus, dialogs and notices, its "op". The lines must come in the program's order, because an
 * opened menu leaves its items on a stack and the closing line brings only a number, which is
 * looked up in the items on top. Nothing else is remembered between calls.
 */
#include "host/narration.h"

#include <nlohmann/json.hpp>

#include "host/trace_text.h"

namespace host {
namespace {

constexpr int kEnter = 13;

// "Меню: Кто Вы ?" or "Меню" for a menu without a title.
std::string titled(const char* what, const std::string& title) {
  return title.empty() ? std::string(what) : std::string(what) + ": " + title;
}

}  // namespace

// A language other than "en" gets the Russian words.
Narrator::Narrator(const std::string& lang)
    : words_(lang == "en" ? Words{"Menu", "Chosen: ", "Dialog", "Entered: ", "Cancelled"}
                          : Words{"Меню", "Выбрано: ", "Диалог", "Введено: ", "Отказ"}) {}

std::vector<std::string> Narrator::narrate(const std::string& traceLine) {
  namespace tt = trace_text;
  std::vector<std::string> out;
  // With exceptions turned off, a broken line parses to a discarded value, which is no object
  // either, so one test covers both.
  const auto event = nlohmann::json::parse(traceLine, nullptr, false);
  if (!event.is_object()) return out;
  const std::string ev = tt::stringField(event, "ev");
  const std::string op = tt::stringField(event, "op");

  if (ev == "window") {
    if (tt::windowAppears(event)) out = tt::windowLines(event);
  } else if (ev == "notice") {
    if (op == "show") {
      std::string text = tt::tidy(tt::stringField(event, "text"));
      if (!text.empty()) out.push_back(std::move(text));
    }
  } else if (ev == "status") {
    out = tt::statusLines(event);
  } else if (ev == "menu" && op == "open") {
    out.push_back(titled(words_.menu, tt::tidy(tt::stringField(event, "title"))));
    std::vector<std::string> items;
    if (auto it = event.find("items"); it != event.end() && it->is_array()) {
      // An item that is not text keeps its place as an empty string, so that the numbers of those
      // after it still fit.
      for (const auto& item : *it) items.push_back(item.is_string() ? tt::tidy(item.get<std::string>()) : "");
    }
    for (const auto& item : items) {
      if (!item.empty()) out.push_back("  " + item);
    }
    menus_.push_back(std::move(items));
  } else if (ev == "menu" && op == "close") {
    std::vector<std::string> items;
    if (!menus_.empty()) {
      items = std::move(menus_.back());
      // Popped even when the menu is cancelled, or the menu around it would be read with the wrong
      // items.
      menus_.pop_back();
    }
    const int key = event.value("key", 0);
    const int item = event.value("item", 0);  // from 1
    if (key != kEnter) {
      // Item 2 is items[1]; a number out of range or a blank item says nothing.
      out.push_back(words_.cancelled);
    } else if (item >= 1 && item <= static_cast<int>(items.size()) && !items[item - 1].empty()) {
      out.push_back(words_.chosen + items[item - 1]);
    }
  } else if (ev == "dialog" && op == "open") {
    out.push_back(titled(words_.dialog, tt::tidy(tt::stringField(event, "title"))));
  } else if (ev == "dialog" && op == "close") {
    if (event.value("key", 0) != kEnter) {
      out.push_back(words_.cancelled);
    } else if (auto it = event.find("fields"); it != event.end() && it->is_array()) {
      for (const auto& field : *it) {
        std::string text = field.is_string() ? tt::tidy(field.get<std::string>()) : "";
        if (!text.empty()) out.push_back(words_.entered + text);
      }
    }
  }
  return out;
}

}  // namespace host
