#include "editor/shapes/forms/track_form.h"
#include "engine/graphics/materials/material_composition.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"
#include "form_support.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Zuverida
