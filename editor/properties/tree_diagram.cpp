#include "editor/properties/tree_diagram.h"

#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/properties/curve_icons.h"
#include "editor/properties/graph_window.h"
#include "engine/base/scoped_value.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QMouseEvent>

namespace Zuverida {
namespace {

constexpr int kIconSize = 16;
constexpr int kNoType = -1, kNoParameter = -1;

/// A diagram or a group. It names its owner by index, which outlasts undo.
struct Line : QTreeWidgetItem {
    Line(QTreeWidgetItem& parent, const QString& text, QIcon picture, int type, int parameter)
        : QTreeWidgetItem(&parent, {text}), picture(std::move(picture)), type(type), parameter(parameter)
    {
    }

    QIcon picture;
    int type;
    int parameter;
};

const Line& AsLine(const QTreeWidgetItem& item)
{
    return static_cast<const Line&>(item);
}

}  // namespace

CTreeDiagram::CTreeDiagram(CParticlesDoc& document) : document(document)
{
    setObjectName("diagrams");
    setIconSize({kIconSize, kIconSize});
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!locked && !selectedItems().isEmpty())
            OnChosen(*selectedItems().front());
    });
}

void CTreeDiagram::Fill()
{
    if (locked)
        return;
    const ScopedValue lock(locked, true);
    clear();
    shownPlace = document.GetPlace(document.GetSelection());
    if (CParticlesLib* type = document.GetSelectedParticles()) {
        setHeaderLabel("  " + Text("Ziridiriv") + ": " + ToQt(type->name));
        FillParticlesDiagrams(*invisibleRootItem(), *type);
    } else if (CParticleSystemLib* emitter = document.GetSelectedEmitter()) {
        setHeaderLabel("  " + Text("Particle system") + ": " + ToQt(document.GetSelection().Name()));
        FillSystemDiagrams(*invisibleRootItem(), *emitter);
    }
    UpdateLooks();
}

void CTreeDiagram::FillSystemDiagrams(QTreeWidgetItem& parent, CParticleSystemLib& emitter)
{
    for (int parameter = 0; parameter < CParticleSystemLib::kParamCount; ++parameter)
        new Line(parent, Text(kEmitterCurveKeys[parameter]), GetCurveIcon(*emitter.GetParamOrShape(parameter)), kNoType,
                 parameter);
    AddGroups(parent, emitter, nullptr);
}

void CTreeDiagram::FillParticlesDiagrams(QTreeWidgetItem& parent, CParticlesLib& type)
{
    const int first = static_cast<int>(ParticleParam::Life);
    const int end = static_cast<int>(type.HasChildTypes() ? ParticleParam::Count : ParticleParam::Shape);
    const int index = type.GetOwner().IndexOf(type);
    for (int parameter = first; parameter < end; ++parameter)
        new Line(parent, Text(kParticlesCurveKeys[parameter - first]), GetCurveIcon(*type.GetParam(parameter)), index,
                 parameter);
    AddGroups(parent, type.GetOwner(), &type);
}

void CTreeDiagram::AddGroups(QTreeWidgetItem& parent, CParticleSystemLib& emitter, const CParticlesLib* parentType)
{
    for (int index = 0; index < emitter.GetParticlesTypeCount(); ++index) {
        CParticlesLib& type = *emitter.GetParticlesType(index);
        if (type.GetParentParticles() == parentType && !type.IsDescendantOf(type))
            FillParticlesDiagrams(*new Line(parent, ToQt(type.name), GetIcon("diagram_group"), index, kNoParameter),
                                  type);
    }
}

TreeNode CTreeDiagram::GetOwner(const QTreeWidgetItem& line) const
{
    return document.FindNode({shownPlace.items, AsLine(line).type});
}

void CTreeDiagram::OnChosen(const QTreeWidgetItem& line)
{
    const ScopedValue lock(locked, true);
    document.Select(GetOwner(line));
    const GraphOwner owner = AsLine(line).type == kNoType ? GraphOwner::Emitter : GraphOwner::Particles;
    if (const CParamLib* curve = FindCurve(document, owner, AsLine(line).parameter); curve && showCurve)
        showCurve(*curve);
}

void CTreeDiagram::ToggleGroup(const QTreeWidgetItem& group)
{
    CParticlesLib* type = GetOwner(group).type;
    if (!type)
        return;
    const ScopedValue lock(locked, true);
    ToggleFlag(document, type->enabled);
    UpdateLooks();
}

void CTreeDiagram::UpdateLooks()
{
    for (QTreeWidgetItemIterator item(this); *item; ++item) {
        const CParticlesLib* type = GetOwner(**item).type;
        const bool isOn = !type || type->enabled;
        const QIcon& picture = AsLine(**item).picture;
        (*item)->setIcon(0, isOn ? picture : QIcon(picture.pixmap(iconSize(), QIcon::Disabled)));
        (*item)->setForeground(0, isOn ? QBrush() : palette().brush(QPalette::Disabled, QPalette::Text));
    }
}

void CTreeDiagram::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && onRightClick)
        return onRightClick();

    const QTreeWidgetItem* line = itemAt(event->pos());
    if (line && AsLine(*line).parameter == kNoParameter && event->modifiers() & Qt::ControlModifier) {
        constexpr int kIconMargins = 4;
        if (const int x = event->pos().x() - visualItemRect(line).left(); x >= 0 && x < kIconSize + kIconMargins)
            return ToggleGroup(*line);
    }
    QTreeWidget::mousePressEvent(event);
}

}  // namespace Zuverida
