#include "host/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace host {
namespace {

void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  put16(p, static_cast<uint16_t>(v));
  put16(p + 2, static_cast<uint16_t>(v >> 16));
}

// The 44-byte header of a PCM WAV file with `dataBytes` of samples.
std::vector<uint8_t> header(uint32_t dataBytes) {
  std::vector<uint8_t> h(44);
  std::memcpy(&h[0], "RIFF", 4);
  put32(&h[4], 36 + dataBytes);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  put32(&h[16], 16);  // format chunk size
  put16(&h[20], 1);   // PCM
  put16(&h[22], 1);   // mono
  put32(&h[24], WavWriter::kSampleRate);
  put32(&h[28], WavWriter::kSampleRate * 2);  // bytes per second
  put16(&h[32], 2);                           // bytes per sample frame
  put16(&h[34], 16);                          // bits per sample
  std::memcpy(&h[36], "data", 4);
  put32(&h[40], dataBytes);
  return h;
}

}  // namespace

WavWriter::WavWriter() = default;
WavWriter::~WavWriter() {
  if (file_) std::fclose(file_);
}

bool WavWriter::open(const std::string& file, std::string& error) {
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) {
    error = file + ": " + std::strerror(errno);
    return false;
  }
  name_ = file;
  auto h = header(0);
  if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) fail();
  wave_.setFrequency(platform::speaker::frequency());
  return true;
}

void WavWriter::fail() {
  failed_ = true;
  failure_ = name_ + ": " + (errno ? std::strerror(errno) : "cannot write the WAV file");
}

void WavWriter::renderUntil(platform::MachineTime t) {
  const uint64_t target = (t > origin_ ? t - origin_ : 0) * kSampleRate / platform::kMicrosPerSecond;
  int16_t buffer[4096];
  while (samples_ < target && !failed_) {
    const int n = static_cast<int>(std::min<uint64_t>(target - samples_, 4096));
    wave_.render(buffer, n);
    // Samples are little-endian in the file, as they are in memory here.
    if (std::fwrite(buffer, sizeof(int16_t), n, file_) != static_cast<size_t>(n)) fail();
    samples_ += n;
  }
}

void WavWriter::startAt(platform::MachineTime t, unsigned hz) {
  if (!file_ || samples_ > 0) return;
  origin_ = t;
  wave_.setFrequency(hz);
}

void WavWriter::change(const platform::speaker::Change& change) {
  if (!file_) return;
  renderUntil(change.time);
  wave_.setFrequency(change.hz);
}

bool WavWriter::finish(platform::MachineTime end, std::string& error) {
  if (!file_) return true;
  renderUntil(end);
  wave_.setFrequency(0);
  // A short tail lets the last tone ramp down instead of stopping in a click.
  renderUntil(end + 5000);
  // RIFF sizes are 32-bit: a run longer than 13 hours keeps a truncated count.
  const uint64_t bytes = std::min<uint64_t>(samples_ * 2, 0xFFFFFFF0u);
  auto h = header(static_cast<uint32_t>(bytes));
  errno = 0;
  bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), file_) == h.size();
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (!ok && !failed_) fail();
  if (!ok) error = failure_;
  return ok;
}

}  // namespace host
