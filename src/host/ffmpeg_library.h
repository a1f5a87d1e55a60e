// FFmpeg's libraries, loaded the first time a video is recorded rather than
// linked: they and the codecs they bring are a hundred shared libraries, which
// every start of the program would otherwise load and map.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace host {

// Every FFmpeg function the recorder calls.
#define VELT_FFMPEG_FUNCTION(name) decltype(&::name) name = nullptr
struct FFmpeg {
  // libavutil
  VELT_FFMPEG_FUNCTION(av_frame_alloc);
  VELT_FFMPEG_FUNCTION(av_frame_free);
  VELT_FFMPEG_FUNCTION(av_frame_get_buffer);
  VELT_FFMPEG_FUNCTION(av_frame_make_writable);
  VELT_FFMPEG_FUNCTION(av_opt_set);
  VELT_FFMPEG_FUNCTION(av_opt_set_int);
  VELT_FFMPEG_FUNCTION(av_channel_layout_copy);
  VELT_FFMPEG_FUNCTION(av_reduce);
  VELT_FFMPEG_FUNCTION(av_rescale_q);
  VELT_FFMPEG_FUNCTION(av_strerror);
  VELT_FFMPEG_FUNCTION(av_mallocz);
  VELT_FFMPEG_FUNCTION(av_dict_set);
  VELT_FFMPEG_FUNCTION(av_dict_free);
  VELT_FFMPEG_FUNCTION(av_log_set_level);
  // libavcodec
  VELT_FFMPEG_FUNCTION(avcodec_find_encoder_by_name);
  VELT_FFMPEG_FUNCTION(avcodec_alloc_context3);
  VELT_FFMPEG_FUNCTION(avcodec_open2);
  VELT_FFMPEG_FUNCTION(avcodec_parameters_from_context);
  VELT_FFMPEG_FUNCTION(avcodec_free_context);
  VELT_FFMPEG_FUNCTION(avcodec_send_frame);
  VELT_FFMPEG_FUNCTION(avcodec_receive_packet);
  VELT_FFMPEG_FUNCTION(avcodec_encode_subtitle);
  VELT_FFMPEG_FUNCTION(av_packet_alloc);
  VELT_FFMPEG_FUNCTION(av_packet_free);
  VELT_FFMPEG_FUNCTION(av_packet_rescale_ts);
  VELT_FFMPEG_FUNCTION(av_packet_move_ref);
  VELT_FFMPEG_FUNCTION(av_new_packet);
  // libavformat
  VELT_FFMPEG_FUNCTION(avformat_alloc_output_context2);
  VELT_FFMPEG_FUNCTION(avformat_new_stream);
  VELT_FFMPEG_FUNCTION(avformat_write_header);
  VELT_FFMPEG_FUNCTION(avformat_free_context);
  VELT_FFMPEG_FUNCTION(av_interleaved_write_frame);
  VELT_FFMPEG_FUNCTION(av_write_trailer);
  VELT_FFMPEG_FUNCTION(avio_open);
  VELT_FFMPEG_FUNCTION(avio_closep);
  // libswscale
  VELT_FFMPEG_FUNCTION(sws_getContext);
  VELT_FFMPEG_FUNCTION(sws_getCoefficients);
  VELT_FFMPEG_FUNCTION(sws_setColorspaceDetails);
  VELT_FFMPEG_FUNCTION(sws_scale);
  VELT_FFMPEG_FUNCTION(sws_freeContext);
};
#undef VELT_FFMPEG_FUNCTION

// The libraries of the version the program was built with, loaded once and
// kept; null, with `error` set, when one cannot be loaded.
const FFmpeg* loadFFmpeg(std::string& error);

}  // namespace host
