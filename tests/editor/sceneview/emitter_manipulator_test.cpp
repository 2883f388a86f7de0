#include "editor/base/options.h"
#include "editor/sceneview/scene_window.h"
#include "editor/shapes/forms/emitter_form.h"
#include "editor/timeline/object_elements.h"
#include "editor/timeline/track_window.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/physics_items.h"
#include "engine/runtime/state/physics_object.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"
#include "tests/editor/sceneview/scene_fixture.h"
#include "tests/gui_support/editor_window.h"

#include <cmath>

namespace Zuverida {
namespace {

/// An emitter with two position keys, shown with its position marker, and so with its manipulator.
class EmitterManipulatorTest : public EditorWindowTest {
protected:
    void Show(bool is3d, bool withMarker = true)
    {
        shown3d = is3d;
        GetEditorOptions().showPosition = GetEditorOptions().showEmitterLines = withMarker;
        CParticleSystemLib& emitter = AddSquare(document.GetRootFolder(), 0xFFFF0000, is3d);
        CKeyArrayPosition& keys = emitter.GetTrack(is3d).GetTransform().position;
        keys.DeleteKeys();
        for (int i = 0; i < 2; ++i) {
            auto key = std::make_unique<CKeyPosition>(emitter.GetTrack(is3d).handleScale);
            key->SetFrame(i * 300);
            key->value = KeyVector::From(VECTOR3{i * 1.0f, 0, 0});
            keys.AddKey(std::move(key));
        }
        document.Select({&emitter});
        ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 0; }));
        scene.GetPreview().SetPlaying(false);
        Repaint();
    }

    CParticleSystemLib& Emitter() const { return *document.GetSelectedEmitter(); }
    CPropertyTransform& Transform() const { return Emitter().GetTrack(shown3d).GetTransform(); }

    void Repaint()
    {
        scene.update();
        QTest::qWait(30);
        scene.grabFramebuffer();
    }

    QPoint Centre() const { return scene.GetView().ownerPoint->toPoint(); }

    /// A drag through the points, with a move between each.
    void DragThrough(const std::vector<QPoint>& points)
    {
        QTest::mousePress(&scene, Qt::LeftButton, {}, points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            QTest::mouseMove(&scene, points[i]);
        QTest::mouseRelease(&scene, Qt::LeftButton, {}, points.back());
        Repaint();
    }

    static QPoint At(const VECTOR2& p)
    {
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }

    /// The middle of the first item with this id, as last laid out.
    QPoint ItemMiddle(int id) const
    {
        for (const LINE_ITEM& item : scene.GetManipulator().GetLiner().GetItems())
            if (item.id == id)
                return At((item.p0 + item.p1) / 2);
        ADD_FAILURE() << "no item " << id;
        return {};
    }

    void ExpectOneUndoStep()
    {
        ASSERT_TRUE(document.CanUndo());
        document.Undo();
        EXPECT_FALSE(document.CanUndo());
    }

    CTV& scene = *frame.findChild<CTV*>();
    bool shown3d = false;
};

TEST_F(EmitterManipulatorTest, TheRingTurnsAFlatEmitterAsOneStep)
{
    Show(false);
    ASSERT_TRUE(scene.GetManipulator().GetLiner().HasItems());
    const QPoint centre = Centre();
    // A quarter turn along the ring, from its right to its top.
    std::vector<QPoint> way;
    for (int degrees = 0; degrees <= 90; degrees += 10) {
        const double radians = degrees * PI_D / 180;
        way.push_back(centre + QPoint(static_cast<int>(std::lround(45 * std::cos(radians))),
                                      static_cast<int>(std::lround(-45 * std::sin(radians)))));
    }
    DragThrough(way);
    EXPECT_NEAR(Transform().rotation.value.x, 90, 0.01) << "it keeps to the quarter turn";
    EXPECT_NEAR(scene.GetPreview().GetScene().GetAngle(), 90, 0.01) << "the running emitter turns";
    ExpectOneUndoStep();
    EXPECT_EQ(Transform().rotation.value.x, 0);
}

