/*
 * Declares one callable object per FFmpeg function, each tied to the library accessor it is looked
 * up through and to its symbol name. A call such as `ff::av_frame_alloc()` therefore goes through
 * a LazyFunction, while FFmpeg's headers supply only types, constants and prototypes. Code inside
 * this namespace, such as the deleters in FfmpegHandles.h, may write the bare name: lookup finds
 * the object here before the global function.
 */
#pragma once
// FFmpeg's functions as the media reader and the audio writers call them: looked up in the
// libraries when first called (see LazyLibrary), so a program that decodes nothing never loads
// FFmpeg or the codec libraries it pulls in. Called as `ff::avformat_open_input(...)`, with
// FFmpeg's own prototypes; a missing library throws `LibraryUnavailable`.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include "platform/library/LazyLibrary.h"

namespace quillory::media::ff {

// libavformat, with the libavcodec and libavutil it depends on.
const LazyLibrary& avformatLibrary();
// The resampler is a library of its own. Only the swr_ functions go through this accessor, so code
// that reads or writes media without converting samples does not ask for it.
const LazyLibrary& swresampleLibrary();

// `::name` must stay fully qualified, since the object declared here has the same name as the C
// function whose type it takes; that type keeps calls checked against FFmpeg's prototype. The
// accessor is passed as a function and not called here, and `inline` gives the whole program one
// object per function even though many sources include this header.
#define QUILLORY_FFMPEG_FUNCTION(library, name) \
  inline const LazyFunction<decltype(::name)> name{library, #name};
// A function needs an entry here before it can be called through `ff::`. Without one, a bare call
// inside this namespace would resolve to the global function and tie the program to FFmpeg at link
// time. Functions of libavcodec and libavutil are listed under avformatLibrary too, because those
// libraries come in as its dependencies. The name must be a real function, as decltype cannot take
// a macro.
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_audio_fifo_alloc)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_audio_fifo_free)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_audio_fifo_read)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_audio_fifo_size)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_audio_fifo_write)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_channel_layout_copy)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_channel_layout_default)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_channel_layout_uninit)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_dict_free)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_dict_set)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_find_best_stream)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_frame_alloc)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_frame_free)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_frame_get_buffer)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_frame_unref)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_freep)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_get_exact_bits_per_sample)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_interleaved_write_frame)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_log_set_level)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_packet_alloc)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_packet_free)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_packet_rescale_ts)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_packet_unref)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_read_frame)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_rescale)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_rescale_q)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_samples_alloc)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_seek_frame)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_strerror)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, av_write_trailer)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_alloc_context3)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_find_encoder)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_free_context)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_get_name)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_get_type)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_open2)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_parameters_copy)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_parameters_from_context)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_parameters_to_context)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_receive_frame)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_receive_packet)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_send_frame)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avcodec_send_packet)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avformat_alloc_output_context2)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avformat_close_input)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avformat_find_stream_info)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avformat_free_context)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avformat_new_stream)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avformat_open_input)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avformat_write_header)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avio_closep)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avio_flush)
QUILLORY_FFMPEG_FUNCTION(avformatLibrary, avio_open)
QUILLORY_FFMPEG_FUNCTION(swresampleLibrary, swr_alloc_set_opts2)
QUILLORY_FFMPEG_FUNCTION(swresampleLibrary, swr_convert)
QUILLORY_FFMPEG_FUNCTION(swresampleLibrary, swr_free)
QUILLORY_FFMPEG_FUNCTION(swresampleLibrary, swr_get_out_samples)
QUILLORY_FFMPEG_FUNCTION(swresampleLibrary, swr_init)
#undef QUILLORY_FFMPEG_FUNCTION

}  // namespace quillory::media::ff
