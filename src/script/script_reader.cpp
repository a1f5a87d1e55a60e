// The block reader.  The end of the source is tested right after each record is
// read and before it is interpreted, so the last record counts only when it is a
// section separator.
#include "script/script_file.h"

namespace velt::script {

void ScriptReader::attach(RecordSource* source) {
  source_ = source;
  record_.clear();
  offset_ = 0;
  atEnd_ = source_ == nullptr || source_->atEnd();
}

void ScriptReader::read() {
  offset_ = source_->position();
  record_ = source_->next();
  atEnd_ = source_->atEnd();
}

bool ScriptReader::readBlock(containers::StringList& lines, containers::StringList& commands, ScriptAttributes& a) {
  lines.done();
  commands.done();
  // Once the end is reached every later section is empty.
  if (atEnd_) return false;
  do read();
  while (!atEnd_ && markerOf(record_) != kBlockOpen && markerOf(record_) != kSectionEnd);
  if (markerOf(record_) == kSectionEnd || atEnd_) return false;
  if (observer_) observer_->blockOpened(offset_);

  read();
  while (!atEnd_ && markerOf(record_) == kAttributeMarker) {
    AttributeResult result = applyAttribute(record_, a);
    if (observer_) observer_->attribute(offset_, record_, result);
    read();
  }
  while (!atEnd_ && markerOf(record_) != kCommandMarker && markerOf(record_) != kBlockClose) {
    lines.addString(record_);
    if (observer_) observer_->textLine(offset_, record_);
    read();
  }
  while (!atEnd_ && markerOf(record_) == kCommandMarker) {
    commands.addString(record_);
    if (observer_) observer_->command(offset_, record_);
    read();
  }
  while (!atEnd_ && markerOf(record_) != kBlockClose) read();
  return true;
}

}  // namespace velt::script
