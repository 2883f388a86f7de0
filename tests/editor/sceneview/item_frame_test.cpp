#include "editor/base/options.h"
#include "editor/sceneview/scene_window.h"
#include "editor/shapes/forms/emitter_form.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/tracks/track.h"
#include "tests/editor/sceneview/scene_fixture.h"
#include "tests/gui_support/editor_window.h"

#include <QTest>
#include <cmath>

namespace Zuverida {
namespace {

/// The shown item's own track, framed by its square in the scene: moved, resized and turned with the mouse.
class ItemFrameTest : public EditorWindowTest {
protected:
    void ShowText(bool is3d)
    {
        auto text = std::make_shared<CGraphicsText>();
        text->text = "Hello";
        text->flag3d = is3d;
        document.GetRootFolder().InsertChild(text);
        item = text.get();
        document.Select({text.get()});
        Repaint();
    }

    void ShowEmitter(bool is3d = false)
    {
        GetEditorOptions().showPosition = GetEditorOptions().showEmitterLines = true;
        item = &AddSquare(document.GetRootFolder(), 0xFFFF0000, is3d);
        document.Select({item});
        ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 0; }));
        scene.GetPreview().SetPlaying(false);
        Repaint();
    }

    void Repaint()
    {
        scene.update();
        QTest::qWait(30);
        scene.grabFramebuffer();
    }

    /// Undo replaces the objects, so the track is looked up afresh.
    CTrack& Track() const { return scene.GetPreview().GetScene().GetOwner()->GetTrack(scene.GetView().is3d); }

    /// The square of the shown item's own track, and how many there are.
    const CFormEmitter* OwnFrame(int* count = nullptr)
    {
        const CFormEmitter* found = nullptr;
        int n = 0;
        CVectorEditor& editor = scene.GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i)
            if (const auto* frame = dynamic_cast<const CFormEmitter*>(&editor.GetForm(i));
                frame && &frame->GetTrack() == &Track()) {
                found = frame;
                ++n;
            }
        if (count)
            *count = n;
        return found;
    }

    QPoint Pixel(const VECTOR3& point) const { return scene.GetView().ProjectPoint(point)->toPoint(); }
    VECTOR3 Position() const { return Track().state.position.ToVector3(); }

    /// A quick press and move is taken for a click: the pointer rests a moment first.
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&scene, Qt::LeftButton, {}, from);
        QTest::qWait(300);
        QTest::mouseMove(&scene, (from + to) / 2);
        QTest::mouseMove(&scene, to);
        QTest::mouseRelease(&scene, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
        Repaint();
    }

    /// The tip of the mark at a corner of the selected square, which takes hold of that corner.
    QPoint Corner(int corner)
    {
        auto& square = const_cast<CFormEmitter&>(*OwnFrame());
        const VECTOR2 tip = square.GetCornerMarker(corner)[1];
        return QPointF(tip.x + scene.GetView().centre.x(), tip.y + scene.GetView().centre.y()).toPoint();
    }

    static QPoint Outward(QPoint corner, QPoint centre, int by)
    {
        return {corner.x() > centre.x() ? by : -by, corner.y() > centre.y() ? by : -by};
    }

    void Select(QPoint point)
    {
        QTest::mouseClick(&scene, Qt::LeftButton, {}, point);
        Repaint();
    }

    void ExpectOneUndoStep() { ExpectUndoSteps(1); }
    /// Each value that a drag changed is a step of its own.
    void ExpectUndoSteps(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(document.CanUndo()) << i;
            document.Undo();
        }
        Repaint();
        EXPECT_FALSE(document.CanUndo());
    }

    static bool HasItem(const CLiner& liner, int id)
    {
        return std::ranges::any_of(liner.GetItems(), [id](const LINE_ITEM& line) { return line.id == id; });
    }

    CTV& scene = *frame.findChild<CTV*>();
    CItem2* item = nullptr;
};

