#include "editor/sceneview/preview/shown_scene.h"

#include "editor/base/options.h"
#include "editor/content/graphics_content.h"
#include "editor/sceneview/preview/checked_composer.h"
#include "editor/sceneview/preview/preview_host.h"
#include "engine/graphics/shaders/shader_manager.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/physics_items.h"
#include "engine/runtime/contexts/running_camera.h"
#include "engine/runtime/lod/lod_switch.h"
#include "engine/runtime/preview_playback.h"
#include "engine/runtime/simulation/actions/event_binding.h"
#include "engine/runtime/state/emitter_timing.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr double kPlaceOnly = -1;
/// Bounds the way to the first interval, whatever a file says.
constexpr double kLongestSearch = 3'600'000;

template <class Item>
std::shared_ptr<Item> Share(CItem2* item)
{
    return item ? std::dynamic_pointer_cast<Item>(item->shared_from_this()) : nullptr;
}

bool IsPlainFolder(const CItem2& item)
{
    return item.IsFolder() && !static_cast<const CFolder&>(item).animated;
}

CItem2* FindChosenCamera(const CItem2& item, const CFolder& root)
{
    return item.cameraId != kNoCamera && item.cameraId != 0 ? root.FindById(item.cameraId) : nullptr;
}

void LoadGraphics(CDoruvEmitter& emitter, CGraphics& item)
{
    const auto definition = std::make_shared<CParticleSystemLib>();
    emitter.LoadCopy(item, definition);
    BindEditorPicture(item, *definition->GetParticlesType(0));
}

bool IsBelow(const CItem& item, const CItem& folder)
{
    const CItem* parent = item.GetParent();
    return parent && (parent == &folder || IsBelow(*parent, folder));
}

}  // namespace

ShownScene::ShownScene() : environment(std::make_shared<RuntimeEnvironment>())
{
    environment->host = std::make_shared<PreviewHost>(*this);
    // The scene draws shader techniques as the game does, with the programs that the shared library composes.
    environment->shaders = std::make_shared<CShaderManager>(&GetCheckedComposer());
    environment->renderSettings->filter.programs = true;
    environment->revision.depthTestOnlyWithDepth = true;
    active = layers.emplace_back(std::make_unique<CDoruvEmitter>(environment)).emitter.get();
}

ShownScene::ShownScene(const TreeNode& node, const CFolder& root, const CParticlesDoc* source) : ShownScene()
{
    document = source;
    if (!node.item || IsPlainFolder(*node.item))
        return;
    owner = node.item->shared_from_this();
    selectedType = node.type;
    // A camera is seen through itself while its own check says so; else from outside, where it can be moved. An
    // item is seen through the camera it has chosen likewise.
    if (auto camera = Share<CCamera>(owner->IsCamera() ? node.item : FindChosenCamera(*owner, root))) {
        previewCamera = std::make_unique<CDoruvCamera>(std::move(camera));
        seenThroughCamera = owner->useCamera;
    }

    // Which items take part is only known afterwards.
    for (CItem2* item : root.Items())
        items.push_back(item->shared_from_this());
    const ItemGuard guard(*this);
    Bind(root);
    CollectItems();
    Restart();
}

ShownScene::~ShownScene() = default;

void ShownScene::Bind(const CFolder& root)
{
    if (owner->IsObstacle() || owner->IsWind()) {
        physicsItems = {owner};
    } else if (owner->IsGraphics()) {
        LoadGraphics(*active, static_cast<CGraphics&>(*owner));
    } else if (!owner->IsCamera()) {
        if (owner->IsFolder())
            active->LoadFolder(static_cast<CFolder*>(owner.get()));
        else
            active->LoadDefinition(Share<CParticleSystemLib>(owner.get()));
        BindCompanions(root);
        BindStandIns(root);
        SetLods(*active, owner->lods);
        BindEventTargets(root);
    }
}

// The emitters that stand in for the effect at some level of detail come after its own parts, hidden until their level
// is reached. A single emitter then runs as the first member of a group on a neutral track, as a game loads it.
void ShownScene::BindStandIns(const CFolder& root)
{
    std::vector<std::shared_ptr<CParticleSystemLib>> standIns;
    for (CItem2* item : owner->lods.CollectOtherEmitters(root)) {
        auto definition = Share<CParticleSystemLib>(item);
        if (definition && item != owner.get() && !IsBelow(*item, *owner) &&
            std::ranges::count(standIns, definition) == 0)
            standIns.push_back(std::move(definition));
    }
    if (standIns.empty())
        return;
    if (!owner->IsFolder()) {
        active->Clear();
        CDoruvEmitter& own = active->AddChildEmitter(Share<CParticleSystemLib>(owner.get()));
        own.SetInterpolationMode(true);
        active->GetHost().OnBound(own);
        CFolder neutral;
        neutral.timelineRate = owner->timelineRate;
        neutral.drawByDips = owner->drawByDips;
        active->TakeOwnTrack(neutral);
        active->SetSortingMode(active->GetEmitter(0).GetSortingMode());
    }
    for (auto& definition : standIns)
        active->GetHost().OnBound(active->AddChildEmitter(std::move(definition)));
}

