#include "editor/shapes/forms/form_batch.h"
#include "editor/shapes/forms/vector_editor.h"
#include "engine/base/archive.h"
#include "engine/base/stream.h"
#include "form_support.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

using namespace FormTesting;

/// An editor with an injected clock, whose forms are laid out as the drawing would lay them.
class VectorEditorTest : public testing::Test {
protected:
    VectorEditorTest() : editor([this] { return now; }) {}

    CForm& Add(CForm form, bool transformed = false)
    {
        FormRecord record;
        form.StoreRecord(record);
        record.transformed = transformed;
        auto made = std::make_unique<CForm>();
        made->LoadRecord(record);
        return editor.InsertForm(std::move(made));
    }

    void Layout()
    {
        FormBatch batch(editor);
        for (int i = 0; i < editor.GetFormCount(); ++i) {
            editor.GetForm(i).Draw(0, 0);
            batch.AddForm({}, editor.GetForm(i), 0xFFFFFFFF);
        }
    }

    void Drag(VECTOR2 from, VECTOR2 to, int keys = 0)
    {
        Layout();
        editor.OnLButtonDown(kLeftButton | keys, from.x, from.y);
        now += 300;
        editor.OnMouseMove(kLeftButton | keys, (from.x + to.x) / 2, (from.y + to.y) / 2);
        editor.OnMouseMove(kLeftButton | keys, to.x, to.y);
        editor.OnLButtonUp(keys, to.x, to.y);
        Layout();
    }

    std::int64_t now = 1000;
    CVectorEditor editor;
};

TEST_F(VectorEditorTest, APressOnAFormIgnoresTheJitterOfAClickForAQuarterSecond)
{
    CForm& form = Add(MakeRectangle(0, 0, 100, 100));
    Layout();
    editor.OnLButtonDown(kLeftButton, 50, 50);
    now += 100;
    editor.OnMouseMove(kLeftButton, 52, 51);
    EXPECT_EQ(form.GetPoint(0)->position, (VECTOR2{0, 0}));
    now += 200;
    editor.OnMouseMove(kLeftButton, 53, 50);
    editor.OnLButtonUp(0, 53, 50);
    EXPECT_EQ(form.GetPoint(0)->position, (VECTOR2{3, 0}));
    EXPECT_TRUE(form.IsSelected()) << "the drag first selected it";
}

// However quick the drag, each move counts once it goes farther than a click's jitter.
TEST_F(VectorEditorTest, AQuickDragMovesAFormTheWholeWay)
{
    CForm& form = Add(MakeRectangle(0, 0, 100, 100));
    Layout();
    editor.OnLButtonDown(kLeftButton, 50, 50);
    for (const float x : {90.0f, 130.0f, 170.0f, 210.0f, 250.0f}) {
        now += 10;
        editor.OnMouseMove(kLeftButton, x, 50);
    }
    editor.OnLButtonUp(0, 250, 50);
    EXPECT_EQ(form.GetPoint(0)->position, (VECTOR2{200, 0}));
}

TEST_F(VectorEditorTest, ACornerMarkerTurnsAFormTheShortWayWherePointerPassesTheFarSide)
{
    CForm& form = Add(MakeRectangle(-50, -50, 50, 50), true);
    form.SetSelected(true);
    form.SetEditMode(true);
    Layout();
    // On the upright arm of the bottom-left corner mark, then round the centre past its left, clockwise.
    const VECTOR2 grip{-60, 55};
    const float radius = grip.Length();
    const double start = std::atan2(grip.y, grip.x);
    editor.OnLButtonDown(kLeftButton, grip.x, grip.y);
    ASSERT_TRUE(editor.IsPressed());
    for (int degrees = 5; degrees <= 80; degrees += 5) {
        const double a = start + degrees * PI_D / 180;
        now += 20;
        editor.OnMouseMove(kLeftButton, static_cast<float>(radius * std::cos(a)),
                           static_cast<float>(radius * std::sin(a)));
        Layout();
    }
    editor.OnLButtonUp(0, static_cast<float>(radius * std::cos(start + 80 * PI_D / 180)),
                       static_cast<float>(radius * std::sin(start + 80 * PI_D / 180)));
    // The turn is measured at the mark's middle, a little off the grip, so it runs somewhat ahead of the pointer.
    EXPECT_GT(form.GetAngle(), 70) << "not a whole turn the other way";
    EXPECT_LT(form.GetAngle(), 95);
}

