#include "editor/base/command_table.h"
#include "editor/base/options.h"
#include "editor/sceneview/drawing/track_previews.h"
#include "editor/sceneview/scene_window.h"
#include "editor/shapes/forms/beam_form.h"
#include "editor/shapes/forms/emitter_form.h"
#include "editor/shapes/forms/key_path_form.h"
#include "editor/shapes/forms/mask_outlines.h"
#include "editor/shapes/forms/track_form.h"
#include "editor/timeline/diagram_groups.h"
#include "editor/timeline/emitter_tracks.h"
#include "editor/timeline/track_window.h"
#include "editor/widgets/edit_ext.h"
#include "editor/widgets/label_colours.h"
#include "editor/widgets/valuer.h"
#include "engine/curves/keys/mask.h"
#include "engine/curves/keys/path_cache.h"
#include "engine/graphics/materials/material_composition.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/pictures/image_file.h"
#include "engine/runtime/simulation/each_type.h"
#include "engine/tracks/composition.h"
#include "engine/tracks/resource_store.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"
#include "tests/editor/sceneview/scene_fixture.h"
#include "tests/gui_support/editor_window.h"
#include "tests/support/test_media.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <tuple>

namespace Zuverida {
namespace {

class SceneFormsTest : public EditorWindowTest {
protected:
    void Show(bool is3d)
    {
        shown3d = is3d;
        CParticleSystemLib* emitter = &AddSquare(document.GetRootFolder(), 0xFFFF0000, is3d);
        CKeyArrayPosition& keys = emitter->GetTrack(is3d).GetTransform().position;
        keys.DeleteKeys();
        const VECTOR3 places[] = {{0, 0, 0}, {100, 0, 0}, {200, 60, 0}};
        for (int i = 0; i < 3; ++i) {
            auto key = std::make_unique<CKeyPosition>(emitter->GetTrack(is3d).handleScale);
            key->SetFrame(i * 30);
            key->value = KeyVector::From(places[i]);
            keys.AddKey(std::move(key));
        }
        document.Select({emitter});
        ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 0; }));
        scene.GetPreview().SetPlaying(false);
        Repaint();
    }

    /// Undo replaces the objects, so they are looked up afresh.
    CParticleSystemLib& Emitter() const { return *document.GetSelectedEmitter(); }
    CKeyArrayPosition& Keys() const { return Emitter().GetTrack(shown3d).GetTransform().position; }
    VECTOR3 KeyAt(int i) const { return Keys().GetKey(i).value.ToVector3(); }

    void Repaint()
    {
        scene.update();
        QTest::qWait(30);
        scene.grabFramebuffer();
    }

    /// Where the scene draws a point.
    QPoint Pixel(const VECTOR3& point) const { return scene.GetView().ProjectPoint(point)->toPoint(); }

    void Drag(QPoint from, QPoint offset, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(&scene, Qt::LeftButton, keys, from);
        QTest::mouseMove(&scene, from + offset / 2);
        QTest::mouseMove(&scene, from + offset);
        QTest::mouseRelease(&scene, Qt::LeftButton, keys, from + offset);
        QCoreApplication::processEvents();
        Repaint();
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

TEST_F(SceneFormsTest, APathPointFollowsThePointerAtAnyZoomAsOneStep)
{
    Show(false);
    for (const float zoom : {0.5f, 1.0f, 4.0f}) {
        scene.SetZoom(zoom);
        // Panned with Alt, which the forms leave to the scene.
        const QPoint unpanned = Pixel(KeyAt(1));
        Drag(unpanned + QPoint(60, 60), {25, -15}, Qt::AltModifier);
        EXPECT_EQ(Pixel(KeyAt(1)) - unpanned, QPoint(25, -15)) << zoom;
        ASSERT_FALSE(document.CanUndo()) << "panning is no edit";
        const VECTOR3 before = KeyAt(1);
        const QPoint from = Pixel(before);
        Drag(from, {30, -20});
        EXPECT_LE((Pixel(KeyAt(1)) - from - QPoint(30, -20)).manhattanLength(), 1) << zoom;
        EXPECT_EQ(KeyAt(0), (VECTOR3{0, 0, 0})) << "only the pressed key moves";
        ExpectOneUndoStep();
        EXPECT_EQ(KeyAt(1), before);
    }
}

// A drag sets keys at the time that it shows, so the document stands still from the press on; panning does not stop it.
TEST_F(SceneFormsTest, PressingOnAFormStopsPlaying)
{
    Show(false);
    const QPoint on = Pixel(KeyAt(1));
    scene.GetPreview().SetPlaying(true);
    QTest::mousePress(&scene, Qt::LeftButton, Qt::AltModifier, on + QPoint(60, 60));
    QTest::mouseRelease(&scene, Qt::LeftButton, Qt::AltModifier, on + QPoint(60, 60));
    EXPECT_TRUE(scene.GetPreview().IsPlaying());
    QTest::mousePress(&scene, Qt::LeftButton, {}, on);
    EXPECT_FALSE(scene.GetPreview().IsPlaying());
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, on);
}

TEST_F(SceneFormsTest, ThePathOfALockedTrackDoesNotMove)
{
    Show(false);
    Emitter().GetTrack(false).locked = true;
    Repaint();
    const VECTOR3 before = KeyAt(1);
    Drag(Pixel(before), {30, -20});
    EXPECT_EQ(KeyAt(1), before);
    EXPECT_FALSE(document.CanUndo());
    Emitter().GetTrack(false).locked = false;
}

// Keys that the position does not follow, as while it runs at a rate, keep their path on show but not for dragging.
TEST_F(SceneFormsTest, ThePathOfKeysThatThePositionDoesNotFollowDoesNotMove)
{
    Show(false);
    Keys().mode = KeyMode::Speed;
    Keys().modeEnabled = true;
    Repaint();
    const VECTOR3 before = KeyAt(1);
    Drag(Pixel(before), {30, -20});
    EXPECT_EQ(KeyAt(1), before);
    ASSERT_TRUE(scene.GetForms().GetEditor().GetFormCount() > 0);
    EXPECT_FALSE(scene.GetForms().GetEditor().GetForm(0).Editable());
    Keys().modeEnabled = false;
    Repaint();
    Drag(Pixel(before), {30, -20});
    EXPECT_NE(KeyAt(1), before) << "followed again, it drags";
}

TEST_F(SceneFormsTest, TheToolBarsSnapSwitchKeepsDraggedPointsOnTheGrid)
{
    Show(false);
    auto* snap = frame.findChild<QToolButton*>(QString::number(static_cast<int>(Command::SnapToGrid)));
    ASSERT_NE(snap, nullptr);
    QTest::mouseClick(snap, Qt::LeftButton);
    ASSERT_TRUE(GetEditorOptions().snapToGrid);
    ASSERT_TRUE(snap->isChecked());
    // The grid's cells are 25 units at any zoom, from the top-left corner of the item's composition of 5000 units
    // about the middle of the view, where the path's first key lies.
    for (const auto& [zoom, offset, moved] :
         {std::tuple{1.0f, QPoint(30, -20), VECTOR3{25, -25, 0}}, std::tuple{2.0f, QPoint(30, -20), VECTOR3{25, 0, 0}},
          std::tuple{0.5f, QPoint(-10, 8), VECTOR3{-25, 25, 0}},
          std::tuple{4.0f, QPoint(60, -60), VECTOR3{25, -25, 0}}}) {
        scene.SetZoom(zoom);
        Repaint();
        const VECTOR3 before = KeyAt(1);
        Drag(Pixel(before), offset);
        const VECTOR3 after = KeyAt(1) - before;
        EXPECT_NEAR(after.x, moved.x, 1 / zoom) << zoom;
        EXPECT_NEAR(after.y, moved.y, 1 / zoom) << zoom;
        ExpectOneUndoStep();
    }
    QTest::mouseClick(snap, Qt::LeftButton);
    EXPECT_FALSE(GetEditorOptions().snapToGrid);
    const VECTOR3 before = KeyAt(1);
    scene.SetZoom(1);
    Repaint();
    Drag(Pixel(before), {30, -20});
    EXPECT_NEAR(KeyAt(1).x - before.x, 30, 1) << "off again, the point follows the pointer";
}

TEST_F(SceneFormsTest, ARubberBandIsDrawnWhileDraggingOverNothingAndSelectsThePointsInside)
{
    Show(false);
    CVectorEditor& editor = scene.GetForms().GetEditor();
    const QPoint key = Pixel(KeyAt(1));
    const QPoint from = key - QPoint(20, 20);
    QTest::mousePress(&scene, Qt::LeftButton, {}, from);
    QTest::mouseMove(&scene, from + QPoint(20, 20));
    QTest::mouseMove(&scene, from + QPoint(40, 40));
    Repaint();
    ASSERT_TRUE(editor.IsRubberBandActive());
    const auto band = scene.GetForms().GetBatch().LinesOf(0xFF00FF00);
    // It is kept in whole view units, within a pixel of the pointer.
    ASSERT_EQ(band.size(), 4u);
    EXPECT_NEAR(band[0].first.x, from.x(), 1);
    EXPECT_NEAR(band[0].first.y, from.y(), 1);
    EXPECT_NEAR(band[1].first.x, from.x() + 40, 1);
    EXPECT_NEAR(band[1].second.y, from.y() + 40, 1);
    // It lies under the grid and the forms: they are drawn after it.
    GetEditorOptions().showGrid = true;
    Repaint();
    const std::vector<Gpu::Vertex>& drawn = scene.GetForms().GetBatch().GetVertices();
    EXPECT_GT(drawn.size(), 8u);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i].colour == 0xFF00FF00, i < 8) << "vertex " << i;
    EXPECT_TRUE(std::ranges::any_of(drawn, [](const Gpu::Vertex& v) { return v.colour == SceneForms::kGridColour; }))
        << "the grid is drawn too";
    GetEditorOptions().showGrid = false;
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, from + QPoint(40, 40));
    Repaint();
    EXPECT_FALSE(editor.IsRubberBandActive());
    EXPECT_TRUE(scene.GetForms().GetBatch().LinesOf(0xFF00FF00).empty());
    EXPECT_TRUE(Keys().GetKey(1).selected);
    EXPECT_FALSE(Keys().GetKey(0).selected);
    EXPECT_FALSE(Keys().GetKey(2).selected);
    EXPECT_FALSE(document.CanUndo()) << "selecting is no edit";

    // A drag of the selected point moves it alone, as one step.
    Drag(key, {10, 10});
    EXPECT_EQ(KeyAt(1), (VECTOR3{110, 10, 0}));
    ExpectOneUndoStep();
}

