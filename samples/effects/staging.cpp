#include "samples/effects/staging.h"

#include "engine/base/colour.h"
#include "engine/model/items/tree_node.h"
#include "engine/model/items/tree_operations.h"
#include "engine/runtime/rehearsal.h"
#include "engine/runtime/render/largest_box.h"

namespace Zuverida {
namespace {

/// The smallest of 1, 2, 5, 10, 20 ... that reaches `value`.
float RoundUpToScale(float value)
{
    for (float power = 1;; power *= 10) {
        for (const float step : {1.0f, 2.0f, 5.0f}) {
            if (step * power >= value)
                return step * power;
        }
    }
}

void WidenOutputRange(CParamLib& curve)
{
    const float largest = std::max(std::abs(curve.GetLowerValue()), std::abs(curve.GetUpperValue()));
    const float reach = largest == 0 ? curve.GetDescriptor().range.upper : RoundUpToScale(largest * 1.25f);
    const float upper = std::min(reach, curve.GetUpperLimit());
    const float lower = std::max(curve.GetLowerValue() < 0 || largest == 0 ? -upper : 0, curve.GetLowerLimit());

    for (int index = 0; index < curve.GetCurveCount(); ++index) {
        for (CPset& point : curve.GetPoints(index))
            point.position.y = (curve.ScaleValue(point.position.y) - lower) / (upper - lower) * 100;
    }
    curve.SetOutputRange(lower, upper);
    curve.UpdateSegments();
}

}  // namespace

CFolder& AddGroup(CFolder& root, std::string name, std::uint32_t backgroundColour)
{
    auto& group = AddItem<CFolder>(root, std::move(name));
    group.animated = group.simultaneous = true;
    SetBackground(group, backgroundColour);
    return group;
}

void SetBackground(CItem2& item, std::uint32_t colour)
{
    item.backgroundColour = colour;
}

void SetOrbit(CItem2& item, float elevation, float zoom)
{
    item.camera.elevation = -elevation * DEG_TO_RAD;
    item.camera.SetDistanceFromScale(zoom);
    item.view.zoom = zoom;
}

CParticleSystemLib& AddEmitter(CFolder& folder, std::string name, VECTOR2 position)
{
    const auto emitter = MakeEmitter(std::move(name));
    emitter->duration = 1000 * kDurationSeconds;
    emitter->interval1 = 100.0f * kLoopStart / kDurationSeconds;
    emitter->interval2 = 100.0f * kLoopEnd / kDurationSeconds;
    emitter->loopMode = LoopMode::BackToInterval1;
    emitter->interpolation = emitter->showAllTails = true;
    emitter->randomSeed = 1 + 7919 * folder.GetChildCount();
    emitter->backgroundColour = folder.backgroundColour;
    Place(*emitter, position);
    folder.InsertChild(emitter);
    return *emitter;
}

TypeBuilder AddStill(CParticleSystemLib& emitter, std::string name, const Filer& picture, float width)
{
    return TypeBuilder(emitter, std::move(name))
        .Picture(picture)
        .Colours({0xFFFFFF})
        .Single()
        .Life(kDurationSeconds)
        .Size(width);
}

TypeBuilder AddScenery(CFolder& folder, const std::string& name, const Filer& picture, VECTOR2 position, float width)
{
    return AddStill(AddEmitter(folder, name, position), name, picture, width);
}

void PrepareForEditing(const CFolder& root)
{
    for (CParticlesLib* type : ListParticlesTypes(root)) {
        for (int number = 0; number < CParticlesLib::kParamCount; ++number) {
            if (CParamLib& curve = *type->GetParam(number); curve.HasOutputRange())
                WidenOutputRange(curve);
        }
        for (ACTION_DATA& event : type->events.items) {
            for (CTreePath* path : {event.GetPhysicsPath(), event.GetCreatedPath()}) {
                if (path)
                    FindTreePath(root, *path);
            }
        }
    }
}

/// Everything keyed repeats within the first loop, and the emitters are full from its start.
constexpr int kMeasuredSeconds = 2 * kLoopStart;
/// Of the box's size on each axis.
constexpr float kBoxMargin = 0.1f;

void StoreLargestBoxes(const CFolder& root)
{
    for (const auto& child : root.Children()) {
        if (!child->IsFolder() && !child->IsParticleSystem())
            continue;
        BBOX_SETTINGS& box = child->boundingBox;
        box.loop = BBOX_SETTINGS::Loop::ToStart;
        box.duration = kMeasuredSeconds;
        // A host's run draws other random numbers than the editor's.
        box.randomness = true;
        box.repeats = 3;
        Rehearsal run(*child);
        CalculateLargestBox(run, box, kMeasuredSeconds * 1000.0);
        // Three passes see less than a game's long run does, which reaches up to a tenth of the box further out
        // (40 passes of each sample were tried): each side moves out by that much.
        const std::pair<float*, float*> axes[] = {{&box.x1, &box.x2}, {&box.y1, &box.y2}, {&box.z1, &box.z2}};
        for (const auto& [low, high] : axes) {
            const float margin = (*high - *low) * kBoxMargin;
            *low -= margin;
            *high += margin;
        }
    }
}

}  // namespace Zuverida
