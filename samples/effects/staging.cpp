#include "samples/effects/staging.h"

#include "engine/base/colour.h"
#include "engine/model/items/tree_node.h"
#include "engine/model/items/tree_operations.h"
#include "engine/runtime/rehearsal.h"
#include "engine/runtime/render/bounding_box.h"
#include "engine/runtime/state/emitter_timing.h"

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

/// A pass plays up to the loop's end, after which everything repeats what it did from the loop's start.
constexpr int kMeasuredSeconds = kLoopEnd;
/// Of the box's size on each axis.
constexpr float kBoxMargin = 0.1f;

namespace {

/// Plays `item` as a host does, in passes with seeds of their own, and widens `box` by what it draws after every step,
/// less where the item is at that moment: a host places the stored box where the emitter is, so an emitter that moves
/// along its keys keeps in its box what it left behind.
void MeasureAroundTheEmitter(CItem2& item, const CFolder& root, BBOX_SETTINGS& box)
{
    box.x1 = box.x2 = box.y1 = box.y2 = box.z1 = box.z2 = 0;
    // A member that a host loads alone still meets the obstacles and winds of its group.
    Rehearsal run(item, &root);
    const double step = GetUpdateTime(run);
    float* low[] = {&box.x1, &box.y1, &box.z1};
    float* high[] = {&box.x2, &box.y2, &box.z2};
    for (int pass = 0; pass < box.repeats; ++pass) {
        run.random.SetRandomMode(true);
        run.Restart();
        run.Update(0);
        for (double elapsed = 0; elapsed < box.duration * 1000; elapsed += step) {
            run.Update(step);
            RecalcBBox(run);
            const VECTOR3 place = run.placement.position;
            for (const CDoruvEmitter* part : run.Parts()) {
                if (!part->bounds.valid)
                    continue;
                for (int axis = 0; axis < 3; ++axis) {
                    *low[axis] = std::min(*low[axis], part->bounds.minimum[axis] - place[axis]);
                    *high[axis] = std::max(*high[axis], part->bounds.maximum[axis] - place[axis]);
                }
            }
        }
    }
}

void StoreLargestBox(CItem2& item, const CFolder& root)
{
    BBOX_SETTINGS& box = item.boundingBox;
    box.loop = BBOX_SETTINGS::Loop::ToStart;
    box.duration = kMeasuredSeconds;
    // A host's run draws other random numbers than the editor's.
    box.randomness = true;
    box.repeats = 3;
    MeasureAroundTheEmitter(item, root, box);
    // Three passes see less than a game's long run does, which reaches up to a tenth of the box further out
    // (40 passes of each sample were tried): each side moves out by that much.
    const std::pair<float*, float*> axes[] = {{&box.x1, &box.x2}, {&box.y1, &box.y2}, {&box.z1, &box.z2}};
    for (const auto& [low, high] : axes) {
        const float margin = (*high - *low) * kBoxMargin;
        *low -= margin;
        *high += margin;
    }
}

void StoreLargestBoxesIn(const CFolder& folder, const CFolder& root)
{
    // A host may load a group's member alone, so each member keeps a box of its own as well.
    for (const auto& child : folder.Children()) {
        if (child->IsFolder())
            StoreLargestBoxesIn(static_cast<const CFolder&>(*child), root);
        if (child->IsFolder() || child->IsParticleSystem())
            StoreLargestBox(*child, root);
    }
}

}  // namespace

void StoreLargestBoxes(const CFolder& root)
{
    StoreLargestBoxesIn(root, root);
}

}  // namespace Zuverida