TEST_F(SceneFormsTest, APathThatARubberBandLeftIsTakenAgainByAClickOnIt)
{
    Show(false);
    CVectorEditor& editor = scene.GetForms().GetEditor();
    const QPoint key = Pixel(KeyAt(1));
    Drag(key, {10, 0});
    ExpectOneUndoStep();
    // A band over nothing leaves the path unselected, without its points.
    Drag(key + QPoint(60, 80), {40, 30});
    ASSERT_FALSE(editor.GetForm(0).IsSelected());
    // A press on a point of the path takes it again, and the drag moves that point.
    Drag(key, {10, 10});
    EXPECT_TRUE(editor.GetForm(0).IsSelected());
    EXPECT_EQ(KeyAt(1), (VECTOR3{110, 10, 0}));
    ExpectOneUndoStep();
    // So does a click on its curve.
    Drag(key + QPoint(60, 80), {40, 30});
    ASSERT_FALSE(editor.GetForm(0).IsSelected());
    const QPoint between = (Pixel(KeyAt(0)) + Pixel(KeyAt(1))) / 2;
    QTest::mouseClick(&scene, Qt::LeftButton, {}, between);
    Repaint();
    EXPECT_TRUE(editor.GetForm(0).IsSelected());
    // And choosing the shown item again, as a click on its row in the tree does.
    Drag(key + QPoint(60, 80), {40, 30});
    ASSERT_FALSE(editor.GetForm(0).IsSelected());
    document.Select(document.GetSelection());
    Repaint();
    EXPECT_TRUE(editor.GetForm(0).IsSelected());
}

TEST_F(SceneFormsTest, ADragWhoseFormsAreMadeAnewStillLeavesItsStep)
{
    Show(false);
    const QPoint from = Pixel(KeyAt(1));
    QTest::mousePress(&scene, Qt::LeftButton, {}, from);
    QTest::mouseMove(&scene, from + QPoint(10, 0));
    // What is shown changes under the drag: a timeline's layer joins the forms, which are made anew.
    CTimeline timeline;
    CTrackText text{timeline};
    text.measuredSize = {50, 50};
    timeline.AddTrack(text);
    scene.GetForms().SetTimelineSource([&timeline] { return &timeline; });
    Repaint();
    QTest::mouseMove(&scene, from + QPoint(20, 0));
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, from + QPoint(20, 0));
    Repaint();
    EXPECT_FALSE(document.HasPendingUndo());
    EXPECT_TRUE(document.CanUndo());
    scene.GetForms().SetTimelineSource({});
    Repaint();
}

TEST_F(SceneFormsTest, ADoubleClickOpensAPointsDialogAndOnASegmentMakesAKeyFirst)
{
    Show(false);
    const auto withDialog = [](std::function<void(QDialog&)> act) {
        QTimer::singleShot(0, [act = std::move(act)] {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    };
    bool opened = false;
    withDialog([&](QDialog& dialog) {
        opened = true;
        auto* x = dialog.findChild<CValuer*>("x");
        ASSERT_NE(x, nullptr);
        EXPECT_DOUBLE_EQ(x->GetValue(), 100) << "the key's own place";
        x->SetValue(150);
        dialog.accept();
    });
    // As the window system delivers it: a click, then the second press with the double click, then the release.
    const QPoint point = Pixel(KeyAt(1));
    QTest::mouseClick(&scene, Qt::LeftButton, {}, point);
    QTest::mousePress(&scene, Qt::LeftButton, {}, point);
    QTest::mouseDClick(&scene, Qt::LeftButton, {}, point);
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, point);
    ASSERT_TRUE(opened);
    EXPECT_EQ(KeyAt(1), (VECTOR3{150, 0, 0}));
    ExpectOneUndoStep();
    Repaint();

    // A quarter of the way along the first segment, from frame 0 to 30.
    CPset start(false), end(false);
    start.outHandle = {static_cast<float>(Keys().GetKey(0).outHandle.x),
                       static_cast<float>(Keys().GetKey(0).outHandle.y)};
    start.factor = Emitter().GetTrack(false).handleScale;
    end.position = {100, 0};
    end.inHandle = {static_cast<float>(Keys().GetKey(1).inHandle.x), static_cast<float>(Keys().GetKey(1).inHandle.y)};
    const VECTOR2 spot = start.Bezier2DPoint(0.25f, end);
    // The key goes where the emitter passed the spot, at constant speed along the curve, so that it moves as before.
    int passing = 0;
    TRACK_PATH_CACHE path;
    const auto distance = [&](int frame) {
        const KeyVector point = Keys().GetPointAt(frame, Emitter().GetTrack(false).GetKeySpace(), path);
        return std::hypot(point.x - spot.x, point.y - spot.y);
    };
    for (int frame = 1; frame < 30; ++frame)
        passing = distance(frame) < distance(passing) ? frame : passing;
    opened = false;
    int shownFrame = -1;
    withDialog([&](QDialog& dialog) {
        opened = true;
        shownFrame = Keys().GetKeyCount() == 4 ? Keys().GetKey(1).frame : -1;
        dialog.reject();
    });
    QTest::mouseDClick(&scene, Qt::LeftButton, {}, Pixel({spot.x, spot.y, 0}));
    ASSERT_TRUE(opened);
    ASSERT_EQ(Keys().GetKeyCount(), 4);
    EXPECT_NEAR(Keys().GetKey(1).frame, passing, 1);
    EXPECT_EQ(shownFrame, Keys().GetKey(1).frame) << "the dialog is the new key's";
    EXPECT_NEAR(KeyAt(1).x, spot.x, 5) << "on the path, near the click";
    ExpectOneUndoStep();
    EXPECT_EQ(Keys().GetKeyCount(), 3);
}

TEST_F(SceneFormsTest, TheEmitterFollowsItsFirstKey)
{
    Show(false);
    const QPoint marker = scene.GetView().ownerPoint->toPoint();
    Drag(Pixel(KeyAt(0)), {-40, 25});
    // The paused effect stands a moment past its first key, so the emitter takes a little less of the move; how much
    // less depends on when the pause came, later on a busy machine.
    EXPECT_LE((scene.GetView().ownerPoint->toPoint() - marker - QPoint(-40, 25)).manhattanLength(), 8);
    EXPECT_GT((scene.GetView().ownerPoint->toPoint() - marker).manhattanLength(), 50);
}

TEST_F(SceneFormsTest, DraggingASegmentBendsThePathThroughThePointer)
{
    Show(false);
    const CKeyPosition& first = Keys().GetKey(0);
    const KeyVector handleBefore = first.outHandle;
    // A quarter of the way along the first segment, which runs straight along x.
    const CPset start = [&] {
        CPset point(false);
        point.position = {0, 0};
        point.outHandle = {static_cast<float>(first.outHandle.x), static_cast<float>(first.outHandle.y)};
        point.factor = Emitter().GetTrack(false).handleScale;
        return point;
    }();
    CPset end(false);
    end.position = {100, 0};
    end.inHandle = {static_cast<float>(Keys().GetKey(1).inHandle.x), static_cast<float>(Keys().GetKey(1).inHandle.y)};
    const VECTOR2 spot = start.Bezier2DPoint(0.25f, end);
    Drag(Pixel({spot.x, spot.y, 0}), {0, 30});
    EXPECT_NE(Keys().GetKey(0).outHandle, handleBefore);
    EXPECT_EQ(KeyAt(0), (VECTOR3{0, 0, 0})) << "the keys stay; their handles bend";
    EXPECT_EQ(KeyAt(1), (VECTOR3{100, 0, 0}));
    ExpectOneUndoStep();
}

TEST_F(SceneFormsTest, AnAxisDragIn3DMovesTheKeyAlongThatAxisOnly)
{
    Show(true);
    // A click selects the point and shows its axes.
    const QPoint point = Pixel(KeyAt(1));
    QTest::mouseClick(&scene, Qt::LeftButton, {}, point);
    Repaint();
    const QPoint tipX = Pixel(KeyAt(1) + VECTOR3{10, 0, 0});
    const QPoint along = tipX - point;
    ASSERT_GT(along.manhattanLength(), 0);
    // Along the x axis's line, past the point's own square.
    const double length = std::hypot(along.x(), along.y());
    const QPoint grip = point + QPoint(static_cast<int>(std::round(along.x() / length * 25)),
                                       static_cast<int>(std::round(along.y() / length * 25)));
    const VECTOR3 before = KeyAt(1);
    Drag(grip, {40, 0});
    const VECTOR3 after = KeyAt(1);
    EXPECT_GT(std::abs(after.x - before.x), 5);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    ExpectOneUndoStep();
}

TEST_F(SceneFormsTest, ASelectedPointIn3DIsStillDraggedFreelyByItsSquare)
{
    Show(true);
    const QPoint point = Pixel(KeyAt(1));
    QTest::mouseClick(&scene, Qt::LeftButton, {}, point);
    Repaint();
    // The axes start on the point; its own square takes the press, and the point follows the pointer.
    Drag(point, {20, 15});
    EXPECT_LE((Pixel(KeyAt(1)) - point - QPoint(20, 15)).manhattanLength(), 2);
    ExpectOneUndoStep();
}

TEST_F(SceneFormsTest, AHandlesAxisIn3DShapesTheCurveAlongThatAxisOnly)
{
    Show(true);
    QTest::mouseClick(&scene, Qt::LeftButton, {}, Pixel(KeyAt(1)));
    Repaint();
    const auto& form = static_cast<const CFormBezierKeyPosition&>(scene.GetForms().GetEditor().GetForm(0));
    const int id = EncodePathItem(1, 2, kAxisX);
    const LINE_ITEM* axis = nullptr;
    for (const LINE_ITEM& item : form.GetManipulator().GetItems())
        if (item.id == id)
            axis = &item;
    ASSERT_NE(axis, nullptr) << "the out-handle of the selected point has axes";
    const QPointF centre = scene.GetView().centre;
    const VECTOR2 tip = axis->p0 + (axis->p1 - axis->p0) * 0.9f;
    const QPoint grip(static_cast<int>(std::lround(tip.x + centre.x())),
                      static_cast<int>(std::lround(tip.y + centre.y())));
    const CKeyPosition before = Keys().GetKey(1);
    Drag(grip, {30, 0});
    const CKeyPosition& after = Keys().GetKey(1);
    EXPECT_GT(std::abs(after.outHandle.x - before.outHandle.x), 1);
    EXPECT_EQ(after.outHandle.y, before.outHandle.y);
    EXPECT_EQ(after.outHandle.z, before.outHandle.z);
    EXPECT_EQ(after.value, before.value) << "the key stays";
    ExpectOneUndoStep();
}

// In space the point under the pointer shows smaller axes than a selected one; with the axes picture on, the path is
// drawn once more, faintly, with no point selected.
TEST_F(SceneFormsTest, APathInSpaceShowsAxesUnderThePointerAndASecondOutline)
{
    Show(true);
    const auto& form = static_cast<const CFormBezierKeyPosition&>(scene.GetForms().GetEditor().GetForm(0));
    const auto axisLength = [&] {
        for (const LINE_ITEM& item : form.GetManipulator().GetItems())
            if (item.id == EncodePathItem(1, 0, kAxisX))
                return (item.p1 - item.p0).Length();
        return 0.0f;
    };
    const QPoint point = Pixel(KeyAt(1));
    QTest::mouseMove(&scene, point + QPoint(1, 0));
    Repaint();
    const float hovered = axisLength();
    ASSERT_GT(hovered, 0) << "the point under the pointer has axes before it is selected";
    EXPECT_FALSE(Keys().GetKey(1).selected);
    QTest::mouseClick(&scene, Qt::LeftButton, {}, point);
    QTest::mouseMove(&scene, point + QPoint(80, 80));
    Repaint();
    const float selected = axisLength();
    EXPECT_NEAR(hovered / selected, CFormBezierKeyPosition::kHoverAxisLength / CFormBezierKeyPosition::kAxisLength,
                0.05);

    const auto secondOutline = [&] {
        const FormBatch& batch = scene.GetForms().GetBatch();
        return std::ranges::count_if(batch.GetVertices(), [](const Gpu::Vertex& vertex) {
            return vertex.colour == SceneForms::kSecondPathColour;
        });
    };
    const bool saved = GetEditorOptions().showXYZ;
    GetEditorOptions().showXYZ = true;
    Repaint();
    EXPECT_GT(secondOutline(), 0);
    GetEditorOptions().showXYZ = false;
    Repaint();
    EXPECT_EQ(secondOutline(), 0);
    GetEditorOptions().showXYZ = saved;
}

// Every beam type of the shown emitter shows its points, as its running beam lays them out from the path's last key.
TEST_F(SceneFormsTest, EveryBeamTypeShowsThePointsOfItsRunningBeam)
{
    const auto emitter = MakeEmitter();
    emitter->duration = 1000;
    for (const float length : {120.0f, -80.0f})
        TypeBuilder(*emitter)
            .Size(10)
            .Life(0.5f)
            .Number(5)
            .Picture(MakeSolidImage(8, 8, 0xFFFFFFFF))
            .Beam(length, 4, 0, 1);
    CParticleSystemLib& shown = *emitter;
    document.GetRootFolder().InsertChild(emitter);
    document.Select({&shown});
    ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 0; }));
    scene.GetPreview().SetPlaying(false);
    Repaint();

    std::vector<const CFormBeam*> beams;
    CVectorEditor& editor = scene.GetForms().GetEditor();
    for (int i = 0; i < editor.GetFormCount(); ++i)
        if (const auto* beam = dynamic_cast<const CFormBeam*>(&editor.GetForm(i)))
            beams.push_back(beam);
    ASSERT_EQ(beams.size(), 2u) << "one for each beam type, selected or not";
    int checked = 0;
    ForEachType(scene.GetPreview().GetScene().GetActiveEmitter(), [&](const CDimension& running) {
        const std::span<const VECTOR3> offsets = running.beam.GetPoints();
        ASSERT_FALSE(offsets.empty());
        const CKeyArrayPosition& keys = *running.GetType().pathKeys;
        const VECTOR3 end = keys.GetKey(keys.GetKeyCount() - 1).value.ToVector3();
        for (const CFormBeam* beam : beams) {
            if (beam->GetPointCount() != static_cast<int>(offsets.size()) + 1 ||
                beam->GetPoint(0)->position != VECTOR2{end.x, end.y})
                continue;
            ++checked;
            for (std::size_t k = 0; k < offsets.size(); ++k)
                EXPECT_EQ(beam->GetPoint(static_cast<int>(k) + 1)->position,
                          (VECTOR2{end.x + offsets[k].x, end.y + offsets[k].y}));
        }
    });
    EXPECT_EQ(checked, 2);
}