TEST_F(EmitterManipulatorTest, ThePartUnderThePointerLightsUpAndTheOptionHidesThemAll)
{
    Show(true);
    const QPoint grip = ItemMiddle(kAxisX);
    const auto colourAt = [this](QPoint point) {
        // The line is one pixel wide: the brightest of its neighbourhood.
        const QImage frame = scene.grabFramebuffer();
        const auto brightness = [](QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel); };
        QRgb found = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (const QRgb pixel = frame.pixel(point + QPoint(dx, dy)); brightness(pixel) > brightness(found))
                    found = pixel;
        return found & 0xFFFFFF;
    };
    // Red at half strength, over which the scene shows through, until the pointer is on it.
    const auto halfRed = [](QRgb pixel) {
        return qRed(pixel) > qGreen(pixel) + 40 && qRed(pixel) > qBlue(pixel) + 40 && qRed(pixel) < 0xF0;
    };
    EXPECT_PRED1(halfRed, colourAt(grip)) << "the x axis is red";

    // The pointer's move reaches the window through the display, so it may come a moment later.
    QTest::mouseMove(&scene, grip);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.GetManipulator().GetHovered() == kAxisX; }, 1000));
    EXPECT_EQ(colourAt(grip), kActiveItemColour & 0xFFFFFF);
    QTest::mouseMove(&scene, grip + QPoint(0, 40));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.GetManipulator().GetHovered() == 0; }, 1000));
    EXPECT_PRED1(halfRed, colourAt(grip));

    GetEditorOptions().showEmitterLines = false;
    Repaint();
    EXPECT_FALSE(scene.GetManipulator().GetLiner().HasItems());
    QTest::mousePress(&scene, Qt::LeftButton, {}, grip);
    EXPECT_FALSE(scene.GetManipulator().IsDragging()) << "what is not shown is not taken hold of";
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, grip);
}

TEST_F(EmitterManipulatorTest, AnAxisMovesTheEmitterAndItsKeysAlongItInSpace)
{
    Show(true);
    const QPoint grip = ItemMiddle(kAxisX);
    // Placed as the drag will place it, at the time where playing stopped.
    scene.GetPreview().GetScene().Refresh();
    const VECTOR3 before = scene.GetPreview().GetScene().GetPosition();
    DragThrough({grip, grip + QPoint(20, 0), grip + QPoint(40, 0)});
    const VECTOR3 after = scene.GetPreview().GetScene().GetPosition();
    EXPECT_GT(after.x - before.x, 5);
    // Along the axis alone: the keys keep their y and z (the emitter's own place between them follows its time,
    // which a busy machine may have moved on by a frame).
    const CKeyArrayPosition& keys = Transform().position;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(keys.GetKey(i).value.y, 0) << i;
        EXPECT_EQ(keys.GetKey(i).value.z, 0) << i;
    }
    // The whole path moves: both keys keep their distance.
    EXPECT_NEAR(keys.GetKey(1).value.x - keys.GetKey(0).value.x, 1, 1e-3);
    EXPECT_NEAR(keys.GetKey(0).value.x, after.x - before.x, 0.5);
    ExpectOneUndoStep();
}

TEST_F(EmitterManipulatorTest, TheTrackWindowShowsTheKeysThatAnAxisDragWritesAtEachMove)
{
    Show(true);
    auto* tracks = frame.findChild<CTrackWnd*>();
    ASSERT_TRUE(tracks && tracks->isVisible());
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    const QPoint grip = ItemMiddle(kAxisX);
    QTest::mousePress(&scene, Qt::LeftButton, {}, grip);
    ASSERT_TRUE(scene.GetManipulator().IsDragging());
    QCoreApplication::processEvents();
    tracks->installEventFilter(&count);
    for (const QPoint step : {QPoint(20, 0), QPoint(40, 0)}) {
        const float before = Transform().position.GetKey(0).value.x;
        count.paints = 0;
        QTest::mouseMove(&scene, grip + step);
        QCoreApplication::processEvents();
        ASSERT_NE(Transform().position.GetKey(0).value.x, before) << "the move writes the keys";
        EXPECT_GT(count.paints, 0) << "and the track window shows them before the button is let go";
    }
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, grip + QPoint(40, 0));
    tracks->removeEventFilter(&count);
}

