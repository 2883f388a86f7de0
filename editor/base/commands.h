#pragma once

#include "editor/base/command_table.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenuBar;
class QToolBar;
class QWidget;

namespace Zuverida {

/// The actions of one main window, made from the command table. A pane binds what it can do; menus, tool bars,
/// context menus and shortcuts all show the same action, which is enabled while a binding can run.
class Commands {
public:
    struct Binding {
        std::function<void()> run;
        /// None: always.
        std::function<bool()> isEnabled;
        /// For a command that is a switch.
        std::function<bool()> isChecked;
    };

    /// The actions belong to `window`, in all of which their shortcuts work.
    explicit Commands(QWidget& window);

    void Bind(Command command, Binding binding);
    /// For commands such as Copy and Delete, which go to whoever has the keyboard focus: this binding is chosen
    /// while the focus is in `pane`, and lasts as long as the pane. Cut, Copy, Paste and Select All go to a focused
    /// text field before any pane.
    void BindWhileFocused(Command command, QWidget& pane, Binding binding);

    QAction* GetAction(Command command) const { return entries.at(command).action; }
    /// Runs the command if it is enabled, and answers whether it was.
    bool Run(Command command);
    /// Runs what a pane at or above `focus` bound to the command, if that is enabled, and answers whether it was: for
    /// a pane in a dialog, where the focus of the main window does not say.
    bool RunIn(Command command, const QWidget* focus);

    /// Asks every binding whether it is enabled and checked. This happens by itself when a command has run, the
    /// focus moves or a menu opens; call it when anything else changes an answer.
    void Refresh();

    void FillMenuBar(QMenuBar& bar);
    void FillToolBar(QToolBar& bar) const;

private:
    struct Entry {
        QAction* action = nullptr;
        Binding general;
        std::vector<std::pair<QPointer<QWidget>, Binding>> focused;
        /// For the clipboard commands: what a focused text field does with them.
        Binding textField;
    };

    const Binding* FindBinding(const Entry& entry) const;

    QWidget& window;
    std::map<Command, Entry> entries;
    /// Ends the connections with this object, which goes before its window does.
    QObject connections;
};

}  // namespace Zuverida
