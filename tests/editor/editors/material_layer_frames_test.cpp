#include "editor/editors/materials/material_editor_dialog.h"
#include "editor/editors/materials/material_preview.h"
#include "editor/sceneview/layer_forms.h"
#include "editor/sceneview/scene_forms.h"
#include "editor/shapes/forms/key_path_form.h"
#include "editor/shapes/forms/track_form.h"
#include "engine/graphics/materials/material.h"
#include "tests/editor/editors/frames_fixture.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <cmath>

namespace Zuverida {
namespace {

/// The layers' frames in the material editor's preview, driven with the mouse.
class MaterialLayerFrames : public FramesTest {
protected:
    void SetUp() override
    {
        FramesTest::SetUp();
        ShowPage(0, false);
    }

    /// Opens the editor with the page's button, lets `work` act in it, and closes it with OK or Cancel.
    void RunEditor(bool ok, const std::function<void(CDialogMaterialEditor&)>& work)
    {
        Answering(
            [&](QDialog& dialog) {
                auto& editor = dynamic_cast<CDialogMaterialEditor&>(dialog);
                work(editor);
                auto* buttons = editor.findChild<QDialogButtonBox*>();
                QTest::mouseClick(buttons->findChild<QPushButton*>(ok ? "1" : "2"), Qt::LeftButton);
            },
            [&] { FramesTest::Click(1362); });
    }

    /// The value that a key array has now: its first key's, or its own.
    static VECTOR3 ValueOf(const CKeyArray& keys)
    {
        return (keys.HasKeys() ? keys.GetKey(0).GetValue() : keys.value).ToVector3();
    }

    static void Repaint(CTVMaterial& preview)
    {
        preview.grabFramebuffer();
        QCoreApplication::processEvents();
    }

    static void Click(CTVMaterial& preview, QPoint at)
    {
        QTest::mouseClick(&preview, Qt::LeftButton, {}, at);
        Repaint(preview);
    }

    /// A press on a frame's inside waits before it moves, so that a click cannot nudge it.
    static void Drag(CTVMaterial& preview, QPoint from, QPoint offset, bool slow = false)
    {
        QTest::mousePress(&preview, Qt::LeftButton, {}, from);
        if (slow)
            QTest::qWait(300);
        QTest::mouseMove(&preview, from + offset / 2);
        QTest::mouseMove(&preview, from + offset);
        QTest::mouseRelease(&preview, Qt::LeftButton, {}, from + offset);
        Repaint(preview);
    }

    /// Makes the preview's particle `width` by `height` pixels: the material's size is in per cent of the layer's
    /// first picture.
    static void SetParticlePixels(CDialogMaterialEditor& editor, float width, float height)
    {
        CMaterial& material = *editor.GetSelectedMaterial();
        CTrackMaterial& layer = material.GetLayer(0);
        layer.RefreshFrames();
        MATERIAL_FRAME first;
        ASSERT_TRUE(layer.GetFrameRecord(0, first));
        material.particleWidth = width * 100 / static_cast<float>(first.fullWidth);
        material.particleHeight = height * 100 / static_cast<float>(first.fullHeight);
    }

    static CTrackMaterial& Layer(CDialogMaterialEditor& editor, int index = 0)
    {
        return editor.GetSelectedMaterial()->GetLayer(index);
    }
};

TEST_F(MaterialLayerFrames, AFrameMovesScalesAndTurnsItsLayerInPerCentOfTheParticleEachValueOneStep)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTVMaterial& preview = editor.GetPreview();
        // A particle twice as wide as high, so that the per cents of x and y differ.
        SetParticlePixels(editor, 200, 100);
        preview.SetZoom(1);
        Repaint(preview);
        ASSERT_TRUE(preview.GetLayerForms());
        CVectorEditor& forms = preview.GetLayerForms()->GetEditor();
        ASSERT_EQ(forms.GetFormCount(), 1);
        // At rest the layer's picture covers the particle, and so does its frame.
        const QRectF particle = preview.GetFrame();
        const FRECT shown = forms.GetForm(0).GetViewRect();
        const QPointF middle = preview.rect().center();
        EXPECT_NEAR(shown.left + middle.x(), particle.left(), 0.5);
        EXPECT_NEAR(shown.right + middle.x(), particle.right(), 0.5);
        EXPECT_NEAR(shown.top + middle.y(), particle.top(), 0.5);
        EXPECT_NEAR(shown.bottom + middle.y(), particle.bottom(), 0.5);

