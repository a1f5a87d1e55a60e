// Records as stored: a plain length byte and the masked text.  The two sources
// (the DOS file, memory) and opening the script file.
#include "platform/dos.h"
#include "script/script_file.h"

namespace velt::script {

namespace dos = platform::dos;

std::string maskRecordText(std::string_view text) {
  std::string out(text);
  // Working on uint8_t keeps the exclusive-or on plain byte values: 'A' (0x41) becomes 0xE6, and
  // 0xE6 becomes 0x41 again.
  for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ kScriptMask);
  return out;
}

std::string encodeRecord(std::string_view text) {
  // The length has to fit one byte. Without the cut a 300-byte text would store the length 44, and
  // a reader would take its 45th byte for the length of the next record.
  if (text.size() > 255) text = text.substr(0, 255);
  std::string out(1, static_cast<char>(text.size()));
  return out + maskRecordText(text);
}

Str DosRecordSource::next() {
  uint8_t length = 0;
  uint32_t got = 0;
  if (file_.read(&length, 1, &got) != 0 || got != 1) dos::runError(100);
  Str text(length, '\0');
  // A zero length is a valid empty record, so nothing more is read for it.
  if (length > 0 && (file_.read(text.data(), length, &got) != 0 || got != length)) dos::runError(100);
  return maskRecordText(text);
}

Str MemoryRecordSource::next() {
  if (pos_ >= bytes_.size()) {
    truncated_ = true;
    return Str();
  }
  size_t length = static_cast<uint8_t>(bytes_[pos_++]);
  // A record cut short gives what is left; pos_ then stands at the end, so atEnd() turns true.
  size_t available = std::min(length, bytes_.size() - pos_);
  if (available < length) truncated_ = true;
  Str text = maskRecordText(std::string_view(bytes_).substr(pos_, available));
  pos_ += available;
  return text;
}

std::string forceWinExtension(std::string_view name) {
  // A dot with a backslash somewhere after it belongs to a directory name, not to an extension,
  // and is left alone.
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && name.find('\\', dot) == std::string_view::npos)
    return std::string(name.substr(0, dot)) + ".WIN";
  return std::string(name) + ".WIN";
}

std::unique_ptr<RecordSource> openScriptFile(std::string_view name) {
  constexpr uint8_t kDirectory = 0x10, kVolumeLabel = 0x08;
  std::string dosName = forceWinExtension(name);
  auto attributes = dos::fileAttributes(dosName);
  if (!attributes || (*attributes & (kDirectory | kVolumeLabel)) != 0) {
    dos::writeConsoleLine("Window file not found.");
    dos::halt(1, dos::EndHow::Error);
  }
  dos::File file;
  if (int rc = file.open(dosName); rc != 0) dos::runError(rc);
  return std::make_unique<DosRecordSource>(std::move(file));
}

}  // namespace velt::script
