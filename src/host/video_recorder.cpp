#include "host/video_recorder.h"

#include <algorithm>
#include <cstring>

#include "host/ffmpeg_library.h"
#include "host/screen_image.h"
#include "host/screen_sampler.h"
#include "host/sharp_scaler.h"
#include "host/square_wave.h"

namespace host {
namespace {

// The libraries, once the first recording has loaded them.
const FFmpeg* ff = nullptr;

std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff->av_strerror(code, text, sizeof text);
  return text;
}

constexpr AVRational kMicroseconds{1, 1'000'000};

// The subtitle encoders read their texts as the dialogue lines of an ASS
// script, with this script's one style.
constexpr const char* kAssHeader =
    "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
    "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
    "MarginL, MarginR, MarginV, Encoding\r\n"
    "Style: Default,Sans,16,&Hffffff,&Hffffff,&H0,&H0,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,0\r\n\r\n"
    "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

// A cue's lines as an ASS dialogue text: "\N" between lines; braces and
// backslashes would start override codes, so they become their look-alikes.
std::string assText(const std::vector<std::string>& lines) {
  std::string text = "0,0,Default,,0,0,0,,";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\\N";
    for (char c : lines[i]) {
      if (c == '{') {
        text += '(';
      } else if (c == '}') {
        text += ')';
      } else if (c == '\\') {
        text += '/';
      } else {
        text += c;
      }
    }
  }
  return text;
}

struct Codecs {
  const char *format, *video, *audio, *subtitles;
};

Codecs codecsFor(RecordingKind kind) {
  switch (kind) {
    case RecordingKind::WebM:
      return {"webm", "libvpx-vp9", "libopus", "webvtt"};
    case RecordingKind::Matroska:
      return {"matroska", "libx264", "aac", "subrip"};
    default:
      return {"mp4", "libx264", "aac", "mov_text"};
  }
}

}  // namespace

struct VideoRecorder::Impl {
  Settings settings;
  AVFormatContext* out = nullptr;
  AVCodecContext *video = nullptr, *audio = nullptr, *subtitles = nullptr;
  AVStream *videoStream = nullptr, *audioStream = nullptr, *subtitleStream = nullptr;
  // Colour converters for bands of the picture kBand rows high and multiples of
  // it, the whole picture last: only the rows that changed are converted.
  static constexpr int kBand = 64;
  std::vector<SwsContext*> converters;
  AVFrame *picture = nullptr, *sound = nullptr;
  AVPacket* packet = nullptr;
  AVPacket* heldPicture = nullptr;  // the last picture encoded, until the next one comes
  bool havePicture = false;
  bool open = false, failed = false;
  std::string failure;

  // The picture.
  std::unique_ptr<SharpScaler> scaler;
  std::vector<uint8_t> bgr;  // the enlarged picture
  ScreenImage previous;
  ScreenSampler sampler{kFrameSpacing};
  bool anyFrame = false;
  platform::MachineTime lastFrame = 0;  // video time
  // Video time is machine time less `offset`, while the run is watched.
  bool watching = false;
  platform::MachineTime offset = 0, pausedAt = 0;
  platform::MachineTime videoTime(platform::MachineTime machine) const {
    return machine > offset ? machine - offset : 0;
  }
  int64_t lastPts = -1;  // milliseconds
  int frames = 0;

  // The sound: rendered up to `rendered` samples, sent to the encoder up to `sent`.
  SquareWave wave{kSampleRate};
  std::vector<float> samples;  // rendered, not yet sent
  int64_t rendered = 0, sent = 0;

  CueFlattener flatCues;  // for MP4, whose timed text cannot overlap

  ~Impl() { release(); }

  void release() {
    open = false;
    if (!ff) return;  // nothing was made without the libraries
    if (out && !(out->oformat->flags & AVFMT_NOFILE)) ff->avio_closep(&out->pb);
    ff->avformat_free_context(out);
    out = nullptr;
    ff->avcodec_free_context(&video);
    ff->avcodec_free_context(&audio);
    ff->avcodec_free_context(&subtitles);
    for (SwsContext* c : converters) ff->sws_freeContext(c);
    converters.clear();
    ff->av_frame_free(&picture);
    ff->av_frame_free(&sound);
    ff->av_packet_free(&packet);
    ff->av_packet_free(&heldPicture);
    havePicture = false;
    open = false;
  }

  void fail(const std::string& what, int code) {
    if (!failed) failure = settings.file + ": " + what + (code < 0 ? ": " + avError(code) : "");
    failed = true;
  }

