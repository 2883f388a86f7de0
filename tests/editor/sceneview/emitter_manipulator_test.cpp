#include "editor/base/options.h"
#include "editor/sceneview/scene_window.h"
#include "engine/tracks/track.h"
#include "tests/editor/sceneview/scene_fixture.h"
#include "tests/gui_support/editor_window.h"

#include <cmath>

namespace Zuverida {
namespace {

/// An emitter with two position keys, shown with its position marker, and so with its manipulator.
class EmitterManipulatorTest : public EditorWindowTest {
protected:
    void Show(bool is3d)
    {
        shown3d = is3d;
        GetEditorOptions().showPosition = true;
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

TEST_F(EmitterManipulatorTest, AnAxisMovesTheEmitterAndItsKeysAlongItInSpace)
{
    Show(true);
    const QPoint grip = ItemMiddle(kAxisX);
    const VECTOR3 before = scene.GetPreview().GetScene().GetPosition();
    DragThrough({grip, grip + QPoint(20, 0), grip + QPoint(40, 0)});
    const VECTOR3 after = scene.GetPreview().GetScene().GetPosition();
    EXPECT_GT(after.x - before.x, 5);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    // The whole path moves: both keys keep their distance.
    const CKeyArrayPosition& keys = Transform().position;
    EXPECT_NEAR(keys.GetKey(1).value.x - keys.GetKey(0).value.x, 1, 1e-3);
    EXPECT_NEAR(keys.GetKey(0).value.x, after.x - before.x, 0.5);
    ExpectOneUndoStep();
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
    // About y only: the y axis stays.
    const VECTOR3 up = MatrixFromQuaternion3(turned).TransformVector({0, 1, 0});
    EXPECT_NEAR(up.y, 1, 1e-3);
    // Five segments of the ring, measured at whole pixels.
    EXPECT_NEAR(2 * std::acos(std::abs(turned.w)) * 180 / PI_D, 37.5, 2);
    ExpectOneUndoStep();
    EXPECT_FALSE(HasRotation(Transform().rotation.orientation));
}

}  // namespace
}  // namespace Zuverida