// A window that only places the shown item, as a dialog's, shows the path through the item's position keys over its
// square.
TEST_F(SceneFormsTest, AWindowThatOnlyPlacesTheItemShowsItsPathOverItsSquare)
{
    Show(false);
    scene.GetForms().SetOwnFormMaker(
        [](CTrack& track, bool is3d) { return std::make_unique<CFormEmitter>(track, is3d); });
    Repaint();
    CVectorEditor& editor = scene.GetForms().GetEditor();
    ASSERT_EQ(editor.GetFormCount(), 2);
    const auto* path = dynamic_cast<const CFormBezierKeyPosition*>(&editor.GetForm(0));
    ASSERT_TRUE(path);
    EXPECT_EQ(&path->GetKeys(), &Keys());
    EXPECT_TRUE(dynamic_cast<const CFormEmitter*>(&editor.GetForm(1)));
}

TEST_F(SceneFormsTest, ASecondSceneWindowKeepsItsOwnDrags)
{
    Show(false);
    // As a dialog's scene shows the same preview beside the main one.
    CTV second(scene.GetPreview());
    second.resize(500, 400);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    second.update();
    QTest::qWait(30);
    second.grabFramebuffer();
    const QPoint from = second.GetView().ProjectPoint(KeyAt(1))->toPoint();
    QTest::mousePress(&second, Qt::LeftButton, {}, from);
    QTest::mouseMove(&second, from + QPoint(10, 10));
    EXPECT_TRUE(second.GetForms().IsDragging());
    EXPECT_FALSE(scene.GetForms().IsDragging()) << "the main scene window has no part in it";
    QTest::mouseMove(&second, from + QPoint(20, 20));
    QTest::mouseRelease(&second, Qt::LeftButton, {}, from + QPoint(20, 20));
    EXPECT_FALSE(second.GetForms().IsDragging());
    EXPECT_NEAR(KeyAt(1).x, 120, 1);
    EXPECT_NEAR(KeyAt(1).y, 20, 1);
}

TEST_F(SceneFormsTest, ARightClickDuringADragPutsTheKeyBack)
{
    Show(false);
    const VECTOR3 before = KeyAt(1);
    const QPoint from = Pixel(before);
    QTest::mousePress(&scene, Qt::LeftButton, {}, from);
    QTest::mouseMove(&scene, from + QPoint(15, 10));
    QTest::mouseMove(&scene, from + QPoint(30, 20));
    ASSERT_EQ(KeyAt(1), before) << "the key is written when the button is let go";
    QTest::mousePress(&scene, Qt::RightButton, {}, from + QPoint(30, 20));
    Repaint();
    QTest::mouseRelease(&scene, Qt::RightButton, {}, from + QPoint(30, 20));
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, from + QPoint(30, 20));
    Repaint();
    EXPECT_EQ(KeyAt(1), before);
    EXPECT_EQ(scene.GetForms().GetEditor().GetFormCount(), 2)
        << "a path and the item's own square leave no loose copy behind";
}

TEST_F(SceneFormsTest, AMovesWriteNothingAndTheReleaseWritesTheKeysThatTheTrackWindowShows)
{
    Show(false);
    auto* tracks = frame.findChild<CTrackWnd*>();
    ASSERT_TRUE(tracks && tracks->isVisible());
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    tracks->installEventFilter(&count);
    const VECTOR3 before = KeyAt(1);
    const QPoint from = Pixel(before);
    QTest::mousePress(&scene, Qt::LeftButton, {}, from);
    QCoreApplication::processEvents();
    for (const QPoint step : {QPoint(15, 10), QPoint(30, 20)}) {
        QTest::mouseMove(&scene, from + step);
        QCoreApplication::processEvents();
        ASSERT_EQ(KeyAt(1), before) << "a move writes no key";
        EXPECT_FALSE(document.HasPendingUndo());
    }
    count.paints = 0;
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, from + QPoint(30, 20));
    QCoreApplication::processEvents();
    tracks->removeEventFilter(&count);
    EXPECT_NE(KeyAt(1), before) << "the release writes the key";
    EXPECT_GT(count.paints, 0) << "and the track window shows it";
    // Every key of the path in one step.
    ExpectOneUndoStep();
    EXPECT_EQ(KeyAt(1), before);
}

/// A text layer of 200 x 100 on a timeline of its own, framed over the scene.
class SceneLayerTest : public SceneFormsTest {
protected:
    void SetUp() override
    {
        SceneFormsTest::SetUp();
        text.measuredSize = {200, 100};
        timeline.AddTrack(text);
        timeline.SetFrame(0);
        scene.GetForms().SetTimelineSource([this] { return &timeline; });
        Show(false);
    }
    void TearDown() override { scene.GetForms().SetTimelineSource({}); }

    VECTOR3 Value(const CKeyArray& keys) const { return keys.value.ToVector3(); }
    QPoint Centre() const { return Pixel(Value(text.GetTransform().position)); }

    void Click(QPoint at)
    {
        QTest::mouseClick(&scene, Qt::LeftButton, {}, at);
        Repaint();
    }
    /// A press on a form's inside waits before it moves, so that a click cannot nudge it.
    void SlowDrag(QPoint from, QPoint offset)
    {
        QTest::mousePress(&scene, Qt::LeftButton, {}, from);
        QTest::qWait(300);
        QTest::mouseMove(&scene, from + offset / 2);
        QTest::mouseMove(&scene, from + offset);
        QTest::mouseRelease(&scene, Qt::LeftButton, {}, from + offset);
        Repaint();
    }

    CTimeline timeline;
    CTrackText text{timeline};
};

TEST_F(SceneLayerTest, TheGridIsDrawnOverTheCompositionFromItsTopLeftCorner)
{
    timeline.GetProperties().width = 110;
    timeline.GetProperties().height = 50;
    scene.SetZoom(2);
    GetEditorOptions().showGrid = true;
    Repaint();
    const auto minor = scene.GetForms().GetBatch().LinesOf(SceneForms::kGridColour);
    const auto major = scene.GetForms().GetBatch().LinesOf(SceneForms::kMajorGridColour);
    GetEditorOptions().showGrid = false;
    Repaint();
    EXPECT_TRUE(scene.GetForms().GetBatch().LinesOf(SceneForms::kGridColour).empty());
    // 110 x 50 units hold four columns and two rows of cells of 25, each 50 pixels at this zoom; every fourth line is
    // stronger, and a line on the composition's edge is drawn.
    const QPointF corner = scene.GetView().centre - QPointF(110, 50);
    ASSERT_EQ(minor.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(minor[i].first.x, corner.x() + 50 * (i + 1), 0.01) << i;
        EXPECT_NEAR(minor[i].first.y, corner.y(), 0.01);
        EXPECT_NEAR(minor[i].second.y, corner.y() + 100, 0.01);
    }
    EXPECT_NEAR(minor[3].first.y, corner.y() + 50, 0.01);
    EXPECT_NEAR(minor[4].first.y, corner.y() + 100, 0.01);
    EXPECT_NEAR(minor[4].first.x, corner.x(), 0.01);
    EXPECT_NEAR(minor[4].second.x, corner.x() + 220, 0.01);
    ASSERT_EQ(major.size(), 1u);
    EXPECT_NEAR(major[0].first.x, corner.x() + 200, 0.01);
}

