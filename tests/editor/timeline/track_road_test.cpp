#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/scene_forms.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "tests/editor/sceneview/scene_fixture.h"
#include "tests/gui_support/editor_window.h"

#include <QLineEdit>

namespace Zuverida {
namespace {

/// The real main window with an emitter of three seconds selected and stopped.
class TrackRoad : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        CParticleSystemLib& emitter = AddSquare(document.GetRootFolder(), 0xFFFF0000);
        emitter.duration = 3000;
        document.Select({&emitter});
        ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 0; }));
        scene.GetPreview().SetPlaying(false);
        ASSERT_FALSE(window.ShowsOwnTimeline());
    }

    CTrack& Track() const { return window.GetTimeline().GetTrack(0); }
    CKeyArrayPosition& Positions() const { return Track().GetTransform().position; }
    int Fps() const { return window.GetFrameRateOf(); }

    KeyArrayRow& PositionRow() const
    {
        GRID_ROW* top = window.GetTopRow(0);
        for (GRID_ROW* row = top; row; row = GRID_ROW::Next(row, top, false))
            if (row->kind == kKeyArrayRow && static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == KeyKind::Position)
                return *static_cast<KeyArrayRow*>(row);
        throw std::logic_error("no position row");
    }

    int RowMiddle() const { return PositionRow().y + window.GetRowHeight() / 2; }
    /// Where a frame stands on the time axis, a little past its start.
    int FrameX(double frame) const { return window.GetTimeOrigin() + window.TimeToPixel((frame + 0.4) / Fps()); }

    void Click(QPoint point)
    {
        QTest::mouseClick(&window, Qt::LeftButton, {}, point);
        QCoreApplication::processEvents();
    }

    CTV& scene = *frame.findChild<CTV*>();
    CTrackWnd& window = *frame.findChild<CTrackWnd*>();
};

TEST_F(TrackRoad, KeysThePositionMovesTheKeyAndUndoesItsDeletion)
{
    // Position keying on at frame 0.
    window.SetCurrentTime(0);
    const GRID_COLUMN& number = window.GetColumn(kColumnNumber);
    Click({number.x + number.width / 2, RowMiddle()});
    ASSERT_EQ(Positions().GetKeyCount(), 1);
    EXPECT_EQ(Positions().GetKey(0).frame, 0);

    // Scrub to 25 on the ruler, and type x = 200.
    Click({FrameX(25), 29});
    EXPECT_EQ(window.GetTimeline().GetFrame(), 25);
    CElementValuer& x = *PositionRow().GetEditors().at(0);
    const QPoint valuer = x.GetRect().ToQRect().center();
    QTest::mousePress(&window, Qt::LeftButton, {}, valuer);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, valuer, 30);
    auto* typing = window.findChild<QLineEdit*>("99");
    ASSERT_TRUE(typing && typing->isVisible());
    QTest::keyClicks(typing, "200");
    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_EQ(Positions().GetKeyCount(), 2);
    EXPECT_EQ(Positions().GetKey(1).frame, 25);
    EXPECT_EQ(Positions().GetKey(1).value.x, 200);

    // A path in the scene, between the two keys, in the track's colour: the scene's form draws it, and nothing draws
    // a second one over it in a colour of its own.
    scene.update();
    QCoreApplication::processEvents();
    const SceneView view = scene.GetView();
    const QImage shown = scene.grabFramebuffer();
    const QPointF middle = view.centre + QPointF(100, Positions().GetKey(0).value.y) * view.zoom;
    bool found = false;
    for (int dy = -12; dy <= 12 && !found; ++dy)
        found = HasColour(shown, middle.toPoint() + QPoint(0, dy), SceneForms::GetTrackColour(Track()) & 0xFFFFFF, 40);
    EXPECT_TRUE(found) << "no path at " << middle.x() << "," << middle.y();
    for (int dy = -12; dy <= 12; ++dy)
        EXPECT_FALSE(HasColour(shown, middle.toPoint() + QPoint(0, dy), 0x40C0FF, 40)) << "a second path";

    // Drag the key to 50.
    const int keyY = RowMiddle();
    QTest::mousePress(&window, Qt::LeftButton, {}, {window.GetTimeOrigin() + window.TimeToPixel(25.0 / Fps()), keyY});
    QTest::mouseMove(&window, {FrameX(40), keyY});
    QTest::mouseMove(&window, {FrameX(50), keyY});
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {FrameX(50), keyY});
    EXPECT_EQ(Positions().GetKey(1).frame, 50);

    // Play: the emitter travels.
    scene.GetPreview().RestartAnimation();
    scene.GetPreview().SetPlaying(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().GetScene().GetPosition().x > 20; }, 10000));
    scene.GetPreview().SetPlaying(false);

    // Delete the key and undo.
    const int stepsBefore = document.CanUndo();
    Click({window.GetTimeOrigin() + window.TimeToPixel(50.0 / Fps()), keyY});
    ASSERT_TRUE(Positions().GetKey(1).selected);
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Delete);
    EXPECT_EQ(Positions().GetKeyCount(), 1);
    ASSERT_TRUE(stepsBefore && document.CanUndo());
    document.Undo();
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.ShowsOwnTimeline());
    ASSERT_EQ(Positions().GetKeyCount(), 2);
    EXPECT_EQ(Positions().GetKey(1).frame, 50);
}

