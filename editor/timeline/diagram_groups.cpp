#include "editor/timeline/diagram_groups.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/grid/grid_list.h"
#include "editor/properties/curve_icons.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/tracks/track_kinds.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace Zuverida {
namespace {

constexpr int kIconSize = 16;
constexpr QRgb kHighlight = 0xFFD7D7;

struct TableEntry {
    int parameter;
    QString name;
};
using DiagramTable = std::vector<TableEntry>;

constexpr int kParticlesWithoutChildren = 16;

// The tables are built with the language's texts when first needed and dropped whenever a group of their kind goes,
// so that the next one reads the texts of that moment.
std::optional<DiagramTable> emitterTable, particlesTable;

const DiagramTable& GetEmitterTable()
{
    if (!emitterTable) {
        emitterTable.emplace();
        for (int i = 0; i < std::ssize(kEmitterCurveKeys); ++i)
            emitterTable->push_back({i, Text(kEmitterCurveKeys[i])});
    }
    return *emitterTable;
}

const DiagramTable& GetParticlesTable()
{
    if (!particlesTable) {
        particlesTable.emplace();
        const int first = static_cast<int>(ParticleParam::Life);
        for (int i = 0; i < std::ssize(kParticlesCurveKeys); ++i)
            particlesTable->push_back({first + i, Text(kParticlesCurveKeys[i])});
    }
    return *particlesTable;
}

CPossibilityDiagram* current = nullptr;
DiagramPane* pane = nullptr;

void Repaint(CPossibilityDiagram* group)
{
    if (group && group->shownIn)
        group->shownIn->update();
}

/// A type counts as a root when it has no parent, or when it descends from itself and so has no place in the tree.
bool IsRootType(const CParticlesLib& type)
{
    return !type.GetParentParticles() || type.IsDescendantOf(type);
}

void AddChildGroups(CPossibility& group, CParticleSystemLib& emitter, const CParticlesLib* parent)
{
    for (int i = 0; i < emitter.GetParticlesTypeCount(); ++i) {
        CParticlesLib& type = *emitter.GetParticlesType(i);
        if (parent ? type.GetParentParticles() == parent && !IsRootType(type) : IsRootType(type))
            group.Insert(std::make_unique<CPossibilityParticles>(type));
    }
}

/// Whether the groups under `group` still mirror the emitter: the same types, nested the same way.
bool Mirrors(const CPossibility& group, const CParticleSystemLib& emitter, const CParticlesLib* parent)
{
    int child = 0;
    for (int i = 0; i < emitter.GetParticlesTypeCount(); ++i) {
        CParticlesLib& type = *emitter.GetParticlesType(i);
        if (!(parent ? type.GetParentParticles() == parent && !IsRootType(type) : IsRootType(type)))
            continue;
        if (child >= group.GetChildCount())
            return false;
        auto* shown = dynamic_cast<const CPossibilityParticles*>(&group.GetChild(child++));
        if (!shown || &shown->GetParticles() != &type || shown->name != type.name || !Mirrors(*shown, emitter, &type))
            return false;
    }
    return child == group.GetChildCount();
}

}  // namespace

/// Pixels of indentation per level of the tree.
constexpr int kIndentStep = 20;

int GetDiagramIndent(const GRID_ROW& row)
{
    const auto* group = row.kind == kGroupRow ? static_cast<CPossibility*>(row.data) : nullptr;
    return group ? kIndentStep * group->GetDepth() : 0;
}

int GetTreeIndent(const GRID_ROW& row)
{
    if (row.kind != kPropertyRow)
        return GetDiagramIndent(row);
    return std::max(0, kIndentStep * static_cast<CProperty*>(row.data)->GetDepth());
}

void SetDiagramPane(DiagramPane* newPane)
{
    pane = newPane;
}

CPossibilityDiagram* GetCurrentPossibility()
{
    return current;
}

void SetCurrentPossibility(CPossibilityDiagram* group)
{
    CPossibilityDiagram* old = current;
    current = group;
    if (old && pane)
        pane->CloseCurve();
    Repaint(old);
    if (!group)
        return;
    const CParamLib* curve = group->ShowSelectedCurve();
    if (curve && pane)
        pane->OpenCurve(*curve);
    Repaint(group);
}

