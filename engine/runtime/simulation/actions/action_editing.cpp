#include "engine/runtime/simulation/actions/action_editing.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/simulation/each_type.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

constexpr int kNoIndex = DORUV_ACTION::kNoIndex;

bool HasMagnetData(const DORUV_ACTION& action)
{
    return action.magnet != DORUV_ACTION{}.magnet;
}

/// Whether the fields that this kind of action has no use for are blank.
bool HasOnlyItsOwnData(const DORUV_ACTION& action)
{
    const bool creates = action.action >= ActionKind::Particle;
    const bool inherits = std::ranges::any_of(action.inheritedFactors, [](float factor) { return factor >= 0; });
    return (action.action == ActionKind::Factor || (action.factor == 0 && !HasMagnetData(action))) &&
           (action.action == ActionKind::Particle || action.createdTypeIndex == kNoIndex) &&
           (creates || (action.createdCount == 0 && !inherits)) &&
           (action.event == EventKind::Magnet || action.magnetTypeIndex == kNoIndex);
}

bool HasValidObject(CDoruvEmitter& emitter, const DORUV_ACTION& action)
{
    const auto fits = [&emitter](const CPhysicBase* object) { return object && object->FitsScene(emitter.Is3d()); };
    switch (action.event) {
    case EventKind::Collision:
        return fits(emitter.GetEnvironment().obstacles.GetAt(action.physicsIndex));
    case EventKind::Wind:
        return fits(emitter.GetEnvironment().winds.GetAt(action.physicsIndex));
    case EventKind::Magnet:
        return FindActionTarget(emitter, action.physicsIndex, action.magnetTypeIndex) != nullptr;
    case EventKind::Creation:
    case EventKind::Destruction:
    case EventKind::Existence:
        return action.physicsIndex == 0;
    }
    return false;
}

bool HasValidCreatedType(CDoruvEmitter& emitter, const DORUV_ACTION& action)
{
    if (action.action != ActionKind::Particle)
        return true;
    const CDimension* target = FindActionTarget(emitter, action.createdEmitterIndex, action.createdTypeIndex);
    return target && target->GetType().GetStartModeFor(*emitter.GetDefinition()) == StartMode::WithEmitter;
}

bool IsAcceptable(CDoruvEmitter& emitter, const DORUV_ACTION& action)
{
    // The particles of a flat emitter in a 3D scene are not where they are drawn.
    const bool flat = emitter.GetDefinition()->Is3d(true) && !emitter.GetDefinition()->Is3d(false);
    return !flat && std::ranges::count(ACTION_DATA::GetAllowedActions(action.event), action.action) > 0 &&
           HasOnlyItsOwnData(action) && HasValidObject(emitter, action) && HasValidCreatedType(emitter, action);
}

template <class Record>
Record& FindOrAdd(std::vector<Record>& records, const DORUV_ACTION& action)
{
    constexpr bool kMagnet = std::is_same_v<Record, MAGNET_ATTACHED>;
    for (Record& record : records) {
        bool named = record.physicsIndex == action.physicsIndex;
        if constexpr (kMagnet)
            named = named && record.typeIndex == action.magnetTypeIndex;
        if (named)
            return record;
    }
    Record& added = records.emplace_back();
    added.physicsIndex = action.physicsIndex;
    if constexpr (kMagnet)
        added.typeIndex = action.magnetTypeIndex;
    return added;
}

/// Writes one action into those of a type, or with `on` false takes it out.
struct ActionChange {
    const DORUV_ACTION& action;
    bool on = true;
    bool limited = true;

    void ApplyTo(CDimension& dimension) const
    {
        ActionSet set = dimension.actions.Get();
        switch (action.event) {
        case EventKind::Creation:
            dimension.reports.creation = on;
            break;
        case EventKind::Destruction:
            if (action.action == ActionKind::Event)
                dimension.reports.destruction = on;
            else
                set.death = MakeCreation();
            break;
        case EventKind::Existence:
            dimension.reports.existence = on;
            break;
        case EventKind::Collision:
            ApplyToOneOf(set.obstacles);
            break;
        case EventKind::Magnet:
            ApplyToOneOf(set.magnets);
            break;
        case EventKind::Wind:
            ApplyToOneOf(set.winds);
            break;
        }
        dimension.actions.Assign(std::move(set));
    }