TEST_F(VectorEditorTest, PointsStayUnderThePointerAtEveryZoomWithOrWithoutTheGrid)
{
    for (const float zoom : {0.5f, 1.0f, 4.0f})
        for (const bool grid : {false, true}) {
            editor.RemoveAllForms();
            editor.SetScale(zoom);
            editor.SetSnapToGrid(grid);
            CForm& form = Add(MakeRectangle(0, 0, 100, 100));
            form.SetSelected(true);
            const VECTOR2 from = form.GetPointPosition(2);
            const VECTOR2 to = from + VECTOR2{37, -23};
            Drag(from, to);
            VECTOR2 expected = to;
            if (grid) {
                // The grid's cells are 25 model units, anchored at the frame's corner, here the view centre.
                const float cell = 25 * zoom;
                expected = {std::round(to.x / cell) * cell, std::round(to.y / cell) * cell};
            }
            const VECTOR2 at = form.GetPointPosition(2);
            EXPECT_NEAR(at.x, expected.x, 1e-3) << zoom << grid;
            EXPECT_NEAR(at.y, expected.y, 1e-3) << zoom << grid;
        }
}

TEST_F(VectorEditorTest, CtrlSnapsADragTo45DegreesEitherSideOfTheHorizontal)
{
    for (const float dy : {8.0f, -8.0f}) {
        editor.RemoveAllForms();
        CForm& form = Add(MakeRectangle(0, 0, 100, 100));
        // With Ctrl the press toggles the point's selection on.
        form.SetSelectedFlag(true);
        Layout();
        const VECTOR2 from = form.GetPointPosition(2);
        editor.SetView({}, {}, 0, 0, true, false);
        Drag(from, from + VECTOR2{60, dy}, kCtrlKey);
        editor.SetView({}, {}, 0, 0, false, false);
        const VECTOR2 at = form.GetPointPosition(2);
        EXPECT_NEAR(at.y, from.y, 1e-3) << "snapped onto the horizontal";
        EXPECT_NEAR(at.x - from.x, std::hypot(60.0f, dy), 1e-3) << "at the distance dragged";
    }
}

TEST_F(VectorEditorTest, ARubberBandSelectsThePointsWhollyInsideIt)
{
    CForm& form = Add(MakeRectangle(0, 0, 100, 100));
    form.SetSelected(true);
    Layout();
    editor.OnLButtonDown(kLeftButton, 150, 150);
    editor.OnMouseMove(kLeftButton, 151, 151);
    EXPECT_FALSE(editor.IsRubberBandActive()) << "less than 2 pixels";
    editor.OnMouseMove(kLeftButton, 95, 95);
    ASSERT_TRUE(editor.IsRubberBandActive());
    editor.OnLButtonUp(0, 95, 95);
    // The corner at (100, 100) has its 8 x 8 box inside; the others are outside.
    EXPECT_TRUE(form.GetPoint(2)->selected);
    EXPECT_FALSE(form.GetPoint(0)->selected);
    EXPECT_FALSE(form.GetPoint(1)->selected);

    editor.OnLButtonDown(kLeftButton, 300, 300);
    editor.OnLButtonUp(0, 300, 300);
    EXPECT_FALSE(form.IsSelected()) << "a click on nothing deselects";

    // A form that draws nothing, as a track's form in space, lies in no band.
    CForm& empty = Add(CForm());
    Layout();
    editor.OnLButtonDown(kLeftButton, 150, 150);
    editor.OnMouseMove(kLeftButton, 120, 120);
    editor.OnLButtonUp(0, 120, 120);
    EXPECT_FALSE(empty.IsSelected());
}

