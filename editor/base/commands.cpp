#include "editor/base/commands.h"

#include "editor/base/icons.h"
#include "editor/base/language.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>

namespace Zuverida {
namespace {

QAction* MakeAction(const CommandRow& row, QWidget& window)
{
    auto* action = new QAction(Text(row.textKey), &window);
    action->setObjectName(QString::number(static_cast<int>(row.command)));
    action->setShortcuts(QKeySequence::listFromString(row.shortcuts));
    if (!action->shortcut().isEmpty())
        action->setToolTip(action->toolTip() + " (" + action->shortcut().toString(QKeySequence::NativeText) + ")");
    if (*row.icon)
        action->setIcon(GetIcon(row.icon));
    action->setEnabled(false);
    window.addAction(action);
    return action;
}

QLineEdit* GetFocusedField(const QWidget& window)
{
    return qobject_cast<QLineEdit*>(window.focusWidget());
}

/// What Cut, Copy, Paste and Select All do in the text field that has the focus.
Commands::Binding MakeTextFieldBinding(Command command, const QWidget& window)
{
    const auto field = [&window] { return GetFocusedField(window); };
    const auto canWrite = [](const QLineEdit& edit) { return !edit.isReadOnly(); };
    const auto canCopy = [](const QLineEdit& edit) {
        return edit.hasSelectedText() && edit.echoMode() == QLineEdit::Normal;
    };
    switch (command) {
    case Command::Cut:
        return {[=] { field()->cut(); }, [=] { return canCopy(*field()) && canWrite(*field()); }};
    case Command::Copy:
        return {[=] { field()->copy(); }, [=] { return canCopy(*field()); }};
    case Command::Paste:
        return {[=] { field()->paste(); },
                [=] { return canWrite(*field()) && !QApplication::clipboard()->text().isEmpty(); }};
    case Command::SelectAll:
        return {[=] { field()->selectAll(); }, [=] { return !field()->text().isEmpty(); }};
    default:
        return {};
    }
}

bool IsEnabled(const Commands::Binding* binding)
{
    return binding && (!binding->isEnabled || binding->isEnabled());
}

/// Home, End and the page keys move within a list or a field that has the focus, before they are commands of the
/// timeline. Text fields take them by themselves; these controls would not.
///
/// Before a key is matched with the shortcuts, the commands are brought up to date with what the last click or key
/// changed, so that a shortcut is not refused for a state that has passed.
class FieldKeys : public QObject {
public:
    FieldKeys(QObject* parent, std::function<void()> refresh) : QObject(parent), refresh(std::move(refresh)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        // Once a key, where it starts.
        if (watched == QGuiApplication::focusObject())
            refresh();
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool moves = key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_PageUp ||
                           key->key() == Qt::Key_PageDown;
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool field = qobject_cast<QComboBox*>(watched) || qobject_cast<QAbstractSpinBox*>(watched) ||
                           qobject_cast<QTextEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched);
        if (moves && plain && field)
            event->accept();
        return false;
    }

private:
    std::function<void()> refresh;
};

}  // namespace

Commands::Commands(QWidget& window) : window(window)
{
    for (const MenuRow& menu : GetCommandTable()) {
        for (const CommandRow& row : menu.commands) {
            Entry& entry = entries[row.command];
            QAction* action = entry.action = MakeAction(row, window);
            entry.textField = MakeTextFieldBinding(row.command, window);
            QObject::connect(action, &QAction::triggered, &connections,
                             [this, command = row.command] { Run(command); });
        }
    }
    QObject::connect(
        qApp, &QApplication::focusChanged, &connections, [this] { Refresh(); }, Qt::QueuedConnection);
    qApp->installEventFilter(new FieldKeys(&connections, [this] { Refresh(); }));
}

void Commands::Bind(Command command, Binding binding)
{
    Entry& entry = entries.at(command);
    entry.action->setCheckable(binding.isChecked != nullptr);
    entry.general = std::move(binding);
}

void Commands::BindWhileFocused(Command command, QWidget& pane, Binding binding)
{
    auto& focused = entries.at(command).focused;
    std::erase_if(focused, [](const auto& candidate) { return candidate.first.isNull(); });
    focused.emplace_back(&pane, std::move(binding));
}

bool Commands::Run(Command command)
{
    const Binding* binding = FindBinding(entries.at(command));
    const bool enabled = IsEnabled(binding);
    if (enabled) {
        const std::function<void()> run = binding->run;  // it may rebuild the pane that bound it
        run();
    }
    Refresh();
    return enabled;
}

bool Commands::RunIn(Command command, const QWidget* focus)
{
    const Binding* found = nullptr;
    for (const QWidget* widget = focus; widget && !found; widget = widget->parentWidget())
        for (const auto& [pane, binding] : entries.at(command).focused)
            if (pane == widget)
                found = &binding;
    const bool enabled = IsEnabled(found);
    if (enabled) {
        const std::function<void()> run = found->run;
        run();
    }
    Refresh();
    return enabled;
}

void Commands::Refresh()
{
    for (const auto& [command, entry] : entries) {
        const Binding* binding = FindBinding(entry);
        entry.action->setEnabled(IsEnabled(binding));
        entry.action->setChecked(binding && binding->isChecked && binding->isChecked());
    }
}

void Commands::FillMenuBar(QMenuBar& bar)
{
    for (const MenuRow& menuRow : GetCommandTable()) {
        QMenu* menu = bar.addMenu(Text(menuRow.textKey));
        QObject::connect(menu, &QMenu::aboutToShow, &connections, [this] { Refresh(); });
        QMenu* submenu = nullptr;
        std::string_view submenuKey;
        for (const CommandRow& row : menuRow.commands) {
            if (row.flags & kStartsGroup)
                menu->addSeparator();
            if (*row.submenuKey == '\0') {
                menu->addAction(GetAction(row.command));
                continue;
            }
            if (!submenu || submenuKey != row.submenuKey) {
                submenu = menu->addMenu(Text(row.submenuKey));
                submenuKey = row.submenuKey;
            }
            submenu->addAction(GetAction(row.command));
        }
    }
}

void Commands::FillToolBar(QToolBar& bar) const
{
    bool groupEnded = false;
    for (const MenuRow& menu : GetCommandTable()) {
        for (const CommandRow& row : menu.commands) {
            if (!(row.flags & kOnToolBar))
                continue;
            if (std::exchange(groupEnded, false) && !bar.actions().isEmpty())
                bar.addSeparator();
            bar.addAction(GetAction(row.command));
        }
        groupEnded = true;
    }
}

const Commands::Binding* Commands::FindBinding(const Entry& entry) const
{
    if (entry.textField.run && GetFocusedField(window))
        return &entry.textField;
    for (const QWidget* widget = window.focusWidget(); widget; widget = widget->parentWidget())
        for (const auto& [pane, binding] : entry.focused)
            if (pane == widget)
                return &binding;
    return entry.general.run ? &entry.general : nullptr;
}

}  // namespace Zuverida
