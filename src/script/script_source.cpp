// Compiling and decompiling the text form.
#include "script/script_source.h"

#include <cstdio>
#include <optional>

#include "platform/cp866.h"
#include "script/script_file.h"

namespace velt::script {

namespace cp866 = platform::cp866;

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isHexEscape(std::string_view s, size_t i) {
  // The bound comes first, so the later tests never index past the end. A cut-off "\x4" at the end
  // of a line is therefore no escape and stays three plain characters.
  return i + 3 < s.size() && s[i] == '\\' && s[i + 1] == 'x' && hexValue(s[i + 2]) >= 0 && hexValue(s[i + 3]) >= 0;
}

// Bytes written as escapes: the control range, DEL, and the non-breaking space
// (which an editor would show as a blank).
bool needsEscape(uint8_t b) { return b < 32 || b == 127 || b == 255; }

std::string hexEscape(uint8_t b) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "\\x%02X", b);
  return buf;
}

// Length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
size_t sequenceLength(uint8_t lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// The code point of a well-formed UTF-8 sequence (no overlong form, no surrogate),
// for messages; nullopt for a malformed one.
std::optional<char32_t> codePointOf(std::string_view seq) {
  auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(seq[i])); };
  // A sequence clipped by the end of the line is shorter than its lead byte announces and is
  // refused here, before the code below indexes its later bytes. The caller passes at least one
  // byte, which seq[0] needs.
  if (seq.size() != sequenceLength(static_cast<uint8_t>(seq[0])) || seq.size() < 2) return std::nullopt;
  for (size_t i = 1; i < seq.size(); ++i)
    if ((b(i) & 0xC0) != 0x80) return std::nullopt;
  char32_t cp = 0;
  char32_t min = 0;
  switch (seq.size()) {
    case 2:
      cp = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F), min = 0x80;
      break;
    case 3:
      cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F), min = 0x800;
      break;
    default:
      cp = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F), min = 0x10000;
  }
  // Each length has a smallest code point it may carry: C0 80 decodes to 0, which is below 0x80,
  // so it is refused as overlong.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

}  // namespace

std::string recordToSource(std::string_view record) {
  std::string out;
  for (size_t i = 0; i < record.size(); ++i) {
    auto b = static_cast<uint8_t>(record[i]);
    bool last = i + 1 == record.size();
    if (needsEscape(b) || (b == ' ' && last)) {
      // A blank at the end is escaped so that no editor trims it away.
      out += hexEscape(b);
    } else if (b == '\\') {
      // Doubled only where it would otherwise start an escape.
      bool nextStartsEscape = false;
      if (!last) {
        auto n = static_cast<uint8_t>(record[i + 1]);
        // These are the cases where the output after this backslash begins with another backslash,
        // or where "x" and two hex digits follow literally. A backslash and a tab written as
        // "\\x09" would read back as a backslash and the text "x09"; with the first one doubled,
        // "\\\x09" gives both bytes again.
        nextStartsEscape =
            n == '\\' || needsEscape(n) || (n == ' ' && i + 2 == record.size()) ||
            (n == 'x' && i + 3 < record.size() && hexValue(record[i + 2]) >= 0 && hexValue(record[i + 3]) >= 0);
      }
      out += nextStartsEscape ? "\\\\" : "\\";
    } else {
      out += cp866::toUtf8(std::string_view(record).substr(i, 1));
    }
  }
  return out;
}

bool recordFromSource(std::string_view line, std::string& record, int& errorColumn, std::string& message) {
  record.clear();
  int column = 0;
  size_t i = 0;
  while (i < line.size()) {
    // Counts source characters, not bytes: a two-byte UTF-8 letter is one column, while the escape
    // branches add the rest of their width, so "\x41" takes four.
    ++column;
    if (line[i] == '\\') {
      if (isHexEscape(line, i)) {
        record += static_cast<char>(hexValue(line[i + 2]) * 16 + hexValue(line[i + 3]));
        i += 4;
        column += 3;
      } else if (i + 1 < line.size() && line[i + 1] == '\\') {
        record += '\\';
        i += 2;
        ++column;
      } else {
        record += '\\';
        ++i;
      }
      continue;
    }
    // At least 1, so the loop always advances, and never more than the line still holds.
    size_t n = std::min(sequenceLength(static_cast<uint8_t>(line[i])), line.size() - i);
    std::string_view seq = line.substr(i, n);
    auto byte = cp866::fromUtf8(seq);
    // One source character must give exactly one record byte, since only the first byte of the
    // result is stored.
    if (!byte || byte->size() != 1) {
      errorColumn = column;
      char buf[96];
      if (auto cp = codePointOf(seq))
        std::snprintf(buf, sizeof buf, "character U+%04X has no code page 866 byte", static_cast<unsigned>(*cp));
      else
        std::snprintf(buf, sizeof buf, "malformed UTF-8");
      message = buf;
      return false;
    }
    record += (*byte)[0];
    i += n;
  }
  return true;
}

bool compileScriptSource(std::string_view utf8, std::string& winBytes, SourceError& error) {
  winBytes.clear();
  // Left in place, the mark would be taken for the first character of the first record.
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t end = utf8.find('\n', pos);
    std::string_view line = utf8.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // A line feed ends a record rather than separating two: "a\nb\n" gives two records, not a
    // third empty one, while "a\n\n" gives "a" and an empty record.
    pos = end == std::string_view::npos ? utf8.size() : end + 1;
    ++lineNumber;
    // Only a raw CR is dropped. One that belongs to the record is written as "\x0D" by
    // recordToSource and survives.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string record;
    int column = 0;
    std::string message;
    if (!recordFromSource(line, record, column, message)) {
      error = SourceError{lineNumber, column, message};
      return false;
    }
    // Measured after the escapes are resolved, so "\x41" counts as one byte. The test has to come
    // before encodeRecord, which would cut the tail without a word.
    if (record.size() > 255) {
      error = SourceError{lineNumber, 0, "record of " + std::to_string(record.size()) + " bytes; at most 255 fit"};
      return false;
    }
    winBytes += encodeRecord(record);
  }
  return true;
}

ScriptRecords splitRecords(std::string_view winBytes) {
  ScriptRecords out;
  size_t pos = 0;
  while (pos < winBytes.size()) {
    size_t length = static_cast<uint8_t>(winBytes[pos]);
    // The offset is that of the length byte, not of the text behind it.
    out.offsets.push_back(static_cast<uint32_t>(pos));
    ++pos;
    // When a length byte is the very last byte, pos equals the size and nothing is available: a
    // final 5 adds an empty record with promised 5 and available 0.
    size_t available = std::min(length, winBytes.size() - pos);
    out.records.push_back(maskRecordText(winBytes.substr(pos, available)));
    pos += available;
    if (available < length) {
      out.truncated = true;
      out.promised = length;
      out.available = available;
    }
  }
  return out;
}

bool decompileScript(std::string_view winBytes, std::string& utf8, std::string& error) {
  utf8.clear();
  ScriptRecords split = splitRecords(winBytes);
  // The short record was still added to the lists, so their size is its 1-based number and
  // offsets.back() is its position.
  if (split.truncated) {
    error = "record " + std::to_string(split.records.size()) + " at byte " + std::to_string(split.offsets.back()) +
            " promises " + std::to_string(split.promised) + " bytes, but only " + std::to_string(split.available) +
            " remain";
    return false;
  }
  // Every record gets its line feed, the last one too; without it a final empty record would
  // vanish when the text is compiled again.
  for (const auto& r : split.records) utf8 += recordToSource(r) + "\n";
  return true;
}

}  // namespace velt::script