        // Moving: 30 pixels of 200 are 15 per cent, 10 of 100 are 10.
        const QPoint centre = particle.center().toPoint();
        Drag(preview, centre + QPoint(40, 20), {30, 10}, true);
        EXPECT_EQ(ValueOf(Layer(editor).GetTransform().position), (VECTOR3{15, 10, 0}));
        // The picture that the preview draws moved as far: the particle's corner now samples it 30 pixels further left.
        CTrackMaterial& moved = Layer(editor);
        moved.BuildTransformSteps(*editor.GetSelectedMaterial());
        MATERIAL_FRAME record;
        ASSERT_TRUE(moved.GetFrameRecord(0, record));
        MATERIAL_STEP_CONTEXT context;
        const QuadCoordinates corners = moved.ApplyToQuad(context, 0, record);
        EXPECT_NEAR(corners[0].x * 200, -30, 0.01);
        EXPECT_NEAR(corners[0].y * 100, -10, 0.01);

        // Each value that the drag changed is one step of the editor's own history: x, then y.
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(ValueOf(Layer(editor).GetTransform().position), (VECTOR3{15, 0, 0}));
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(ValueOf(Layer(editor).GetTransform().position), (VECTOR3{0, 0, 0}));
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ValueOf(Layer(editor).GetTransform().position), (VECTOR3{15, 10, 0}));
        Repaint(preview);

        // Scaling by the bottom-right corner mark, 10 pixels off the frame; the top-left corner moves as far the
        // other way, so the frame keeps its centre.
        const QPoint movedCentre = centre + QPoint(30, 10);
        Click(preview, movedCentre + QPoint(40, 20));
        Drag(preview, movedCentre + QPoint(110, 60), {20, 10});
        const VECTOR3 scale = ValueOf(Layer(editor).GetTransform().scale);
        EXPECT_NEAR(scale.x, 120, 0.5);
        EXPECT_NEAR(scale.y, 120, 0.5);
        const VECTOR3 position = ValueOf(Layer(editor).GetTransform().position);
        EXPECT_NEAR(position.x, 15, 0.01);
        EXPECT_NEAR(position.y, 10, 0.01);

        // A click on the selected frame lets its corners turn it.
        Click(preview, movedCentre + QPoint(40, 20));
        Drag(preview, movedCentre + QPoint(130, 70), {-60, 60});
        EXPECT_GT(ValueOf(Layer(editor).GetTransform().rotation).x, 10) << "clockwise on the screen";
        EXPECT_EQ(ValueOf(Layer(editor).GetTransform().position), position) << "a turn does not move it";

        // Three drags of five values, five steps, then back where the dialog started.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(ValueOf(Layer(editor).GetTransform().position), (VECTOR3{0, 0, 0}));
        EXPECT_EQ(ValueOf(Layer(editor).GetTransform().scale), (VECTOR3{100, 100, 100}));
        EXPECT_EQ(ValueOf(Layer(editor).GetTransform().rotation).x, 0);
    });
}

