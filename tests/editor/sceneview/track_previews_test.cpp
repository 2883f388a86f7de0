#include "editor/sceneview/drawing/track_previews.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"
#include "platform/render/texture.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

constexpr char kFace[] = "DejaVu Sans";

/// The size that a text track takes with a font of `kFace`.
TrackSize Measure(TrackFont font)
{
    font.face = kFace;
    CTimeline timeline;
    CTrackText text(timeline);
    text.SetText("Mmmm", font);
    TrackPreviews previews;
    const std::shared_ptr<Gpu::Texture> picture = previews.GetTexture(text);
    EXPECT_TRUE(picture);
    if (picture) {
        EXPECT_EQ(picture->GetSize(), QSize(text.measuredSize.width, text.measuredSize.height));
    }
    return text.measuredSize;
}

QFontMetrics MetricsAt(int pixels)
{
    QFont font(kFace);
    font.setPixelSize(pixels);
    return QFontMetrics(font);
}

TEST(TrackPreviews, ATextTakesTheHeightOfItsStoredFont)
{
    // A negative height is that of the letters, as fonts are usually stored; a positive one that of the line. The
    // text's box may take a pixel more than the face's line.
    EXPECT_NEAR(Measure({.height = -40}).height, MetricsAt(40).height(), 1);
    EXPECT_NEAR(Measure({.height = -12}).height, MetricsAt(12).height(), 1);
    EXPECT_NEAR(Measure({.height = 40}).height, 40, 1);
    EXPECT_LT(Measure({.height = 40}).height, Measure({.height = -40}).height - 4);
    EXPECT_NEAR(Measure({.height = 0}).height, MetricsAt(20).height(), 1) << "the default";
}

TEST(TrackPreviews, ATextTakesTheLetterWidthOfItsStoredFont)
{
    const int average = MetricsAt(30).averageCharWidth();
    ASSERT_GT(average, 2);
    const TrackSize natural = Measure({.height = -30});
    EXPECT_EQ(Measure({.width = average, .height = -30}).width, natural.width) << "its own width changes nothing";
    const TrackSize wide = Measure({.width = 2 * average, .height = -30});
    const TrackSize narrow = Measure({.width = average / 2, .height = -30});
    EXPECT_NEAR(double(wide.width) / natural.width, 2.0, 0.2);
    EXPECT_NEAR(double(narrow.width) / natural.width, 0.5, 0.15);
    EXPECT_EQ(wide.height, natural.height) << "only wider";
}

}  // namespace
}  // namespace Zuverida
