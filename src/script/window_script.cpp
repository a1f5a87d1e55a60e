// The script of the run: opening, playing a section block by block, the commands,
// and closing.
#include "script/window_script.h"

#include <new>
#include <string>
#include <vector>

#include "pacing/pacing.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/speaker.h"
#include "platform/trace.h"
#include "screen/graphics_settings.h"
#include "script/effects.h"

namespace velt::script {

namespace dos = platform::dos;
namespace graph = platform::graph;
namespace trace = platform::trace;

// Never destroyed: its lists live on the DOS heap, which may be gone by the time
// static destructors run.
WindowScript& windowScript = *new WindowScript();

void openScript(std::string_view fileName) { windowScript.openScript(fileName); }
void playSection() { windowScript.playSection(); }
void closeScript() { windowScript.closeScript(); }

void resetWindowScript() {
  // Built again in place: every reference to the one script stays valid, and no
  // member can be left out of the reset.
  windowScript.~WindowScript();
  new (&windowScript) WindowScript();
  resetPresets();
}

void WindowScript::openScript(std::string_view fileName) { openSource(openScriptFile(fileName)); }

void WindowScript::openSource(std::unique_ptr<RecordSource> source) {
  source_ = std::move(source);
  reader_.attach(source_.get());
  static_cast<ScriptAttributes&>(*this) = ScriptAttributes{};
  resetPresets();
  // Fresh lists: whatever they held belonged to an earlier machine.
  lines.init();
  commands.init();
  shown = false;
  sectionEnded = false;
  width = height = textWidth = textHeight = 0;
  toneLow = toneHigh = 0;
  sectionNumber_ = 0;
  dos::randomize();
}

void WindowScript::closeScript() {
  if (shown) hideWindow();
  reader_.attach(nullptr);
  source_.reset();
  lines.done();
  commands.done();
}

bool WindowScript::readWindowBlock() {
  // A window still shown stays on the screen as part of the picture.
  shown = false;
  return reader_.readBlock(lines, commands, *this);
}

void WindowScript::playSection() {
  screen::pushGraphicsSettings();
  graph::setActivePage(0);
  sectionEnded = false;
  windowsShown_ = 0;
  trace::Event("section").str("op", "begin").num("n", ++sectionNumber_).emit();
  while (!sectionEnded) {
    if (!readWindowBlock()) {
      sectionEnded = true;
      break;
    }
    if (lines.count() == 0) continue;
    renderWindow();
    shownInBlock_ = false;
    while (commands.count() > 0) {
      Str command = commands.stringAt(1);
      runCommand(command);
      commands.deleteRecord(1);
    }
    if (shownInBlock_) ++windowsShown_;
  }
  trace::Event("section").str("op", "end").num("n", sectionNumber_).num("windows", windowsShown_).emit();
  graph::setActivePage(0);
  screen::popGraphicsSettings();
}

void WindowScript::runCommand(std::string_view record) {
  ScriptCommand c = parseCommand(record);
  if (!c.runs) return;
  switch (c.kind) {
    case CommandKind::Unknown:
      break;
    case CommandKind::Show:
      showWindow();
      break;
    case CommandKind::Hide:
      hideWindow();
      break;
    case CommandKind::Wait:
      pacing::pauseMs(65535);
      break;
    case CommandKind::Pause:
      pacing::pauseMs(static_cast<uint16_t>(c.a));
      break;
    case CommandKind::ZigzagShow:
    case CommandKind::ZigzagHide:
    case CommandKind::SpiralShow:
    case CommandKind::SpiralHide:
      toneLow = static_cast<uint16_t>(c.a);
      toneHigh = static_cast<uint16_t>(c.b);
      if (c.kind == CommandKind::ZigzagShow) zigzagShow(*this);
      if (c.kind == CommandKind::ZigzagHide) zigzagHide(*this);
      if (c.kind == CommandKind::SpiralShow) spiralShow(*this);
      if (c.kind == CommandKind::SpiralHide) spiralHide(*this);
      break;
    case CommandKind::Move:
      moveWindow(c.a, c.b, c.steps, c.delay);
      break;
    case CommandKind::Break:
      closeScript();
      dos::halt(0, dos::EndHow::Break);
  }
}

void WindowScript::toneStep() {
  // The span is taken as unsigned 16 bits; equal bounds give no offset.
  uint16_t span = static_cast<uint16_t>(toneHigh - toneLow);
  pacing::playTone(static_cast<uint16_t>(toneLow + dos::random(span)));
}

void WindowScript::noteShown() { shownInBlock_ = true; }

void WindowScript::traceWindow(const char* op) {
  if (!trace::enabled()) return;
  // The window's lines, so that a reader of the trace knows what it says.
  std::vector<std::string> text;
  containers::ListCursor cursor;
  lines.startAt(1, cursor);
  Str line;
  while (lines.nextString(cursor, line)) text.push_back(line);
  trace::Event("window")
      .str("op", op)
      .num("x", x)
      .num("y", y)
      .num("width", width)
      .num("height", height)
      .strs("text", text)
      .emit();
}

}  // namespace velt::script
