#include "editor/base/qt_text.h"
#include "editor/content/graphics_content.h"
#include "editor/timeline/track_clipboard.h"
#include "editor/timeline/track_window.h"
#include "editor/tree/item_resources.h"
#include "engine/model/items/graphics.h"
#include "engine/pictures/image_file.h"
#include "engine/tracks/composition.h"
#include "engine/tracks/resource_store.h"
#include "samples/builder/effect_builder.h"
#include "tests/editor/tree/tree_window.h"
#include "tests/support/test_files.h"
#include "tests/support/test_media.h"

#include <QClipboard>
#include <QMimeData>

namespace Zuverida {
namespace {

class ItemResources : public TreeWindowTest {
protected:
    template <typename Item>
    Item& Add(const char* name)
    {
        auto item = std::make_shared<Item>();
        item->name = name;
        return static_cast<Item&>(document.GetRootFolder().InsertChild(item));
    }

    QString WritePicture(const char* name, std::uint32_t colour) const
    {
        EXPECT_TRUE(SaveImageFile(MakeSolidImage(8, 6, colour), folder.Path(name)));
        return ToQt(folder.Path(name));
    }

    /// Copies the item with the keyboard in the tree, and answers what went to the clipboard.
    QByteArray CopyInTree(const CItem2& item)
    {
        document.Select({const_cast<CItem2*>(&item)});
        QCoreApplication::processEvents();
        QGuiApplication::clipboard()->clear();
        tree.setFocus();
        Press(Qt::Key_C, Qt::ControlModifier);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data ? data->data(DORUV_PARTICLES_CLIPBOARD_FORMAT_RESOURCES) : QByteArray();
    }

    TemporaryFolder folder;
};

TEST_F(ItemResources, PicturesAndVideosCopiedInTheTreeBecomeLayersWithTheirFrames)
{
    auto& pictures = Add<CGraphicsImage>("Flames");
    pictures.frameRate = 10;
    ASSERT_TRUE(SetFiles(document, pictures, {WritePicture("f1.png", 0xFFFF0000), WritePicture("f2.png", 0xFF00FF00)}));
    auto& video = Add<CGraphicsVideo>("Smoke");
    WriteCountingVideo(folder.Path("smoke.avi"), 20, 25);
    ASSERT_TRUE(SetFiles(document, video, {ToQt(folder.Path("smoke.avi"))}));
    const auto& emitter = Add<CParticleSystemLib>("Fire");

    CComposition timeline;
    CStore store;
    timeline.store = &store;
    timeline.GetProperties().framesPerSecond = 25;
    for (const CItem2* item : {static_cast<const CItem2*>(&pictures), static_cast<const CItem2*>(&video)}) {
        const QByteArray payload = CopyInTree(*item);
        ASSERT_FALSE(payload.isEmpty()) << item->name;
        ASSERT_TRUE(PasteResources(timeline, payload, -1));
    }
    // An emitter makes no picture or video: the clipboard is left alone.
    EXPECT_TRUE(CopyInTree(emitter).isEmpty());
    EXPECT_EQ(MakeItemResource(emitter), nullptr);

    ASSERT_EQ(timeline.GetTrackCount(), 2);
    const CTrack& flames = timeline.GetTrack(0);
    EXPECT_EQ(flames.GetType(), TrackType::Images);
    EXPECT_EQ(flames.name, "Flames");
    const auto* sequence = dynamic_cast<const CResourceImages*>(flames.GetResource());
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->pictures.size(), 2u);
    EXPECT_EQ(sequence->frameRate, 10);
    EXPECT_EQ(flames.GetSize().width, 8);
    // The second picture shows a tenth of a second in.
    EXPECT_EQ(flames.GetSequenceFrame(0.15), 1);
    const std::optional<DORUV_IMAGE> second = DecodeImage(ViewOf(sequence->pictures[1].bytes));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetPixel(0, 0), 0xFF00FF00);

    const CTrack& smoke = timeline.GetTrack(1);
    EXPECT_EQ(smoke.GetType(), TrackType::Video);
    const auto* clip = dynamic_cast<const CResourceVideo*>(smoke.GetResource());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frameCount, 20);
    EXPECT_EQ(ViewOf(clip->file.bytes).size(), std::filesystem::file_size(folder.Path("smoke.avi")));
    EXPECT_EQ(clip->file.name, "smoke.avi");
}

// In a track window whose timeline owns its tracks, the keyboard's paste makes a row of each copied picture, and its
// copy and cut take whole tracks.
TEST_F(ItemResources, ATimelineThatOwnsItsTracksTakesThemFromTheClipboard)
{
    auto& pictures = Add<CGraphicsImage>("Flames");
    ASSERT_TRUE(SetFiles(document, pictures, {WritePicture("f1.png", 0xFFFF0000)}));
    const QByteArray payload = CopyInTree(pictures);
    document.Select({});
    QCoreApplication::processEvents();

    CComposition timeline;
    CStore store;
    timeline.store = &store;
    auto& window = *frame.findChild<CTrackWnd*>();
    window.SetCompactMode(false);
    window.SetTimeline(&timeline);
    window.setFocus();
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(timeline.GetTrackCount(), 2);
    EXPECT_EQ(timeline.GetTrack(0).name, "Flames");
    EXPECT_TRUE(timeline.GetTrack(0).selected);
    EXPECT_FALSE(timeline.GetTrack(1).selected);
    const int rows = window.GetRowCount();
    EXPECT_GT(rows, 0);

    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(timeline.GetTrackCount(), 1);
    EXPECT_LT(window.GetRowCount(), rows);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat(DORUV_PARTICLES_CLIPBOARD_FORMAT_TRACKS));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(timeline.GetTrackCount(), 2);
    EXPECT_EQ(window.GetRowCount(), rows);
    EXPECT_EQ(timeline.GetTrack(1).GetResource(), timeline.GetTrack(0).GetResource());
    window.SetTimeline(nullptr);
}

}  // namespace
}  // namespace Zuverida
