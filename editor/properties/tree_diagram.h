#pragma once

#include "editor/document/document.h"

#include <QTreeWidget>

namespace Zuverida {

class CParamLib;

/// The list of the diagrams of an emitter or a particle type, with the types below it as groups. Choosing a line
/// selects its owner in the document and asks for its graph; the list itself then stays as it is.
/// Ctrl and a click on a group's icon switches that type on or off.
class CTreeDiagram : public QTreeWidget {
public:
    std::function<void(const CParamLib&)> showCurve;
    std::function<void()> onRightClick;

    explicit CTreeDiagram(CParticlesDoc& document);

    /// Lists the diagrams of the selection, unless the list is just making that selection itself.
    void Fill();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FillSystemDiagrams(QTreeWidgetItem& parent, CParticleSystemLib& emitter);
    void FillParticlesDiagrams(QTreeWidgetItem& parent, CParticlesLib& type);
    void AddGroups(QTreeWidgetItem& parent, CParticleSystemLib& emitter, const CParticlesLib* parentType);
    void OnChosen(const QTreeWidgetItem& line);
    void ToggleGroup(const QTreeWidgetItem& group);
    /// Greys the lines of the types that are switched off.
    void UpdateLooks();
    TreeNode GetOwner(const QTreeWidgetItem& line) const;

    CParticlesDoc& document;
    NodePlace shownPlace;
    bool locked = false;
};

}  // namespace Zuverida