TEST_F(VectorEditorTest, AShiftRubberBandAlsoSelectsTheFormsBetweenTheSelectedOnes)
{
    // In list order: the selected form, a locked one, a free one, and the one that the band takes.
    CForm& first = Add(MakeRectangle(0, 0, 100, 100));
    CForm& locked = Add(MakeRectangle(0, 200, 100, 300));
    CForm& between = Add(MakeRectangle(200, 200, 300, 300));
    CForm& banded = Add(MakeRectangle(400, 0, 500, 100));
    locked.SetLocked(true);
    const auto band = [&](int keys) {
        Layout();
        editor.OnLButtonDown(kLeftButton | keys, 390, -10);
        editor.OnMouseMove(kLeftButton | keys, 510, 110);
        editor.OnLButtonUp(keys, 510, 110);
    };
    const auto selected = [&] {
        return std::vector<bool>{first.IsSelected(), locked.IsSelected(), between.IsSelected(), banded.IsSelected()};
    };
    first.SetSelected(true);
    band(0);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false, true})) << "without Shift, what the band holds";
    editor.SetAllSelected(false);
    first.SetSelected(true);
    band(kShiftKey);
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, true, true}));
}

TEST_F(VectorEditorTest, CtrlOnASegmentInsertsAPointThatKeepsTheCurve)
{
    CForm shape;
    shape.InsertPoint(MakePoint(0, 0, {}, {40, -40}));
    shape.InsertPoint(MakePoint(100, 0, {-40, -40}, {}));
    CForm& form = Add(shape);
    form.SetSelected(true);
    Layout();
    const CPset& start = *form.GetPoint(0);
    const VECTOR2 middle = start.position + start.Bezier2DPoint(0.5f, *form.GetPoint(1));
    const double before = Area(form);
    editor.OnLButtonDown(kLeftButton | kCtrlKey, middle.x, middle.y);
    editor.OnLButtonUp(kCtrlKey, middle.x, middle.y);
    ASSERT_EQ(form.GetPointCount(), 3);
    EXPECT_NEAR(form.GetPoint(1)->position.x, middle.x, 0.5);
    EXPECT_NEAR(form.GetPoint(1)->position.y, middle.y, 0.5);
    form.GetContour(0).closed = true;
    form.UpdateContours();
    CForm closedBefore = shape;
    closedBefore.GetContour(0).closed = true;
    closedBefore.UpdateContours();
    EXPECT_NEAR(Area(form), Area(closedBefore), Area(closedBefore) * 0.01) << before;
}

TEST_F(VectorEditorTest, ARightClickDuringADragLeavesACopyAndPutsTheFormBack)
{
    CForm& form = Add(MakeRectangle(0, 0, 100, 100));
    Layout();
    editor.OnLButtonDown(kLeftButton, 50, 50);
    now += 300;
    editor.OnMouseMove(kLeftButton, 90, 50);
    editor.OnRButtonDown(kLeftButton | kRightButton, 90, 50);
    editor.OnLButtonUp(0, 90, 50);
    ASSERT_EQ(editor.GetFormCount(), 2);
    EXPECT_EQ(editor.GetForm(0).GetPoint(0)->position, (VECTOR2{0, 0}));
    EXPECT_EQ(editor.GetForm(1).GetPoint(0)->position, (VECTOR2{40, 0}));
    EXPECT_EQ(&editor.GetForm(0), &form);
}