TEST_F(ItemFrameTest, ATextIsMovedResizedAndTurnedByItsSquareOneStepAValue)
{
    ShowText(false);
    int count = 0;
    const CFormEmitter* square = OwnFrame(&count);
    ASSERT_NE(square, nullptr) << "the text has its frame";
    EXPECT_EQ(count, 1);
    const QPoint centre = Pixel(Position());
    // Inside the square, off its centre.
    Drag(centre + QPoint(20, 20), centre + QPoint(50, 10));
    EXPECT_EQ(Pixel(Position()), centre + QPoint(30, -10));
    EXPECT_EQ(Track().GetTransform().position.GetKeyCount(), 0) << "without keys the value itself moves";
    ExpectUndoSteps(2);
    EXPECT_EQ(Pixel(Position()), centre);

    // A corner of the selected square, 50 pixels from the centre at 100 %, resizes about the centre.
    Select(centre + QPoint(20, 20));
    const QPoint corner = Corner(2);
    Drag(corner, corner + Outward(corner, centre, 25));
    EXPECT_NEAR(Track().state.scale.x, 150, 1);
    EXPECT_NEAR(Track().state.scale.y, 150, 1);
    EXPECT_EQ(Pixel(Position()), centre);
    // An item's scale is one value: one step.
    ExpectOneUndoStep();
    EXPECT_NEAR(Track().state.scale.x, 100, 0.01);

    // Selected, the square has its ring, which turns it a quarter round.
    Select(centre + QPoint(20, 20));
    square = OwnFrame();
    ASSERT_NE(square, nullptr);
    ASSERT_TRUE(HasItem(square->GetManipulator(), kScreenRing));
    const QPoint grip = centre + QPoint(static_cast<int>(CLiner::kRingRadius), 0);
    Drag(grip, centre + QPoint(0, 45));
    EXPECT_NEAR(std::abs(Track().state.angle), 90, 2);
    ExpectOneUndoStep();
    EXPECT_NEAR(Track().state.angle, 0, 0.01);
}

// A drag between keys writes nothing while it moves: the key at the current frame is made when the button is let go.
// Calling the drag off with the right button leaves no key and no step.
TEST_F(ItemFrameTest, ADragCalledOffByTheRightButtonLeavesNoKeyAndNoStep)
{
    ShowText(false);
    for (const int frame : {1000, 2000}) {
        auto key = std::make_unique<CKeyPosition>(Track().handleScale);
        key->SetFrame(frame);
        key->value = KeyVector::From(VECTOR3{frame / 10.0f, 0, 0});
        Track().GetTransform().position.AddKey(std::move(key));
    }
    Repaint();
    const QPoint centre = Pixel(Position());
    const QPoint from = centre + QPoint(20, 20);
    QTest::mousePress(&scene, Qt::LeftButton, {}, from);
    QTest::qWait(300);
    QTest::mouseMove(&scene, from + QPoint(15, 0));
    QTest::mouseMove(&scene, from + QPoint(30, 0));
    ASSERT_EQ(Track().GetTransform().position.GetKeyCount(), 2) << "a move writes no key";
    QTest::mousePress(&scene, Qt::RightButton, {}, from + QPoint(30, 0));
    QTest::mouseRelease(&scene, Qt::RightButton, {}, from + QPoint(30, 0));
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, from + QPoint(30, 0));
    QCoreApplication::processEvents();
    Repaint();
    EXPECT_EQ(Track().GetTransform().position.GetKeyCount(), 2);
    EXPECT_EQ(Pixel(Position()), centre);
    EXPECT_FALSE(document.CanUndo());

    // Let go, the same drag makes the key, with the one value that it changed, as one step.
    Drag(from, from + QPoint(30, 0));
    ASSERT_EQ(Track().GetTransform().position.GetKeyCount(), 3);
    EXPECT_EQ(Pixel(Position()), centre + QPoint(30, 0));
    ExpectOneUndoStep();
    EXPECT_EQ(Track().GetTransform().position.GetKeyCount(), 2);
}

