#pragma once

#include "engine/base/file_io.h"
#include "platform/media/video_writer.h"

#include <gtest/gtest.h>

namespace Zuverida {

inline void WriteTextFile(const std::string& path, std::string_view text)
{
    ASSERT_FALSE(WriteFileSafely(path, Bytes(text.begin(), text.end())));
}

inline constexpr std::string_view kTriangleObj = "v 0 0 0\nv 4 0 0\nv 0 2 0\nf 1 2 3\n";

/// A video of 8 x 4 pixels whose frame n has the blue value n.
inline void WriteCountingVideo(const std::string& path, int frameCount, int framesPerSecond)
{
    const auto writer = VideoWriter::Create(path, {8, 4, framesPerSecond});
    ASSERT_TRUE(writer);
    DORUV_IMAGE frame(8, 4, PixelFormat::Bgr);
    for (int number = 0; number < frameCount; ++number) {
        frame.Fill(number);
        ASSERT_TRUE(writer->WriteFrame(frame));
    }
    ASSERT_TRUE(writer->Finish());
}

}  // namespace Zuverida