TEST_F(VectorEditorTest, DraggingThePivotLeavesTheOutlineWhereItIsAtAnyZoom)
{
    for (const float zoom : {1.0f, 2.0f, 4.0f}) {
        editor.RemoveAllForms();
        editor.SetScale(zoom);
        CForm& form = Add(MakeRectangle(0, 0, 100, 100), true);
        form.Rotate(30);
        form.SetSelected(true);
        Layout();
        const VECTOR2 corner = form.GetPointPosition(0);
        const VECTOR2 pivot{form.GetPivot().x * zoom, form.GetPivot().y * zoom};
        Drag(pivot, pivot + VECTOR2{24, 16});
        const VECTOR2 after = form.GetPointPosition(0);
        EXPECT_NEAR(after.x, corner.x, 0.05) << zoom;
        EXPECT_NEAR(after.y, corner.y, 0.05) << zoom;
        EXPECT_NEAR(form.GetPivot().x * zoom, pivot.x + 24, 0.05) << zoom;
    }
}

TEST_F(VectorEditorTest, ZoomingDuringADragKeepsTheGrip)
{
    CForm& form = Add(MakeRectangle(0, 0, 100, 100));
    form.SetSelected(true);
    Layout();
    const VECTOR2 from = form.GetPointPosition(2);
    editor.OnLButtonDown(kLeftButton, from.x + 2, from.y + 1);
    editor.SetScale(2);
    Layout();
    const VECTOR2 scaled = form.GetPointPosition(2);
    editor.OnMouseMove(kLeftButton, scaled.x + 4 + 10, scaled.y + 2);
    editor.OnLButtonUp(0, scaled.x + 14, scaled.y + 2);
    EXPECT_NEAR(form.GetPoint(2)->position.x, 105, 1e-3);
    EXPECT_NEAR(form.GetPoint(2)->position.y, 100, 1e-3);
}

/// A form that keys or a track own, which the editor leaves to them.
// A dialog's forms of one role (their tag) are dragged apart from the scene's others, even where both are selected.
TEST_F(VectorEditorTest, DraggingAPointMovesTheSelectedPointsOfFormsWithTheSameTagOnly)
{
    const struct {
        float left;
        int tag;
        bool moves;
    } cases[] = {{0, 0, true}, {200, 1, false}, {400, 0, true}};
    std::vector<CForm*> made;
    for (const auto& c : cases) {
        CForm& form = Add(MakeRectangle(c.left, 0, c.left + 100, 100));
        form.SetTag(c.tag);
        form.SetSelectedFlag(true);
        form.GetPoint(2)->selected = true;
        made.push_back(&form);
    }
    std::vector<VECTOR2> before;
    for (CForm* form : made)
        before.push_back(form->GetPoint(2)->position);
    Layout();
    const VECTOR2 grip = made[0]->GetPointPosition(2);
    Drag(grip, grip + VECTOR2{30, 20});
    for (std::size_t i = 0; i < made.size(); ++i) {
        const VECTOR2 moved = cases[i].moves ? VECTOR2{30, 20} : VECTOR2{};
        EXPECT_EQ(made[i]->GetPoint(2)->position, before[i] + moved) << "tag " << cases[i].tag << " at " << i;
        EXPECT_EQ(made[i]->GetPoint(0)->position, (VECTOR2{cases[i].left, 0})) << "an unselected point stays";
    }
}

// A mask combined from several outlines has one contour for each; a split stays in the contour that was clicked.
TEST_F(VectorEditorTest, CtrlOnAClosingSegmentSplitsItInItsOwnContour)
{
    for (int clicked = 0; clicked < 3; ++clicked) {
        editor.RemoveAllForms();
        CForm shape = MakeRectangle(0, 0, 100, 100);
        for (const float left : {200.0f, 400.0f}) {
            shape.AddContour();
            for (const VECTOR2 corner : {VECTOR2{left, 0}, {left + 100, 0}, {left + 100, 100}, {left, 100}})
                shape.InsertPoint(MakePoint(corner.x, corner.y));
            shape.GetContour(shape.GetContourCount() - 1).closed = true;
        }
        shape.UpdateContours();
        CForm& form = Add(shape);
        form.SetSelected(true);
        Layout();
        const float left = 200.0f * static_cast<float>(clicked);
        editor.OnLButtonDown(kLeftButton | kCtrlKey, left, 50);
        editor.OnLButtonUp(kCtrlKey, left, 50);
        ASSERT_EQ(form.GetContourCount(), 3);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(form.GetContour(c).points.size(), c == clicked ? 5u : 4u) << clicked << " contour " << c;
        EXPECT_EQ(form.GetContour(clicked).points.back().position, (VECTOR2{left, 50})) << clicked;
    }
}