TEST_F(SceneLayerTest, AFrameIsDrawnInItsLabelsColourWithTheFrameOfTheTrackThatItFollows)
{
    // Four sides of a frame in the track's label colour: "Gold" is (229, 192, 102).
    text.labelColour = 2;
    Repaint();
    EXPECT_EQ(scene.GetForms().GetBatch().LinesOf(0xFFE5C066).size(), 4u);
    EXPECT_TRUE(scene.GetForms().GetBatch().LinesOf(SceneForms::kParentFrameColour).empty());

    // A second layer that follows the first shows the first's frame, faintly, while it is not locked.
    CTrackText child(timeline);
    child.measuredSize = {50, 50};
    child.GetTransform().position.value = {300, 0, 0};
    timeline.AddTrack(child);
    child.parentId = text.id;
    Repaint();
    const auto parent = scene.GetForms().GetBatch().LinesOf(SceneForms::kParentFrameColour);
    ASSERT_EQ(parent.size(), 4u);
    // Around the first layer's 200 x 100 frame at the origin.
    const QPoint middle = Centre();
    for (const auto& [a, b] : parent) {
        EXPECT_LE(std::abs(a.x - middle.x()), 100.5f);
        EXPECT_LE(std::abs(a.y - middle.y()), 50.5f);
    }
    child.locked = true;
    Repaint();
    EXPECT_TRUE(scene.GetForms().GetBatch().LinesOf(SceneForms::kParentFrameColour).empty());
    timeline.DeleteTrack(timeline.FindTrackById(child.id));
    Repaint();
}

TEST_F(SceneLayerTest, MovingALayerWritesItsPosition)
{
    scene.SetZoom(2);
    Repaint();
    const QPoint start = Centre() + QPoint(30, 20);
    SlowDrag(start, {40, 30});
    EXPECT_EQ(Value(text.GetTransform().position), (VECTOR3{20, 15, 0}));
}

TEST_F(SceneLayerTest, ACornerScalesItAndATurnedCornerTurnsIt)
{
    const QPoint centre = Centre();
    Click(centre + QPoint(50, 20));
    // The bottom-right corner mark stands 10 pixels off the frame; the far corner moves as far the other way.
    Drag(centre + QPoint(110, 60), {20, 10});
    const VECTOR3 scale = Value(text.GetTransform().scale);
    EXPECT_NEAR(scale.x, 120, 0.5);
    EXPECT_NEAR(scale.y, 120, 0.5);
    EXPECT_EQ(Value(text.GetTransform().position), (VECTOR3{0, 0, 0})) << "about its centre";

    // A click on the selected layer lets its corners turn it.
    Click(Centre() + QPoint(20, 20));
    const QPoint corner = Centre() + QPoint(130, 70);
    Drag(corner, {-60, 60});
    EXPECT_GT(std::abs(text.GetTransform().rotation.value.x), 10);
}

TEST_F(SceneLayerTest, DraggingThePivotCrossMovesTheAnchorAndLeavesThePicture)
{
    const QPoint centre = Centre();
    Click(centre + QPoint(50, 20));
    Drag(centre, {20, 10});
    EXPECT_EQ(Value(text.GetTransform().position), (VECTOR3{20, 10, 0}));
    EXPECT_EQ(Value(text.GetTransform().anchor), (VECTOR3{20, 10, 0})) << "the anchor's point now lies there";
}

TEST_F(SceneLayerTest, ALayersMotionPathIsDrawnInItsOwnColourAndItsPointsDrag)
{
    CKeyArrayPosition path;
    const VECTOR3 places[] = {{-300, 150, 0}, {0, 200, 0}, {300, 150, 0}};
    for (int i = 0; i < 3; ++i) {
        auto key = std::make_unique<CKeyPosition>(text.handleScale);
        key->SetFrame(i * 10);
        key->value = KeyVector::From(places[i]);
        path.AddKey(std::move(key));
    }
    text.AddPathProperty(path);
    Repaint();
    // The path shows while its track is selected in the scene, and only then takes the pointer.
    EXPECT_TRUE(scene.GetForms().GetBatch().LinesOf(SceneForms::kMotionPathColour).empty());
    Drag(Pixel(places[1]), {20, 10});
    EXPECT_EQ(path.GetKey(1).value.ToVector3(), places[1]);
    Click(Centre() + QPoint(50, 20));
    ASSERT_TRUE(text.sceneSelected);
    const auto drawn = scene.GetForms().GetBatch().LinesOf(SceneForms::kMotionPathColour);
    ASSERT_FALSE(drawn.empty());
    const QPointF middle = *scene.GetView().ProjectPoint(places[1]);
    EXPECT_TRUE(std::ranges::any_of(drawn, [&](const auto& line) {
        return std::abs(line.first.x - middle.x()) < 1 && std::abs(line.first.y - middle.y()) < 1;
    })) << "through the middle key, below the layer";

    Drag(Pixel(places[1]), {20, 10});
    EXPECT_EQ(path.GetKey(1).value.ToVector3(), (VECTOR3{20, 210, 0}));
    EXPECT_EQ(path.GetKey(0).value.ToVector3(), places[0]);

    // While the scene plays the path is not offered.
    scene.GetPreview().SetPlaying(true);
    Repaint();
    EXPECT_TRUE(scene.GetForms().GetBatch().LinesOf(SceneForms::kMotionPathColour).empty());
    scene.GetPreview().SetPlaying(false);
    Repaint();
    EXPECT_FALSE(scene.GetForms().GetBatch().LinesOf(SceneForms::kMotionPathColour).empty());
    text.RemoveExtraProperties();
    Repaint();
}

// The forms of a track come after those of the tracks before it, and a track's path before its frame: where a
// point of the first track's path lies over the second track's frame, the point takes the press.
// A track's position path has the track's colour, shows its point from the first key on, and shows the frame of the
// track that its track follows, as the track's frame does.
TEST_F(SceneLayerTest, APositionPathHasItsTracksColourAndShowsItsFirstKeyAndItsParentsFrame)
{
    constexpr std::uint32_t kGold = 0xFFE5C066;
    CTrackText parent(timeline);
    parent.measuredSize = {50, 50};
    parent.GetTransform().position.value = {-300, 0, 0};
    timeline.AddTrack(parent);
    text.labelColour = 2;
    CKeyArrayPosition& position = text.GetTransform().position;
    static_cast<CKeyPosition&>(position.AddKeyAt(0, text.GetKeySpace())).value = {0, 0, 0};
    text.sceneSelected = true;
    Repaint();
    const auto pathForm = [&]() -> const CFormBezierKeyPosition* {
        CVectorEditor& editor = scene.GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i)
            if (const auto* form = dynamic_cast<const CFormBezierKeyPosition*>(&editor.GetForm(i));
                form && &form->GetKeys() == &position)
                return form;
        return nullptr;
    };
    ASSERT_NE(pathForm(), nullptr) << "a path of one key";
    EXPECT_EQ(pathForm()->GetPointCount(), 1);
    EXPECT_TRUE(pathForm()->IsVisible());
    EXPECT_EQ(pathForm()->GetPathColor(), kGold);

    static_cast<CKeyPosition&>(position.AddKeyAt(10, text.GetKeySpace())).value = {60, 20, 0};
    Repaint();
    const std::size_t frameSides = 4;
    EXPECT_GT(scene.GetForms().GetBatch().LinesOf(kGold).size(), frameSides) << "the frame and the path";
    EXPECT_TRUE(scene.GetForms().GetBatch().LinesOf(SceneForms::kMotionPathColour).empty());

    text.parentId = parent.id;
    Repaint();
    EXPECT_EQ(scene.GetForms().GetBatch().LinesOf(SceneForms::kParentFrameColour).size(), 2 * frameSides)
        << "once for the frame, once for the path";
    text.sceneSelected = false;
    Repaint();
    EXPECT_EQ(scene.GetForms().GetBatch().LinesOf(SceneForms::kParentFrameColour).size(), frameSides);
    text.parentId = CTrack::kNoParent;
    position.DeleteKeys();
    timeline.DeleteTrack(timeline.FindTrackById(parent.id));
    Repaint();
}

// A material's layer is labelled by its atlas group: white without one, else the group's entry after "None".
TEST(SceneFormColours, AMaterialsLayerHasTheColourOfItsAtlasGroup)
{
    CTimelineMaterial material;
    CTrackMaterial& layer = material.AddLayer();
    EXPECT_EQ(SceneForms::GetTrackColour(layer), 0xFFFFFFFFu);
    layer.SetGroup(LayerGrouping::Multitexture, 1);
    EXPECT_EQ(SceneForms::GetTrackColour(layer), CColorFixed::GetInstance().GetColor(2).rgba() | 0xFF000000);
    CTimeline timeline;
    CTrackText text(timeline);
    text.labelColour = 2;
    EXPECT_EQ(SceneForms::GetTrackColour(text), 0xFFE5C066u);
}

// A selected mask shows its points in blue, the selected ones in red.
TEST_F(SceneLayerTest, AMasksPointsAreBlueAndTheSelectedOnesRed)
{
    text.sceneSelected = true;
    CPropertyMask& mask = text.AddMask();
    mask.shape.defaultForm.contours.emplace_back().closed = true;
    for (const VECTOR2 p : {VECTOR2{-20, -20}, VECTOR2{20, -20}, VECTOR2{0, 20}})
        mask.shape.defaultForm.contours.back().points.emplace_back().position = p;
    mask.selected = true;
    Repaint();
    CForm* form = nullptr;
    CVectorEditor& editor = scene.GetForms().GetEditor();
    for (int i = 0; i < editor.GetFormCount(); ++i)
        if (editor.GetForm(i).IsMaskForm())
            form = &editor.GetForm(i);
    ASSERT_NE(form, nullptr);
    form->GetPoint(0)->selected = true;
    Repaint();
    const auto count = [&](std::uint32_t colour) {
        return std::ranges::count_if(scene.GetForms().GetBatch().GetVertices(),
                                     [colour](const Gpu::Vertex& v) { return v.colour == colour; });
    };
    EXPECT_GT(count(SceneForms::kMaskPointColour), 0);
    EXPECT_GT(count(SceneForms::kMaskSelectedPointColour), 0);
    text.RemoveExtraProperties();
    Repaint();
}

