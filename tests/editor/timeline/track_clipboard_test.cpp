#include "editor/sceneview/scene_window.h"
#include "editor/timeline/track_clipboard.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/items/folder.h"
#include "engine/tracks/composition.h"
#include "engine/tracks/resource.h"
#include "engine/tracks/track_kinds.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"
#include "tests/support/keys.h"

#include <QClipboard>
#include <QMimeData>

namespace Zuverida {
namespace {

TEST(TrackClipboard, KeysGoToEveryUnlockedTrackKeepingTheirSpacing)
{
    CTimeline timeline;
    timeline.GetProperties().framesPerSecond = 25;
    CTrackEmpty source(timeline), scaled(timeline), locked(timeline);
    for (CTrack* track : {&source, &scaled, &locked})
        timeline.AddTrack(*track);
    source.selected = true;
    PutKey(source.GetTransform().position, 10, {1, 2, 0}).selected = true;
    PutKey(source.GetTransform().position, 14, {3, 4, 0}).selected = true;
    PutKey(source.GetTransform().position, 30, {5, 6, 0});
    PutKey(scaled.GetTransform().scale, 3, {100, 100, 100});
    locked.locked = true;

    const QByteArray payload = CopyKeys(timeline, true);
    ASSERT_FALSE(payload.isEmpty());
    EXPECT_EQ(FramesOf(source.GetTransform().position), std::vector<int>{30});
    EXPECT_TRUE(CopyKeys(timeline, false).isEmpty());

    timeline.SetFrame(50);
    ASSERT_TRUE(PasteKeys(timeline, payload));
    EXPECT_EQ(FramesOf(source.GetTransform().position), (std::vector<int>{30, 50, 54}));
    // Records of one kind go into a track's only keyed array, whatever its kind.
    EXPECT_EQ(FramesOf(scaled.GetTransform().scale), (std::vector<int>{3, 50, 54}));
    EXPECT_TRUE(scaled.selected);
    EXPECT_EQ(locked.GetTransform().position.GetKeyCount(), 0);
    EXPECT_FALSE(locked.selected);

    EXPECT_FALSE(PasteKeys(timeline, "not keys"));
    EXPECT_FALSE(PasteKeys(timeline, payload.left(payload.size() - 3)));
    EXPECT_EQ(FramesOf(source.GetTransform().position), (std::vector<int>{30, 50, 54}));
}

class TrackWindowClipboard : public EditorWindowTest {};

TEST_F(TrackWindowClipboard, CopiedKeysPasteAtTheCurrentFrameAsOneUndoStep)
{
    const auto emitter = MakeEmitter("Keys");
    emitter->timelineRate = 25;
    document.GetRootFolder().InsertChild(emitter);
    CKeyArrayPosition& keys = emitter->GetTrack(false).GetTransform().position;
    PutKey(keys, 0, {0, 0, 0});
    PutKey(keys, 5, {10, 0, 0}).selected = true;
    PutKey(keys, 12, {20, 0, 0}).selected = true;
    document.Select({emitter.get()});
    QCoreApplication::processEvents();
    frame.GetCommands().Run(Command::Play);
    ASSERT_FALSE(frame.findChild<CTV*>()->GetPreview().IsPlaying());
    auto& track = *frame.findChild<CTrackWnd*>();
    emitter->GetTrack(false).selected = true;
    track.setFocus();

    Press(Qt::Key_C, Qt::ControlModifier);
    track.GetTimeline().SetFrame(40);
    Press(Qt::Key_V, Qt::ControlModifier);
    CKeyArrayPosition& pasted = document.GetSelectedObject()->GetTrack(false).GetTransform().position;
    EXPECT_EQ(FramesOf(pasted), (std::vector<int>{0, 5, 12, 40, 47}));
    document.Undo();
    EXPECT_EQ(FramesOf(document.GetSelectedObject()->GetTrack(false).GetTransform().position),
              (std::vector<int>{0, 5, 12}));
    EXPECT_FALSE(document.CanUndo());
}

// A keyboard cut is a step of its own, which marks the document and is not merged with the paste after it.
TEST_F(TrackWindowClipboard, ACutIsOneCommittedStep)
{
    const auto emitter = MakeEmitter("Keys");
    emitter->timelineRate = 25;
    document.GetRootFolder().InsertChild(emitter);
    CKeyArrayPosition& keys = emitter->GetTrack(false).GetTransform().position;
    PutKey(keys, 0, {0, 0, 0});
    PutKey(keys, 5, {10, 0, 0}).selected = true;
    document.Select({emitter.get()});
    QCoreApplication::processEvents();
    frame.GetCommands().Run(Command::Play);
    auto& track = *frame.findChild<CTrackWnd*>();
    emitter->GetTrack(false).selected = true;
    track.setFocus();
    ASSERT_FALSE(document.IsModified());

    Press(Qt::Key_X, Qt::ControlModifier);
    const auto shown = [this] {
        return FramesOf(document.GetSelectedObject()->GetTrack(false).GetTransform().position);
    };
    EXPECT_EQ(shown(), (std::vector<int>{0}));
    EXPECT_FALSE(document.HasPendingUndo());
    EXPECT_TRUE(document.IsModified());
    track.GetTimeline().SetFrame(20);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), (std::vector<int>{0, 20}));

