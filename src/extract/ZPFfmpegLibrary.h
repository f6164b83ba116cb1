#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

// FFmpeg's libraries, opened the first time a media file is read rather than
// when the program starts: with every codec library they depend on they are
// well over a hundred shared objects, and loading them up front made every
// start of the program many times slower. The functions are FFmpeg's own, of
// the version the program was built against.
class ZPFfmpegLibrary
{
public:
    // The opened libraries, or nullptr when they are not installed.
    static const ZPFfmpegLibrary *loaded();

#define ZP_FFMPEG_FUNCTIONS(X)                                                                                         \
    X(av_log_set_level)                                                                                               \
    X(avformat_close_input)                                                                                           \
    X(avformat_alloc_context)                                                                                         \
    X(av_dict_set)                                                                                                    \
    X(avformat_open_input)                                                                                            \
    X(av_dict_free)                                                                                                   \
    X(avformat_get_mov_video_tags)                                                                                    \
    X(avformat_get_mov_audio_tags)                                                                                    \
    X(av_codec_get_tag)                                                                                               \
    X(av_color_primaries_name)                                                                                        \
    X(av_color_transfer_name)                                                                                         \
    X(av_color_space_name)                                                                                            \
    X(av_stream_get_side_data)                                                                                        \
    X(av_get_exact_bits_per_sample)                                                                                   \
    X(av_dict_get)                                                                                                    \
    X(avcodec_descriptor_get)                                                                                         \
    X(avformat_find_stream_info)

#define ZP_FFMPEG_MEMBER(name) decltype(&::name) name = nullptr;
    ZP_FFMPEG_FUNCTIONS(ZP_FFMPEG_MEMBER)
#undef ZP_FFMPEG_MEMBER

private:
    ZPFfmpegLibrary() = default;
    bool open();
};