TEST_F(MaterialLayerFrames, WithPositionsInPixelsTheFrameStillMovesAsFarAsThePicture)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTVMaterial& preview = editor.GetPreview();
        CMaterial& material = *editor.GetSelectedMaterial();
        SetParticlePixels(editor, 200, 100);
        material.uvInPercent = false;
        material.RefreshLayers();
        preview.SetZoom(1);
        Repaint(preview);
        const QPoint centre = preview.GetFrame().center().toPoint();
        Drag(preview, centre + QPoint(40, 20), {30, 10}, true);
        CTrackMaterial& layer = Layer(editor);
        MATERIAL_FRAME record;
        ASSERT_TRUE(layer.GetFrameRecord(0, record));
        ASSERT_NE(std::abs(record.texel.x * 200), 1.0f) << "the picture must differ from the particle in size";
        // Pixels of the picture: 30 pixels of a particle that shows the whole picture on 200.
        const VECTOR3 position = ValueOf(layer.GetTransform().position);
        EXPECT_NEAR(position.x, 30 / (std::abs(record.texel.x) * 200), 0.01);
        EXPECT_NEAR(position.y, 10 / (std::abs(record.texel.y) * 100), 0.01);
        layer.MarkStepsForRebuild();
        layer.BuildTransformSteps(*editor.GetSelectedMaterial());
        MATERIAL_STEP_CONTEXT context;
        const QuadCoordinates corners = layer.ApplyToQuad(context, 0, record);
        EXPECT_NEAR(corners[0].x * 200, -30, 0.01);
        EXPECT_NEAR(corners[0].y * 100, -10, 0.01);
    });
}

TEST_F(MaterialLayerFrames, AScaledLayerWithAnAnchorIsFramedWhereThePreviewDrawsIt)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTVMaterial& preview = editor.GetPreview();
        SetParticlePixels(editor, 200, 100);
        preview.SetZoom(1);
        CTrackMaterial& layer = Layer(editor);
        layer.GetTransform().scale.value = {200, 50, 100};
        layer.GetTransform().anchor.value = {10, 20, 0};
        layer.GetTransform().position.value = {5, 0, 0};
        layer.MarkStepsForRebuild();
        Repaint(preview);

        // Where the picture's corners lie on the particle, from the corners of the particle in the picture.
        layer.BuildTransformSteps(*editor.GetSelectedMaterial());
        MATERIAL_FRAME record;
        ASSERT_TRUE(layer.GetFrameRecord(0, record));
        MATERIAL_STEP_CONTEXT context;
        const QuadCoordinates corners = layer.ApplyToQuad(context, 0, record);
        const VECTOR2 step = corners[2] - corners[0];
        const auto particleAt = [&](float u, float v) {
            return VECTOR2{(-0.5f + (u - corners[0].x) / step.x) * 200, (-0.5f + (v - corners[0].y) / step.y) * 100};
        };
        const VECTOR2 topLeft = particleAt(0, 0), bottomRight = particleAt(1, 1);
        const FRECT shown = preview.GetLayerForms()->GetEditor().GetForm(0).GetViewRect();
        EXPECT_NEAR(shown.left, topLeft.x, 0.5);
        EXPECT_NEAR(shown.top, topLeft.y, 0.5);
        EXPECT_NEAR(shown.right, bottomRight.x, 0.5);
        EXPECT_NEAR(shown.bottom, bottomRight.y, 0.5);

        // Its pivot cross moves the anchor and leaves the picture where it was.
        const QPointF middle = preview.rect().center();
        const QPoint pivot(static_cast<int>(std::lround(middle.x() + 10)), static_cast<int>(std::lround(middle.y())));
        Click(preview, pivot + QPoint(30, 10));
        Drag(preview, pivot, {20, 10});
        const VECTOR3 anchor = ValueOf(Layer(editor).GetTransform().anchor);
        EXPECT_NEAR(anchor.x, 10 + 20.0 / 2 * 100 / 200, 0.01) << "20 pixels of a picture twice as wide";
        EXPECT_NEAR(anchor.y, 20 + 10.0 / 0.5 * 100 / 100, 0.01);
        EXPECT_NEAR(ValueOf(Layer(editor).GetTransform().position).x, 15, 0.01);
        const FRECT after = preview.GetLayerForms()->GetEditor().GetForm(0).GetViewRect();
        EXPECT_NEAR(after.left, shown.left, 0.5);
        EXPECT_NEAR(after.top, shown.top, 0.5);
    });
}

