#include "editor/dialogs/lists/list_grid.h"

#include "editor/base/language.h"

#include <QDialog>
#include <QFontMetrics>
#include <QPushButton>
#include <QShortcut>

namespace Zuverida {

ListGridWnd::ListGridWnd(QWidget* parent) : CGridPatternWnd(parent)
{
    QFont font("Arial");
    font.setPixelSize(14);
    setFont(font);
}

void ListGridWnd::SetColumn(int index, const QString& header, int width, int minWidth, int maxWidth)
{
    GRID_COLUMN& column = GetColumn(index);
    if (!header.isEmpty()) {
        AddPictureFile(column, header);
        column.items.back().x = 4;
    }
    column.width = width;
    column.minWidth = minWidth;
    column.maxWidth = maxWidth;
}

int ListGridWnd::GetTextTop() const
{
    return std::max(0, (GetRowHeight() - QFontMetrics(GetGridFont()).height()) / 2);
}

bool ListGridWnd::IsEnabled(ListCommand command) const
{
    const int current = GetCurrentRow();
    const int count = model.count ? model.count() : 0;
    switch (command) {
    case ListCommand::Create:
        return !model.canAdd || model.canAdd();
    case ListCommand::Rename:
        return model.rename && current >= 0 && current < count;
    case ListCommand::Delete:
        return current >= 0 && current < count;
    case ListCommand::MoveUp:
        return current > 0 && current < count;
    case ListCommand::MoveDown:
        return current >= 0 && current < count - 1;
    }
    return false;
}

void ListGridWnd::Run(ListCommand command)
{
    if (!IsEnabled(command))
        return;
    const int current = GetCurrentRow();
    int next = current;
    switch (command) {
    case ListCommand::Create:
        if (!model.add())
            return;
        next = model.count() - 1;
        break;
    case ListCommand::Rename:
        if (!model.rename(current))
            return;
        update();
        if (model.changed)
            model.changed();
        return;
    case ListCommand::Delete:
        model.remove(current);
        // The row before, or the first one when that was the first, or none when the list is empty.
        next = model.count() == 0 ? kNoRow : std::max(0, current - 1);
        break;
    case ListCommand::MoveUp:
        model.swap(current, current - 1);
        next = current - 1;
        break;
    case ListCommand::MoveDown:
        model.swap(current, current + 1);
        next = current + 1;
        break;
    }
    model.rebuild();
    SetSelectedRow(next);
    if (model.changed)
        model.changed();
}

void ListGridWnd::BindButtons(QDialog& dialog, const std::vector<QPushButton*>& newButtons)
{
    buttons = newButtons;
    for (QPushButton* button : buttons) {
        const auto command = static_cast<ListCommand>(button->objectName().toInt());
        QObject::connect(button, &QPushButton::clicked, this, [this, command] { Run(command); });
    }
    const std::pair<QKeySequence, ListCommand> keys[] = {{QKeySequence(Qt::Key_F4), ListCommand::MoveDown},
                                                         {QKeySequence(Qt::SHIFT | Qt::Key_F4), ListCommand::MoveUp}};
    for (const auto& [key, command] : keys)
        QObject::connect(new QShortcut(key, &dialog), &QShortcut::activated, this, [this, command] { Run(command); });
    UpdateButtons();
}

void ListGridWnd::UpdateButtons()
{
    for (QPushButton* button : buttons)
        button->setEnabled(IsEnabled(static_cast<ListCommand>(button->objectName().toInt())));
}

void ListGridWnd::SetSelectedRow(int index)
{
    if (leaving)
        leaving();
    CGridPatternWnd::SetSelectedRow(index);
    UpdateButtons();
    if (selected)
        selected(index);
}

int ListGridWnd::OnCellPress(int, int topRow, GRID_ROW*, int, int, int, int)
{
    SetSelectedRow(topRow);
    return 0;
}

void ListGridWnd::HandleRButtonDown(int keyFlags, int x, int y)
{
    std::vector<std::pair<const char*, ListCommand>> rows;
    if (model.rename)
        rows.emplace_back("Meta_Edit", ListCommand::Rename);
    rows.insert(rows.end(), {{"Meta_Create", ListCommand::Create},
                             {"Meta_Delete", ListCommand::Delete},
                             {"MUp", ListCommand::MoveUp},
                             {"MDown", ListCommand::MoveDown}});
    std::vector<MenuEntry> entries;
    for (const auto& [key, command] : rows)
        entries.push_back({.text = Text(key), .enabled = IsEnabled(command)});
    const int chosen = PopUpMenu(entries, x, y);
    if (chosen >= 0)
        Run(rows[chosen].second);
    CGridPatternWnd::HandleRButtonDown(keyFlags, x, y);
}

}  // namespace Zuverida
