/*
 * Picks a recording format from the file name's extension alone; the file itself is never opened.
 */
#include "host/recording_kind.h"

#include <cctype>

namespace host {

std::string lowerCaseExtension(const std::string& file) {
  const auto slash = file.rfind('/');
  const auto dot = file.rfind('.');
  // A dot before the last slash belongs to a directory: "out.d/tour" has no extension, while
  // "out.d/tour.GIF" gives "gif".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = file.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

std::optional<RecordingKind> recordingKindOf(const std::string& file) {
  const std::string ext = lowerCaseExtension(file);
  if (ext == "gif") return RecordingKind::Gif;
  if (ext == "mp4") return RecordingKind::Mp4;
  if (ext == "webm") return RecordingKind::WebM;
  if (ext == "mkv") return RecordingKind::Matroska;
  return std::nullopt;
}

}  // namespace host
