#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/key_captions.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/physics_items.h"
#include "tests/editor/sceneview/scene_fixture.h"
#include "tests/gui_support/editor_window.h"

#include <QLineEdit>
#include <QWheelEvent>

namespace Zuverida {
namespace {

/// The real main window, on what the project tree selects.
class TrackRows : public EditorWindowTest {
protected:
    void Show(CItem2& item)
    {
        document.Select({&item});
        QCoreApplication::processEvents();
        scene.GetPreview().SetPlaying(false);
        window.repaint();
    }

    /// The captions of the key rows shown, from the top.
    std::vector<std::string> ShownCaptions(CItem2& item) const
    {
        std::vector<std::string> captions;
        GRID_ROW* top = window.GetTopRow(0);
        for (GRID_ROW* row = GRID_ROW::NextVisible(top, top); row; row = GRID_ROW::NextVisible(row, top))
            if (row->kind == kKeyArrayRow)
                captions.emplace_back(
                    GetKeyRowCaption(item.GetTrack(false), static_cast<KeyArrayRow*>(row)->GetKeys()));
        return captions;
    }

    KeyArrayRow& Row(KeyKind kind) const
    {
        GRID_ROW* top = window.GetTopRow(0);
        for (GRID_ROW* row = top; row; row = GRID_ROW::Next(row, top, false))
            if (row->kind == kKeyArrayRow && static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == kind)
                return *static_cast<KeyArrayRow*>(row);
        throw std::logic_error("no such row");
    }

    /// Clicks a cell's value and types over it.
    void Type(const CElementValuer& cell, const char* text)
    {
        const QPoint at = cell.GetRect().ToQRect().center();
        QTest::mousePress(&window, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at, 30);
        auto* typing = window.findChild<QLineEdit*>("99");
        ASSERT_TRUE(typing && typing->isVisible());
        typing->selectAll();
        QTest::keyClicks(typing, text);
        QTest::keyClick(typing, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    CTV& scene = *frame.findChild<CTV*>();
    CTrackWnd& window = *frame.findChild<CTrackWnd*>();
    CFolder& root = document.GetRootFolder();
};

// The track of the selected item is the only one: its own row, which would show only its name, stays above the
// rows, and its key rows start at the top.
TEST_F(TrackRows, TheItemsTrackShowsItsKeyRowsAloneAndDoesNotScroll)
{
    Show(AddSquare(root, 0xFFFF0000));
    ASSERT_FALSE(window.ShowsOwnTimeline());
    EXPECT_TRUE(window.UsesCompactRows());
    const GridRect& data = window.GetLayout().dataArea;
    EXPECT_LE(window.GetRow(0)->y + window.GetRowHeight(), data.top) << "the track's own row is out of sight";
    const KeyArrayRow& positions = Row(KeyKind::Position);
    EXPECT_GE(positions.y, data.top);
    EXPECT_LT(positions.y, data.top + window.GetRowHeight() + 2) << "the first key row comes first";
    EXPECT_FALSE(window.GetStyle() & kVertScrollBar);

    const int before = window.GetScrollY();
    const QPoint at = QPoint(window.GetColumn(kColumnName).x + 10, positions.y + 5);
    QWheelEvent wheel(at, window.mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
    EXPECT_EQ(window.GetScrollY(), before);
    EXPECT_EQ(positions.y, Row(KeyKind::Position).y);

    // The value editors of a key row are its cells' elements, and the cursor says that they drag.
    CElementValuer& x = *positions.GetEditors().at(0);
    GridRect found;
    EXPECT_EQ(window.GetCellElement(kColumnParent, positions, x.GetRect().left + 1, x.GetRect().top + 1, &found), &x);
    EXPECT_EQ(found, x.GetRect());
    EXPECT_EQ(window.GetCellElement(kColumnName, positions, x.GetRect().left + 1, x.GetRect().top + 1), nullptr);
    // The pointer's move reaches the window through the display, so it may come a moment later.
    QTest::mouseMove(&window, x.GetRect().ToQRect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.cursor().shape() == Qt::SizeHorCursor; }, 1000));
    QTest::mouseMove(&window, {window.GetColumn(kColumnName).x + 30, positions.y + 5});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.cursor().shape() == Qt::ArrowCursor; }, 1000));