TEST_F(ItemFrameTest, AnEmitterIsResizedByItsSquareAndTurnedByItsOneRing)
{
    ShowEmitter();
    const CFormEmitter* square = OwnFrame();
    ASSERT_NE(square, nullptr);
    const QPoint centre = Pixel(Position());
    // Where the marker's ring crosses the square, the ring takes the press and the square stays as it was.
    const int across = static_cast<int>(std::lround(CLiner::kRingRadius / std::sqrt(2.0)));
    Select(centre + QPoint(across, across));
    ASSERT_NE(OwnFrame(), nullptr);
    EXPECT_FALSE(OwnFrame()->IsSelected());
    Select(centre + QPoint(20, 20));
    square = OwnFrame();
    ASSERT_NE(square, nullptr);
    EXPECT_FALSE(HasItem(square->GetManipulator(), kScreenRing)) << "the marker's ring turns an emitter: no second one";
    EXPECT_TRUE(HasItem(scene.GetManipulator().GetLiner(), kScreenRing));

    const QPoint corner = Corner(2);
    Drag(corner, corner - Outward(corner, centre, 25));
    EXPECT_NEAR(Track().state.scale.x, 50, 1);
    EXPECT_EQ(Pixel(Position()), centre);
    // An emitter's scale is one value: one step.
    ExpectOneUndoStep();
    EXPECT_NEAR(Track().state.scale.x, 100, 0.01);

    // Inside the square the marker moves the emitter, with its keys as a whole.
    Drag(centre, centre + QPoint(20, 0));
    EXPECT_EQ(Pixel(Position()), centre + QPoint(20, 0));
    ExpectOneUndoStep();

    // The marker's ring turns it.
    const QPoint grip = centre + QPoint(static_cast<int>(CLiner::kRingRadius), 0);
    Drag(grip, centre + QPoint(0, 45));
    EXPECT_NEAR(std::abs(Track().state.angle), 90, 2);
    ExpectOneUndoStep();
}

// An edge of the emitter's frame rectangle is taken before the corner of the emitter's square that lies on it.
TEST_F(ItemFrameTest, AnEdgeOfTheFrameRectangleComesBeforeTheSquare)
{
    ShowEmitter();
    const QPoint centre = Pixel(Position());
    Select(centre + QPoint(30, 30));
    ASSERT_NE(OwnFrame(), nullptr);
    const QPoint corner = Corner(2);
    const int right = corner.x() - centre.x();
    GetEditorOptions().showClipArea = true;
    item->rectangle = {-right, -200, right, 200};
    Repaint();
    Drag(corner, corner + QPoint(20, 0));
    EXPECT_EQ(item->rectangle, (ItemRectangle{-right, -200, right + 20, 200}));
    EXPECT_NEAR(Track().state.scale.x, 100, 0.01) << "the square's corner was not taken";
}

TEST_F(ItemFrameTest, InSpaceATextIsMovedByItsManipulatorAndAnEmitterByItsMarkersAlone)
{
    ShowText(true);
    ASSERT_TRUE(scene.GetView().is3d);
    int count = 0;
    const CFormEmitter* manipulator = OwnFrame(&count);
    ASSERT_NE(manipulator, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(scene.GetManipulator().GetLiner().HasItems()) << "a text has no marker's manipulator";
    const VECTOR3 before = Position();
    // Along the x axis, from its middle.
    const LINE_ITEM* axis = nullptr;
    for (const LINE_ITEM& line : manipulator->GetManipulator().GetItems())
        if (line.id == kAxisX && !axis)
            axis = &line;
    ASSERT_NE(axis, nullptr);
    const VECTOR2 middle = (axis->p0 + axis->p1) / 2, way = axis->p1 - axis->p0;
    const QPoint grip = QPointF(middle.x + scene.GetView().centre.x(), middle.y + scene.GetView().centre.y()).toPoint();
    const QPointF along = QPointF(way.x, way.y) / std::hypot(way.x, way.y);
    Drag(grip, grip + (along * 30).toPoint());
    EXPECT_GT(Position().x, before.x + 1);
    EXPECT_NEAR(Position().y, before.y, 0.01);
    ExpectOneUndoStep();
    EXPECT_EQ(Position(), before);

    // An emitter's manipulator is that at its marker, and its track gets no second one.
    ShowEmitter(true);
    ASSERT_TRUE(scene.GetView().is3d);
    OwnFrame(&count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(HasItem(scene.GetManipulator().GetLiner(), kAxisX));
}

}  // namespace
}  // namespace Zuverida