TEST_F(SceneLayerTest, TheFormsOfAnEarlierTrackLieOverThoseOfLaterTracks)
{
    CTrackText second{timeline};
    second.measuredSize = {200, 100};
    second.GetTransform().position.value = {250, 150, 0};
    timeline.AddTrack(second);
    CKeyArrayPosition path;
    const VECTOR3 places[] = {{-300, 150, 0}, {250, 150, 0}};
    for (int i = 0; i < 2; ++i) {
        auto key = std::make_unique<CKeyPosition>(text.handleScale);
        key->SetFrame(i * 10);
        key->value = KeyVector::From(places[i]);
        path.AddKey(std::move(key));
    }
    text.AddPathProperty(path);
    Click(Centre() + QPoint(-50, -20));
    ASSERT_TRUE(text.sceneSelected);
    Drag(Pixel(places[1]), {20, 10});
    EXPECT_EQ(path.GetKey(1).value.ToVector3(), (VECTOR3{270, 160, 0}));
    EXPECT_EQ(Value(second.GetTransform().position), (VECTOR3{250, 150, 0})) << "the later frame stays";
    text.RemoveExtraProperties();
    timeline.DeleteTrack(1);
    Repaint();
}

// Every track has the path of its position keys, shown while the track is selected in the scene; it comes before
// the track's frame, so that a key that lies inside the frame takes the press and the frame stays.
TEST_F(SceneLayerTest, ALayersPositionPathShowsWhileItIsSelectedAndItsKeysLieOverItsFrame)
{
    CKeyArrayPosition& position = text.GetTransform().position;
    const VECTOR3 places[] = {{0, 0, 0}, {60, 20, 0}};
    for (int i = 0; i < 2; ++i) {
        auto key = std::make_unique<CKeyPosition>(text.handleScale);
        key->SetFrame(i * 10);
        key->value = KeyVector::From(places[i]);
        position.AddKey(std::move(key));
    }
    Repaint();
    const auto pathForm = [&]() -> const CFormBezierKeyPosition* {
        CVectorEditor& editor = scene.GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i)
            if (const auto* form = dynamic_cast<const CFormBezierKeyPosition*>(&editor.GetForm(i));
                form && &form->GetKeys() == &position)
                return form;
        return nullptr;
    };
    ASSERT_NE(pathForm(), nullptr) << "made with the track's forms";
    EXPECT_FALSE(pathForm()->IsVisible());
    // Unselected, a press on the key inside the frame takes the frame, which moves the track and its keys with it.
    SlowDrag(Pixel(places[1]), {10, 0});
    EXPECT_EQ(position.GetKey(0).value.ToVector3(), (VECTOR3{10, 0, 0}));
    for (int i = 0; i < 2; ++i)
        position.GetKey(i).value = KeyVector::From(places[i]);
    Repaint();
    // Selected, the path shows and its key takes the press.
    Click(Centre() + QPoint(-50, -20));
    ASSERT_TRUE(text.sceneSelected);
    ASSERT_NE(pathForm(), nullptr);
    EXPECT_TRUE(pathForm()->IsVisible());
    Drag(Pixel(places[1]), {20, 10});
    EXPECT_EQ(position.GetKey(1).value.ToVector3(), (VECTOR3{80, 30, 0}));
    EXPECT_EQ(position.GetKey(0).value.ToVector3(), places[0]) << "the frame stays where its first key puts it";

    // While the scene plays the path is not offered.
    scene.GetPreview().SetPlaying(true);
    Repaint();
    EXPECT_FALSE(pathForm()->IsVisible());
    scene.GetPreview().SetPlaying(false);
    position.DeleteKeys();
    Repaint();
}

TEST_F(SceneLayerTest, ALockedLayerKeepsItsFrameButNeitherMovesNorShowsItsMasksAndPath)
{
    CKeyArrayPosition path;
    for (int i = 0; i < 2; ++i) {
        auto key = std::make_unique<CKeyPosition>(text.handleScale);
        key->SetFrame(i * 10);
        key->value = KeyVector::From(VECTOR3{-300.f + 600 * i, 150, 0});
        path.AddKey(std::move(key));
    }
    text.AddPathProperty(path);
    text.sceneSelected = true;
    text.locked = true;
    scene.SetZoom(2);
    Repaint();
    // The layer's frame is left, and it is locked.
    CVectorEditor& editor = scene.GetForms().GetEditor();
    const CFormRectangleTrack* frame = nullptr;
    for (int i = 0; i < editor.GetFormCount(); ++i)
        if (const auto* each = dynamic_cast<const CFormRectangleTrack*>(&editor.GetForm(i));
            each && &each->GetTrack() == &text)
            frame = each;
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsLocked());
    EXPECT_TRUE(scene.GetForms().GetBatch().LinesOf(SceneForms::kMotionPathColour).empty());
    SlowDrag(Centre() + QPoint(30, 20), {40, 30});
    EXPECT_EQ(Value(text.GetTransform().position), (VECTOR3{0, 0, 0}));

    text.locked = false;
    Repaint();
    EXPECT_FALSE(scene.GetForms().GetBatch().LinesOf(SceneForms::kMotionPathColour).empty());
    SlowDrag(Centre() + QPoint(30, 20), {40, 30});
    EXPECT_EQ(Value(text.GetTransform().position), (VECTOR3{20, 15, 0}));
    text.RemoveExtraProperties();
    Repaint();
}

TEST_F(SceneLayerTest, WhatAClickSelectsInTheSceneIsSelectedInTheScenesOwnFlag)
{
    CKeyArrayPosition& position = text.GetTransform().position;
    CKey& key = position.AddKeyAt(0, text.GetKeySpace());
    key.selected = true;
    Click(Centre() + QPoint(50, 20));
    EXPECT_TRUE(text.sceneSelected);
    EXPECT_FALSE(text.selected) << "the track list's selection is its own";
    EXPECT_FALSE(position.GetKey(0).selected) << "the track, not its keys";
    Click(Centre() + QPoint(300, 200));
    EXPECT_FALSE(text.sceneSelected) << "a click on nothing clears it";

    CPropertyMask& mask = text.AddMask();
    auto shape = std::make_unique<CKeyMaskShape>();
    CContour& contour = shape->form.contours.emplace_back();
    contour.closed = true;
    for (const VECTOR2 corner : {VECTOR2{-30, -30}, VECTOR2{30, -30}, VECTOR2{30, 30}, VECTOR2{-30, 30}})
        contour.points.emplace_back().position = corner;
    mask.shape.AddKey(std::move(shape));
    Repaint();
    const QPointF centre = scene.GetView().centre;
    const QPoint corner(static_cast<int>(centre.x()) + 30, static_cast<int>(centre.y()) - 30);
    Click(Centre() + QPoint(50, 20));
    Click(corner);
    EXPECT_TRUE(mask.selected);
    EXPECT_TRUE(mask.shape.GetKey(0).selected) << "the key at the current frame";
    Click(Centre() + QPoint(300, 200));
    EXPECT_FALSE(mask.shape.GetKey(0).selected);
}

TEST_F(SceneLayerTest, TheMasksOfALayerShowTheAreaThatTheirModesLetThroughTogether)
{
    // The masks of the track selected in the scene are shown.
    text.sceneSelected = true;
    const auto square = [&](const FRECT& box) -> CPropertyMask& {
        CPropertyMask& mask = text.AddMask();
        CForm outline;
        outline.SetCurveFlag(false);
        outline.SetRectangle(box);
        outline.StoreRecord(mask.shape.defaultForm);
        return mask;
    };
    square({-40, -40, 20, 20});
    CPropertyMask& second = square({-20, -20, 40, 40});
    // The width of the one area shown, in pixels at zoom 1.
    const auto shownWidth = [this]() -> float {
        Repaint();
        const auto& fills = scene.GetForms().GetBatch().GetFills();
        EXPECT_EQ(fills.size(), 1u) << "one area for the layer";
        return fills.empty() ? 0 : fills[0].corners[1].position.x - fills[0].corners[0].position.x;
    };
    for (const auto& [type, width] : {std::pair{MaskType::Add, 80.0f}, std::pair{MaskType::Intersect, 40.0f},
                                      std::pair{MaskType::Subtract, 60.0f}}) {
        second.maskType = type;
        EXPECT_NEAR(shownWidth(), width, 2) << static_cast<int>(type);
    }
    // Cut away entirely, nothing is let through.
    second.maskType = MaskType::Subtract;
    CForm everything;
    everything.SetCurveFlag(false);
    everything.SetRectangle({-60, -60, 60, 60});
    everything.StoreRecord(second.shape.defaultForm);
    Repaint();
    EXPECT_TRUE(scene.GetForms().GetBatch().GetFills().empty());
}

TEST_F(SceneLayerTest, OnlyTheOneTrackSelectedInTheSceneShowsItsMasksAndTheListsSelectionFilters)
{
    CTrackText other{timeline};
    other.measuredSize = {60, 60};
    timeline.AddTrack(other);
    for (CTrack* track : {static_cast<CTrack*>(&text), static_cast<CTrack*>(&other)}) {
        CForm outline;
        outline.SetCurveFlag(false);
        outline.SetRectangle({-10, -10, 10, 10});
        outline.StoreRecord(track->AddMask().shape.defaultForm);
    }
    const auto masks = [this] {
        Repaint();
        int count = 0;
        CVectorEditor& editor = scene.GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i)
            count += editor.GetForm(i).IsMaskForm();
        return count;
    };
    const auto frames = [&] {
        int count = 0;
        CVectorEditor& editor = scene.GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i)
            if (const auto* frame = dynamic_cast<const CFormRectangleTrack*>(&editor.GetForm(i)))
                count += &frame->GetTrack() == &text || &frame->GetTrack() == &other;
        return count;
    };
    EXPECT_EQ(masks(), 0) << "no track is selected in the scene";
    text.sceneSelected = true;
    EXPECT_EQ(masks(), 1);
    other.sceneSelected = true;
    EXPECT_EQ(masks(), 0) << "two selected tracks: none is active";
    text.sceneSelected = other.sceneSelected = false;
    text.locked = true;
    text.sceneSelected = true;
    EXPECT_EQ(masks(), 0) << "a locked track shows no masks";
    text.locked = text.sceneSelected = false;

    EXPECT_EQ(frames(), 2);
    other.selected = true;
    Repaint();
    EXPECT_EQ(frames(), 1) << "while the list selects tracks, only those are shown";
    other.selected = false;
    Repaint();
    EXPECT_EQ(frames(), 2);
    // A click in the scene selects for the scene only, so the other layer stays.
    Click(Centre() + QPoint(80, 40));
    EXPECT_TRUE(text.sceneSelected);
    Repaint();
    EXPECT_EQ(frames(), 2);
    timeline.DeleteTrack(1);
    Repaint();
}

