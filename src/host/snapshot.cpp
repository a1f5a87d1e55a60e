/*
 * Writes the current screen to a file as text or as a picture. writeSnapshot chooses by the file
 * name: a .txt ending in either case takes the text screen, and other names go through
 * captureScreen into writePng. Both paths report failure by returning false with the file name and
 * a reason in error. The "%n" helpers only work on strings; the caller supplies the number.
 */
#include "host/snapshot.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

// Only `s` is folded to lower case, so `suffix` must be passed in lower case: "A.TXT" ends with
// ".txt".
bool endsWith(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = s[s.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

bool writePng(const std::string& file, const ScreenImage& image, std::string& error) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    error = file + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    error = file + ": out of memory";
    return false;
  }
  // Rows packed two pixels to a byte, built before the jump point so that no
  // object with a destructor lives across setjmp.
  std::vector<uint8_t> packed(kScreenWidth / 2 * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; x += 2) {
      // The left pixel takes the high four bits: pixels 3 and 10 become 0x3A. Values must stay
      // below 16, or the right pixel would spill into the left one.
      packed[y * kScreenWidth / 2 + x / 2] =
          static_cast<uint8_t>(image.pixels[y * kScreenWidth + x] << 4 | image.pixels[y * kScreenWidth + x + 1]);
    }
  }
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    // Colours are 0xRRGGBB and each cast keeps the low eight bits: 0xAA5500 gives 0xAA, 0x55 and
    // 0.
    palette[i].red = static_cast<png_byte>(image.colours[i] >> 16);
    palette[i].green = static_cast<png_byte>(image.colours[i] >> 8);
    palette[i].blue = static_cast<png_byte>(image.colours[i]);
  }
  // libpng reports an error in the calls below by jumping back here with a nonzero result, so this
  // branch does their cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = file + ": cannot write the PNG";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) png_write_row(png, &packed[y * kScreenWidth / 2]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only now, so a full disk can first show here.
  if (std::fclose(f) != 0) {
    error = file + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool writeSnapshot(const std::string& file, platform::MachineTime now, std::string& error) {
  if (endsWith(file, ".txt")) {
    const std::string text = textScreenUtf8();
    // Cleared so that an older error is not reported for this write. If err is still 0 when fclose
    // fails, the message uses the errno that fclose left.
    errno = 0;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    const bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int err = errno;
    if ((f && std::fclose(f) != 0) || !ok) {
      error = file + ": " + std::strerror(err ? err : errno);
      return false;
    }
    return true;
  }
  ScreenImage image;
  captureScreen(now, image);
  return writePng(file, image, error);
}

bool isNumberedName(const std::string& pattern) { return pattern.find("%n") != std::string::npos; }

std::string numberedName(const std::string& pattern, int number) {
  std::string out = pattern;
  for (size_t at = out.find("%n"); at != std::string::npos; at = out.find("%n", at)) {
    std::string n = std::to_string(number);
    out.replace(at, 2, n);
    // The search goes on behind the inserted digits: "a%n-%n" with 12 becomes "a12-12".
    at += n.size();
  }
  return out;
}

}  // namespace host