// Graphics items in a group are its members. Those elsewhere that ask for it run beside the effect, on their own.
void ShownScene::BindCompanions(const CFolder& root)
{
    const bool is3d = active->Is3d();
    int backdropCount = 0;
    for (CItem2* item : root.Items()) {
        auto* graphics = dynamic_cast<CGraphics*>(item);
        if (!graphics || !graphics->HasFrames())
            continue;
        if (IsBelow(*item, *owner))
            active->AppendChild(MakeGraphicsEmitter(*graphics));
        else if (!graphics->showWithEmitters || graphics->startTime != 0 || (graphics->flag3d && !is3d))
            continue;
        else if (graphics->showBackward)
            layers.insert(layers.begin() + backdropCount++, {MakeGraphicsEmitter(*graphics), true});
        else  // In 3D the depth buffer decides, so what is solid must come first.
            layers.insert(graphics->flag3d ? layers.begin() + backdropCount : layers.end(),
                          {MakeGraphicsEmitter(*graphics)});
    }
}

std::unique_ptr<CDoruvEmitter> ShownScene::MakeGraphicsEmitter(CGraphics& item)
{
    auto emitter = std::make_unique<CDoruvEmitter>(environment);
    LoadGraphics(*emitter, item);
    return emitter;
}

void ShownScene::BindEventTargets(const CFolder& root)
{
    if (GetEditorOptions().ignoreActions)
        return;
    const auto find = [&]<class Item>(CTreePath path) {
        const std::optional<TreeNode> node = FindTreePath(root, path);
        std::shared_ptr<Item> item = Share<Item>(node ? node->item : nullptr);
        if (item && item->is3d == Is3d() && std::ranges::count(physicsItems, item) == 0)
            physicsItems.push_back(item);
        return item;
    };
    BindEvents(*active, {[&](const CTreePath& path) { return find.operator()<CObstacle>(path); },
                         [&](const CTreePath& path) { return find.operator()<CWind>(path); }, PhysicsItemUse::Shared});
}

void ShownScene::CollectItems()
{
    items = physicsItems;
    items.push_back(owner);
    if (previewCamera)
        items.push_back(previewCamera->GetItem().shared_from_this());
    for (const CDoruvEmitter* part : ListParts())
        items.push_back((part->GetGraphics() ? part->GetGraphics() : part->GetItem())->shared_from_this());
}

std::vector<CItem2*> ShownScene::ListTimedItems() const
{
    std::vector<CItem2*> timed;
    const auto add = [&timed](CItem2* item) {
        if (item && std::ranges::find(timed, item) == timed.end())
            timed.push_back(item);
    };
    add(owner.get());
    for (const CDoruvEmitter* part : ListParts())
        add(part->GetGraphics() ? part->GetGraphics() : part->GetItem());
    for (const std::shared_ptr<CItem2>& item : physicsItems)
        add(item.get());
    if (previewCamera)
        add(&previewCamera->GetItem());
    return timed;
}

std::vector<CDoruvEmitter*> ShownScene::ListParts() const
{
    std::vector<CDoruvEmitter*> parts;
    for (const Layer& layer : layers)
        std::ranges::copy(layer.emitter->Parts(), std::back_inserter(parts));
    return parts;
}

bool ShownScene::IsAnimated() const
{
    return IsPlayable() || (owner && !owner->IsFolder());
}

bool ShownScene::Is3d() const
{
    if (const auto* obstacle = dynamic_cast<const CObstacle*>(GetOwner()))
        return obstacle->is3d;
    if (const auto* wind = dynamic_cast<const CWind*>(GetOwner()))
        return wind->is3d;
    return (owner && owner->IsCamera()) || active->Is3d();
}

bool ShownScene::IsParticlesTypeShown(const CDoruvEmitter& part, int typeIndex) const
{
    if (!part.OwnsDefinition())
        return true;
    const CParticleSystemLib& definition = *part.GetDefinition();
    const CParticlesLib* type = definition.GetParticlesType(typeIndex);
    return type && type->enabled && (!selectedType || definition.showAllTails || type == selectedType);
}

VECTOR3 ShownScene::GetPosition() const
{
    if (IsPlayable() || !owner)
        return active->placement.position;
    const ItemGuard guard(*this);
    return owner->GetTrack(Is3d()).Evaluate(owner->timeline.TimeToFrame(GetSceneTime())).position.ToVector3();
}