    document.Undo();
    EXPECT_EQ(shown(), (std::vector<int>{0})) << "the paste alone";
    document.Undo();
    EXPECT_EQ(shown(), (std::vector<int>{0, 5}));
}

// The effect file keeps no more tracks of an item than its own, so tracks and resources are not offered there: Paste
// stays grey, and the keys beside them on the clipboard are what it takes.
TEST_F(TrackWindowClipboard, AnItemsTimelineTakesNoTracksOrResources)
{
    const auto emitter = MakeEmitter("Keys");
    emitter->timelineRate = 25;
    document.GetRootFolder().InsertChild(emitter);
    PutKey(emitter->GetTrack(false).GetTransform().position, 5, {10, 0, 0});
    document.Select({emitter.get()});
    QCoreApplication::processEvents();
    frame.GetCommands().Run(Command::Play);
    auto& track = *frame.findChild<CTrackWnd*>();
    track.setFocus();
    ASSERT_EQ(track.GetTimeline().GetTrackCount(), 1);

    CComposition source;
    source.AddTrack(source.CreateTrack(TrackType::Text));
    source.GetTrack(0).selected = true;
    const QByteArray tracks = CopyTracks(source, false);
    ASSERT_FALSE(tracks.isEmpty());
    auto picture = CResource::Create(ResourceKind::Images);
    const QByteArray resources = CopyResources({picture.get()});
    ASSERT_FALSE(resources.isEmpty());
    QAction& paste = *frame.GetCommands().GetAction(Command::Paste);
    const auto offer = [&](const std::vector<std::pair<const char*, QByteArray>>& payloads) {
        auto* data = new QMimeData;
        for (const auto& [format, bytes] : payloads)
            data->setData(format, bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        frame.GetCommands().Refresh();
    };
    for (const char* format : {DORUV_PARTICLES_CLIPBOARD_FORMAT_TRACKS, DORUV_PARTICLES_CLIPBOARD_FORMAT_RESOURCES}) {
        offer({{format, format == std::string_view(DORUV_PARTICLES_CLIPBOARD_FORMAT_TRACKS) ? tracks : resources}});
        EXPECT_FALSE(paste.isEnabled()) << format;
        Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(track.GetTimeline().GetTrackCount(), 1) << format;
        EXPECT_FALSE(document.IsModified()) << format;
    }

    // A whole track, without keys, is not copied either: the keys are.
    emitter->GetTrack(false).selected = true;
    frame.GetCommands().Refresh();
    EXPECT_FALSE(frame.GetCommands().GetAction(Command::Copy)->isEnabled());
    emitter->GetTrack(false).GetTransform().position.GetKey(0).selected = true;
    frame.GetCommands().Refresh();
    Press(Qt::Key_C, Qt::ControlModifier);
    const QByteArray keys =
        QGuiApplication::clipboard()->mimeData()->data(DORUV_PARTICLES_CLIPBOARD_FORMAT_COORDINATES);
    ASSERT_FALSE(keys.isEmpty());
    offer({{DORUV_PARTICLES_CLIPBOARD_FORMAT_TRACKS, tracks}, {DORUV_PARTICLES_CLIPBOARD_FORMAT_COORDINATES, keys}});
    EXPECT_TRUE(paste.isEnabled());
    track.GetTimeline().SetFrame(30);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(track.GetTimeline().GetTrackCount(), 1);
    EXPECT_EQ(FramesOf(document.GetSelectedObject()->GetTrack(false).GetTransform().position),
              (std::vector<int>{5, 30}));
}

// A key chosen with the mouse, in a window that had the focus already, is copied by the very next Ctrl+C.
TEST_F(TrackWindowClipboard, KeysPickedWithTheMouseCopyAtOnce)
{
    const auto emitter = MakeEmitter("Keys");
    emitter->timelineRate = 25;
    document.GetRootFolder().InsertChild(emitter);
    CKeyArrayPosition& keys = emitter->GetTrack(false).GetTransform().position;
    PutKey(keys, 0, {0, 0, 0});
    PutKey(keys, 5, {10, 0, 0});
    document.Select({emitter.get()});
    QCoreApplication::processEvents();
    frame.GetCommands().Run(Command::Play);
    auto& window = *frame.findChild<CTrackWnd*>();
    window.setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(frame.GetCommands().GetAction(Command::Copy)->isEnabled());
    QGuiApplication::clipboard()->clear();

    GRID_ROW* row = nullptr;
    for (GRID_ROW* each = window.GetTopRow(0); each; each = GRID_ROW::Next(each, window.GetTopRow(0), false))
        if (each->kind == kKeyArrayRow && each->data == &keys)
            row = each;
    ASSERT_NE(row, nullptr);
    const GridRect cell = window.GetCellRect(kColumnTime, *row);
    const int x = window.GetTimeOrigin() + window.TimeToPixel(5 / 25.0);
    QTest::mouseClick(&window, Qt::LeftButton, {}, {x, (cell.top + cell.bottom) / 2});
    ASSERT_TRUE(keys.GetKey(1).selected);
    Press(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(data && data->hasFormat(DORUV_PARTICLES_CLIPBOARD_FORMAT_COORDINATES));
}

}  // namespace
}  // namespace Zuverida