TEST_F(EmitterManipulatorTest, TheRingsTurnTheEmitterAboutItsOwnAxes)
{
    Show(true);
    // The ring about the y axis: its grabbed point follows the pointer along it.
    const std::vector<LINE_ITEM>& items = scene.GetManipulator().GetLiner().GetItems();
    std::vector<QPoint> way;
    for (const LINE_ITEM& item : items)
        if (item.id == kRingY && way.size() < 6)
            way.push_back(At((item.p0 + item.p1) / 2));
    ASSERT_EQ(way.size(), 6U);
    ASSERT_GT((way.back() - way.front()).manhattanLength(), 5);
    DragThrough(way);
    const QUATERNION turned = Transform().rotation.orientation;
    ASSERT_TRUE(HasRotation(turned));
    EXPECT_TRUE(HasRotation(scene.GetPreview().GetScene().GetOrientation())) << "the running emitter turns";
    // About y only: the y axis stays.
    const VECTOR3 up = MatrixFromQuaternion3(turned).TransformVector({0, 1, 0});
    EXPECT_NEAR(up.y, 1, 1e-3);
    // Five segments of the ring, measured at whole pixels.
    EXPECT_NEAR(2 * std::acos(std::abs(turned.w)) * 180 / PI_D, 37.5, 2);
    ExpectOneUndoStep();
    EXPECT_FALSE(HasRotation(Transform().rotation.orientation));
}

/// The shown emitter with the editor's default options: framed by its square, without the position marker.
TEST_F(EmitterManipulatorTest, AFlatEmittersSquareTurnsByItsRingAsAnObstaclesDoes)
{
    Show(false, false);
    ASSERT_FALSE(scene.GetManipulator().GetLiner().HasItems());
    const QPoint centre = Centre();
    // A press inside selects the square, which then shows its ring.
    QTest::mouseClick(&scene, Qt::LeftButton, {}, centre + QPoint(20, 20));
    Repaint();
    std::vector<QPoint> way;
    for (int degrees = 0; degrees <= 90; degrees += 10) {
        const double radians = degrees * PI_D / 180;
        way.push_back(centre + QPoint(static_cast<int>(std::lround(CLiner::kRingRadius * std::cos(radians))),
                                      static_cast<int>(std::lround(-CLiner::kRingRadius * std::sin(radians)))));
    }
    DragThrough(way);
    EXPECT_NEAR(Transform().rotation.value.x, 90, 0.01);
    scene.GetPreview().GetScene().Refresh();
    EXPECT_NEAR(scene.GetPreview().GetScene().GetAngle(), 90, 0.01) << "the running emitter turns";
    ExpectOneUndoStep();
    EXPECT_EQ(Transform().rotation.value.x, 0);
}

TEST_F(EmitterManipulatorTest, AQuickDragMovesAFlatEmitterAllTheWay)
{
    Show(false, false);
    // By its square, then by its position marker.
    for (const bool marker : {false, true}) {
        GetEditorOptions().showPosition = marker;
        Repaint();
        const QPoint centre = Centre();
        const double before = Transform().position.GetKey(0).value.x;
        // 200 pixels in a few large steps, with no pause between them.
        DragThrough(
            {centre, centre + QPoint(40, 0), centre + QPoint(90, 0), centre + QPoint(150, 0), centre + QPoint(200, 0)});
        EXPECT_NEAR(Transform().position.GetKey(0).value.x - before, 200, 0.5) << "with the marker " << marker;
        EXPECT_NEAR(Centre().x() - centre.x(), 200, 1) << "with the marker " << marker;
    }
}