float ShownScene::GetAngle() const
{
    if (IsPlayable() || !owner)
        return active->placement.angle;
    return owner->angle;
}

QUATERNION ShownScene::GetOrientation() const
{
    if (IsPlayable() || !owner)
        return active->placement.orientation;
    return owner->orientation;
}

double ShownScene::GetSceneTime() const
{
    return (IsPlayable() ? active->GetTime() : playTime) / 1000;
}

void ShownScene::Restart()
{
    const ItemGuard guard(*this);
    for (const auto& item : physicsItems)
        item->timeline.SetTime(0);
    for (const Layer& layer : layers) {
        layer.emitter->ResetToStart();
        layer.emitter->Update(0);
    }
    playTime = 0;
    search = StartSearch(*active);
}

namespace {

// A group without an item of its own stands in for one emitter and its stand-ins, and shows the time of that emitter's
// timeline, which counts the way to the first interval too. Members that take over later start at that time.
void TakeTimeOfOwnEmitter(CDoruvEmitter& emitter)
{
    if (!emitter.IsGroup() || emitter.GetItem() || !emitter.HasEmitters())
        return;
    const double way = emitter.GetEmitter(0).clock.time - emitter.clock.time;
    emitter.clock.time += way;
    emitter.clock.totalTime += way;
}

}  // namespace

ShownScene::Search ShownScene::StartSearch(const CDoruvEmitter& emitter)
{
    const bool any = std::ranges::any_of(emitter.Parts(), [](const auto* part) { return GetInterval1Time(*part) > 0; });
    if (!any || !(emitter.startAtInterval1 || GetEarliestInterval1Time(emitter) > 0))
        return {};
    return {.active = true, .timeline = SceneTimeline::AtVisibleStart(emitter)};
}

bool ShownScene::ContinueSearch(CDoruvEmitter& emitter, Search& search)
{
    if (!search.active)
        return false;
    const double step = GetUpdateTime(emitter);
    // As an update would, so that what the steps on the way report does not pile up.
    emitter.GetTopEmitter().events.Clear();
    search.active = UpdateToTimelineFrame(emitter, search.timeline, false);
    search.searched += step;
    search.active = search.active && step > 0 && search.searched < kLongestSearch;
    if (!search.active)
        TakeTimeOfOwnEmitter(emitter);
    return search.active;
}

void ShownScene::ContinueIdleStepping()
{
    if (!search.active)
        return;
    const ItemGuard guard(*this);
    ContinueSearch(*active, search);
}

bool ShownScene::Step(double milliseconds)
{
    const ItemGuard guard(*this);
    playTime += milliseconds;
    if (!IsPlayable()) {
        if (!owner)
            return false;
        const double length = 1000 * (owner->playLength > 0 ? owner->playLength : owner->timeline.GetDuration());
        if (playTime < length)
            return true;
        // A camera's flight runs round and round while it is shown, whatever the repeat option says.
        if (!owner->IsCamera())
            return false;
        playTime = 0;
        return true;
    }

    for (const Layer& layer : layers) {
        if (layer.emitter.get() != active)
            layer.emitter->Update(milliseconds);
    }
    return active->Update(milliseconds);
}

void ShownScene::Refresh()
{
    const ItemGuard guard(*this);
    for (const Layer& layer : layers) {
        CDoruvEmitter& emitter = *layer.emitter;
        if (const SortingMode mode = emitter.GetStoredSortingMode(); mode != emitter.GetSortingMode())
            emitter.SetSortingMode(mode);
        emitter.Update(kPlaceOnly);
    }
}

struct ShownScene::ItemGuard::Saved {
    explicit Saved(CItem2& item) : item(item), playLength(item.playLength), timelineRate(item.timelineRate)
    {
        for (const bool is3d : {false, true})
            evaluations[is3d] = {item.GetTrack(is3d).state, item.GetTrack(is3d).currentFrame};
    }

    void Restore() const
    {
        item.playLength = playLength;
        item.timelineRate = timelineRate;
        for (const bool is3d : {false, true})
            std::tie(item.GetTrack(is3d).state, item.GetTrack(is3d).currentFrame) = evaluations[is3d];
    }

    CItem2& item;
    double playLength;
    int timelineRate;
    std::array<std::pair<TRACK_STATE, int>, 2> evaluations;
};

ShownScene::ItemGuard::ItemGuard(const ShownScene& scene)
{
    saved.reserve(scene.items.size());
    for (const auto& item : scene.items)
        saved.emplace_back(*item);
}

ShownScene::ItemGuard::~ItemGuard()
{
    for (const Saved& entry : saved)
        entry.Restore();
}

}  // namespace Zuverida