TEST_F(TrackRoad, TheBandAboveTheRowsEditsTheVisibilityRangeAsOneStep)
{
    window.repaint();
    std::vector<CElementValuer*> cells;
    for (int i = 0; i < window.GetElementCount(); ++i)
        if (auto* cell = dynamic_cast<CElementValuer*>(window.GetElement(i)); cell && !cell->IsInCell())
            cells.push_back(cell);
    ASSERT_GE(cells.size(), 2u);
    const GridRect frameBox = window.GetTimeGeometry().frameValuer;
    for (CElementValuer* cell : cells) {
        if (!cell->IsVisible())
            continue;
        const GridRect rect = cell->GetRect();
        EXPECT_FALSE(rect.Intersects(frameBox)) << "over the current frame";
        EXPECT_LE(rect.right, window.GetColumn(kColumnTime).x) << "over the time column";
        EXPECT_LE(rect.bottom, CTrackWnd::kHeaderBandHeight);
        for (CElementValuer* other : cells) {
            if (other != cell && other->IsVisible()) {
                EXPECT_FALSE(rect.Intersects(other->GetRect()))
                    << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << " and "
                    << other->GetRect().left << "," << other->GetRect().top << "," << other->GetRect().right << ","
                    << other->GetRect().bottom;
            }
        }
    }

    // The band's hit test names the visibility range's valuers, and not the frame's.
    const HeaderCells& band = window.GetHeaderCells();
    const QPoint end = band.intervalEnd->GetPaintedRect().ToQRect().center();
    EXPECT_EQ(window.HitTestHeader(end.x(), end.y()), kIntervalEndValuer);
    EXPECT_EQ(window.HitTestHeader(frameBox.left + 2, frameBox.top + 2), kFrameValuer);

    CElementValuer& start = *cells[0];
    ASSERT_TRUE(start.IsVisibleAndEnabled());
    const QPoint at = start.GetRect().ToQRect().center();
    EXPECT_EQ(window.HitTestHeader(at.x(), at.y()), kIntervalStartValuer);
    QTest::mousePress(&window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at, 30);
    auto* typing = window.findChild<QLineEdit*>("99");
    ASSERT_TRUE(typing && typing->isVisible());
    typing->selectAll();
    QTest::keyClicks(typing, "25");
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_EQ(document.GetSelectedEmitter()->interval1, 25);
    document.Undo();
    EXPECT_EQ(document.GetSelectedEmitter()->interval1, 0);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(TrackRoad, ZoomAndScrollReturnWithTheirItem)
{
    CItem2& first = *document.GetSelectedObject();
    window.SetCurrentTime(1);
    window.ZoomIn();
    window.ZoomIn();
    const double zoom = window.GetZoom(), start = window.GetViewStart();
    ASSERT_GT(zoom, 1);

    CParticleSystemLib& other = AddSquare(document.GetRootFolder(), 0xFF00FF00);
    document.Select({&other});
    QCoreApplication::processEvents();
    EXPECT_EQ(window.GetZoom(), 1) << "another item starts with the whole duration";
    document.Select({&first});
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(window.GetZoom(), zoom);
    EXPECT_DOUBLE_EQ(window.GetViewStart(), start);
}

// An undo or a redo replaces the model under the window; the view and the time of the moment stay.
TEST_F(TrackRoad, AnUndoKeepsTheViewAndTheTime)
{
    window.ZoomIn();
    window.SetCurrentTime(1.2);
    window.EnsureTimeVisible();
    {
        const UndoScope step(document);
        document.GetSelectedEmitter()->interval1 = 10;
    }
    document.UpdateViews();
    QCoreApplication::processEvents();
    window.ZoomIn();
    window.repaint();
    const double zoom = window.GetZoom(), start = window.GetViewStart();
    ASSERT_GT(zoom, 2);

    document.Undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(document.GetSelectedEmitter()->interval1, 0);
    EXPECT_DOUBLE_EQ(window.GetZoom(), zoom);
    EXPECT_DOUBLE_EQ(window.GetViewStart(), start);
    EXPECT_DOUBLE_EQ(window.GetTimeline().GetTime(), 1.2);
    document.Redo();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(window.GetTimeline().GetTime(), 1.2);
}

// The own track of a single emitter is dimmed outside the emitter's working interval.
TEST_F(TrackRoad, TheTrackOfAnEmitterIsDimmedOutsideItsWorkingInterval)
{
    {
        const UndoScope step(document);
        document.GetSelectedEmitter()->interval1 = 20;
        document.GetSelectedEmitter()->interval2 = 60;
    }
    document.UpdateViews();
    QCoreApplication::processEvents();
    const QImage image = window.grab().toImage();
    const int y = RowMiddle() - 4;
    const auto brightness = [&](double seconds) {
        return qGray(image.pixel(window.GetTimeOrigin() + window.TimeToPixel(seconds), y));
    };
    const int inside = brightness(1.2);
    EXPECT_LT(brightness(0.3), inside - 40) << "before the interval";
    EXPECT_LT(brightness(2.4), inside - 40) << "after it";
    EXPECT_NEAR(brightness(0.9), inside, 5);
}

// The bar keeps its length however far it is dragged, and one undo puts the content back where it was.
TEST_F(TrackRoad, DraggingABarMovesItWholeAsOneStep)
{
    // The item's own track shows its key rows alone; its bar shows with the track's row.
    window.SetCompactMode(false);
    Track().inPoint = 0.5;
    Track().outPoint = 1;
    Track().offset = 0;
    window.update();
    const int y = window.GetRow(0)->y + window.GetRowHeight() / 2;
    const int from = window.GetTimeOrigin() + window.TimeToPixel(0.75);
    QTest::mousePress(&window, Qt::LeftButton, {}, {from, y});
    QTest::mouseMove(&window, {from + 40, y});
    QTest::mouseMove(&window, {from + 200, y});
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {from + 200, y});
    EXPECT_NEAR(Track().outPoint - Track().inPoint, 0.5, 1e-9);
    EXPECT_GT(Track().inPoint, 1) << "further than the bar is long";
    EXPECT_NEAR(Track().offset, Track().inPoint - 0.5, 1e-9) << "the content goes with it";

    document.Undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(Track().offset, 0);
    EXPECT_EQ(Track().inPoint, 0.5);
    EXPECT_FALSE(document.CanUndo());
}

}  // namespace
}  // namespace Zuverida
