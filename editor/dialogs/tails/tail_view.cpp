#include "editor/dialogs/tails/tail_view.h"

#include "editor/base/language.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/scene_view.h"
#include "engine/base/random.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/tails/tail_move.h"
#include "engine/tracks/track.h"

#include <QMouseEvent>
#include <QPainter>

namespace Zuverida {

VECTOR3 GetNextTailTarget(const TAIL_PREVIEW& movement, VECTOR3 current, bool is3d, std::optional<VECTOR3> clicked)
{
    if (clicked)
        return *clicked;
    if (movement.randomMovement) {
        const float x = RandomFloat(-250, 250), y = RandomFloat(-250, 250);
        return {x, y, is3d ? RandomFloat(-250, 250) : 0};
    }
    const auto toPoint = [is3d](const std::array<int, 3>& position) {
        return VECTOR3{static_cast<float>(position[0]), static_cast<float>(position[1]),
                       is3d ? static_cast<float>(position[2]) : 0};
    };
    const VECTOR3 first = toPoint(movement.position1);
    return current == first ? toPoint(movement.position2) : first;
}

bool IsTailActive(const DORUV_TAIL& tail)
{
    return tail.factor != 0 || tail.count != 0;
}

std::vector<std::uint32_t> GetRemainingLives(CDoruvEmitter& emitter)
{
    std::vector<std::uint32_t> lives;
    for (CDoruvEmitter* part : emitter.Parts())
        if (const CDimensionSystem* system = part->GetDimensionSystem())
            for (const auto& type : system->Types())
                for (int slot = 0; slot < type->pool.highWater; ++slot)
                    lives.push_back(type->pool.Record(slot).remainingLife);
    return lives;
}

namespace {

/// Calls `visit(part, type, slot, record, dimension)` for every slot in use of the emitter and of its parts, in the
/// order of `GetRemainingLives`.
template <class Visit>
void ForEachSlot(CDoruvEmitter& emitter, Visit&& visit)
{
    const auto parts = emitter.Parts();
    for (std::size_t part = 0; part < parts.size(); ++part)
        if (const CDimensionSystem* system = parts[part]->GetDimensionSystem()) {
            const auto types = system->Types();
            for (std::size_t type = 0; type < types.size(); ++type)
                for (int slot = 0; slot < types[type]->pool.highWater; ++slot)
                    visit(part, type, slot, types[type]->pool.Record(slot), *types[type]);
        }
}

}  // namespace

void TailTally::AddBornSince(const std::vector<std::uint32_t>& before, CDoruvEmitter& emitter)
{
    std::size_t index = 0;
    ForEachSlot(
        emitter, [&](std::size_t part, std::size_t type, int slot, const auto& record, const CDimension& dimension) {
            const std::uint32_t earlier = index < before.size() ? before[index] : 0;
            ++index;
            if (IsTailActive(dimension.GetType().tail) && record.remainingLife != 0 &&
                (earlier == 0 || record.remainingLife > earlier))
                followed.push_back({part, type, slot, static_cast<std::uint32_t>(static_cast<int>(record.totalLife)),
                                    record.remainingLife});
        });
}

int TailTally::Count(CDoruvEmitter& emitter, const std::function<bool(const CDoruvEmitter&, int)>& drawn)
{
    const auto parts = emitter.Parts();
    std::erase_if(followed, [&](Followed& particle) {
        const CDimensionSystem* system =
            particle.part < parts.size() ? parts[particle.part]->GetDimensionSystem() : nullptr;
        if (!system || particle.type >= system->Types().size())
            return true;
        const auto& pool = system->Types()[particle.type]->pool;
        if (particle.slot >= pool.highWater)
            return true;
        const auto& record = pool.Record(particle.slot);
        if (record.remainingLife == 0 || record.remainingLife > particle.life ||
            static_cast<std::uint32_t>(static_cast<int>(record.totalLife)) != particle.totalLife)
            return true;
        particle.life = record.remainingLife;
        return false;
    });
    // Those of a type that is not drawn are followed on, for when it is drawn again.
    return static_cast<int>(std::ranges::count_if(followed, [&](const Followed& particle) {
        return !drawn || drawn(*parts[particle.part], static_cast<int>(particle.type));
    }));
}

int CountBornSince(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after)
{
    int born = 0;
    for (std::size_t slot = 0; slot < after.size(); ++slot) {
        // A slot that was free, or one whose particle has more life left than before, holds a newborn.
        const std::uint32_t earlier = slot < before.size() ? before[slot] : 0;
        born += after[slot] != 0 && (earlier == 0 || after[slot] > earlier) ? 1 : 0;
    }
    return born;
}

namespace {

/// Draws the types that the tail dialog picks, in place of the project tree's selection.
class TailSceneRenderer : public SceneRenderer {
public:
    explicit TailSceneRenderer(const CTVTail& view) : view(view) {}

protected:
    bool IsParticlesTypeShown(const ShownScene& /*scene*/, const CDoruvEmitter& part, int typeIndex) const override
    {
        return view.IsParticlesDrawn(part, typeIndex);
    }

private:
    const CTVTail& view;
};

}  // namespace

CTVTail::CTVTail(ScenePreview& preview, QWidget* parent)
    : CTV(preview, parent, std::make_unique<TailSceneRenderer>(*this))
{
    connect(&preview, &ScenePreview::SceneEnding, this, [this] {
        ownTrackEmitter = nullptr;
        tally.Clear();
        tailCount = 0;
    });
}

void CTVTail::TakeOwnTrack()
{
    CDoruvEmitter& emitter = GetEmitter();
    CItem2* item = emitter.GetItem();
    if (&emitter == ownTrackEmitter || !item)
        return;
    // A jump moves the track that the emitter follows: it must be a copy, not the item's.
    // Binding may fill in the item's timing where it is unset; the preview leaves the item as it was.
    const auto playLength = item->playLength;
    const auto timelineRate = item->timelineRate;
    const auto videoOffset = item->videoOffset;
    emitter.TakeOwnTrack(*item);
    item->playLength = playLength;
    item->timelineRate = timelineRate;
    item->videoOffset = videoOffset;
    ownTrackEmitter = &emitter;
    SetLoop(loop);
}

bool CTVTail::IsParticlesDrawn(const CDoruvEmitter& part, int typeIndex) const
{
    if (!part.OwnsDefinition())
        return GetPreview().GetScene().IsParticlesTypeShown(part, typeIndex);
    const CParticleSystemLib& definition = *part.GetDefinition();
    const CParticlesLib* type = definition.GetParticlesType(typeIndex);
    const CParticlesLib* shown = shownType ? shownType() : nullptr;
    return type && type->enabled && (definition.showAllTails || !shown || type == shown);
}

int CTVTail::CountTail()
{
    return tally.Count(GetEmitter(),
                       [this](const CDoruvEmitter& part, int typeIndex) { return IsParticlesDrawn(part, typeIndex); });
}

bool CTVTail::Is3d() const
{
    return GetEmitter().Is3d();
}

VECTOR3 CTVTail::GetEmitterPosition() const
{
    VECTOR3 position = GetEmitter().placement.position;
    if (!Is3d())
        position.z = 0;
    return position;
}

void CTVTail::SetLoop(bool on)
{
    loop = on;
    for (CDoruvEmitter* part : GetEmitter().Parts())
        part->loopMode = on ? LoopMode::BackToInterval1 : LoopMode::None;
    GetEmitter().loopMode = on ? LoopMode::BackToInterval1 : LoopMode::None;
}

void CTVTail::MoveTo(VECTOR3 target)
{
    CDoruvEmitter& emitter = GetEmitter();
    if (!emitter.HasEmitters())
        return;
    const VECTOR3 from = GetEmitterPosition();
    if (!Is3d())
        target.z = 0;
    if ((target - from).Length() == 0)
        return;
    TakeOwnTrack();
    for (CDoruvEmitter* part : emitter.Parts())
        PrepareTailMove(*part);
    const std::vector<std::uint32_t> before = GetRemainingLives(emitter);
    SetPositionWithTail(emitter, target);
    tally.AddBornSince(before, emitter);
    tailCount = CountTail();
    previousTarget = from;
    currentTarget = target;
    update();
}

void CTVTail::PlaceAt(VECTOR3 position)
{
    CDoruvEmitter& emitter = GetEmitter();
    previousTarget = currentTarget = VECTOR3{};
    if (emitter.HasEmitters()) {
        if (!Is3d())
            position.z = emitter.placement.position.z;
        TakeOwnTrack();
        // The track comes along, so that the emitter stays where it was put while it plays on.
        if (CTrack* track = emitter.GetTrack())
            track->MoveBy(position - emitter.placement.position);
        emitter.SetPosition(position);
    }
    update();
}

void CTVTail::Advance(double rate)
{
    // The preview always plays again, so that the tail can be watched for as long as the dialog is open.
    TakeOwnTrack();
    GetPreview().Advance(RateToStepMs(rate), false);
    if (GetPreview().GetEndOfPlayHold())
        GetPreview().RestartAnimation();
    tailCount = CountTail();
    update();
}

void CTVTail::DrawStatistics(QPainter& painter, const SceneView& view)
{
    // In place of the scene window's figures: those of the tail.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (previousTarget != currentTarget) {
        const std::optional<QPointF> from = view.ProjectPoint(previousTarget);
        const std::optional<QPointF> to = view.ProjectPoint(currentTarget);
        if (from && to) {
            painter.setPen(QPen(QColor(255, 255, 0), 1, Qt::DashLine));
            painter.drawLine(*from, *to);
            painter.setBrush(Qt::black);
            const double radius = 5 * GetEffectiveZoom();
            painter.drawEllipse(*to, radius, radius);
        }
    }
    painter.setPen(QColor(~GetBackgroundColor() & 0xFFFFFF));
    const QFontMetrics metrics(painter.font());
    const int line = metrics.height();
    const int all = GetPreview().statistics.current.particles;
    painter.drawText(5, 5 + metrics.ascent(), Text("Count simple particles") + ' ' + QString::number(all - tailCount));
    painter.drawText(5, 5 + line + metrics.ascent(), Text("Count tail particles") + ' ' + QString::number(tailCount));
    painter.restore();
}

void CTVTail::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::AltModifier)) {
        CTV::mousePressEvent(event);
        return;
    }
    // In the plane of the screen through the emitter.
    const SceneView view = GetView();
    const VECTOR3 from = GetEmitter().placement.position;
    const std::optional<QPointF> fromPixel = view.ProjectPoint(from);
    if (!fromPixel)
        return;
    VECTOR3 target = from + view.UnprojectOffset(from, event->position() - *fromPixel);
    if (!Is3d())
        target.z = 0;
    if (onClicked)
        onClicked(target);
}

}  // namespace Zuverida

#include "moc_tail_view.cpp"