// A key path draws its handles at the point plus the handle, though they shape the curve three times as long.
TEST_F(VectorEditorTest, AHandleTipFollowsThePointerWhateverThePointsFactor)
{
    CForm shape;
    shape.SetCurveFlag(true);
    for (CPset point : {MakePoint(0, 0, {}, {20, 0}), MakePoint(200, 0, {-20, 0}, {})}) {
        point.factor = 3;
        shape.InsertPoint(point);
    }
    shape.UpdateContours();
    CForm& form = Add(shape);
    form.SetSelectedFlag(true);
    form.GetPoint(0)->selected = true;
    Layout();
    const VECTOR2 tip = form.GetHandlePosition(0, true);
    Drag(tip, tip + VECTOR2{30, 20});
    EXPECT_EQ(form.GetHandlePosition(0, true), (tip + VECTOR2{30, 20}));
}

/// A 3D form whose points lie about a place in the scene, as a particle path's lie about its emitter.
class PlacedForm : public CForm {
public:
    explicit PlacedForm(const VECTOR3& at) : CForm(true) { sourceOrigin = at; }
};

// Under a perspective, a 3D drag reads the pointer at the depth of what it holds: a point, a handle's tip, or the
// spot of the curve that was taken, each where the form's place puts it.
TEST_F(VectorEditorTest, A3DDragKeepsWhatItHoldsUnderThePointer)
{
    constexpr float kCamera = 1000;
    const auto project = [](const VECTOR3& p) { return VECTOR2{p.x, p.y} * (kCamera / (p.z + kCamera)); };
    editor.SetProjection(project, [](VECTOR2 pixels, const VECTOR3& at) {
        const VECTOR2 d = pixels * ((at.z + kCamera) / kCamera);
        return VECTOR3{d.x, d.y, 0};
    });
    const VECTOR3 origin{30, 20, -800};
    for (const FormHitKind kind : {FormHitKind::Point, FormHitKind::Handle, FormHitKind::Segment}) {
        editor.RemoveAllForms();
        CForm& form = editor.InsertForm(std::make_unique<PlacedForm>(origin));
        form.SetCurveFlag(true);
        CPset start(true), end(true);
        start.SetOutHandle3d({10, 10, 0});
        end.SetPosition3d({40, 0, 300});
        end.SetInHandle3d({-10, 10, 0});
        start.selected = kind != FormHitKind::Segment;
        form.InsertPoint(start);
        form.InsertPoint(end);
        form.UpdateContours();
        form.SetSelectedFlag(true);
        float t = 0.5f;
        const auto held = [&] {
            const bool saved = form.IsSourceSwitch();
            form.SetSourceSwitch(true);
            const CPset& p = *form.GetPoint(0);
            VECTOR3 at = origin + p.Position3d();
            if (kind == FormHitKind::Handle)
                at += p.OutHandle3d();
            if (kind == FormHitKind::Segment)
                at += p.Bezier3DPoint(t, *form.GetPoint(1));
            form.SetSourceSwitch(saved);
            return project(at);
        };
        Layout();
        const VECTOR2 from = held();
        editor.OnLButtonDown(kLeftButton, from.x, from.y);
        ASSERT_TRUE(editor.GetPressedHit());
        ASSERT_EQ(editor.GetPressedHit()->kind, kind);
        t = static_cast<float>(editor.GetPressedHit()->t);
        const VECTOR2 before = held();
        now += 300;
        for (const VECTOR2 step : {VECTOR2{6, 4}, VECTOR2{12, 8}, VECTOR2{20, 10}}) {
            editor.OnMouseMove(kLeftButton, from.x + step.x, from.y + step.y);
            const VECTOR2 moved = held() - before;
            EXPECT_NEAR(moved.x, step.x, 0.01) << static_cast<int>(kind);
            EXPECT_NEAR(moved.y, step.y, 0.01) << static_cast<int>(kind);
        }
        editor.OnLButtonUp(0, from.x + 20, from.y + 10);
    }
}