TEST_F(MaterialLayerFrames, CtrlTurnsAFrameIn45DegreeStepsThatARepaintDuringTheDragKeeps)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTVMaterial& preview = editor.GetPreview();
        SetParticlePixels(editor, 200, 100);
        preview.SetZoom(1);
        Repaint(preview);
        // The first click selects the frame, the second lets its corners turn it.
        const QPoint centre = preview.GetFrame().center().toPoint();
        Click(preview, centre + QPoint(40, 20));
        Click(preview, centre + QPoint(40, 20));
        // The bottom-right corner mark, 10 pixels off the frame, taken round by about 39 degrees.
        const QPoint from = centre + QPoint(110, 60), to = centre + QPoint(50, 120);
        QTest::mousePress(&preview, Qt::LeftButton, Qt::ControlModifier, from);
        QTest::mouseEvent(QTest::MouseMove, &preview, Qt::NoButton, Qt::ControlModifier, (from + to) / 2);
        QTest::mouseEvent(QTest::MouseMove, &preview, Qt::NoButton, Qt::ControlModifier, to);
        Repaint(preview);
        QTest::mouseRelease(&preview, Qt::LeftButton, Qt::ControlModifier, to);
        Repaint(preview);
        EXPECT_FLOAT_EQ(ValueOf(Layer(editor).GetTransform().rotation).x, 45);
    });
}

TEST_F(MaterialLayerFrames, ARubberBandSelectsTheFramesWhollyInsideItAndTheyMoveTogether)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTVMaterial& preview = editor.GetPreview();
        CTrackMaterial& second = editor.GetSelectedMaterial()->composition.AddLayer();
        preview.SetZoom(0.5);
        Repaint(preview);
        LayerForms& layers = *preview.GetLayerForms();
        const CVectorEditor& forms = layers.GetEditor();
        ASSERT_EQ(forms.GetFormCount(), 2);
        const auto selected = [&] {
            return std::vector<bool>{forms.GetForm(0).IsSelected(), forms.GetForm(1).IsSelected()};
        };
        const QPoint from(4, 4), to(preview.width() - 5, preview.height() - 5);
        QTest::mousePress(&preview, Qt::LeftButton, {}, from);
        QTest::mouseMove(&preview, (from + to) / 2);
        QTest::mouseMove(&preview, to);
        Repaint(preview);
        const auto band = layers.GetBatch().LinesOf(0xFF00FF00);
        ASSERT_EQ(band.size(), 4u) << "the band is drawn while it is dragged";
        EXPECT_EQ(band[0].first, (VECTOR2{4, 4}));
        EXPECT_EQ(band[1].first, (VECTOR2{static_cast<float>(to.x()), 4}));
        QTest::mouseRelease(&preview, Qt::LeftButton, {}, to);
        Repaint(preview);
        EXPECT_EQ(selected(), (std::vector<bool>{true, true}));
        EXPECT_TRUE(layers.GetBatch().LinesOf(0xFF00FF00).empty());

        // A drag on one of them moves both.
        const QPoint centre = preview.GetFrame().center().toPoint();
        Drag(preview, centre + QPoint(5, 5), {10, 10}, true);
        EXPECT_NE(ValueOf(Layer(editor).GetTransform().position), (VECTOR3{0, 0, 0}));
        EXPECT_NE(ValueOf(second.GetTransform().position), (VECTOR3{0, 0, 0}));

        // A click on nothing deselects them.
        Click(preview, from);
        EXPECT_EQ(selected(), (std::vector<bool>{false, false}));
    });
}