void ReleaseCurrentPossibility(const CTrack& track)
{
    if (current && current->GetTrack() == &track)
        SetCurrentPossibility(nullptr);
}

CPossibilityDiagram::~CPossibilityDiagram()
{
    if (current == this)
        SetCurrentPossibility(nullptr);
}

void CPossibilityDiagram::MakeCurrent()
{
    SetCurrentPossibility(this);
}

void CPossibilityDiagram::Paint(QPainter& painter, const QRect& nameRect, const QString& shownName, QWidget& window)
{
    shownIn = &window;
    const GridRect name{nameRect.left(), nameRect.top(), nameRect.right() + 1, nameRect.bottom() + 1};
    highlightRect = {name.left - 3, name.top, name.right + 3, name.bottom + 1};
    painter.save();
    painter.setFont(window.font());
    if (current == this) {
        painter.fillRect(highlightRect.ToQRect(), QColor(kHighlight));
        painter.setPen(Qt::black);
        painter.drawText(nameRect, Qt::TextSingleLine | Qt::AlignVCenter, shownName);
    }
    const int count = GetDiagramCount();
    const DiagramInfo info = GetDiagramInfo(std::clamp(selectedDiagram, 0, std::max(0, count - 1)));
    const int textWidth = QFontMetrics(window.font()).horizontalAdvance(info.name);

    // The icon and the field stand level with the name's top.
    const int iconX = name.right + 30;
    if (info.curve)
        GetCurveIcon(*info.curve).paint(&painter, QRect(iconX, name.top, kIconSize, kIconSize));
    selectorRect.left = iconX + kIconSize + 10;
    selectorRect.right = selectorRect.left + textWidth + 30;
    selectorRect.top = name.top + 1;
    selectorRect.bottom = name.bottom;
    CElementList::DrawListCell(painter, selectorRect, info.name, CellState::Normal, Qt::black, window.font());
    painter.restore();
}

int CPossibilityDiagram::GetPaintedWidth(const QString& shownName, const QFont& font)
{
    const int count = GetDiagramCount();
    const DiagramInfo info = GetDiagramInfo(std::clamp(selectedDiagram, 0, std::max(0, count - 1)));
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(shownName) + 30 + kIconSize + 10 + metrics.horizontalAdvance(info.name) + 30;
}

bool CPossibilityDiagram::OnClick(QPoint at)
{
    if (highlightRect.Contains(at.x(), at.y())) {
        if (current == this)
            SetCurrentPossibility(nullptr);
        else
            MakeCurrent();
        return true;
    }
    if (!selectorRect.Contains(at.x(), at.y()))
        return false;
    MakeCurrent();
    CMenuDiagram menu(*this, shownIn);
    const QPoint corner(selectorRect.left, selectorRect.bottom + 1);
    QAction* chosen = menu.exec(shownIn ? shownIn->mapToGlobal(corner) : corner);
    if (chosen && chosen->data().toInt() != selectedDiagram) {
        selectedDiagram = chosen->data().toInt();
        MakeCurrent();
    }
    return true;
}

CPossibilityEmitter::CPossibilityEmitter(CParticleSystemLib& emitter)
    : CPossibilityDiagram(emitter.name), emitter(emitter)
{
    AddChildGroups(*this, emitter, nullptr);
}

CPossibilityEmitter::~CPossibilityEmitter()
{
    // The children first, while this group is still whole.
    DeleteChildren();
    emitterTable.reset();
}

const CParamLib* CPossibilityEmitter::ShowSelectedCurve()
{
    if (pane)
        pane->ShowEmitter(emitter);
    return emitter.GetParamOrShape(GetDiagramInfo(selectedDiagram).parameter);
}

int CPossibilityEmitter::GetDiagramCount()
{
    return static_cast<int>(GetEmitterTable().size());
}

DiagramInfo CPossibilityEmitter::GetDiagramInfo(int index)
{
    const TableEntry& entry = GetEmitterTable().at(index);
    return {entry.parameter, entry.name, emitter.GetParamOrShape(entry.parameter)};
}

CPossibilityParticles::CPossibilityParticles(CParticlesLib& type) : CPossibilityDiagram(type.name), type(type)
{
    AddChildGroups(*this, type.GetOwner(), &type);
}