    template <class Record>
    void ApplyToOneOf(std::vector<Record>& records) const
    {
        Record& record = FindOrAdd(records, action);
        const bool hasActions = Apply(record);
        if (!on && !hasActions)
            records.erase(records.begin() + (&record - records.data()));
    }

    // These answer whether the record has an action left.

    bool Apply(WIND_ATTACHED& wind) const
    {
        wind.factor = action.factor;
        return on;
    }

    bool Apply(PHYSIC_ATTACHED& record) const
    {
        if (action.action == ActionKind::Event)
            record.report = on;
        else if (action.action == ActionKind::Destruction)
            record.remove = on;
        else if (action.action == ActionKind::Detaching)
            record.stick = on;
        else if (action.action == ActionKind::Factor)
            record.factor = !on ? 0 : action.event == EventKind::Magnet ? 1 : action.factor;
        else if (action.action == ActionKind::Particle)
            record.creation = MakeCreation();
        return record.report || record.remove || record.stick || record.factor != 0 || record.creation.IsSet();
    }

    bool Apply(MAGNET_ATTACHED& magnet) const
    {
        if (action.action == ActionKind::Factor)
            magnet.properties = on ? action.magnet : MAGNET_PROPERTIES{};
        else if (action.action == ActionKind::MagnetParticle)
            magnet.transfer = MakeCreation();
        return Apply(static_cast<PHYSIC_ATTACHED&>(magnet)) || magnet.transfer.IsSet();
    }

    ACTION_EMITTER MakeCreation() const
    {
        if (!on)
            return {};
        const bool transfer = action.action == ActionKind::MagnetParticle;
        ACTION_EMITTER creation{.direction = static_cast<CreatedDirection>(action.createdCount),
                                .emitterIndex = transfer ? kNoIndex : action.createdEmitterIndex,
                                .typeIndex = transfer ? ACTION_EMITTER::kMagnetType : action.createdTypeIndex,
                                .limited = limited};
        creation.SetFactors(action);
        return creation;
    }
};

/// Adds the actions of one event and object to a list.
struct ActionLister {
    std::vector<DORUV_ACTION>& list;
    DORUV_ACTION common;

    DORUV_ACTION& Add(ActionKind kind) const
    {
        list.push_back(common);
        list.back().action = kind;
        return list.back();
    }

    void AddIf(bool present, ActionKind kind) const
    {
        if (present)
            Add(kind);
    }

    void AddCreation(const ACTION_EMITTER& creation, ActionKind kind = ActionKind::Particle) const
    {
        if (!creation.IsSet())
            return;
        DORUV_ACTION& action = Add(kind);
        action.createdEmitterIndex = creation.emitterIndex;
        action.createdTypeIndex = kind == ActionKind::Particle ? creation.typeIndex : kNoIndex;
        action.createdCount = static_cast<int>(creation.direction);
        for (const auto [property, factor] : creation.factors)
            action.inheritedFactors[static_cast<std::size_t>(property)] = factor;
    }

    void AddContact(const PHYSIC_ATTACHED& record, const MAGNET_PROPERTIES& properties) const
    {
        AddIf(record.report, ActionKind::Event);
        AddIf(record.remove, ActionKind::Destruction);
        AddIf(record.stick, ActionKind::Detaching);
        if (record.factor != 0) {
            DORUV_ACTION& action = Add(ActionKind::Factor);
            action.factor = record.factor;
            action.magnet = properties;
        }
        AddCreation(record.creation);
    }
};

