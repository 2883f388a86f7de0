#pragma once

// FFmpeg's headers, and owners for its objects. For this folder's sources only.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <type_traits>

namespace Zuverida::Av {

/// Some of the freeing functions take the pointer, and some its address.
template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T* object) const
    {
        if constexpr (std::is_invocable_v<decltype(Free), T*>)
            Free(object);
        else
            Free(&object);
    }
};

inline void FreeIo(AVIOContext* io)
{
    av_freep(&io->buffer);
    avio_context_free(&io);
}

using Input = std::unique_ptr<AVFormatContext, Deleter<avformat_close_input>>;
using Muxer = std::unique_ptr<AVFormatContext, Deleter<avformat_free_context>>;
using Io = std::unique_ptr<AVIOContext, Deleter<FreeIo>>;
using Codec = std::unique_ptr<AVCodecContext, Deleter<avcodec_free_context>>;
using Packet = std::unique_ptr<AVPacket, Deleter<av_packet_free>>;
using Frame = std::unique_ptr<AVFrame, Deleter<av_frame_free>>;
using Scaler = std::unique_ptr<SwsContext, Deleter<sws_freeContext>>;

/// Our callers report failures; the libraries would also print them.
inline void SilenceLog()
{
    av_log_set_level(AV_LOG_QUIET);
}

}  // namespace Zuverida::Av