TEST_F(SceneLayerTest, ADoubleClickOnAMaskPointOpensItsCoordinates)
{
    text.sceneSelected = true;
    CPropertyMask& mask = text.AddMask();
    CForm outline;
    outline.SetCurveFlag(false);
    outline.SetRectangle({-30, -30, 30, 30});
    outline.StoreRecord(mask.shape.defaultForm);
    Repaint();
    const QPointF middle = scene.GetView().centre;
    // The second corner, at (30, -30), whose point before it is the first, at (-30, -30).
    const QPoint corner(static_cast<int>(middle.x()) + 30, static_cast<int>(middle.y()) - 30);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget& dialog = *QApplication::activeModalWidget();
        opened = true;
        auto* x = dialog.findChild<CEditExt*>("1227");
        auto* y = dialog.findChild<CEditExt*>("1228");
        auto* relative = dialog.findChild<QRadioButton*>("1386");
        ASSERT_TRUE(x && y && relative);
        EXPECT_FLOAT_EQ(x->GetValue(), 30);
        EXPECT_FLOAT_EQ(y->GetValue(), -30);
        EXPECT_FALSE(dialog.findChild<CEditExt*>("1381")->isEnabled()) << "a flat point has no z";
        const QWidget* depthLabel =
            dialog.findChild<QFormLayout*>()->labelForField(dialog.findChild<CEditExt*>("1381"));
        EXPECT_TRUE(depthLabel && !depthLabel->isEnabled()) << "nor its label";
        EXPECT_EQ(dialog.findChild<CEditExt*>("1381")->text(), "") << "nor a number";
        relative->click();
        EXPECT_FLOAT_EQ(x->GetValue(), 60) << "from the point before it";
        EXPECT_FLOAT_EQ(y->GetValue(), 0);
        EXPECT_EQ(dialog.findChild<CEditExt*>("1381")->text(), "") << "nor after a change of the reference";
        x->SetValue(40);
        qobject_cast<QDialog*>(&dialog)->accept();
    });
    QTest::mouseDClick(&scene, Qt::LeftButton, {}, corner);
    ASSERT_TRUE(opened);
    Repaint();
    const FormRecord now = GetMaskOutlineAt(mask.shape, 0);
    ASSERT_EQ(now.contours.size(), 1u);
    EXPECT_FLOAT_EQ(now.contours[0].points[1].position.x, 10) << "40 to the right of the first corner";
    EXPECT_FLOAT_EQ(now.contours[0].points[1].position.y, -30);
}

TEST_F(SceneLayerTest, DraggingACornerOfTheTimelinesOwnViewportResizesItUpright)
{
    timeline.GetProperties().width = 200;
    timeline.GetProperties().height = 160;
    Repaint();
    EXPECT_TRUE(scene.GetForms().GetBatch().LinesOf(SceneForms::kViewportColour).empty())
        << "a timeline that follows its composition has no viewport to drag";
    timeline.ownViewport = true;
    Repaint();
    ASSERT_FALSE(scene.GetForms().GetBatch().LinesOf(SceneForms::kViewportColour).empty());
    for (const float zoom : {1.0f, 2.0f}) {
        scene.SetZoom(zoom);
        timeline.viewport = {-100, -80, 100, 80};
        Repaint();
        Drag(Pixel({99, 79, 0}), {20, 10});
        const ViewportRect expected{-100, -80, 100 + static_cast<int>(20 / zoom), 80 + static_cast<int>(10 / zoom)};
        EXPECT_EQ(timeline.viewport, expected) << zoom;
    }
    // Back to where it was, it is the same viewport again.
    scene.SetZoom(1);
    timeline.viewport = {-100, -80, 100, 80};
    Repaint();
    Drag(Pixel({-100, -80, 0}), {-15, 5});
    Drag(Pixel({-115, -75, 0}), {15, -5});
    EXPECT_EQ(timeline.viewport, (ViewportRect{-100, -80, 100, 80}));

    // The viewport is the first form: its corner takes the press inside the text's frame, which stays.
    timeline.viewport = {-60, -30, 60, 30};
    Repaint();
    Drag(Pixel({59, 29, 0}), {20, 10});
    EXPECT_EQ(timeline.viewport, (ViewportRect{-60, -30, 80, 40}));
    EXPECT_EQ(Value(text.GetTransform().position), (VECTOR3{0, 0, 0}));
    timeline.ownViewport = false;
    Repaint();
}

TEST_F(SceneLayerTest, AMaskMorphsBetweenItsKeysAndAnEditBetweenThemMakesAKey)
{
    // The masks of the track selected in the scene are shown.
    text.sceneSelected = true;
    CPropertyMask& mask = text.AddMask();
    const auto keyed = [&](int frame, int corners, float radius) {
        auto key = std::make_unique<CKeyMaskShape>();
        key->SetFrame(frame);
        CContour& contour = key->form.contours.emplace_back();
        contour.closed = true;
        for (int i = 0; i < corners; ++i) {
            const float a = static_cast<float>(i) * TWO_PI / static_cast<float>(corners);
            contour.points.emplace_back().position = {radius * std::cos(a), radius * std::sin(a)};
        }
        mask.shape.AddKey(std::move(key));
    };
    keyed(0, 4, 40);
    keyed(10, 6, 45);

    const auto maskForm = [this]() -> CForm& {
        CVectorEditor& editor = scene.GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i)
            if (editor.GetForm(i).IsMaskForm())
                return editor.GetForm(i);
        throw std::logic_error("no mask form");
    };
    // As the timeline plays, frame by frame.
    for (const auto& [frame, points] : {std::pair{0, 4}, std::pair{5, 6}, std::pair{10, 6}}) {
        timeline.SetFrame(frame);
        Repaint();
        EXPECT_EQ(maskForm().GetPointCount(), points) << frame;
    }

    timeline.SetFrame(5);
    Repaint();
    ASSERT_EQ(scene.GetForms().GetBatch().GetFills().size(), 1u) << "the area that the mask lets through";
    const QPointF centre = scene.GetView().centre;
    const VECTOR2 point = maskForm().GetPointPosition(1);
    const QPoint at(static_cast<int>(std::lround(point.x + centre.x())),
                    static_cast<int>(std::lround(point.y + centre.y())));
    QTest::mousePress(&scene, Qt::LeftButton, {}, at);
    QTest::mouseMove(&scene, at + QPoint(6, -4));
    QTest::mouseMove(&scene, at + QPoint(12, -9));
    Repaint();
    EXPECT_EQ(mask.shape.GetKeyCount(), 2) << "a move makes no key";
    EXPECT_NEAR(maskForm().GetPointPosition(1).x - point.x, 12, 1) << "the outline follows the pointer all the same";
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, at + QPoint(12, -9));
    Repaint();
    ASSERT_EQ(mask.shape.GetKeyCount(), 3) << "a key where the edit was made, when it ends";
    const CKeyMaskShape& made = mask.shape.GetKey(1);
    EXPECT_EQ(made.frame, 5);
    ASSERT_EQ(made.form.contours.front().points.size(), 6u);
    const VECTOR2 moved = maskForm().GetPointPosition(1);
    EXPECT_NEAR(moved.x - point.x, 12, 1);
    EXPECT_NEAR(moved.y - point.y, -9, 1);
}

TEST_F(SceneLayerTest, AMaskPointStaysUnderThePointerAtAnyZoom)
{
    // The masks of the track selected in the scene are shown.
    text.sceneSelected = true;
    CPropertyMask& mask = text.AddMask();
    const auto maskForm = [this]() -> CForm& {
        CVectorEditor& editor = scene.GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i)
            if (editor.GetForm(i).IsMaskForm())
                return editor.GetForm(i);
        throw std::logic_error("no mask form");
    };
    for (const float zoom : {0.5f, 1.0f, 4.0f}) {
        scene.SetZoom(zoom);
        Repaint();
        const QPointF centre = scene.GetView().centre;
        const VECTOR2 point = maskForm().GetPointPosition(1);
        const VECTOR2 stored = mask.shape.defaultForm.contours.front().points[1].position;
        const QPoint at(static_cast<int>(std::lround(point.x + centre.x())),
                        static_cast<int>(std::lround(point.y + centre.y())));
        Drag(at, {24, -16});
        const VECTOR2 moved = maskForm().GetPointPosition(1);
        EXPECT_NEAR(moved.x - point.x, 24, 1) << zoom;
        EXPECT_NEAR(moved.y - point.y, -16, 1) << zoom;
        const VECTOR2 now = mask.shape.defaultForm.contours.front().points[1].position;
        EXPECT_NEAR(now.x - stored.x, 24 / zoom, 1 / zoom) << zoom;
        EXPECT_NEAR(now.y - stored.y, -16 / zoom, 1 / zoom) << zoom;
    }
}

TEST_F(SceneLayerTest, AMaskOfALayerScaledUnequallyLiesOnItsFrameAndFollowsThePointer)
{
    // The masks of the track selected in the scene are shown.
    text.sceneSelected = true;
    // Its outline is the layer's own size, so it covers the layer's frame wherever that lies.
    CPropertyMask& mask = text.AddMask();
    const FormRecord original = mask.shape.defaultForm;
    text.GetTransform().scale.value = KeyVector::From(VECTOR3{200, 50, 100});
    const auto find = [this](bool wantMask) -> CForm& {
        CVectorEditor& editor = scene.GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i) {
            CForm& form = editor.GetForm(i);
            if (wantMask ? form.IsMaskForm() : dynamic_cast<CFormRectangleTrack*>(&form) != nullptr)
                return form;
        }
        throw std::logic_error("no such form");
    };
    for (const float degrees : {0.0f, 30.0f, 90.0f}) {
        text.GetTransform().rotation.value = KeyVector::From(VECTOR3{degrees, 0, 0});
        Repaint();
        const FRECT frame = find(false).GetViewBounds(), outline = find(true).GetViewBounds();
        EXPECT_NEAR(outline.left, frame.left, 1) << degrees;
        EXPECT_NEAR(outline.top, frame.top, 1) << degrees;
        EXPECT_NEAR(outline.right, frame.right, 1) << degrees;
        EXPECT_NEAR(outline.bottom, frame.bottom, 1) << degrees;
        // The area that the mask lets through is the frame too.
        const auto& fills = scene.GetForms().GetBatch().GetFills();
        ASSERT_EQ(fills.size(), 1u) << degrees;
        FRECT area{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Gpu::Vertex& corner : fills[0].corners) {
            area.left = std::min(area.left, corner.position.x);
            area.right = std::max(area.right, corner.position.x);
            area.top = std::min(area.top, corner.position.y);
            area.bottom = std::max(area.bottom, corner.position.y);
        }
        const QPointF centre = scene.GetView().centre;
        // Its picture has a cell of a model unit more about its bounds.
        EXPECT_NEAR(area.right - area.left, frame.right - frame.left, 5) << degrees;
        EXPECT_NEAR(area.bottom - area.top, frame.bottom - frame.top, 5) << degrees;
        EXPECT_NEAR(area.left - static_cast<float>(centre.x()), frame.left, 5) << degrees;

        // A corner dragged stays under the pointer.
        const VECTOR2 point = find(true).GetPointPosition(1);
        const QPoint at(static_cast<int>(std::lround(point.x + centre.x())),
                        static_cast<int>(std::lround(point.y + centre.y())));
        Drag(at, {24, -16});
        const VECTOR2 moved = find(true).GetPointPosition(1);
        EXPECT_NEAR(moved.x - point.x, 24, 1) << degrees;
        EXPECT_NEAR(moved.y - point.y, -16, 1) << degrees;
        mask.shape.defaultForm = original;
    }
}

