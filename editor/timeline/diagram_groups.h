#pragma once

// The groups under an emitter track's special effects that name the curves of its emitter and of each particle type,
// nested the way the types emit one another. A group shows one chosen curve; the current group's curve is open in the
// diagram pane.

#include "editor/grid/grid_pattern.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/resource.h"

#include <QMenu>
#include <QPointer>

#include <functional>

namespace Zuverida {

class CParamLib;
class CParticleSystemLib;
class CParticlesLib;
class CTrackEmitter;

/// Where the curve of the current group is shown.
class DiagramPane {
public:
    virtual void ShowEmitter(CParticleSystemLib& emitter) = 0;
    virtual void ShowParticles(CParticlesLib& type) = 0;
    virtual void OpenCurve(const CParamLib& curve) = 0;
    virtual void CloseCurve() = 0;

protected:
    ~DiagramPane() = default;
};

/// Null leaves the curves unshown; the pane must outlive its use.
void SetDiagramPane(DiagramPane* pane);

/// One entry of a group's list of curves.
struct DiagramInfo {
    int parameter = -1;
    QString name;
    const CParamLib* curve = nullptr;
};

class CPossibilityDiagram : public CPossibility {
public:
    /// The index of the chosen entry.
    int selectedDiagram = 0;
    /// The drop-down field and the area round the name as last painted, in window coordinates; -1 until painted.
    GridRect selectorRect{-1, -1, -1, -1};
    GridRect highlightRect{-1, -1, -1, -1};

    ~CPossibilityDiagram() override;

    /// Shows the group's owner in the pane and answers the chosen curve.
    virtual const CParamLib* ShowSelectedCurve() = 0;
    virtual int GetDiagramCount() = 0;
    /// The index must be below the count.
    virtual DiagramInfo GetDiagramInfo(int index) = 0;

    void MakeCurrent();
    /// After the expander and the name, drawn in `nameRect` by the window: the highlight of the current group, the
    /// chosen curve's picture and the drop-down field.
    void Paint(QPainter& painter, const QRect& nameRect, const QString& shownName, QWidget& window);
    /// How far the row's drawing reaches right of where its name starts.
    int GetPaintedWidth(const QString& shownName, const QFont& font);
    /// A press in window coordinates; whether the group took it.
    bool OnClick(QPoint at);

    /// The window that shows the group's row, which a change of the current group repaints.
    QPointer<QWidget> shownIn;

protected:
    explicit CPossibilityDiagram(std::string caption) : CPossibility(std::move(caption)) {}
};

/// The curves of an emitter, with a group for each of its types that no other type emits.
class CPossibilityEmitter final : public CPossibilityDiagram {
public:
    /// The emitter must outlive the group.
    explicit CPossibilityEmitter(CParticleSystemLib& emitter);
    ~CPossibilityEmitter() override;

    CParticleSystemLib& GetEmitter() const { return emitter; }
    const CParamLib* ShowSelectedCurve() override;
    int GetDiagramCount() override;
    DiagramInfo GetDiagramInfo(int index) override;

private:
    CParticleSystemLib& emitter;
};

/// The curves of a particle type, with a group for each type that it emits. The curves by which a type emits its
/// children are offered only while it has some.
class CPossibilityParticles final : public CPossibilityDiagram {
public:
    /// The type must outlive the group.
    explicit CPossibilityParticles(CParticlesLib& type);
    ~CPossibilityParticles() override;

    CParticlesLib& GetParticles() const { return type; }
    const CParamLib* ShowSelectedCurve() override;
    int GetDiagramCount() override;
    DiagramInfo GetDiagramInfo(int index) override;

private:
    CParticlesLib& type;
};

/// How far a group's row stands in from its cell: a step for each level below the top, so that the diagram groups
/// show how the types emit one another.
int GetDiagramIndent(const GRID_ROW& row);
/// The indentation of any group's or property's row, by its depth in the tree.
int GetTreeIndent(const GRID_ROW& row);

CPossibilityDiagram* GetCurrentPossibility();
/// Closes the old group's curve and opens the new one's; null leaves no group current.
void SetCurrentPossibility(CPossibilityDiagram* group);
/// Leaves no group current when the current one belongs to `track`, as when the track is locked.
void ReleaseCurrentPossibility(const CTrack& track);

/// The emitter that an emitter track plays; null for none.
using DiagramSource = std::function<CParticleSystemLib*(const CTrackEmitter&)>;

/// The definition of an emitter resource in the editor: an emitter of its own, stored as an emitter item is.
class EmitterResourceDefinition final : public ResourceEmitterDefinition {
public:
    EmitterResourceDefinition();
    ~EmitterResourceDefinition() override;
    void Serialize(Archive& archive) override;

    std::unique_ptr<CParticleSystemLib> emitter;
};

/// The emitter of the track's resource, when the resource holds one.
CParticleSystemLib* GetResourceEmitter(const CTrackEmitter& track);

/// Gives the track's special effects the groups of the emitter that `source` names, made again when that emitter or
/// its types have changed since. Nothing for a track without the group.
void FillDiagramGroups(CTrackEmitter& track, const DiagramSource& source);
/// The same for any special effects group; answers whether its groups were made again.
bool FillDiagramGroups(CPossibility& effects, CParticleSystemLib* emitter);
/// Whether the groups of a special effects group are those of `emitter` as it is now (none for null).
bool DiagramGroupsShow(const CPossibility& effects, const CParticleSystemLib* emitter);

/// The popup of a group's curves, each with its picture, the chosen one marked by a black square.
class CMenuDiagram : public QMenu {
public:
    explicit CMenuDiagram(CPossibilityDiagram& group, QWidget* parent = nullptr);

    static constexpr QRgb kBackground = 0xF0F0F0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CPossibilityDiagram& group;
};

}  // namespace Zuverida
