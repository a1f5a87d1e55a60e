// Reading a recorded video back with FFmpeg's libraries: its streams, the
// picture at a moment as RGB, and the whole sound as mono samples.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace hosttest {

// Opens a recording with FFmpeg and answers questions about it for the tests. The constructor
// leaves one demuxer open for the object's lifetime, and the header queries read straight from it.
// Pictures and sound both go through a private decoding loop that hands each frame and its time to
// a callback. That loop and the packet count move the shared read position, so each first seeks
// back to the start, and calls can come in any order once ok() is true.
struct StreamInfo {
  AVMediaType type;
  std::string codec;
  int width = 0, height = 0, sampleRate = 0;
  AVRational aspect{0, 1};
  double seconds = 0;  // the stream's own duration, 0 when the container gives none
};

// Default values mean no frame qualified: rgb is then empty and must not be indexed.
struct DecodedPicture {
  double seconds = -1;  // the frame's time; -1 when there was none
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Packs a pixel as 0xRRGGBB from tightly packed rows of three bytes. With width 1440, pixel (1,
  // 2) starts at byte (2 * 1440 + 1) * 3 = 8643. x and y must lie inside the picture.
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  }
};

class VideoFile {
 public:
  explicit VideoFile(const std::string& file) {
    if (avformat_open_input(&format_, file.c_str(), nullptr, nullptr) < 0) return;
    if (avformat_find_stream_info(format_, nullptr) < 0) return;
    ok_ = true;
  }
  // Also runs after a failed open, when format_ is null and closing does nothing.
  ~VideoFile() { avformat_close_input(&format_); }
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  bool ok() const { return ok_; }
  // The container's duration is in microseconds; an unknown one is negative and becomes 0. Needs
  // an opened file.
  double seconds() const { return format_->duration > 0 ? format_->duration / 1e6 : 0; }

  std::vector<StreamInfo> streams() const {
    std::vector<StreamInfo> out;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      const AVStream* s = format_->streams[i];
      StreamInfo info{s->codecpar->codec_type, avcodec_get_name(s->codecpar->codec_id)};
      info.width = s->codecpar->width;
      info.height = s->codecpar->height;
      info.sampleRate = s->codecpar->sample_rate;
      info.aspect = s->codecpar->sample_aspect_ratio;
      if (s->duration > 0) info.seconds = static_cast<double>(s->duration) * av_q2d(s->time_base);
      out.push_back(info);
    }
    return out;
  }

  // The times of every picture, and the picture shown at `at` seconds (the last
  // frame at or before it), in RGB through the colours the stream declares.
  DecodedPicture pictureAt(double at, std::vector<double>* frameTimes = nullptr) {
    DecodedPicture picture;
    decode(AVMEDIA_TYPE_VIDEO, [&](AVFrame* frame, double t) {
      if (frameTimes) frameTimes->push_back(t);
      // Later frames are still timed but not converted. The microsecond of slack keeps a frame
      // whose computed time lands just above the requested one through rounding.
      if (t > at + 1e-6) return;
      // Each qualifying frame overwrites the one before, so the last one remains when decoding
      // ends.
      picture.seconds = t;
      picture.width = frame->width;
      picture.height = frame->height;
      picture.rgb.resize(static_cast<size_t>(frame->width) * frame->height * 3);
      SwsContext* sws =
          sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                         frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
      const int* table = sws_getCoefficients(frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
      // Input range follows the frame, output is full-range RGB; 0 and the two 1 << 16 values (1.0
      // in 16.16 fixed point) leave brightness, contrast and saturation unchanged.
      sws_setColorspaceDetails(sws, table, frame->color_range == AVCOL_RANGE_JPEG, table, 1, 0, 1 << 16, 1 << 16);
      uint8_t* planes[1] = {picture.rgb.data()};
      const int strides[1] = {frame->width * 3};
      sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
      sws_freeContext(sws);
    });
    return picture;
  }

  // The sound as mono float samples from time 0, and its rate.
  std::vector<float> sound(int& rate) {
    std::vector<float> out;
    rate = 0;
    decode(AVMEDIA_TYPE_AUDIO, [&](AVFrame* frame, double t) {
      rate = frame->sample_rate;
      // The encoder's priming samples come before time 0.
      const int skip = t < 0 ? static_cast<int>(-t * rate + 0.5) : 0;
      // Rounds to the nearest sample: 0.5 s at 48000 Hz gives index 24000. A negative time gives
      // 0, its early samples being skipped instead: -0.0065 s skips 312.
      const size_t at = static_cast<size_t>(std::max(0.0, t) * rate + 0.5);
      // A gap between frames becomes silence, so that later samples keep their place in time.
      if (out.size() < at) out.resize(at, 0.0f);
      for (int i = skip; i < frame->nb_samples; ++i) {
        float v = 0;
        if (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT) {
          v = reinterpret_cast<const float*>(frame->data[0])[i];
        } else if (frame->format == AV_SAMPLE_FMT_S16 || frame->format == AV_SAMPLE_FMT_S16P) {
          // Scales 16-bit samples to the float range: 16384 becomes 0.5. Formats not handled here
          // count as silence.
          v = reinterpret_cast<const int16_t*>(frame->data[0])[i] / 32768.0f;
        }
        out.push_back(v);
      }
    });
    return out;
  }

  // Counts packets without decoding them. With no stream of this type the index is negative,
  // matches no packet, and the result is 0.
  int packets(AVMediaType type) {
    const int index = av_find_best_stream(format_, type, -1, -1, nullptr, 0);
    int n = 0;
    av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BACKWARD);
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format_, packet) >= 0) {
      n += packet->stream_index == index;
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return n;
  }

 private:
  template <typename OnFrame>
  void decode(AVMediaType type, OnFrame onFrame) {
    const int index = av_find_best_stream(format_, type, -1, -1, nullptr, 0);
    // The callback never runs, so callers return their initial values.
    if (index < 0) return;
    AVStream* stream = format_->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(c, stream->codecpar);
    avcodec_open2(c, codec, nullptr);
    av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BACKWARD);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet may yield no frame or several, so this takes frames until the decoder has none
    // ready. The frame is reused, so the callback must copy what it keeps.
    auto drain = [&] {
      while (avcodec_receive_frame(c, frame) == 0) {
        onFrame(frame, static_cast<double>(frame->best_effort_timestamp) * av_q2d(stream->time_base));
      }
    };
    while (av_read_frame(format_, packet) >= 0) {
      if (packet->stream_index == index) {
        avcodec_send_packet(c, packet);
        drain();
      }
      av_packet_unref(packet);
    }
    // A null packet marks the end of input and releases frames the decoder still holds back;
    // without it the last ones could be lost.
    avcodec_send_packet(c, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&c);
  }

  AVFormatContext* format_ = nullptr;
  bool ok_ = false;
};

}  // namespace hosttest