/// A PNG of one colour.
ResourceFile PictureFile(int width, int height, std::uint32_t colour)
{
    DORUV_IMAGE picture(width, height, PixelFormat::Bgra);
    picture.Fill(colour);
    return {"frame.png", ShareBytes(*EncodeImage(picture, ImageFileFormat::Png))};
}

TEST_F(SceneLayerTest, PictureTextAndSolidLayersShowTheirPicturesUnderTheirFrames)
{
    CStore store;
    timeline.store = &store;
    auto sequence = std::make_unique<CResourceImages>();
    sequence->frameSize = {60, 40};
    sequence->repeatCount = 1;
    sequence->pictures = {PictureFile(6, 4, 0xFFFF0000), PictureFile(6, 4, 0xFF0000FF)};
    const int id = store.AddResource(std::move(sequence)).id;
    CTrackImages pictures(timeline, id);
    pictures.GetTransform().position.value = KeyVector::From(VECTOR3{-150, 0, 0});
    CTrackSolid solid(timeline);
    solid.size = {50, 50};
    solid.labelColour = 3;
    solid.GetTransform().position.value = KeyVector::From(VECTOR3{150, 0, 0});
    text.text = "Mmmm";
    text.font.height = -40;
    text.GetTransform().position.value = KeyVector::From(VECTOR3{0, 100, 0});
    timeline.AddTrack(pictures);
    timeline.AddTrack(solid);
    scene.GetForms().Forget();

    const auto colourAt = [&](const VECTOR3& place) {
        scene.update();
        QTest::qWait(30);
        return scene.grabFramebuffer().pixelColor(Pixel(place)).rgb() & 0xFFFFFF;
    };
    // Each frame of the sequence in turn, and nothing once its one run is over.
    EXPECT_EQ(colourAt({-150, 0, 0}), 0xFF0000u);
    EXPECT_EQ(colourAt({-170, 15, 0}), 0xFF0000u) << "stretched over the frame";
    timeline.SetFrame(1);
    EXPECT_EQ(colourAt({-150, 0, 0}), 0x0000FFu);
    timeline.SetFrame(2);
    const QRgb background = colourAt({-150, 0, 0});
    EXPECT_NE(background, 0x0000FFu);
    EXPECT_NE(background, 0xFF0000u);
    timeline.SetFrame(0);
    EXPECT_EQ(colourAt({-150, 0, 0}), 0xFF0000u) << "and again when it plays from the start";

    EXPECT_EQ(colourAt({150, 0, 0}), CColorFixed::GetInstance().GetColor(3).rgb() & 0xFFFFFF);

    // The text is measured, and its frame takes that size; it is drawn white.
    colourAt({0, 100, 0});
    EXPECT_GT(text.measuredSize.width, 60);
    EXPECT_GT(text.measuredSize.height, 30);
    const QImage shown = scene.grabFramebuffer();
    const QPoint middle = Pixel({0, 100, 0});
    int white = 0;
    for (int x = -text.measuredSize.width / 2; x < text.measuredSize.width / 2; ++x)
        white += (shown.pixelColor(middle + QPoint(x, 0)).rgb() & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    EXPECT_GT(white, 4) << "the strokes of the letters";

    // The pictures show only inside the timeline's viewport: here it ends in the middle of the solid.
    timeline.ownViewport = true;
    timeline.viewport = {-400, -300, 150, 300};
    EXPECT_EQ(colourAt({140, 0, 0}), CColorFixed::GetInstance().GetColor(3).rgb() & 0xFFFFFF);
    EXPECT_EQ(colourAt({160, 0, 0}), background) << "cut off at the viewport";
    EXPECT_EQ(colourAt({-150, 0, 0}), 0xFF0000u);
    timeline.viewport = {300, 300, 400, 400};
    EXPECT_EQ(colourAt({-150, 0, 0}), background) << "a viewport outside the composition lets nothing through";
}

// The square of an obstacle shows its pivot's mark, in cyan, while it may be turned, and none while it may not.
TEST_F(SceneLayerTest, ASquaresPivotMarkShowsOnlyWhileItMayTurn)
{
    CTrackObstacle obstacle(timeline);
    obstacle.GetTransform().position.value = KeyVector::From(VECTOR3{150, 0, 0});
    timeline.AddTrack(obstacle);
    scene.GetForms().Forget();
    Repaint();
    const QPoint centre = Pixel({150, 0, 0});
    Click(centre + QPoint(10, 10));
    const auto crossAt = [&](Gpu::Argb colour) {
        int count = 0;
        for (const auto& [a, b] : scene.GetForms().GetBatch().LinesOf(colour))
            count += std::abs((a.x + b.x) / 2 - static_cast<float>(centre.x())) < 1.5f &&
                     std::abs((a.y + b.y) / 2 - static_cast<float>(centre.y())) < 1.5f;
        return count;
    };
    EXPECT_EQ(crossAt(SceneForms::kTurningPivotColour), 2);
    // A rotation that runs at a speed is not the keys', and the square does not offer to turn it.
    CKeyArrayRotation& rotation = obstacle.GetTransform().rotation;
    rotation.modeEnabled = true;
    rotation.mode = KeyMode::Speed;
    Repaint();
    EXPECT_EQ(crossAt(SceneForms::kTurningPivotColour), 0);
    EXPECT_EQ(crossAt(SceneForms::kPivotColour), 0);
    EXPECT_EQ(crossAt(SceneForms::GetTrackColour(obstacle)), 0);
    timeline.DeleteTrack(timeline.FindTrackById(obstacle.id));
    Repaint();
}

// A locked track shows its outline alone, a layer's in its colour and a square light, with no marks and no pivot; a
// frame whose position the keys do not hold is grey, as a form that cannot be edited is.
TEST_F(SceneLayerTest, ALockedFrameShowsItsOutlineAloneAndAFrameThatCannotMoveIsGrey)
{
    constexpr Gpu::Argb kGold = 0xFFE5C066, kFixed = 0xFF606060;
    text.labelColour = 2;
    CTrackObstacle obstacle(timeline);
    obstacle.GetTransform().position.value = KeyVector::From(VECTOR3{250, 0, 0});
    timeline.AddTrack(obstacle);
    scene.GetForms().Forget();
    Repaint();
    const Gpu::Argb squareMarks = SceneForms::GetTrackColour(obstacle);
    const auto count = [&](Gpu::Argb colour) { return scene.GetForms().GetBatch().LinesOf(colour).size(); };
    // The obstacle itself is drawn in its track's colour too.
    const std::size_t unselected = count(squareMarks);
    // Both selected: the square by a click, the layer by its scene flag after it.
    Click(Pixel({250, 0, 0}) + QPoint(10, 10));
    text.sceneSelected = true;
    Repaint();
    ASSERT_TRUE(text.sceneSelected);
    const std::size_t gold = count(kGold), marked = count(squareMarks);
    ASSERT_GT(gold, 4u) << "a selected frame has marks";
    ASSERT_GT(marked, unselected);
    // The square's four sides and its centre circle are light.
    const std::size_t light = count(SceneForms::kSquareColour);
    ASSERT_GE(light, 4u);

    const struct {
        bool locked;
        KeyMode position;
        std::size_t gold, square, marks;
    } cases[] = {
        {true, KeyMode::Keys, 4, light, unselected},
        // Not locked, but the position runs at a speed: both outlines grey, the marks that scale as before.
        {false, KeyMode::Speed, gold - 4, light - 4, marked},
    };
    for (const auto& c : cases) {
        for (CTrack* track : {static_cast<CTrack*>(&text), static_cast<CTrack*>(&obstacle)}) {
            track->locked = c.locked;
            track->GetTransform().position.modeEnabled = c.position != KeyMode::Keys;
            track->GetTransform().position.mode = c.position;
        }
        Repaint();
        EXPECT_EQ(count(kGold), c.gold) << c.locked;
        EXPECT_EQ(count(SceneForms::kSquareColour), c.square) << c.locked;
        EXPECT_EQ(count(squareMarks), c.marks) << c.locked;
        EXPECT_EQ(count(SceneForms::kPivotColour), 0u) << c.locked;
        EXPECT_EQ(count(SceneForms::kTurningPivotColour), 0u) << c.locked;
        if (c.locked)
            EXPECT_EQ(count(kFixed), 0u);
        else
            EXPECT_GE(count(kFixed), 8u) << "both outlines";
    }
    for (CTrack* track : {static_cast<CTrack*>(&text), static_cast<CTrack*>(&obstacle)}) {
        track->locked = false;
        track->GetTransform().position.modeEnabled = false;
        track->GetTransform().position.mode = KeyMode::Keys;
    }
    text.sceneSelected = false;
    timeline.DeleteTrack(timeline.FindTrackById(obstacle.id));
    Repaint();
}

// A layer's picture is drawn in its opacity, as the alpha, and its tint, as the colour, at the current frame.
TEST_F(SceneLayerTest, ALayersPictureHasItsOpacityAndTint)
{
    CTrackSolid solid(timeline);
    solid.size = {60, 60};
    solid.GetTransform().position.value = KeyVector::From(VECTOR3{150, 0, 0});
    timeline.AddTrack(solid);
    scene.GetForms().Forget();
    const auto colourOf = [&] {
        scene.update();
        QTest::qWait(30);
        const QImage shown = scene.grabFramebuffer();
        std::vector<Gpu::Argb> colours;
        for (const FormBatch::Fill& fill : scene.GetForms().GetBatch().GetFills())
            colours.push_back(fill.corners[0].colour);
        return std::pair{colours, shown.pixelColor(Pixel({150, 0, 0})).rgb() & 0xFFFFFF};
    };
    const auto [plain, plainPixel] = colourOf();
    EXPECT_EQ(plain, (std::vector<Gpu::Argb>{0xFFFFFFFF})) << "at 100 % and untinted; the text without a text has none";

    CKeyArrayOpacity& opacity = solid.GetTransform().opacity;
    opacity.value = {100, 0x00FF00, 0};
    const auto [green, greenPixel] = colourOf();
    ASSERT_EQ(green.size(), 1u);
    EXPECT_EQ(green[0], 0xFF00FF00u);
    EXPECT_EQ(greenPixel, plainPixel & 0x00FF00) << "its red and blue are taken out";

    // Keyed: half the opacity at the current frame.
    auto key = std::make_unique<CKeyOpacity>();
    key->SetFrame(0);
    key->opacity = 50;
    key->colour = 0xFF8000;
    opacity.AddKey(std::move(key));
    const auto [half, halfPixel] = colourOf();
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0], 0x7FFF8000u);
    EXPECT_NE(halfPixel, plainPixel);
    timeline.DeleteTrack(timeline.FindTrackById(solid.id));
    Repaint();
}