    // A window of its own is not compact: the track's row shows, and the rows scroll.
    window.SetCompactMode(false);
    EXPECT_GE(window.GetRow(0)->y, data.top);
    EXPECT_TRUE(window.GetStyle() & kVertScrollBar);
}

// The path button of the position row and the key toggle of the opacity row are one step each.
TEST_F(TrackRows, ThePathButtonAndTheOpacityToggleAreOneStepEach)
{
    Show(AddSquare(root, 0xFFFF0000));
    const KeyArrayRow& positions = Row(KeyKind::Position);
    ASSERT_TRUE(positions.HasPathButton());
    const bool curved = static_cast<CKeyArrayPosition&>(positions.GetKeys()).curved;
    const GridRect name = window.GetCellRect(window.FindColumnIndexById(kColumnName), positions);
    QTest::mouseClick(&window, Qt::LeftButton, {}, positions.GetIconRect(name).ToQRect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(static_cast<CKeyArrayPosition&>(Row(KeyKind::Position).GetKeys()).curved, !curved);

    const KeyArrayRow& opacity = Row(KeyKind::Opacity);
    const GridRect number = window.GetCellRect(window.FindColumnIndexById(kColumnNumber), opacity);
    QTest::mouseClick(&window, Qt::LeftButton, {}, KeyArrayRow::GetToggleRect(number).ToQRect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Row(KeyKind::Opacity).GetKeys().GetKeyCount(), 1);

    document.Undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(Row(KeyKind::Opacity).GetKeys().GetKeyCount(), 0);
    EXPECT_EQ(static_cast<CKeyArrayPosition&>(Row(KeyKind::Position).GetKeys()).curved, !curved);
    document.Undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(static_cast<CKeyArrayPosition&>(Row(KeyKind::Position).GetKeys()).curved, curved);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(TrackRows, ACameraShowsItsClipPlanesAndViewportWhoseSizeTypesAsOneStep)
{
    CParticleSystemLib& emitter = AddSquare(root, 0xFFFF0000);
    auto& camera = static_cast<CCamera&>(root.InsertChild(std::make_shared<CCamera>()));
    const HeaderCells& cells = window.GetHeaderCells();

    Show(emitter);
    EXPECT_TRUE(cells.intervalStart->IsVisible());
    for (const CElementValuer* cell : {cells.nearPlane, cells.farPlane, cells.viewportWidth, cells.viewportHeight})
        EXPECT_FALSE(cell->IsVisible());

    Show(camera);
    for (const CElementValuer* cell : {cells.nearPlane, cells.farPlane, cells.viewportWidth, cells.viewportHeight})
        EXPECT_TRUE(cell->IsVisibleAndEnabled());
    for (const CElementValuer* cell : {cells.intervalStart, cells.backgroundScale, cells.videoStart})
        EXPECT_FALSE(cell->IsVisible());
    EXPECT_FALSE(cells.meshStep->IsVisible()) << "only 3D obstacles have it";
    // Side by side, apart, inside the band and left of the time column.
    const GridRect width = cells.viewportWidth->GetRect(), height = cells.viewportHeight->GetRect();
    EXPECT_GT(height.left, width.right);
    EXPECT_FALSE(width.Intersects(cells.nearPlane->GetRect()));
    EXPECT_LE(height.right, window.GetColumn(kColumnTime).x);
    EXPECT_LE(std::max(width.bottom, height.bottom), CTrackWnd::kHeaderBandHeight);

    ASSERT_FALSE(document.CanUndo());
    Type(*cells.viewportWidth, "640.9");
    EXPECT_EQ(camera.viewportWidth, 640) << "whole pixels";
    EXPECT_EQ(camera.viewportHeight, 768);
    Type(*cells.viewportHeight, "3");
    EXPECT_EQ(camera.viewportHeight, 8) << "at least 8";
    document.Undo();
    document.Undo();
    EXPECT_FALSE(document.CanUndo()) << "one step each";
    auto& restored = static_cast<CCamera&>(*document.GetSelectedObject());
    EXPECT_EQ(restored.viewportWidth, 1024);
    EXPECT_EQ(restored.viewportHeight, 768);
}

// The video start is a time code of the rate the timeline has now; a drag moves it by a second a pixel at any rate.
TEST_F(TrackRows, DraggingTheVideoStartStepsBySecondsAtAnyRate)
{
    CParticleSystemLib& emitter = AddSquare(root, 0xFFFF0000);
    emitter.backgroundVideo.name = "clip.avi";
    Show(emitter);
    const CElementValuer& cell = *window.GetHeaderCells().videoStart;
    ASSERT_TRUE(cell.IsVisibleAndEnabled());
    for (const int rate : {50, 10}) {
        window.GetTimeline().GetProperties().framesPerSecond = rate;
        const double before = document.GetSelectedObject()->videoOffset;
        const QPoint at = cell.GetPaintedRect().ToQRect().center();
        QTest::mousePress(&window, Qt::LeftButton, {}, at);
        QTest::mouseMove(&window, at + QPoint(5, 0), 300);
        QTest::mouseMove(&window, at + QPoint(10, 0));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at + QPoint(10, 0));
        QCoreApplication::processEvents();
        EXPECT_NEAR(document.GetSelectedObject()->videoOffset - before, 10.0, 1e-9) << rate << " frames a second";
    }
}

// A camera's rows say what its keys mean, with the point it looks at first and its angle of view after its turn.
TEST_F(TrackRows, ACameraShowsItsTargetAndItsKeysInTheirOrder)
{
    auto& camera = static_cast<CCamera&>(root.InsertChild(std::make_shared<CCamera>()));
    Show(camera);
    EXPECT_EQ(ShownCaptions(camera),
              (std::vector<std::string>{"KTarget", "KPosition", "KRotation", "KFOV", "KAspectRatio"}));
    EXPECT_LT(Row(KeyKind::Anchor).y, Row(KeyKind::Position).y);
    EXPECT_LT(Row(KeyKind::Rotation).y, Row(KeyKind::Scale).y);
    EXPECT_GE(Row(KeyKind::Anchor).y, window.GetLayout().dataArea.top) << "not scrolled away";
    // Where it stands and where it looks are both points in space.
    EXPECT_EQ(Row(KeyKind::Anchor).GetEditors().size(), 3u);
    EXPECT_EQ(Row(KeyKind::Position).GetEditors().size(), 3u);
}

// An obstacle and a wind leave the band to their own controls; a 3D obstacle has its grid step there.
TEST_F(TrackRows, AnObstacleOrAWindShowsNoRangeOrBackgroundAndA3dObstacleItsGridStep)
{
    auto& obstacle = static_cast<CObstacle&>(root.InsertChild(std::make_shared<CObstacle>()));
    auto& wind = static_cast<CWind&>(root.InsertChild(std::make_shared<CWind>()));
    const HeaderCells& cells = window.GetHeaderCells();
    for (CItem2* item : std::initializer_list<CItem2*>{&obstacle, &wind}) {
        Show(*item);
        for (const CElementValuer* cell : cells.all)
            EXPECT_FALSE(cell->IsVisible()) << "2D";
    }
    // Neither is drawn, so neither has an opacity; a wind blows the same everywhere, so it has no position either.
    EXPECT_EQ(ShownCaptions(wind), (std::vector<std::string>{"KStrength", "KDirection"}));
    Show(obstacle);
    EXPECT_EQ(ShownCaptions(obstacle), (std::vector<std::string>{"KPosition", "KSize", "KRotation"}));
    obstacle.is3d = true;
    document.UpdateViews();
    Show(obstacle);
    ASSERT_TRUE(cells.meshStep->IsVisibleAndEnabled());
    for (const CElementValuer* cell : cells.all)
        EXPECT_EQ(cell->IsVisible(), cell == cells.meshStep);
    EXPECT_LE(cells.meshStep->GetRect().right, window.GetColumn(kColumnTime).x);
    // Its three components stay left of the time column.
    QTest::qWait(20);
    window.repaint();
    ASSERT_EQ(Row(KeyKind::Scale).GetEditors().size(), 3u);
    for (const CElementValuer* editor : Row(KeyKind::Scale).GetEditors())
        EXPECT_LT(editor->GetRect().right, window.GetColumn(kColumnTime).x) << editor->GetRect().left;
    Type(*cells.meshStep, "12");
    EXPECT_EQ(static_cast<CObstacle&>(*document.GetSelectedObject()).setting, 12);
    document.Undo();
    EXPECT_EQ(static_cast<CObstacle&>(*document.GetSelectedObject()).setting, 7);
}

// A group follows its track, and its members follow it, also when a value is typed while the scene is stopped.
TEST_F(TrackRows, TypingAGroupsPositionCarriesItsMembers)
{
    auto& group = static_cast<CFolder&>(root.InsertChild(std::make_shared<CFolder>()));
    group.animated = true;
    // Long enough to run on after the edit, which then restarts nothing.
    AddSquare(group, 0xFF00FF00).duration = 50000;
    AddSquare(group, 0xFF0000FF).duration = 50000;
    Show(group);
    ASSERT_FALSE(window.ShowsOwnTimeline());
    // Running members, stopped.
    scene.GetPreview().SetPlaying(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 20; }));
    scene.GetPreview().SetPlaying(false);
    const CDoruvEmitter& running = scene.GetPreview().GetScene().GetActiveEmitter();
    ASSERT_TRUE(running.IsGroup());
    std::vector<float> before;
    for (const CDoruvEmitter* part : running.Parts())
        before.push_back(part->placement.position.x);
    ASSERT_EQ(before.size(), 2u);

    const KeyArrayRow& positions = Row(KeyKind::Position);
    const double x = positions.GetKeys().value.x;
    Type(*positions.GetEditors().at(0), "200");
    ASSERT_EQ(Row(KeyKind::Position).GetKeys().value.x, 200);
    const CDoruvEmitter& moved = scene.GetPreview().GetScene().GetActiveEmitter();
    EXPECT_NEAR(moved.placement.position.x, 200, 1e-3);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(moved.Parts()[i]->placement.position.x, before[i] + (200 - x), 1e-3) << "member " << i;

    // Their particles, which the scene shows there, came along.
    scene.update();
    QCoreApplication::processEvents();
    const SceneView view = scene.GetView();
    const QImage shown = scene.grabFramebuffer();
    const QPointF there = view.centre + QPointF(200, positions.GetKeys().value.y) * view.zoom;
    const QPointF here = view.centre + QPointF(x, positions.GetKeys().value.y) * view.zoom;
    bool found = false, left = false;
    for (int dy = -10; dy <= 10; ++dy) {
        // Beside the mark of the group, which stands at its centre.
        found |= HasColour(shown, there.toPoint() + QPoint(-12, dy), 0x00FF00, 60);
        left |= HasColour(shown, here.toPoint() + QPoint(-12, dy), 0x00FF00, 60);
    }
    EXPECT_TRUE(found) << "nothing at the new place";
    EXPECT_FALSE(left) << "particles left at the old place";
}

}  // namespace
}  // namespace Zuverida
