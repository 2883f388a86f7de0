#include "editor/base/commands.h"

#include "editor/base/language.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace Zuverida {
namespace {

TEST(Commands, EveryRowHasItsTextAndIconAndAShortcutOfItsOwn)
{
    std::set<QKeySequence> shortcuts;
    for (const MenuRow& menu : GetCommandTable()) {
        EXPECT_TRUE(GetLanguageManager().HasText(menu.textKey)) << menu.textKey;
        for (const CommandRow& row : menu.commands) {
            EXPECT_TRUE(GetLanguageManager().HasText(row.textKey)) << row.textKey;
            EXPECT_TRUE(!*row.icon || QFile::exists(QString(":/icons/%1.svg").arg(row.icon))) << row.textKey;
            for (const QKeySequence& keys : QKeySequence::listFromString(row.shortcuts))
                EXPECT_TRUE(keys.isEmpty() || shortcuts.insert(keys).second) << row.textKey;
        }
    }
}

TEST(Commands, ShortcutGoesToThePaneWithTheFocus)
{
    QWidget window;
    auto* pane = new QWidget(&window);
    auto* inside = new QLineEdit(pane);
    auto* outside = new QLineEdit(&window);
    Commands commands(window);
    std::string calls;
    bool allowed = true;
    commands.Bind(Command::Save, {[&] { calls += "general "; }, [&] { return allowed; }});
    commands.BindWhileFocused(Command::Save, *pane, {[&] { calls += "pane "; }});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (QWidget* focus : {inside, outside}) {
        focus->setFocus();
        commands.Refresh();
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    }
    allowed = false;
    QTest::keyClick(outside, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(calls, "pane general ");
    EXPECT_FALSE(commands.GetAction(Command::Save)->isEnabled());
}

}  // namespace
}  // namespace Zuverida