/// The index of the part of `duplicate` that stands for the emitter named, if that is a part of `source`.
int Redirect(int emitterIndex, CDoruvEmitter& duplicate, const CDoruvEmitter& source)
{
    for (int place = 0; place < source.GetEmitterCount(); ++place) {
        if (GetActionTargetIndex(*source.Parts()[place]) == emitterIndex)
            return GetActionTargetIndex(duplicate.GetEmitter(place));
    }
    return emitterIndex;
}

}  // namespace

AddActionResult AddAction(CDimension& dimension, const DORUV_ACTION& action, bool limited)
{
    if (!IsAcceptable(dimension.GetEmitter(), action))
        return AddActionResult::Rejected;
    if (action.event != EventKind::Magnet && HasMagnetData(action))
        return AddActionResult::StrayMagnetData;
    ActionChange{.action = action, .limited = limited}.ApplyTo(dimension);
    return AddActionResult::Added;
}

std::vector<DORUV_ACTION> ListActions(const CDimension& dimension)
{
    const ActionSet& set = dimension.actions.Get();
    std::vector<DORUV_ACTION> list;
    const auto on = [&list](EventKind event, int physicsIndex = 0, int magnetTypeIndex = kNoIndex) {
        return ActionLister{list, {.event = event, .physicsIndex = physicsIndex, .magnetTypeIndex = magnetTypeIndex}};
    };

    on(EventKind::Creation).AddIf(dimension.reports.creation, ActionKind::Event);
    on(EventKind::Destruction).AddIf(dimension.reports.destruction, ActionKind::Event);
    on(EventKind::Destruction).AddCreation(set.death);
    on(EventKind::Existence).AddIf(dimension.reports.existence, ActionKind::Event);
    for (const PHYSIC_ATTACHED& obstacle : set.obstacles)
        on(EventKind::Collision, obstacle.physicsIndex).AddContact(obstacle, DORUV_ACTION{}.magnet);
    for (const WIND_ATTACHED& wind : set.winds)
        on(EventKind::Wind, wind.physicsIndex).Add(ActionKind::Factor).factor = wind.factor;
    for (const MAGNET_ATTACHED& magnet : set.magnets) {
        const ActionLister lister = on(EventKind::Magnet, magnet.physicsIndex, magnet.typeIndex);
        lister.AddContact(magnet, magnet.properties);
        lister.AddCreation(magnet.transfer, ActionKind::MagnetParticle);
    }
    return list;
}

void RemoveAction(CDimension& dimension, const DORUV_ACTION& action)
{
    ActionChange{.action = action, .on = false}.ApplyTo(dimension);
}

void ClearActions(CDoruvEmitter& emitter)
{
    ForEachType(emitter, [](CDimension& dimension) {
        dimension.reports = {};
        dimension.actions.Assign({});
    });
}

void DetachMagnetsTo(CDoruvEmitter& user, int emitterIndex)
{
    ForEachType(user, [emitterIndex](CDimension& dimension) {
        ActionSet set = dimension.actions.Get();
        std::erase_if(set.magnets, [=](const MAGNET_ATTACHED& magnet) { return magnet.physicsIndex == emitterIndex; });
        ForEachCreation(set, [=](ACTION_EMITTER& creation) {
            if (creation.emitterIndex == emitterIndex)
                creation = {};
        });
        dimension.actions.Assign(std::move(set));
    });
}

void CopyActions(CDoruvEmitter& duplicate, CDoruvEmitter& source)
{
    for (int place = 0; place < source.GetEmitterCount(); ++place) {
        ForEachType(*source.Parts()[place], [&](const CDimension& from) {
            CDimension* to = FindActionTarget(duplicate.GetEmitter(place), kNoIndex, from.GetIndex());
            if (!to)
                return;
            ActionSet set = from.actions.Get();
            for (MAGNET_ATTACHED& magnet : set.magnets)
                magnet.physicsIndex = Redirect(magnet.physicsIndex, duplicate, source);
            ForEachCreation(set, [&](ACTION_EMITTER& creation) {
                creation.emitterIndex = Redirect(creation.emitterIndex, duplicate, source);
            });
            to->reports = from.reports;
            to->actions.Assign(std::move(set));
        });
    }
}

}  // namespace Zuverida
