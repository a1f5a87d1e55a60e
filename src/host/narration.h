// Narration: what appears on the screen as lines of text, for a terminal or a
// screen reader.  Each trace line of the program becomes zero or more UTF-8
// lines: a window's text when it appears, a notice, a status text, a menu with
// its title and items and then the item chosen, a dialog with its title and then
// the fields as entered.  The hosts feed it every trace line in order.
#pragma once

#include <string>
#include <vector>

namespace host {

class Narrator {
 public:
  // The words around the program's texts ("Меню", "Отказ") in the edition's
  // language: "ru" or "en".
  explicit Narrator(const std::string& lang = "ru");

  // The lines to say for one trace line (a JSON object); none for lines that
  // show nothing to read, or that are not JSON.
  std::vector<std::string> narrate(const std::string& traceLine);

 private:
  // The items of every menu open now, the innermost last, so that the item
  // chosen can be named when its menu closes.
  std::vector<std::vector<std::string>> menus_;
  struct Words {
    const char* menu;
    const char* chosen;
    const char* dialog;
    const char* entered;
    const char* cancelled;
  };
  Words words_;
};

}  // namespace host
