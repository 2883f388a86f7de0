#pragma once

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace Zuverida {

/// One second of blue, then one of red, at 25 frames a second, of 32 x 32 pixels, written by the ffmpeg program in
/// the codec that it picks for AVI.
inline void WriteBlueThenRedVideo(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=c=blue:s=32x32:r=25:d=1", "-f", "lavfi", "-i",
                  "color=c=red:s=32x32:r=25:d=1", "-filter_complex", "concat=n=2:v=1", "-q:v", "2", path});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
}

}  // namespace Zuverida