class CountedForm : public CForm {
public:
    explicit CountedForm(int& alive) : alive(alive) { ++alive; }
    ~CountedForm() override { --alive; }

private:
    int& alive;
};

TEST_F(VectorEditorTest, ARemovedFormIsDeletedOnlyWhenAskedAndAnAbsentOneRemovesNothing)
{
    int alive = 0;
    CForm& first = editor.InsertForm(std::make_unique<CountedForm>(alive));
    CForm& second = editor.InsertForm(std::make_unique<CountedForm>(alive));
    CForm& third = editor.InsertForm(std::make_unique<CountedForm>(alive));

    std::unique_ptr<CForm> kept = editor.RemoveFormByPointer(&second, false);
    ASSERT_EQ(kept.get(), &second);
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(kept->GetOwner(), nullptr) << "it no longer belongs to the editor";
    ASSERT_EQ(editor.GetFormCount(), 2);
    EXPECT_EQ(&editor.GetForm(1), &third) << "the gap is closed";

    EXPECT_EQ(editor.RemoveFormByPointer(kept.get(), true), nullptr);
    EXPECT_EQ(editor.RemoveForm(2, true), nullptr);
    EXPECT_EQ(editor.RemoveForm(-1, false), nullptr);
    EXPECT_EQ(editor.GetFormCount(), 2) << "what the editor does not hold is left alone";
    EXPECT_EQ(alive, 3);

    editor.InsertForm(std::move(kept), 0);
    EXPECT_EQ(editor.GetForm(0).GetOwner(), &editor);
    EXPECT_EQ(editor.RemoveFormByPointer(&first, true), nullptr);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(editor.RemoveForm(0), nullptr) << "deleting is the default";
    EXPECT_EQ(alive, 1);
    ASSERT_EQ(editor.GetFormCount(), 1);
    EXPECT_EQ(&editor.GetForm(0), &third);
}

class OwnedForm : public CForm {
public:
    bool IsSavedWithEditor() const override { return false; }
};

TEST_F(VectorEditorTest, SavingKeepsThePlainFormsAndLoadingReplacesTheList)
{
    Add(MakeRectangle(0, 0, 100, 50)).SetTag(7);
    editor.InsertForm(std::make_unique<OwnedForm>());
    Add(MakePolygon({{0, 0}, {30, 0}, {0, 40}}, true));
    CDoruvStreamMemory out;
    {
        Archive archive(out);
        editor.Serialize(archive);
    }
    const Bytes bytes = out.TakeBytes();

    CVectorEditor other;
    other.InsertForm(std::make_unique<CForm>());
    CDoruvStreamMemory in(bytes);
    Archive reading(in);
    ASSERT_TRUE(reading.IsLoading());
    other.Serialize(reading);
    ASSERT_EQ(other.GetFormCount(), 2);
    EXPECT_EQ(other.GetForm(0).GetTag(), 7);
    EXPECT_EQ(other.GetForm(1).GetPointCount(), 3);
    EXPECT_TRUE(other.GetForm(1).IsCurved());
    EXPECT_EQ(other.GetForm(0).GetOwner(), &other);

    // A cut record leaves the list as it was.
    CDoruvStreamMemory cut(ByteView(bytes).first(bytes.size() - 9));
    Archive cutReading(cut);
    EXPECT_THROW(other.Serialize(cutReading), ArchiveError);
    EXPECT_EQ(other.GetFormCount(), 2);
}

}  // namespace
}  // namespace Zuverida