CPossibilityParticles::~CPossibilityParticles()
{
    DeleteChildren();
    particlesTable.reset();
}

const CParamLib* CPossibilityParticles::ShowSelectedCurve()
{
    if (pane)
        pane->ShowParticles(type);
    return type.GetParam(GetDiagramInfo(selectedDiagram).parameter);
}

int CPossibilityParticles::GetDiagramCount()
{
    GetParticlesTable();
    return type.HasChildTypes() ? static_cast<int>(std::size(kParticlesCurveKeys)) : kParticlesWithoutChildren;
}

DiagramInfo CPossibilityParticles::GetDiagramInfo(int index)
{
    const TableEntry& entry = GetParticlesTable().at(index);
    return {entry.parameter, entry.name, type.GetParam(entry.parameter)};
}

EmitterResourceDefinition::EmitterResourceDefinition() : emitter(std::make_unique<CParticleSystemLib>()) {}

EmitterResourceDefinition::~EmitterResourceDefinition() = default;

void EmitterResourceDefinition::Serialize(Archive& archive)
{
    emitter->Serialize(archive);
}

CParticleSystemLib* GetResourceEmitter(const CTrackEmitter& track)
{
    const auto* resource = dynamic_cast<const CResourceEmitter*>(track.GetResource());
    const auto* definition =
        resource ? dynamic_cast<const EmitterResourceDefinition*>(resource->definition.get()) : nullptr;
    return definition ? definition->emitter.get() : nullptr;
}

bool DiagramGroupsShow(const CPossibility& effects, const CParticleSystemLib* emitter)
{
    if (!emitter)
        return effects.GetChildCount() == 0;
    if (effects.GetChildCount() != 1)
        return false;
    const auto* shown = dynamic_cast<const CPossibilityEmitter*>(&effects.GetChild(0));
    return shown && &shown->GetEmitter() == emitter && shown->name == emitter->name &&
           Mirrors(*shown, *emitter, nullptr);
}

bool FillDiagramGroups(CPossibility& effects, CParticleSystemLib* emitter)
{
    if (DiagramGroupsShow(effects, emitter))
        return false;
    effects.DeleteChildren();
    if (emitter)
        effects.Insert(std::make_unique<CPossibilityEmitter>(*emitter));
    return true;
}

void FillDiagramGroups(CTrackEmitter& track, const DiagramSource& source)
{
    if (CPossibility* effects = track.GetPropertyTree().FindGroup(GroupType::SpecialEffect))
        FillDiagramGroups(*effects, source ? source(track) : nullptr);
}

CMenuDiagram::CMenuDiagram(CPossibilityDiagram& group, QWidget* parent) : QMenu(parent), group(group)
{
    setObjectName("diagram menu");
    const int count = group.GetDiagramCount();
    for (int i = 0; i < count; ++i) {
        const DiagramInfo info = group.GetDiagramInfo(i);
        QAction* action = addAction(info.curve ? GetCurveIcon(*info.curve) : QIcon(), info.name);
        action->setData(i);
        action->setCheckable(true);
        action->setChecked(i == group.selectedDiagram);
    }
}

void CMenuDiagram::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(kBackground));
    painter.setFont(font());
    const QColor frame(~kBackground & 0xFFFFFF);
    for (QAction* action : actions()) {
        const QRect rect = actionGeometry(action);
        if (!rect.intersects(event->rect()))
            continue;
        const int index = action->data().toInt();
        const DiagramInfo info = group.GetDiagramInfo(index);
        const int iconTop = rect.top() + (rect.height() - kIconSize) / 2;
        if (info.curve)
            GetCurveIcon(*info.curve).paint(&painter, QRect(rect.left() + 14, iconTop, kIconSize, kIconSize));
        painter.setPen(Qt::black);
        painter.drawText(rect.adjusted(14 + kIconSize + 10, 1, 0, 0), Qt::TextSingleLine | Qt::AlignVCenter, info.name);
        if (action == activeAction()) {
            painter.setPen(QPen(frame, 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        if (action->isChecked()) {
            const int top = rect.top() + (rect.height() - 5) / 2;
            painter.fillRect(QRect(rect.left() + 4, top, 5, 5), Qt::black);
        }
    }
}

}  // namespace Zuverida