TEST_F(EmitterManipulatorTest, AFlatWindIsMovedByTheBaseOfItsArrowAndTurnedByItsRing)
{
    auto item = std::make_shared<CWind>();
    document.GetRootFolder().InsertChild(item);
    document.Select({item.get()});
    QCoreApplication::processEvents();
    Repaint();
    const auto wind = [this] { return static_cast<CWind*>(scene.GetPreview().GetScene().GetOwner()); };
    const auto direction = [&] {
        // As the scene draws its arrow, with y up.
        const VECTOR3 d =
            BuildWindData(false, 1, static_cast<float>(wind()->GetTrack(false).GetTransform().rotation.value.x), {})
                .direction;
        return std::atan2(-d.y, d.x) * 180 / PI_D;
    };
    ASSERT_TRUE(scene.GetManipulator().GetLiner().HasItems()) << "without the position marker";
    const QPoint base = Centre();
    // Quickly, in large steps.
    DragThrough({base, base + QPoint(30, 0), base + QPoint(70, 20), base + QPoint(120, 40)});
    EXPECT_EQ(wind()->GetTrack(false).GetTransform().position.value.ToVector3(), (VECTOR3{120, 40, 0}));
    EXPECT_EQ(Centre(), base + QPoint(120, 40)) << "its arrow follows";
    ExpectOneUndoStep();
    Repaint();
    EXPECT_EQ(Centre(), base);

    // A quarter turn along the ring, counter-clockwise from where its arrow points.
    const double before = direction();
    std::vector<QPoint> way;
    for (int degrees = 0; degrees <= 90; degrees += 10) {
        const double radians = (before + degrees) * PI_D / 180;
        way.push_back(base + QPoint(static_cast<int>(std::lround(CLiner::kRingRadius * std::cos(radians))),
                                    static_cast<int>(std::lround(-CLiner::kRingRadius * std::sin(radians)))));
    }
    DragThrough(way);
    EXPECT_NEAR(std::remainder(direction() - before, 360.0), 90, 1) << "the arrow turns with the pointer";
    ExpectOneUndoStep();
}

/// An emitter and an obstacle track on a timeline of their own, whose forms lie over the scene.
class EmitterTrackFormTest : public EmitterManipulatorTest {
protected:
    void Show(bool is3d)
    {
        emitter.Set3d(is3d);
        obstacle.Set3d(is3d);
        emitter.GetTransform().position.value = {50, 0, 0};
        obstacle.GetTransform().position.value = {-80, 0, 0};
        obstacle.GetTransform().scale.value = {40, 80, 20};
        timeline.AddTrack(emitter);
        timeline.AddTrack(obstacle);
        timeline.SetFrame(0);
        scene.GetForms().SetTimelineSource([this] { return &timeline; });
        EmitterManipulatorTest::Show(is3d, false);
    }
    void TearDown() override { scene.GetForms().SetTimelineSource({}); }

    QPoint Pixel(const VECTOR3& p) const { return scene.GetView().ProjectPoint(p)->toPoint(); }
    static VECTOR3 Value(const CKeyArray& keys) { return keys.value.ToVector3(); }

    const CFormEmitter& FormOf(const CTrack& track)
    {
        CVectorEditor& editor = scene.GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i)
            if (const auto* form = dynamic_cast<const CFormEmitter*>(&editor.GetForm(i));
                form && &form->GetTrack() == &track)
                return *form;
        throw std::logic_error("no form");
    }
    /// The window pixels of the items with this id of a track's manipulator, as last drawn, `along` the way from
    /// their start to their end; for a hittable id only where a press takes hold of that item, not of one that
    /// crosses it.
    std::vector<QPoint> ItemsOf(const CTrack& track, int id, float along = 0.5f)
    {
        const VECTOR2 centre{static_cast<float>(scene.GetView().centre.x()),
                             static_cast<float>(scene.GetView().centre.y())};
        std::vector<QPoint> points;
        for (const LINE_ITEM& item : FormOf(track).GetManipulator().GetItems()) {
            const QPoint at = At(item.p0 + (item.p1 - item.p0) * along + centre);
            const VECTOR2 view = VECTOR2{static_cast<float>(at.x()), static_cast<float>(at.y())} - centre;
            if (item.id == id && (id == 0 || scene.GetForms().GetEditor().HitAt(view.x, view.y).manipulatorId == id))
                points.push_back(at);
        }
        return points;
    }

    CTimeline timeline;
    CTrackEmitter emitter{timeline};
    CTrackObstacle obstacle{timeline};
    CTrackWind wind{timeline, true};
    CTrackCamera camera{timeline, true};
};

