#include "editor/shapes/forms/emitter_form.h"
#include "editor/shapes/forms/form_batch.h"
#include "editor/shapes/forms/key_path_form.h"
#include "editor/shapes/forms/mask_form.h"
#include "editor/shapes/forms/track_form.h"
#include "editor/shapes/forms/vector_editor.h"
#include "engine/curves/keys/mask.h"
#include "engine/graphics/materials/material_composition.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"
#include "form_support.h"

#include <gtest/gtest.h>

#include <array>

namespace Zuverida {
namespace {

using namespace FormTesting;

VECTOR3 Value(const CKeyArray& keys)
{
    return keys.value.ToVector3();
}

TEST(TrackForm, AMaterialsLayersArePlacedInPerCentOfItsSize)
{
    CTimelineMaterial material;
    material.GetProperties().width = 400;
    material.GetProperties().height = 300;
    CTrackMaterial& layer = material.AddLayer();
    material.SetFrame(0);
    CPropertyTransform& transform = layer.GetTransform();
    transform.position.value = {25, 50, 0};
    transform.anchor.value = {10, 20, 0};

    CFormRectangleTrack form(layer);
    FlatOwner owner;
    form.SetOwner(&owner);
    EXPECT_EQ(form.GetPivot(), (VECTOR2{100, 150}));
    EXPECT_EQ(form.GetPivotOffset(), (VECTOR2{-40, -60}));

    form.SetPivot({200, 150});
    form.OnEdited(0);
    EXPECT_EQ(Value(transform.position), (VECTOR3{50, 50, 0}));
    // A moved pivot writes the anchor too, in the same units.
    form.MovePivotOffset(-40, 30);
    form.OnEdited(1);
    EXPECT_EQ(Value(transform.anchor), (VECTOR3{20, 10, 0}));
}

// A drag writes nothing while it moves. When the button is let go, each value that it changed is written as a step of
// its own, the first of them making the key at the current frame; a release that changed nothing writes nothing.
TEST(TrackForm, AReleaseWritesEachChangedValueAsAStepOfItsOwn)
{
    CTimeline timeline;
    CTrackText text(timeline);
    text.measuredSize = {100, 50};
    timeline.AddTrack(text);
    CKeyArrayPosition& position = text.GetTransform().position;
    for (const int frame : {0, 60}) {
        auto key = std::make_unique<CKeyPosition>(text.handleScale);
        key->SetFrame(frame);
        position.AddKey(std::move(key));
    }
    timeline.SetFrame(30);

    std::int64_t now = 1000;
    CVectorEditor editor([&now] { return now; });
    // Each step as the keys stand after it.
    std::vector<std::pair<int, VECTOR3>> steps;
    editor.SetStepRecorder([&](const std::function<void()>& change) {
        change();
        VECTOR3 atFrame;
        for (int i = 0; i < position.GetKeyCount(); ++i)
            if (position.GetKey(i).frame == 30)
                atFrame = position.GetKey(i).value.ToVector3();
        steps.emplace_back(position.GetKeyCount(), atFrame);
    });
    CForm& form = editor.InsertForm(std::make_unique<CFormRectangleTrack>(text));
    form.SetSelected(true);
    const auto layout = [&] {
        FormBatch batch(editor);
        form.Draw(0, 0);
        batch.AddForm({}, form, 0xFFFFFFFF);
    };
    layout();
    const auto drag = [&](VECTOR2 by) {
        const int keys = position.GetKeyCount();
        editor.OnLButtonDown(kLeftButton, 10, 10);
        now += 300;
        editor.OnMouseMove(kLeftButton, 10 + by.x / 2, 10 + by.y / 2);
        editor.OnMouseMove(kLeftButton, 10 + by.x, 10 + by.y);
        EXPECT_EQ(position.GetKeyCount(), keys) << "a move writes nothing";
        EXPECT_TRUE(steps.empty());
        editor.OnLButtonUp(0, 10 + by.x, 10 + by.y);
        layout();
    };
    const auto expectStep = [&](std::size_t i, VECTOR3 value) {
        ASSERT_LT(i, steps.size());
        EXPECT_EQ(steps[i].first, 3) << i;
        EXPECT_NEAR(steps[i].second.x, value.x, 1e-4) << i;
        EXPECT_NEAR(steps[i].second.y, value.y, 1e-4) << i;
    };
    drag({20, 8});
    ASSERT_EQ(steps.size(), 2u) << "x and y";
    expectStep(0, {20, 0, 0});
    expectStep(1, {20, 8, 0});

    steps.clear();
    drag({0, 0});
    EXPECT_TRUE(steps.empty()) << "nothing changed";
    drag({0, -4});
    ASSERT_EQ(steps.size(), 1u) << "only y";
    expectStep(0, {20, 4, 0});
}

// A corner of a text's rectangle, dragged with the mouse, follows the pointer while the opposite corner moves as far
// the other way: the rectangle keeps its centre on the pivot, so only the scale changes.
TEST(TrackForm, ACornerResizesTheRectangleAboutItsPivot)
{
    CTimeline timeline;
    CTrackText text(timeline);
    text.measuredSize = {100, 50};
    timeline.AddTrack(text);
    timeline.SetFrame(0);
    text.GetTransform().position.value = {30, 20, 0};

    std::int64_t now = 1000;
    CVectorEditor editor([&now] { return now; });
    CForm& form = editor.InsertForm(std::make_unique<CFormRectangleTrack>(text));
    form.SetSelected(true);
    const auto layout = [&] {
        FormBatch batch(editor);
        form.Draw(0, 0);
        batch.AddForm({}, form, 0xFFFFFFFF);
    };
    layout();
    const VECTOR2 grip = form.GetCornerMarker(2)[1];
    editor.OnLButtonDown(kLeftButton, grip.x, grip.y);
    ASSERT_TRUE(editor.IsPressed());
    now += 300;
    editor.OnMouseMove(kLeftButton, grip.x + 5, grip.y + 2.5f);
    editor.OnMouseMove(kLeftButton, grip.x + 10, grip.y + 5);
    editor.OnLButtonUp(0, grip.x + 10, grip.y + 5);
    layout();

    // 100 x 50 became 120 x 60 about the same place.
    EXPECT_NEAR(Value(text.GetTransform().scale).x, 120, 1e-3);
    EXPECT_NEAR(Value(text.GetTransform().scale).y, 120, 1e-3);
    EXPECT_EQ(Value(text.GetTransform().position), (VECTOR3{30, 20, 0}));
    const FRECT bounds = form.GetBounds();
    EXPECT_NEAR(Width(bounds), 120, 1e-3);
    EXPECT_NEAR(Height(bounds), 60, 1e-3);
    EXPECT_NEAR(bounds.left + bounds.right, 0, 1e-3) << "centred on the pivot";
    EXPECT_NEAR(bounds.top + bounds.bottom, 0, 1e-3);
}

TEST(TrackForm, OutsideAMaterialTheAnchorIsInSceneUnits)
{
    CTimeline timeline;
    CTrackText text(timeline);
    text.measuredSize = {200, 100};
    timeline.AddTrack(text);
    timeline.SetFrame(0);
    CFormRectangleTrack form(text);
    FlatOwner owner;
    form.SetOwner(&owner);
    form.MovePivotOffset(-15, 5);
    form.OnEdited(1);
    EXPECT_EQ(Value(text.GetTransform().anchor), (VECTOR3{15, -5, 0}));
    EXPECT_EQ(Value(text.GetTransform().position), (VECTOR3{0, 0, 0}));
}

// Between two position keys, a gesture that moves only the anchor writes the anchor alone: the position gets no key
// of its own there, and a release of a form that nothing changed writes nothing at all.
TEST(TrackForm, OnlyTheValuesThatAGestureChangedAreWritten)
{
    CTimeline timeline;
    CTrackText text(timeline);
    text.measuredSize = {200, 100};
    timeline.AddTrack(text);
    CKeyArrayPosition& position = text.GetTransform().position;
    static_cast<CKeyPosition&>(position.AddKeyAt(0, text.GetKeySpace())).value = {0, 0, 0};
    static_cast<CKeyPosition&>(position.AddKeyAt(10, text.GetKeySpace())).value = {100, 0, 0};
    timeline.SetFrame(5);
    CFormRectangleTrack form(text);
    FlatOwner owner;
    form.SetOwner(&owner);

    for (const int gesture : {0, 1, 2, 3})
        form.OnEdited(gesture);
    EXPECT_EQ(position.GetKeyCount(), 2);
    for (const CKeyArray* keys : {static_cast<const CKeyArray*>(&text.GetTransform().anchor),
                                  static_cast<const CKeyArray*>(&text.GetTransform().scale),
                                  static_cast<const CKeyArray*>(&text.GetTransform().rotation)})
        EXPECT_EQ(keys->GetKeyCount(), 0);
    EXPECT_EQ(Value(text.GetTransform().scale), (VECTOR3{100, 100, 100}));

    form.MovePivotOffset(-15, 5);
    form.OnEdited(1);
    EXPECT_EQ(position.GetKeyCount(), 2) << "the position is where its keys put it";
    EXPECT_EQ(Value(text.GetTransform().anchor), (VECTOR3{15, -5, 0}));
}

// A flat emitter's square writes its turn only when the turn changed the angle that the keys give.
TEST(TrackForm, AFlatSquareWritesItsAngleOnlyWhenTurned)
{
    CTimeline timeline;
    CTrackEmpty track(timeline);
    timeline.AddTrack(track);
    CKeyArrayRotation& rotation = track.GetTransform().rotation;
    static_cast<CKeyRotation&>(rotation.AddKeyAt(0, track.GetKeySpace())).angle = 0;
    static_cast<CKeyRotation&>(rotation.AddKeyAt(10, track.GetKeySpace())).angle = 90;
    timeline.SetFrame(5);
    CFormEmitter form(track, false);
    FlatOwner owner;
    form.SetOwner(&owner);
    form.Draw(0, 0);

    for (const int gesture : {2, 4})
        form.OnEdited(gesture);
    EXPECT_EQ(rotation.GetKeyCount(), 2) << "released where it was";

    form.Rotate(-10);
    form.OnEdited(2);
    ASSERT_EQ(rotation.GetKeyCount(), 3);
    EXPECT_EQ(rotation.GetKey(1).frame, 5);
    EXPECT_DOUBLE_EQ(static_cast<CKeyRotation&>(rotation.GetKey(1)).angle, 55);
}

// In space an emitter's or an obstacle's square is its manipulator: axes 100 pixels long, rings 70 pixels wide.
TEST(TrackForm, TheManipulatorOfASquareInSpaceHasItsOwnSize)
{
    CTimeline timeline;
    CTrackObstacle track(timeline);
    timeline.AddTrack(track);
    timeline.SetFrame(0);
    CFormEmitter form(track, true);
    FlatOwner owner;
    form.SetOwner(&owner);
    form.Draw(0, 0);
    float axis = 0, ring = 0;
    for (const LINE_ITEM& item : form.GetManipulator().GetItems()) {
        if (item.id == kAxisX)
            axis = (item.p1 - item.p0).Length();
        if (item.id == kRingZ)
            ring = std::max({ring, item.p0.Length(), item.p1.Length()});
    }
    EXPECT_NEAR(axis, 100, 0.01);
    EXPECT_NEAR(ring, 70, 0.01);
}

// While a material's layers are edited, a path's points and handles are per cent of the material's size, both ways;
// each key's flag says whether its point's handles are kept opposite each other, both ways too.
TEST(TrackForm, AKeyPathInAMaterialIsInPerCentAndKeepsEachKeysHandleLink)
{
    CTimeline timeline;
    CTrackText text(timeline);
    timeline.AddTrack(text);
    CKeyArrayPosition& keys = text.GetTransform().position;
    auto& first = static_cast<CKeyPosition&>(keys.AddKeyAt(0, text.GetKeySpace()));
    first.value = {50, 25, 0};
    first.inHandle = {10, -10, 0};
    first.outHandle = {-10, 10, 0};
    first.viewFlag = true;
    auto& second = static_cast<CKeyPosition&>(keys.AddKeyAt(10, text.GetKeySpace()));
    second.value = {100, 100, 0};
    second.viewFlag = false;
    CFormBezierKeyPosition form(keys, text.GetKeySpace());
    form.SetMaterialSize(VECTOR2{400, 300});
    form.Rebuild();

    const CPset& point = *form.GetPoint(0);
    EXPECT_EQ(point.position, (VECTOR2{200, 75}));
    EXPECT_EQ(point.inHandle, (VECTOR2{40, -30}));
    EXPECT_EQ(point.outHandle, (VECTOR2{-40, 30}));
    EXPECT_TRUE(point.smooth);
    EXPECT_FALSE(form.GetPoint(1)->smooth);

    form.GetPoint(1)->position = {440, 330};
    form.GetPoint(0)->smooth = false;
    form.OnEdited(0);
    EXPECT_EQ(second.value, (KeyVector{110, 110, 0}));
    EXPECT_EQ(first.value, (KeyVector{50, 25, 0})) << "a point that stayed gives its key back";
    EXPECT_EQ(first.inHandle, (KeyVector{10, -10, 0}));
    EXPECT_FALSE(first.viewFlag);

    form.SetMaterialSize(std::nullopt);
    form.Rebuild();
    EXPECT_EQ(form.GetPoint(1)->position, (VECTOR2{110, 110})) << "outside a material, scene units";
}

// A mask edited between its keys gets a key there that holds the edited form whole; letting the form go keeps the
// mask's row selected and lets its keys go.
TEST(TrackForm, AMaskEditedBetweenKeysKeepsTheWholeFormAndADeselectionKeepsTheRow)
{
    CTimeline timeline;
    CTrackText text(timeline);
    text.measuredSize = {200, 100};
    timeline.AddTrack(text);
    CPropertyMask& mask = text.AddMask();
    for (const int frame : {0, 10}) {
        CKeyMaskShape& key = static_cast<CKeyMaskShape&>(mask.shape.AddKeyAt(frame, text.GetKeySpace()));
        key.form.contours.emplace_back().closed = true;
        for (const VECTOR2 p : {VECTOR2{-10, -10}, VECTOR2{10, -10}, VECTOR2{0, 10}})
            key.form.contours.back().points.emplace_back().position = p;
    }
    timeline.SetFrame(5);
    CFormMask form(text, mask);
    FlatOwner owner;
    form.SetOwner(&owner);
    form.SetSmoothFlag(false);
    form.OnEdited(3);
    ASSERT_EQ(mask.shape.GetKeyCount(), 3);
    EXPECT_EQ(mask.shape.GetKey(1).frame, 5);
    EXPECT_FALSE(mask.shape.GetKey(1).form.smooth) << "the form as it stands, not its outline alone";
    EXPECT_FALSE(mask.shape.GetKey(1).form.contours.empty());

    // Chosen in the track window, the mask is selected in the scene.
    mask.selected = true;
    mask.shape.GetKey(1).selected = true;
    form.Draw(0, 0);
    EXPECT_TRUE(form.IsSelected());
    form.OnDeselected();
    EXPECT_TRUE(mask.selected);
    EXPECT_FALSE(mask.shape.GetKey(1).selected);
    // The row that stays selected does not take the form back.
    form.SetSelectedFlag(false);
    form.Draw(0, 0);
    form.Draw(0, 0);
    EXPECT_FALSE(form.IsSelected());
}

// Taking a track's frame lets its keys go; letting the frame go lets the track go in the scene, with its properties
// and all their keys, unless a point of its path or one of its key arrays is still selected. Both paint the track
// window again.
TEST(TrackForm, AFrameTakenLetsTheKeysGoAndAFrameLetGoClearsTheTracksSelection)
{
    enum Held { kNothing, kPathPoint, kKeyArray };
    for (const Held held : {kNothing, kPathPoint, kKeyArray}) {
        CTimeline timeline;
        CTrackText text(timeline);
        text.measuredSize = {100, 50};
        timeline.AddTrack(text);
        CPropertyTransform& transform = text.GetTransform();
        for (const int frame : {0, 10})
            transform.position.AddKeyAt(frame, text.GetKeySpace());
        CKey& opacity = transform.opacity.AddKeyAt(0, text.GetKeySpace());
        CPropertyMask& mask = text.AddMask();
        timeline.SetFrame(0);

        CVectorEditor editor;
        auto& frame = static_cast<CFormRectangleTrack&>(editor.InsertForm(std::make_unique<CFormRectangleTrack>(text)));
        CForm& path =
            editor.InsertForm(std::make_unique<CFormBezierKeyPosition>(transform.position, text.GetKeySpace()));
        int repaints = 0;
        frame.SetTrackWindowUpdate([&] { ++repaints; });

        opacity.selected = transform.scale.selected = true;
        frame.OnSelected();
        EXPECT_TRUE(text.sceneSelected);
        EXPECT_FALSE(opacity.selected);
        EXPECT_FALSE(transform.scale.selected);
        EXPECT_EQ(repaints, 1);

        // Selected since, in the track window or on the path.
        opacity.selected = mask.selected = true;
        path.GetPoint(1)->selected = held == kPathPoint;
        transform.rotation.selected = held == kKeyArray;
        frame.OnDeselected();
        EXPECT_EQ(text.sceneSelected, held != kNothing) << held;
        EXPECT_EQ(opacity.selected, held != kNothing) << held;
        EXPECT_EQ(mask.selected, held != kNothing) << held;
        EXPECT_EQ(repaints, held == kNothing ? 2 : 1) << held;
    }
}

TEST(TrackForm, EachPropertyIsTakenAtItsOwnKeyTime)
{
    // A layer's rotation runs over the particle's life, its position over the material's time: at 0.5 s of a
    // four-second material and a particle that lives two seconds, the rotation is at 1 s.
    CTimelineMaterial material;
    material.SetDuration(4);
    material.previewParticle = PreviewParticle{0, 2};
    CTrackMaterial& layer = material.AddLayer();
    CKeyArrayRotation& rotation = layer.GetTransform().rotation;
    rotation.loop = KeyLoop::Life;
    rotation.loopPeriod = 10;
    static_cast<CKeyAngle&>(rotation.AddKeyAt(0, {})).angle = 0;
    static_cast<CKeyAngle&>(rotation.AddKeyAt(25, {})).angle = 100;
    material.SetTime(0.5);

    CFormRectangleTrack form(layer);
    FlatOwner owner;
    form.SetOwner(&owner);
    EXPECT_NEAR(form.GetAngle(), 100, 1e-9);
}

TEST(TrackForm, APropertyThatDoesNotFollowItsKeysIsNotOfferedForDragging)
{
    CTimeline timeline;
    CTrackText text(timeline);
    text.measuredSize = {200, 100};
    timeline.AddTrack(text);
    timeline.SetFrame(0);
    CFormRectangleTrack form(text);
    FlatOwner owner;
    form.SetOwner(&owner);
    const auto offered = [&] {
        form.Draw(0, 0);
        return std::array{form.Editable(), form.PivotMovable(), form.Resizable(), form.Rotatable()};
    };
    EXPECT_EQ(offered(), (std::array{true, true, true, true}));

    CPropertyTransform& transform = text.GetTransform();
    const struct {
        CKeyArray* keys;
        std::array<bool, 4> offered;  // moving, the pivot, scaling, turning
    } cases[] = {
        {&transform.anchor, {false, true, true, true}},
        {&transform.position, {false, false, true, true}},
        {&transform.scale, {true, true, false, true}},
        {&transform.rotation, {true, true, true, false}},
    };
    for (const auto& c : cases) {
        // Running at a rate, the array's value is its rate times the time, which a drag would not change.
        c.keys->modeEnabled = true;
        c.keys->mode = KeyMode::Speed;
        EXPECT_EQ(offered(), c.offered) << c.keys->GetCaption();
        c.keys->modeEnabled = false;
    }
    text.locked = true;
    EXPECT_EQ(offered(), (std::array{false, false, false, false})) << "a locked track";
}

}  // namespace
}  // namespace Zuverida
