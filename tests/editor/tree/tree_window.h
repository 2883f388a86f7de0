#pragma once

#include "editor/tree/project_tree.h"
#include "tests/editor/tree/tree_outline.h"
#include "tests/gui_support/editor_window.h"

namespace Zuverida {

/// The descendant of that class, which needs no `Q_OBJECT`.
template <class Widget>
Widget& FindWidget(const QWidget& parent)
{
    for (QWidget* child : parent.findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<Widget*>(child))
            return *found;
    }
    throw std::runtime_error("no such widget");
}

class TreeWindowTest : public EditorWindowTest {
protected:
    /// The tree as its rows show it, which must be as the document has it.
    std::string Shown()
    {
        const std::string shown = OutlineRows(*tree.invisibleRootItem());
        EXPECT_EQ(shown, Outline(document.GetRootFolder()));
        EXPECT_EQ(tree.GetNode(tree.selectedItems().value(0)), document.GetSelection());
        return shown;
    }

    CTreeParticleSystem& tree = FindWidget<CTreeParticleSystem>(frame);

private:
    static std::string OutlineRows(const QTreeWidgetItem& parent)
    {
        std::string text;
        for (int index = 0; index < parent.childCount(); ++index) {
            const QTreeWidgetItem& row = *parent.child(index);
            text += (text.empty() ? "" : " ") + ToUtf8(row.text(0));
            if (row.childCount() > 0)
                text += "(" + OutlineRows(row) + ")";
        }
        return text;
    }
};

}  // namespace Zuverida