TEST_F(EmitterTrackFormTest, AnEmitterIsASquareWithACircleAndAnObstaclesLargestSideTakesTheWidth)
{
    Show(false);
    // The emitter's square is 100 wide, its circle 8 units about its position.
    const QRectF square = [&] {
        CForm copy = FormOf(emitter);
        const FRECT b = copy.GetBounds();
        return QRectF(b.left, b.top, b.right - b.left, b.bottom - b.top);
    }();
    EXPECT_EQ(square, QRectF(-50, -50, 100, 100));
    EXPECT_EQ(ItemsOf(emitter, 0).size(), 16U) << "the circle";

    // The obstacle's square is as wide as its largest side, its height of 80.
    const QPoint centre = Pixel({-80, 0, 0});
    QTest::mouseClick(&scene, Qt::LeftButton, {}, centre + QPoint(20, 20));
    Repaint();
    // The bottom-right corner mark stands 10 pixels off the square.
    DragThrough({centre + QPoint(50, 50), centre + QPoint(60, 60), centre + QPoint(70, 70)});
    const CKeyArrayScale& scale = obstacle.GetTransform().scale;
    ASSERT_EQ(scale.GetKeyCount(), 1) << "a key at the current frame";
    EXPECT_EQ(scale.GetKey(0).value.x, 40);
    // The square keeps its centre, so its width grows by twice the drag.
    EXPECT_NEAR(scale.GetKey(0).value.y, 120, 0.5);
    EXPECT_EQ(Value(obstacle.GetTransform().position), (VECTOR3{-80, 0, 0}));
}

TEST_F(EmitterTrackFormTest, AQuickDragOfAnEmittersSquareMovesItAllTheWay)
{
    Show(false);
    const QPoint start = Pixel({50, 0, 0}) + QPoint(10, 10);
    QTest::mousePress(&scene, Qt::LeftButton, {}, start);
    // Past the time within which a press is still a click, then 200 pixels in large steps.
    QTest::qWait(300);
    for (const int x : {40, 90, 150, 200})
        QTest::mouseMove(&scene, start + QPoint(x, 0));
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, start + QPoint(200, 0));
    Repaint();
    EXPECT_NEAR(Value(emitter.GetTransform().position).x, 250, 0.5);
}

TEST_F(EmitterTrackFormTest, AFlatObstacleTurnsTheWayItsSquareIsTurned)
{
    Show(false);
    const QPoint centre = Pixel({-80, 0, 0});
    // A second click on the selected square lets its corner marks turn it.
    QTest::mouseClick(&scene, Qt::LeftButton, {}, centre + QPoint(20, 20));
    Repaint();
    QTest::mouseClick(&scene, Qt::LeftButton, {}, centre + QPoint(20, 20));
    Repaint();
    // Clockwise on the screen, which for emitters and obstacles is a negative angle.
    DragThrough({centre + QPoint(50, 50), centre + QPoint(40, 58), centre + QPoint(25, 66)});
    const double angle = obstacle.GetTransform().rotation.value.x;
    EXPECT_LT(angle, -10);
    // The square is drawn as the obstacle now stands.
    Repaint();
    EXPECT_NEAR(FormOf(obstacle).GetAngle(), -angle, 1e-3);
}

TEST_F(EmitterTrackFormTest, AFlatSelectedSquareHasARingThatTurnsItTheShortWay)
{
    Show(false);
    EXPECT_TRUE(ItemsOf(emitter, kScreenRing).empty()) << "no ring before the square is selected";
    const QPoint centre = Pixel({50, 0, 0});
    QTest::mouseClick(&scene, Qt::LeftButton, {}, centre + QPoint(20, 20));
    Repaint();
    ASSERT_FALSE(ItemsOf(emitter, kScreenRing).empty());
    EXPECT_TRUE(ItemsOf(obstacle, kScreenRing).empty()) << "only the selected square has one";

    // A quarter turn along the ring, from its right to its top: counter-clockwise, a positive angle.
    const auto way = [&](int from, int to) {
        std::vector<QPoint> points;
        for (int degrees = from; from < to ? degrees <= to : degrees >= to; degrees += from < to ? 10 : -10) {
            const double radians = degrees * PI_D / 180;
            points.push_back(centre + QPoint(static_cast<int>(std::lround(CLiner::kRingRadius * std::cos(radians))),
                                             static_cast<int>(std::lround(-CLiner::kRingRadius * std::sin(radians)))));
        }
        return points;
    };
    DragThrough(way(0, 90));
    EXPECT_NEAR(emitter.GetTransform().rotation.value.x, 90, 0.01) << "it keeps to the quarter turn";
    EXPECT_NEAR(FormOf(emitter).GetAngle(), -90, 0.01) << "the square is drawn turned";
    EXPECT_EQ(Value(emitter.GetTransform().position), (VECTOR3{50, 0, 0})) << "a turn does not move it";

    // Back across 0 by the short way: from its top to 30 degrees below its right.
    DragThrough(way(90, -30));
    EXPECT_NEAR(emitter.GetTransform().rotation.value.x, -30, 1) << "not round the long way";
    EXPECT_EQ(emitter.GetTransform().rotation.GetKeyCount(), 0) << "without keys its own value turns";

    // A locked track keeps its square, without a ring.
    emitter.locked = true;
    Repaint();
    EXPECT_TRUE(ItemsOf(emitter, kScreenRing).empty());
}