/// A composition whose one emitter track plays a resource of its store that shows green squares, beginning 1 s in.
class SceneEmitterTrackTest : public SceneFormsTest {
protected:
    void SetUp() override
    {
        SceneFormsTest::SetUp();
        auto resource = std::make_unique<CResourceEmitter>();
        auto definition = std::make_unique<EmitterResourceDefinition>();
        const auto squares = MakeEmitter("Squares");
        squares->duration = 3000;
        TypeBuilder(*squares)
            .Size(30)
            .Life(0.5f)
            .Number(40)
            .Velocity(0, 60)
            .Colours({0xFFFFFF})
            .Picture(MakeSolidImage(8, 8, 0xFF00FF00));
        definition->emitter->CopyFrom(*squares);
        resource->definition = std::move(definition);
        composition.store = &store;
        track = &composition.AddTrack(
            std::make_unique<CTrackEmitter>(composition, store.AddResource(std::move(resource)).id));
        track->offset = 1;
        track->GetTransform().position.value = KeyVector::From(VECTOR3{150, 40, 0});
        composition.SetFrame(0);
        scene.GetForms().SetTimelineSource([this] { return &composition; });
        Show(false);
    }
    void TearDown() override { scene.GetForms().SetTimelineSource({}); }

    /// The scene at a frame of the composition, and how many of its pixels about the track's place are green.
    int GreenAt(int frame, QImage* picture = nullptr)
    {
        composition.SetFrame(frame);
        scene.update();
        QTest::qWait(30);
        const QImage shown = scene.grabFramebuffer();
        if (picture)
            *picture = shown.copy(QRect(Pixel({150, 40, 0}) - QPoint(60, 60), QSize(120, 120)));
        const QPoint middle = Pixel({150, 40, 0});
        int green = 0;
        for (int y = -50; y <= 50; ++y)
            for (int x = -50; x <= 50; ++x) {
                const QColor colour = shown.pixelColor(middle + QPoint(x, y));
                green += colour.green() > 160 && colour.red() < 90 && colour.blue() < 90 ? 1 : 0;
            }
        return green;
    }

    SceneEmitterTracks& Players() const
    {
        return dynamic_cast<SceneEmitterTracks&>(*scene.GetForms().GetEmitterSource());
    }

    CStore store;
    CComposition composition;
    CTrackEmitter* track = nullptr;
};

TEST_F(SceneEmitterTrackTest, TheSceneDrawsTheTracksEmitterAtItsSquareAndSeeksWithTheTimeline)
{
    // Before the track's emitter begins, nothing of it shows; the scene's own emitter stands elsewhere.
    EXPECT_EQ(GreenAt(10), 0);
    EXPECT_EQ(Players().GetPlayerCount(), 1) << "made for the track";
    // Its particles at 1.6 s, about its square.
    QImage first;
    EXPECT_GT(GreenAt(40, &first), 200);
    ASSERT_GE(track->seed, 0) << "a seed of its own";
    QImage later;
    EXPECT_GT(GreenAt(55, &later), 200);
    EXPECT_NE(first, later) << "the particles moved on";
    // Back, and forth again: the same particles as the first time.
    EXPECT_EQ(GreenAt(10), 0);
    QImage again;
    GreenAt(40, &again);
    EXPECT_EQ(again, first);

    // Moved with its track.
    track->GetTransform().position.value = KeyVector::From(VECTOR3{-150, 40, 0});
    EXPECT_EQ(GreenAt(41), 0);
    // A track that does not take part draws nothing.
    track->GetTransform().position.value = KeyVector::From(VECTOR3{150, 40, 0});
    EXPECT_GT(GreenAt(42), 200);
    track->enabled = false;
    EXPECT_EQ(GreenAt(43), 0);
    track->enabled = true;
}

TEST_F(SceneEmitterTrackTest, ATimelineReadAgainKeepsItsRunningEmitters)
{
    QImage before;
    EXPECT_GT(GreenAt(40, &before), 200);
    const CDoruvEmitter* running = Players().GetShown(*track);
    ASSERT_NE(running, nullptr);
    const int seed = track->seed;

    // As an undo does: the tracks are read anew from the record.
    const Bytes record = SaveToBytes(composition);
    LoadFromBytes(composition, record);
    scene.GetForms().Forget();
    ASSERT_EQ(composition.GetTrackCount(), 1);
    track = static_cast<CTrackEmitter*>(&composition.GetTrack(0));
    EXPECT_EQ(track->seed, seed);
    QImage after;
    EXPECT_GT(GreenAt(40, &after), 200);
    EXPECT_EQ(Players().GetShown(*track), running) << "the same emitter plays on";
    EXPECT_EQ(after, before);
    EXPECT_EQ(Players().GetPlayerCount(), 1);
}

TEST_F(SceneLayerTest, ALayerShowsWithinItsSpanAndTheFirstTrackLiesOverThoseAfterIt)
{
    CTrackSolid first(timeline), second(timeline);
    for (CTrackSolid* solid : {&first, &second}) {
        solid->size = {50, 50};
        solid->GetTransform().position.value = KeyVector::From(VECTOR3{150, 0, 0});
        timeline.AddTrack(*solid);
    }
    first.labelColour = 3;
    second.labelColour = 5;
    scene.GetForms().Forget();
    const auto colourAt = [&](const VECTOR3& place) {
        Repaint();
        return scene.grabFramebuffer().pixelColor(Pixel(place)).rgb() & 0xFFFFFF;
    };
    const QRgb firstColour = CColorFixed::GetInstance().GetColor(3).rgb() & 0xFFFFFF;
    const QRgb secondColour = CColorFixed::GetInstance().GetColor(5).rgb() & 0xFFFFFF;
    ASSERT_NE(firstColour, secondColour);
    // Away from the pivot cross of the one selected.
    const VECTOR3 inside{160, 10, 0};
    EXPECT_EQ(colourAt(inside), firstColour);
    Click(Pixel(inside));
    EXPECT_TRUE(first.sceneSelected) << "a click finds the layer that lies on top";
    EXPECT_FALSE(second.sceneSelected);

    // Before its in point the first shows nothing, and a click goes through to the one below.
    first.inPoint = 1;
    first.outPoint = 2;
    EXPECT_EQ(colourAt(inside), secondColour);
    Click(Pixel(inside));
    EXPECT_TRUE(second.sceneSelected);
    EXPECT_FALSE(first.sceneSelected);
    timeline.SetTime(1.5);
    EXPECT_EQ(colourAt(inside), firstColour);
    timeline.SetTime(2);
    EXPECT_EQ(colourAt(inside), secondColour) << "and from its out point on";
    timeline.SetTime(0);
    timeline.DeleteTrack(2);
    timeline.DeleteTrack(1);
    scene.GetForms().Forget();
}

TEST_F(SceneLayerTest, AVideoLayerShowsTheFrameOfTheCurrentTime)
{
    const std::string path = folder.Path("clip.avi");
    {
        const auto writer = VideoWriter::Create(path, {8, 4, 25});
        ASSERT_TRUE(writer);
        DORUV_IMAGE frame(8, 4, PixelFormat::Bgr);
        for (const std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
            frame.Fill(colour);
            ASSERT_TRUE(writer->WriteFrame(frame));
        }
        ASSERT_TRUE(writer->Finish());
    }
    CStore store;
    timeline.store = &store;
    auto clip = std::make_unique<CResourceVideo>();
    clip->frameSize = {80, 40};
    clip->frameCount = 3;
    clip->repeatCount = 1;
    clip->file = {"clip.avi", ShareBytes(*ReadFile(path))};
    CTrackVideo video(timeline, store.AddResource(std::move(clip)).id);
    video.GetTransform().position.value = KeyVector::From(VECTOR3{-150, 0, 0});
    timeline.AddTrack(video);
    scene.GetForms().Forget();

    const auto colourAt = [&](int frame) {
        timeline.SetFrame(frame);
        scene.update();
        QTest::qWait(30);
        return scene.grabFramebuffer().pixelColor(Pixel({-150, 0, 0}));
    };
    const auto near = [](const QColor& seen, int red, int green, int blue) {
        return std::abs(seen.red() - red) < 24 && std::abs(seen.green() - green) < 24 &&
               std::abs(seen.blue() - blue) < 24;
    };
    EXPECT_TRUE(near(colourAt(0), 255, 0, 0)) << colourAt(0).name().toStdString();
    EXPECT_TRUE(near(colourAt(2), 0, 0, 255)) << colourAt(2).name().toStdString();
    EXPECT_TRUE(near(colourAt(1), 0, 255, 0)) << "back to an earlier frame";
    EXPECT_TRUE(near(colourAt(3), 0, 0, 0)) << "none once the video is over";
}

TEST_F(SceneLayerTest, AResourcesFrameOrderRemakesThePictureOfTheSameFrame)
{
    CStore store;
    timeline.store = &store;
    auto sequence = std::make_unique<CResourceImages>();
    sequence->pictures = {PictureFile(4, 4, 0xFF00FF00)};
    CResourceImages& resource = static_cast<CResourceImages&>(store.AddResource(std::move(sequence)));
    CTrackImages pictures(timeline, resource.id);
    TrackPreviews& previews = scene.GetForms().GetPreviews();
    const std::shared_ptr<Gpu::Texture> first = previews.GetTexture(pictures);
    ASSERT_TRUE(first);
    EXPECT_EQ(previews.GetTexture(pictures), first) << "kept while nothing changes";
    resource.frameOrder = 2;
    EXPECT_NE(previews.GetTexture(pictures), first);

    // Line by line, as interlaced sources want them.
    QImage lines(1, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        lines.setPixel(0, y, 0xFF000000u | static_cast<unsigned>(y));
    const auto order = [&](int frameOrder) {
        QImage picture = lines.copy();
        TrackPreviews::ApplyFrameOrder(picture, frameOrder);
        std::vector<unsigned> rows;
        for (int y = 0; y < 4; ++y)
            rows.push_back(picture.pixel(0, y) & 0xFF);
        return rows;
    };
    EXPECT_EQ(order(0), (std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_EQ(order(1), (std::vector<unsigned>{1, 0, 3, 2}));
    EXPECT_EQ(order(2), (std::vector<unsigned>{0, 0, 2, 2}));
}

}  // namespace
}  // namespace Zuverida
