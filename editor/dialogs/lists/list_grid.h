#pragma once

#include "editor/grid/grid_window.h"

#include <functional>

class QDialog;
class QPushButton;

namespace Zuverida {

/// The commands that every list dialog shares, by the numbers of their buttons and menu entries.
enum class ListCommand { Rename = 1236, Create = 1544, Delete = 1122, MoveUp = 32775, MoveDown = 32776 };

/// What a list dialog's grid does to the list that it shows. The grid keeps one row for each entry.
struct ListModel {
    std::function<int()> count;
    /// Appends an entry; false when none was added (the user cancelled).
    std::function<bool()> add;
    std::function<void(int)> remove;
    std::function<void(int, int)> swap;
    /// Renames entry i, when the list has names; false when nothing changed.
    std::function<bool(int)> rename;
    /// Fills the grid's rows again from the list.
    std::function<void()> rebuild;
    /// None: always.
    std::function<bool()> canAdd;
    /// After each command that changed the list.
    std::function<void()> changed;
};

/// The grid of a list dialog: a click selects a row, the right button offers the list commands, and the commands
/// keep one rule for which row is selected afterwards and when they are enabled.
class ListGridWnd : public CGridPatternWnd {
public:
    explicit ListGridWnd(QWidget* parent = nullptr);

    ListModel model;
    /// Before and after every change of the selected row.
    std::function<void()> leaving;
    std::function<void(int)> selected;

    bool IsEnabled(ListCommand command) const;
    /// Does nothing when the command is disabled.
    void Run(ListCommand command);

    /// The dialog's buttons of the commands follow the grid; F4 and Shift+F4 move the selected row.
    void BindButtons(QDialog& dialog, const std::vector<QPushButton*>& buttons);
    void UpdateButtons();

    /// A header text for a column, and its widths.
    void SetColumn(int index, const QString& header, int width, int minWidth, int maxWidth = 500);

    /// The top of a line of the grid's text that is centred in a row.
    int GetTextTop() const;

    void SetSelectedRow(int index) override;
    void SelectRowInRect(int, GRID_ROW&) override {}
    int OnCellPress(int column, int topRow, GRID_ROW* row, int item, int localX, int localY, int keyFlags) override;
    QColor GetBackColor() const override { return Qt::white; }

protected:
    void HandleRButtonDown(int keyFlags, int x, int y) override;

private:
    std::vector<QPushButton*> buttons;
};

}  // namespace Zuverida