// A selected layer shows the path through its position keys over its frame, in per cent of the particle as its frame
// is; dragging a point moves its key as far.
TEST_F(MaterialLayerFrames, ASelectedLayersPathIsInPerCentOfTheParticleAndItsPointsDrag)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTVMaterial& preview = editor.GetPreview();
        SetParticlePixels(editor, 200, 100);
        preview.SetZoom(1);
        CTrackMaterial& layer = Layer(editor);
        CKeyArrayPosition& keys = layer.GetTransform().position;
        static_cast<CKeyPosition&>(keys.AddKeyAt(0, layer.GetKeySpace())).value = {0, 0, 0};
        static_cast<CKeyPosition&>(keys.AddKeyAt(10, layer.GetKeySpace())).value = {50, 25, 0};
        Repaint(preview);
        CVectorEditor& forms = preview.GetLayerForms()->GetEditor();
        ASSERT_EQ(forms.GetFormCount(), 2);
        const auto* path = dynamic_cast<CFormBezierKeyPosition*>(&forms.GetForm(0));
        ASSERT_TRUE(path) << "the path comes before the frames";
        EXPECT_FALSE(path->IsVisible()) << "not while its layer is not selected";

        layer.sceneSelected = true;
        Repaint(preview);
        ASSERT_TRUE(path->IsVisible());
        EXPECT_EQ(path->GetPoint(1)->position, (VECTOR2{100, 25}));
        const QPointF middle = preview.rect().center();
        const VECTOR2 at = path->GetPointPosition(1);
        Drag(preview, QPointF(at.x + middle.x(), at.y + middle.y()).toPoint(), {20, 10});
        EXPECT_EQ(Layer(editor).GetTransform().position.GetKey(1).value, (KeyVector{60, 35, 0}));
    });
}

TEST_F(MaterialLayerFrames, ALayerThatFollowsAnotherShowsNoFrameOfItsOwn)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTVMaterial& preview = editor.GetPreview();
        CTrackMaterial& child = editor.GetSelectedMaterial()->composition.AddLayer();
        child.SetParent(&Layer(editor));
        Repaint(preview);
        CVectorEditor& forms = preview.GetLayerForms()->GetEditor();
        ASSERT_EQ(forms.GetFormCount(), 2);
        EXPECT_TRUE(forms.GetForm(0).IsVisible());
        EXPECT_FALSE(forms.GetForm(1).IsVisible());
        // A press where both frames lie takes the parent's.
        const QPoint centre = preview.GetFrame().center().toPoint();
        Drag(preview, centre + QPoint(20, 20), {10, 10}, true);
        // The child, which shows, has no picture: its particle is 128 pixels.
        EXPECT_EQ(ValueOf(Layer(editor).GetTransform().position), (VECTOR3{1000.0f / 128, 1000.0f / 128, 0}));
        EXPECT_EQ(ValueOf(child.GetTransform().position), (VECTOR3{0, 0, 0}));

        // Without its parent it has a frame again.
        child.SetParent(nullptr);
        Repaint(preview);
        EXPECT_TRUE(forms.GetForm(1).IsVisible());
    });
}

// A layer's frame is drawn in its colour; a locked one shows that outline alone, with no marks and no pivot, even
// while it is still selected.
TEST_F(MaterialLayerFrames, ALockedLayersFrameShowsItsOutlineAloneInItsColour)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTVMaterial& preview = editor.GetPreview();
        preview.SetZoom(1);
        CTrackMaterial& layer = Layer(editor);
        layer.labelColour = 2;
        Repaint(preview);
        CVectorEditor& forms = preview.GetLayerForms()->GetEditor();
        CForm* frame = nullptr;
        for (int i = 0; i < forms.GetFormCount(); ++i)
            if (dynamic_cast<CFormRectangleTrack*>(&forms.GetForm(i)))
                frame = &forms.GetForm(i);
        ASSERT_NE(frame, nullptr);
        const auto count = [&](Gpu::Argb argb) { return preview.GetLayerForms()->GetBatch().LinesOf(argb).size(); };
        const std::size_t white = count(0xFFFFFFFF);
        frame->SetSelected(true);
        Repaint(preview);
        const Gpu::Argb colour = SceneForms::GetTrackColour(layer);
        ASSERT_NE(colour, 0xFFE0E0E0);
        EXPECT_GT(count(colour), 4u) << "a selected frame has marks";
        layer.locked = true;
        Repaint(preview);
        ASSERT_TRUE(frame->IsSelected());
        EXPECT_EQ(count(colour), 4u);
        EXPECT_EQ(count(0xFFE0E0E0), 0u);
        EXPECT_EQ(count(0xFF606060), 0u);
        EXPECT_EQ(count(0xFFFFFFFF), white) << "no pivot";
        layer.locked = false;
    });
}

}  // namespace
}  // namespace Zuverida
