// What --record writes, chosen by the file's extension.
#pragma once

#include <optional>
#include <string>

namespace host {

enum class RecordingKind { Gif, Mp4, WebM, Matroska };

// The file name's extension in lower case, without its dot; empty without one.
std::string lowerCaseExtension(const std::string& file);

// .gif, .mp4, .webm, .mkv in any case; nullopt for any other name.
std::optional<RecordingKind> recordingKindOf(const std::string& file);

}  // namespace host