TEST_F(EmitterTrackFormTest, ASquaresRingGrowsWithTheZoom)
{
    Show(false);
    for (const float zoom : {2.0f, 0.5f}) {
        scene.SetZoom(zoom);
        Repaint();
        const QPoint centre = Pixel({50, 0, 0});
        QTest::mouseClick(&scene, Qt::LeftButton, {}, centre + QPoint(5, 5));
        Repaint();
        const float radius = CLiner::kRingRadius * zoom;
        const VECTOR2 middle{static_cast<float>(scene.GetView().centre.x()),
                             static_cast<float>(scene.GetView().centre.y())};
        int onRing = 0;
        for (const LINE_ITEM& item : FormOf(emitter).GetManipulator().GetItems())
            if (item.id == kScreenRing) {
                const VECTOR2 d =
                    item.p0 + middle - VECTOR2{static_cast<float>(centre.x()), static_cast<float>(centre.y())};
                EXPECT_NEAR(d.Length(), radius, 1) << "at zoom " << zoom;
                ++onRing;
            }
        ASSERT_EQ(onRing, 48) << "at zoom " << zoom;
        // Turned from its right to its top where it is drawn.
        const double before = emitter.GetTransform().rotation.value.x;
        std::vector<QPoint> way;
        for (int degrees = 0; degrees <= 90; degrees += 10) {
            const double radians = degrees * PI_D / 180;
            way.push_back(centre + QPoint(static_cast<int>(std::lround(radius * std::cos(radians))),
                                          static_cast<int>(std::lround(-radius * std::sin(radians)))));
        }
        DragThrough(way);
        EXPECT_NEAR(emitter.GetTransform().rotation.value.x - before, 90, 0.01) << "at zoom " << zoom;
    }
}

TEST_F(EmitterTrackFormTest, TheOtherSelectedSquaresTurnWithTheRingOfOne)
{
    Show(false);
    const QPoint centre = Pixel({50, 0, 0});
    QTest::mouseClick(&scene, Qt::LeftButton, {}, centre + QPoint(20, 20));
    Repaint();
    QTest::mouseClick(&scene, Qt::LeftButton, Qt::ControlModifier, Pixel({-80, 0, 0}) + QPoint(20, 20));
    Repaint();
    ASSERT_TRUE(FormOf(emitter).IsSelected());
    ASSERT_TRUE(FormOf(obstacle).IsSelected());
    std::vector<QPoint> way;
    for (int degrees = 0; degrees <= 90; degrees += 10) {
        const double radians = degrees * PI_D / 180;
        way.push_back(centre + QPoint(static_cast<int>(std::lround(CLiner::kRingRadius * std::cos(radians))),
                                      static_cast<int>(std::lround(-CLiner::kRingRadius * std::sin(radians)))));
    }
    DragThrough(way);
    EXPECT_NEAR(emitter.GetTransform().rotation.value.x, 90, 0.01);
    EXPECT_NEAR(obstacle.GetTransform().rotation.value.x, 90, 0.01) << "it turns with the one turned";
    EXPECT_EQ(Value(obstacle.GetTransform().position), (VECTOR3{-80, 0, 0})) << "and stays where it is";
}

