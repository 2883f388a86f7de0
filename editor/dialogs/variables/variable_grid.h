#pragma once

#include "editor/dialogs/lists/list_grid.h"
#include "engine/curves/meta.h"

#include <functional>

namespace Zuverida {

/// Whose variables a list holds.
enum class VariableOwner { Folder = 0, Emitter = 1, Particles = 2 };

/// The columns of the variables grid.
enum VariableColumn { kVariableNameColumn = 0, kVariableTypeColumn = 1, kVariableValueColumn = 2 };

/// The grid of the custom variables dialog: name, type and value of each variable.
class CGridVariableWnd : public ListGridWnd {
public:
    CGridVariableWnd(CMetaList& list, VariableOwner owner, bool isParticlesOwnList, QWidget* parent = nullptr);

    void RebuildRows();
    /// The cell that the variable's type shows its value in, made again.
    void RebuildValueCell(int row);
    /// Runs after a variable's type has been chosen.
    std::function<void(int row)> typeChosen;

    CMetaList& GetList() const { return list; }
    /// Whether the type list offers "diagram" for that variable.
    bool OffersDiagram(int row) const;
    /// Whether a shader of the owner's materials reads the variable; its name is then drawn in blue.
    std::function<bool(const CMeta&)> isUsed;

protected:
    void PaintCell(QPainter& painter, int columnId, int topRow, GRID_ROW& row, const GridRect& cell) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CMetaList& list;
    VariableOwner owner;
    bool isParticlesOwnList;
};

}  // namespace Zuverida