  AVCodecContext* addStream(const char* codecName, AVStream*& stream, std::string& error) {
    const AVCodec* codec = ff->avcodec_find_encoder_by_name(codecName);
    if (!codec) {
      error = std::string("FFmpeg has no encoder ") + codecName;
      return nullptr;
    }
    stream = ff->avformat_new_stream(out, nullptr);
    AVCodecContext* c = ff->avcodec_alloc_context3(codec);
    if (!stream || !c) {
      error = "out of memory";
      ff->avcodec_free_context(&c);
      return nullptr;
    }
    if (out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return c;
  }

  bool finishStream(AVCodecContext* c, AVStream* stream, const char* what, std::string& error) {
    int code = ff->avcodec_open2(c, nullptr, nullptr);
    if (code >= 0) code = ff->avcodec_parameters_from_context(stream->codecpar, c);
    if (code < 0) {
      error = std::string("cannot start the ") + what + " encoder: " + avError(code);
      return false;
    }
    stream->time_base = c->time_base;
    return true;
  }

  bool openVideo(const Codecs& codecs, std::string& error) {
    video = addStream(codecs.video, videoStream, error);
    if (!video) return false;
    video->width = settings.width;
    video->height = settings.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->time_base = {1, 1000};
    video->framerate = {50, 1};
    video->gop_size = 250;
    // No pictures out of order: every picture's duration is known as the next
    // one is encoded.
    video->max_b_frames = 0;
    // The picture is the 4:3 monitor whatever its size in pixels.
    AVRational aspect;
    ff->av_reduce(&aspect.num, &aspect.den, 4LL * settings.height, 3LL * settings.width, 1 << 16);
    video->sample_aspect_ratio = aspect;
    videoStream->sample_aspect_ratio = aspect;
    video->colorspace = AVCOL_SPC_BT709;
    video->color_primaries = AVCOL_PRI_BT709;
    video->color_trc = AVCOL_TRC_BT709;
    video->color_range = AVCOL_RANGE_MPEG;
    // A few encoder threads: the program's own thread feeds them, and more of
    // them only wait for it (and take memory: a frame each).
    video->thread_count = 4;
    if (settings.kind == RecordingKind::WebM) {
      ff->av_opt_set(video->priv_data, "deadline", "realtime", 0);
      ff->av_opt_set_int(video->priv_data, "cpu-used", 8, 0);
      ff->av_opt_set_int(video->priv_data, "row-mt", 1, 0);
      ff->av_opt_set_int(video->priv_data, "crf", 30, 0);
      video->bit_rate = 0;
    } else {
      // The fastest presets but one: the tour's pictures are mostly still, and
      // the file stays a few megabytes.
      ff->av_opt_set(video->priv_data, "preset", "superfast", 0);
      ff->av_opt_set_int(video->priv_data, "crf", 20, 0);
    }
    if (!finishStream(video, videoStream, "video", error)) return false;

    const int* bt709 = ff->sws_getCoefficients(SWS_CS_ITU709);
    for (int rows = kBand;; rows += kBand) {
      rows = std::min(rows, settings.height);
      SwsContext* c = ff->sws_getContext(settings.width, rows, AV_PIX_FMT_BGR24, settings.width, rows,
                                         AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
      if (!c) {
        error = "cannot convert the picture's colours";
        return false;
      }
      ff->sws_setColorspaceDetails(c, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
      converters.push_back(c);
      if (rows == settings.height) break;
    }
    picture = ff->av_frame_alloc();
    if (!picture) return false;
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = settings.width;
    picture->height = settings.height;
    if (ff->av_frame_get_buffer(picture, 0) < 0) return false;
    scaler = std::make_unique<SharpScaler>(settings.width, settings.height);
    bgr.assign(static_cast<size_t>(settings.width) * settings.height * 3, 0);
    return true;
  }

  bool openAudio(const Codecs& codecs, std::string& error) {
    audio = addStream(codecs.audio, audioStream, error);
    if (!audio) return false;
    audio->sample_rate = kSampleRate;
    audio->time_base = {1, kSampleRate};
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    ff->av_channel_layout_copy(&audio->ch_layout, &mono);
    // Mono float samples are the same bytes planar or packed: the encoder's
    // own float format is taken.
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    const AVSampleFormat* formats = audio->codec->sample_fmts;
    for (int i = 0; formats && formats[i] != AV_SAMPLE_FMT_NONE; ++i) {
      if (formats[i] == AV_SAMPLE_FMT_FLT || formats[i] == AV_SAMPLE_FMT_FLTP) {
        audio->sample_fmt = formats[i];
        break;
      }
    }
    audio->bit_rate = 96'000;
    if (!finishStream(audio, audioStream, "sound", error)) return false;
    sound = ff->av_frame_alloc();
    if (!sound) return false;
    sound->format = audio->sample_fmt;
    sound->sample_rate = kSampleRate;
    ff->av_channel_layout_copy(&sound->ch_layout, &mono);
    sound->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
    return ff->av_frame_get_buffer(sound, 0) >= 0;
  }

  bool openSubtitles(const Codecs& codecs, std::string& error) {
    subtitles = addStream(codecs.subtitles, subtitleStream, error);
    if (!subtitles) return false;
    subtitles->time_base = {1, 1000};
    const size_t size = std::strlen(kAssHeader);
    subtitles->subtitle_header = static_cast<uint8_t*>(ff->av_mallocz(size + 1));
    if (!subtitles->subtitle_header) return false;
    std::memcpy(subtitles->subtitle_header, kAssHeader, size);
    subtitles->subtitle_header_size = static_cast<int>(size);
    return finishStream(subtitles, subtitleStream, "subtitle", error);
  }

  void mux(AVPacket* p, AVCodecContext* c, AVStream* stream) {
    ff->av_packet_rescale_ts(p, c->time_base, stream->time_base);
    p->stream_index = stream->index;
    const int written = ff->av_interleaved_write_frame(out, p);
    if (written < 0) fail("cannot be written", written);
  }

  void write(AVCodecContext* c, AVStream* stream) {
    for (;;) {
      const int code = ff->avcodec_receive_packet(c, packet);
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
      if (code < 0) return fail("cannot encode", code);
      if (c != video) {
        mux(packet, c, stream);
        continue;
      }
      // A picture lasts until the next one, which the encoder only now gives:
      // each waits for its successor to learn its duration, the last for the end.
      if (heldPicture) {
        heldPicture->duration = std::max<int64_t>(1, packet->pts - heldPicture->pts);
        mux(heldPicture, c, stream);
      } else {
        heldPicture = ff->av_packet_alloc();
        if (!heldPicture) return fail("out of memory", 0);
      }
      ff->av_packet_move_ref(heldPicture, packet);
      havePicture = true;
    }
  }

  void writeLastPicture(int64_t endPts) {
    if (!havePicture) return;
    heldPicture->duration = std::max<int64_t>(1, endPts - heldPicture->pts);
    mux(heldPicture, video, videoStream);
    havePicture = false;
  }

  // Brings output rows `top`..`bottom` of the enlarged picture into the
  // encoder's picture.
  void convert(int top, int bottom) {
    const int band = (bottom - top + 1 + 1 + kBand - 1) / kBand;  // +1: top may move up to an even row
    const int index = std::min(band, static_cast<int>(converters.size())) - 1;
    const int rows = std::min((index + 1) * kBand, settings.height);
    // An even first row (the colour planes are half height), the band inside the picture.
    const int first = std::min(top & ~1, settings.height - rows);
    const uint8_t* planes[1] = {bgr.data() + static_cast<size_t>(first) * settings.width * 3};
    const int strides[1] = {settings.width * 3};
    uint8_t* out[3] = {picture->data[0] + static_cast<ptrdiff_t>(first) * picture->linesize[0],
                       picture->data[1] + static_cast<ptrdiff_t>(first / 2) * picture->linesize[1],
                       picture->data[2] + static_cast<ptrdiff_t>(first / 2) * picture->linesize[2]};
    ff->sws_scale(converters[index], planes, strides, 0, rows, out, picture->linesize);
  }

  void encodePicture(platform::MachineTime now) {
    int64_t pts = static_cast<int64_t>((now + 500) / 1000);
    if (pts <= lastPts) pts = lastPts + 1;
    picture->pts = pts;
    const int code = ff->avcodec_send_frame(video, picture);
    if (code < 0) return fail("cannot encode the picture", code);
    write(video, videoStream);
    lastPts = pts;
    lastFrame = now;
    anyFrame = true;
    ++frames;
  }

  // Looks at the screen at machine time `now`.
  void look(platform::MachineTime now, bool force) {
    const platform::MachineTime at = videoTime(now);
    if (sampler.due(now, force)) {
      ScreenImage image;
      captureScreen(now, image);
      sampler.looked(now, image);
      const PixelBounds changed =
          anyFrame ? changedRect(image, previous) : PixelBounds{0, 0, kScreenWidth - 1, kScreenHeight - 1};
      if (!changed.empty()) {
        // Should the encoder still hold the last picture, it gets a copy of its own.
        const int code = ff->av_frame_make_writable(picture);
        if (code < 0) return fail("cannot encode", code);
        const PixelBounds drawn = scaler->scale(image, changed, bgr.data(), settings.width * 3);
        convert(drawn.top, drawn.bottom);
        previous = std::move(image);
        encodePicture(at);
        return;
      }
    }
    // A still picture is repeated every second, so that players can seek in it.
    if (anyFrame && at >= lastFrame + kLongestFrame) encodePicture(at);
  }

  void sendSound(const float* data, int n) {
    int code = ff->av_frame_make_writable(sound);
    if (code < 0) return fail("cannot encode", code);
    sound->nb_samples = n;
    std::memcpy(sound->data[0], data, static_cast<size_t>(n) * sizeof(float));
    sound->pts = sent;
    sent += n;
    code = ff->avcodec_send_frame(audio, sound);
    if (code < 0) return fail("cannot encode the sound", code);
    write(audio, audioStream);
  }

  int frameSamples() const { return audio->frame_size > 0 ? audio->frame_size : 1024; }

  void renderSound(platform::MachineTime until) {
    const int64_t target = static_cast<int64_t>(until * kSampleRate / 1'000'000);
    if (target <= rendered) return;
    const size_t have = samples.size();
    samples.resize(have + static_cast<size_t>(target - rendered));
    wave.render(samples.data() + have, static_cast<int>(target - rendered));
    rendered = target;
    // Whole frames go to the encoder; the rest waits for more.
    const size_t frame = static_cast<size_t>(frameSamples());
    size_t from = 0;
    for (; !failed && samples.size() - from >= frame; from += frame)
      sendSound(samples.data() + from, static_cast<int>(frame));
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(from));
  }

  void writeCues(const std::vector<Cue>& cues) {
    std::vector<uint8_t> buffer(1 << 16);
    for (const auto& cue : cues) {
      const std::string text = assText(cue.lines);
      AVSubtitleRect rect{};
      rect.type = SUBTITLE_ASS;
      rect.ass = const_cast<char*>(text.c_str());
      AVSubtitleRect* rects[1] = {&rect};
      AVSubtitle sub{};
      sub.format = 1;
      sub.num_rects = 1;
      sub.rects = rects;
      sub.pts = static_cast<int64_t>(cue.start);
      sub.end_display_time = static_cast<uint32_t>((cue.end - cue.start) / 1000);
      const int n = ff->avcodec_encode_subtitle(subtitles, buffer.data(), static_cast<int>(buffer.size()), &sub);
      if (n < 0) return fail("cannot encode a subtitle", n);
      const int code = ff->av_new_packet(packet, n);
      if (code < 0) return fail("cannot encode a subtitle", code);
      std::memcpy(packet->data, buffer.data(), static_cast<size_t>(n));
      packet->pts = packet->dts =
          ff->av_rescale_q(static_cast<int64_t>(cue.start), kMicroseconds, subtitleStream->time_base);
      packet->duration =
          ff->av_rescale_q(static_cast<int64_t>(cue.end - cue.start), kMicroseconds, subtitleStream->time_base);
      packet->stream_index = subtitleStream->index;
      const int written = ff->av_interleaved_write_frame(out, packet);
      if (written < 0) return fail("cannot be written", written);
    }
  }
};

VideoRecorder::VideoRecorder() : impl_(std::make_unique<Impl>()) {}
VideoRecorder::~VideoRecorder() = default;

bool VideoRecorder::open(const Settings& settings, std::string& error) {
  Impl& m = *impl_;
  m.settings = settings;
  const Codecs codecs = codecsFor(settings.kind);
  if (!ff) ff = loadFFmpeg(error);
  if (!ff) {
    error = settings.file + ": " + error;
    return false;
  }
  ff->av_log_set_level(AV_LOG_ERROR);
  int code = ff->avformat_alloc_output_context2(&m.out, nullptr, codecs.format, settings.file.c_str());
  bool ok = code >= 0 && m.out && (m.packet = ff->av_packet_alloc()) != nullptr;
  std::string why = ok ? "" : "cannot start the container: " + avError(code);
  ok = ok && m.openVideo(codecs, why) && m.openAudio(codecs, why) &&
       (!settings.subtitles || m.openSubtitles(codecs, why));
  if (ok && !(m.out->oformat->flags & AVFMT_NOFILE)) {
    code = ff->avio_open(&m.out->pb, settings.file.c_str(), AVIO_FLAG_WRITE);
    if (code < 0) {
      ok = false;
      why = avError(code);
    }
  }
  if (ok) {
    // The subtitle track's cues come when they end: the muxer holds the picture
    // and sound back until it has them, so that the file is in time order.
    if (settings.subtitles) m.out->max_interleave_delta = 0;
    AVDictionary* options = nullptr;
    // The index at the front, so that a browser can play the file as it loads.
    if (settings.kind == RecordingKind::Mp4) ff->av_dict_set(&options, "movflags", "+faststart", 0);
    code = ff->avformat_write_header(m.out, &options);
    ff->av_dict_free(&options);
    if (code < 0) {
      ok = false;
      why = "cannot write the header: " + avError(code);
    }
  }
  if (!ok) {
    error = settings.file + ": " + (why.empty() ? "out of memory" : why);
    m.release();
    return false;
  }
  m.open = true;
  return true;
}

void VideoRecorder::resume(platform::MachineTime now, unsigned hz) {
  Impl& m = *impl_;
  if (!m.open || m.failed || m.watching) return;
  m.watching = true;
  m.offset = now - m.pausedAt;
  m.wave.setFrequency(hz);
  // The screen may be another after the jump: a fresh look at once.
  m.sampler = ScreenSampler(kFrameSpacing);
  m.look(now, true);
}

platform::MachineTime VideoRecorder::timeOf(platform::MachineTime machine) const {
  const Impl& m = *impl_;
  return m.watching ? m.videoTime(machine) : m.pausedAt;
}

void VideoRecorder::pause(platform::MachineTime now) {
  Impl& m = *impl_;
  if (!m.open || m.failed || !m.watching) return;
  m.renderSound(m.videoTime(now));
  m.pausedAt = m.videoTime(now);
  m.watching = false;
}

bool VideoRecorder::isOpen() const { return impl_->open; }

void VideoRecorder::sample(platform::MachineTime now) {
  Impl& m = *impl_;
  if (!m.open || m.failed || !m.watching) return;
  m.renderSound(m.videoTime(now));
  m.look(now, false);
}

platform::MachineTime VideoRecorder::nextSample(platform::MachineTime now) const {
  const Impl& m = *impl_;
  if (!m.open || m.failed || !m.watching) return ScreenSampler::kNever;
  platform::MachineTime next = m.sampler.next(now);
  if (m.anyFrame) next = std::min(next, m.lastFrame + kLongestFrame + m.offset);
  return std::max(next, now);
}

void VideoRecorder::speakerChanged(const platform::speaker::Change& change) {
  Impl& m = *impl_;
  if (!m.open || m.failed || !m.watching) return;
  m.renderSound(m.videoTime(change.time));
  m.wave.setFrequency(change.hz);
}

void VideoRecorder::addCues(const std::vector<Cue>& cues) {
  Impl& m = *impl_;
  if (!m.open || m.failed || !m.subtitles || cues.empty()) return;
  m.writeCues(m.settings.kind == RecordingKind::Mp4 ? m.flatCues.add(cues) : cues);
}

bool VideoRecorder::finish(platform::MachineTime end, std::string& error) {
  Impl& m = *impl_;
  if (!m.open) return true;
  const platform::MachineTime last = m.watching ? m.videoTime(end) : m.pausedAt;
  if (!m.failed) {
    m.renderSound(last);
    if (m.watching) m.look(end, true);
    if (m.subtitles && m.settings.kind == RecordingKind::Mp4) m.writeCues(m.flatCues.finish());
  }
  if (!m.failed && !m.samples.empty()) {
    // The last samples: a short frame where the encoder takes one, else padded
    // with silence.
    if (!(m.audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME)) m.samples.resize(m.frameSamples(), 0.0f);
    m.sendSound(m.samples.data(), static_cast<int>(m.samples.size()));
  }
  if (!m.failed) {
    ff->avcodec_send_frame(m.video, nullptr);
    m.write(m.video, m.videoStream);
    // The last picture lasts until the end.
    m.writeLastPicture(static_cast<int64_t>((last + 500) / 1000));
    ff->avcodec_send_frame(m.audio, nullptr);
    m.write(m.audio, m.audioStream);
  }
  if (!m.failed) {
    const int code = ff->av_write_trailer(m.out);
    if (code < 0) m.fail("cannot be completed", code);
  }
  if (!m.failed && !(m.out->oformat->flags & AVFMT_NOFILE)) {
    const int code = ff->avio_closep(&m.out->pb);
    if (code < 0) m.fail("cannot be written", code);
  }
  const bool ok = !m.failed;
  if (!ok) error = m.failure;
  m.release();
  return ok;
}

int VideoRecorder::frames() const { return impl_->frames; }
bool VideoRecorder::failed() const { return impl_->failed; }
std::string VideoRecorder::failure() const { return impl_->failure; }

}  // namespace host