TEST_F(EmitterManipulatorTest, AFlatObstaclesRingTurnsItInTheDocumentAsOneStep)
{
    auto item = std::make_shared<CObstacle>();
    document.GetRootFolder().InsertChild(item);
    document.Select({item.get()});
    QCoreApplication::processEvents();
    Repaint();
    // Undo replaces the objects, so the form is looked up afresh.
    const auto form = [this]() -> const CFormEmitter* {
        CVectorEditor& editor = scene.GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i)
            if (const auto* found = dynamic_cast<const CFormEmitter*>(&editor.GetForm(i)))
                return found;
        return nullptr;
    };
    ASSERT_TRUE(form()) << "the obstacle's own track has its square";
    const QPoint centre = scene.GetView().ProjectPoint({0, 0, 0})->toPoint();
    QTest::mouseClick(&scene, Qt::LeftButton, {}, centre + QPoint(20, 20));
    Repaint();
    std::vector<QPoint> way;
    for (int degrees = 0; degrees <= 90; degrees += 10) {
        const double radians = degrees * PI_D / 180;
        way.push_back(centre + QPoint(static_cast<int>(std::lround(CLiner::kRingRadius * std::cos(radians))),
                                      static_cast<int>(std::lround(-CLiner::kRingRadius * std::sin(radians)))));
    }
    DragThrough(way);
    ASSERT_TRUE(form());
    EXPECT_NEAR(form()->GetTrack().GetTransform().rotation.value.x, 90, 0.01);
    ExpectOneUndoStep();
    Repaint();
    ASSERT_TRUE(form());
    EXPECT_EQ(form()->GetTrack().GetTransform().rotation.value.x, 0);
}

TEST_F(EmitterTrackFormTest, InSpaceAnEmittersAxesMoveItAndItsRingsTurnIt)
{
    Show(true);
    // Near its tip, beyond the rings.
    const std::vector<QPoint> axis = ItemsOf(emitter, kAxisX, 0.9f);
    ASSERT_EQ(axis.size(), 1U);
    DragThrough({axis[0], axis[0] + QPoint(20, 0), axis[0] + QPoint(40, 0)});
    const VECTOR3 moved = Value(emitter.GetTransform().position);
    EXPECT_GT(moved.x, 55);
    EXPECT_EQ(moved.y, 0);
    EXPECT_EQ(moved.z, 0);

    // Six segments in a row, each taken where no other ring crosses it.
    const std::vector<QPoint> ring = ItemsOf(emitter, kRingZ);
    ASSERT_GE(ring.size(), 6U);
    DragThrough({ring.begin(), ring.begin() + 6});
    const QUATERNION turned = emitter.GetTransform().rotation.orientation;
    ASSERT_TRUE(HasRotation(turned));
    const VECTOR3 axisZ = MatrixFromQuaternion3(turned).TransformVector({0, 0, 1});
    EXPECT_NEAR(axisZ.z, 1, 1e-3) << "about z only";
}

TEST_F(EmitterTrackFormTest, AFlatCameraIsASquareThatMovesAndTurnsItWithoutMarksToResizeIt)
{
    camera.Set3d(false);
    camera.GetTransform().position.value = {0, 120, 0};
    timeline.AddTrack(camera);
    Show(false);
    const QPoint centre = Pixel({0, 120, 0});
    DragThrough({centre + QPoint(10, 10), centre + QPoint(30, 10), centre + QPoint(50, 10)});
    EXPECT_EQ(Value(camera.GetTransform().position), (VECTOR3{40, 120, 0}));
    Repaint();
    const CFormEmitter& square = FormOf(camera);
    ASSERT_TRUE(square.IsSelected());
    EXPECT_FALSE(square.HasFrame()) << "a camera has no size to drag";

    // A quarter turn along its ring, counter-clockwise: its angle about its line of sight.
    const QPoint moved = Pixel({40, 120, 0});
    std::vector<QPoint> way;
    for (int degrees = 0; degrees <= 90; degrees += 10) {
        const double radians = degrees * PI_D / 180;
        way.push_back(moved + QPoint(static_cast<int>(std::lround(CLiner::kRingRadius * std::cos(radians))),
                                     static_cast<int>(std::lround(-CLiner::kRingRadius * std::sin(radians)))));
    }
    ASSERT_FALSE(ItemsOf(camera, kScreenRing).empty());
    DragThrough(way);
    EXPECT_NEAR(camera.GetTransform().rotation.value.x, 90, 0.01);
    EXPECT_EQ(Value(camera.GetTransform().position), (VECTOR3{40, 120, 0})) << "a turn does not move it";
}

