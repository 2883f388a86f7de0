// The grid of the variables dialog: a row for each variable, with its name, type and value.

#include "editor/dialogs/variables/variable_grid.h"

#include "editor/base/language.h"
#include "editor/grid/grid_list.h"
#include "editor/grid/grid_valuer.h"

#include <QMouseEvent>
#include <QPainter>

namespace Zuverida {
namespace {

constexpr QColor kUnusedDiagramColour(255, 0, 0);
constexpr QColor kUsedColour(0, 0, 255);

/// A cell of a variable's row, which finds the variable by the row's place.
template <typename Base>
class VariableCell : public Base {
public:
    template <typename... Args>
    VariableCell(CGridVariableWnd& grid, int row, Args&&... args)
        : Base(std::forward<Args>(args)...), grid(grid), index(row)
    {
    }

protected:
    CMeta& Variable() const { return grid.GetList().entries[index]; }

    CGridVariableWnd& grid;
    int index;
};

class CVariableTypeList final : public VariableCell<CElementList> {
public:
    CVariableTypeList(CGridVariableWnd& grid, int row) : VariableCell(grid, row, 0, 2, 2, 86, 15)
    {
        const int count = grid.OffersDiagram(row) ? 5 : 4;
        for (int type = 0; type < count; ++type)
            AddItem(GetMetaTypeName(static_cast<MetaType>(type)), type);
    }

    void SetCurSel(int position) override
    {
        CElementList::SetCurSel(position);
        if (position < 0)
            return;
        Variable().type = static_cast<MetaType>(static_cast<int>(GetCurValue()));
        grid.RebuildValueCell(index);
        if (grid.typeChosen)
            grid.typeChosen(index);
    }
};

class CVariableTypeBool final : public VariableCell<CElementCheckBox> {
public:
    CVariableTypeBool(CGridVariableWnd& grid, int row)
        : VariableCell(grid, row, 0, 2, 2, 15, QString(), grid.GetGridFont())
    {
        pressed = Variable().boolValue;
    }

    void OnPress(int, int) override
    {
        Variable().boolValue = pressed;
        grid.update();
    }
};

}  // namespace

CGridVariableWnd::CGridVariableWnd(CMetaList& list, VariableOwner owner, bool isParticlesOwnList, QWidget* parent)
    : ListGridWnd(parent), list(list), owner(owner), isParticlesOwnList(isParticlesOwnList)
{
    setObjectName("Meta");
    CreateGrid(nullptr, 3, 0, kHeaderBand | kFrame | kVertScrollBar | kColumnGaps);
    SetColumn(kVariableNameColumn, Text("Column_Name"), 200, 200);
    // The type list is wider than 60 pixels so that "diagram" is not cut short.
    SetColumn(kVariableTypeColumn, Text("Column_Type"), 90, 90);
    SetColumn(kVariableValueColumn, Text("Column_Value"), 60, 60);
    GetColumn(kVariableValueColumn).fill = true;
    GetColumn(kVariableValueColumn).movable = false;
}

bool CGridVariableWnd::OffersDiagram(int row) const
{
    // A diagram that reached another kind of list, as the defaults or a copy can bring it, keeps its type.
    return owner == VariableOwner::Emitter || list.entries[row].type == MetaType::Diagram;
}

void CGridVariableWnd::RebuildRows()
{
    DeleteAllRows();
    for (int i = 0; i < list.GetCount(); ++i) {
        GRID_ROW& row = *InsertRow();
        auto types = std::make_unique<CVariableTypeList>(*this, i);
        types->SetCell(&GetColumn(kVariableTypeColumn), &row);
        auto& inserted = static_cast<CVariableTypeList&>(InsertElement(std::move(types)));
        inserted.SetCurSel(inserted.FindItemByValue(static_cast<int>(list.entries[i].type)));
    }
    RecalcLayout();
    UpdateButtons();
    update();
}

void CGridVariableWnd::RebuildValueCell(int index)
{
    GRID_ROW* row = GetTopRow(index);
    for (int i = GetElementCount() - 1; i >= 0; --i)
        if (GetElement(i)->row == row && GetElement(i)->column == &GetColumn(kVariableValueColumn))
            DeleteElement(i);

    std::unique_ptr<ELEMENT> cell;
    const MetaType type = list.entries[index].type;
    if (type == MetaType::Bool) {
        cell = std::make_unique<CVariableTypeBool>(*this, index);
    } else if (type == MetaType::Int || type == MetaType::Float) {
        const bool isInt = type == MetaType::Int;
        const ValuerRange range{isInt ? ValueKind::Integer : ValueKind::TwoDecimals, -2147483647.0, 2147483647.0, 0.5};
        ValueBinding binding = isInt ? BindField([this, index]() -> int& { return list.entries[index].intValue; })
                                     : BindField([this, index]() -> float& { return list.entries[index].floatValue; });
        auto valuer = std::make_unique<CValuerElement>(range, binding.Then([this] { update(); }));
        valuer->SetTextColour(QColor(0, 0, 160));
        auto element = std::make_unique<CElementValuer>(std::move(valuer));
        element->textColour = QColor(0, 0, 160);
        element->SetPosition(2, GetTextTop());
        cell = std::move(element);
    }
    if (cell) {
        cell->SetCell(&GetColumn(kVariableValueColumn), row);
        InsertElement(std::move(cell));
    }
    update();
}

void CGridVariableWnd::PaintCell(QPainter& painter, int columnId, int topRow, GRID_ROW&, const GridRect& cell)
{
    if (topRow < 0 || topRow >= list.GetCount())
        return;
    const CMeta& variable = list.entries[topRow];
    QString text;
    QColor colour = Qt::black;
    if (columnId == kVariableNameColumn) {
        text = ' ' + QString::fromStdString(variable.name);
        // A diagram of a particle type's own list counts only where something uses it.
        if (isUsed && isUsed(variable))
            colour = kUsedColour;
        else if (variable.type == MetaType::Diagram && isParticlesOwnList)
            colour = kUnusedDiagramColour;
    } else if (columnId == kVariableValueColumn && variable.type == MetaType::String) {
        text = ' ' + QString::fromStdString(variable.stringValue).simplified();
    } else if (columnId == kVariableValueColumn && variable.type == MetaType::Diagram) {
        text = " - - - - -";
    }
    if (text.isEmpty())
        return;
    painter.save();
    painter.setFont(GetGridFont());
    painter.setPen(colour);
    const QRect rect = cell.ToQRect();
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
    painter.restore();
}

void CGridVariableWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    const GRID_HIT& hit = HitTest(event->position().toPoint().x(), event->position().toPoint().y());
    if (hit.kind == kHitEditableCell && hit.topRow >= 0) {
        SetSelectedRow(hit.topRow);
        Run(ListCommand::Rename);
        return;
    }
    ListGridWnd::mouseDoubleClickEvent(event);
}

}  // namespace Zuverida