TEST_F(EmitterTrackFormTest, InSpaceWindsAndCamerasAreMovedByTheAxesAtTheirGizmos)
{
    wind.GetTransform().position.value = {0, 70, 0};
    camera.GetTransform().position.value = {0, -70, 0};
    timeline.AddTrack(wind);
    timeline.AddTrack(camera);
    Show(true);
    for (CTrack* track : {static_cast<CTrack*>(&wind), static_cast<CTrack*>(&camera)}) {
        const VECTOR3 before = Value(track->GetTransform().position);
        const std::vector<QPoint> axis = ItemsOf(*track, kAxisX, 0.9f);
        ASSERT_EQ(axis.size(), 1U);
        DragThrough({axis[0], axis[0] + QPoint(20, 0), axis[0] + QPoint(40, 0)});
        const VECTOR3 after = Value(track->GetTransform().position);
        EXPECT_GT(after.x - before.x, 5);
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(after.z, before.z);
    }
    // Rings turn a wind about its own axes; a camera, which looks at its anchor, has none.
    const std::vector<QPoint> ring = ItemsOf(wind, kRingY);
    ASSERT_GE(ring.size(), 6U);
    DragThrough({ring.begin(), ring.begin() + 6});
    EXPECT_TRUE(HasRotation(wind.GetTransform().rotation.orientation));
    EXPECT_TRUE(ItemsOf(camera, kRingX).empty());
    EXPECT_TRUE(ItemsOf(camera, kRingY).empty());
}

/// A camera chosen in the project tree, with its page under the scene.
class CameraFromOutsideTest : public EmitterTrackFormTest {
protected:
    void Toggle()
    {
        auto& window = *frame.findChild<CTrackWnd*>();
        const ELEMENT* check = nullptr;
        for (int i = 0; i < window.GetElementCount(); ++i)
            if (window.GetElement(i)->id == kCustomCameraCheck)
                check = window.GetElement(i);
        ASSERT_NE(check, nullptr);
        ASSERT_TRUE(check->IsVisibleAndEnabled());
        window.repaint();
        QTest::mouseClick(&window, Qt::LeftButton, {}, check->GetRect().ToQRect().center());
        QCoreApplication::processEvents();
        Repaint();
    }
};

// Looking through a camera shows what it sees; with its check cleared the scene looks at it from outside, where its
// axes move it, each drag one step.
TEST_F(CameraFromOutsideTest, AnUncheckedCameraIsSeenFromOutsideAndMovedByItsAxes)
{
    auto item = std::make_shared<CCamera>();
    item->GetTrack(true).GetTransform().position.value = {0, 0, -200};
    document.Select({&document.GetRootFolder().InsertChild(item)});
    QCoreApplication::processEvents();
    Repaint();
    // Undo replaces the objects, so they are looked up afresh.
    const auto camera = [this] { return static_cast<CCamera*>(document.GetSelectedObject()); };
    const auto place = [&] { return Value(camera()->GetTrack(true).GetTransform().position); };
    EXPECT_TRUE(scene.GetView().throughCamera);
    EXPECT_EQ(scene.GetForms().GetEditor().GetFormCount(), 0) << "nothing to take hold of through the camera";
    ASSERT_NO_FATAL_FAILURE(Toggle());
    EXPECT_FALSE(camera()->useCamera);
    EXPECT_FALSE(scene.GetView().throughCamera);

    const std::vector<QPoint> axis = ItemsOf(camera()->GetTrack(true), kAxisX, 0.9f);
    ASSERT_EQ(axis.size(), 1U);
    DragThrough({axis[0], axis[0] + QPoint(20, 0), axis[0] + QPoint(40, 0)});
    EXPECT_GT(place().x, 5);
    EXPECT_EQ(place().y, 0);
    EXPECT_EQ(place().z, -200);
    document.Undo();
    EXPECT_EQ(place(), (VECTOR3{0, 0, -200})) << "the drag was one step";
    EXPECT_FALSE(camera()->useCamera) << "apart from the check's";

    ASSERT_NO_FATAL_FAILURE(Toggle());
    EXPECT_TRUE(camera()->useCamera);
    EXPECT_TRUE(scene.GetView().throughCamera);
    EXPECT_EQ(scene.GetForms().GetEditor().GetFormCount(), 0);
}

}  // namespace
}  // namespace Zuverida
