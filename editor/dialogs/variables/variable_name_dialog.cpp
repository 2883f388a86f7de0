#include "editor/dialogs/variables/variable_name_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/tree_node.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>

namespace Zuverida {

std::vector<std::pair<std::string, MetaType>> CollectVariableNames(const CFolder& root, std::size_t limit)
{
    std::vector<std::pair<std::string, MetaType>> names;
    for (const TreeNode& node : ListNodes(root)) {
        const CMetaList& variables = node.type ? node.type->metaList : node.item->meta;
        for (const CMeta& variable : variables.entries) {
            if (names.size() >= limit)
                return names;
            if (std::ranges::find(names, variable.name, &std::pair<std::string, MetaType>::first) == names.end())
                names.emplace_back(variable.name, variable.type);
        }
    }
    return names;
}

CDialogVariableName::CDialogVariableName(const CFolder& root, CMeta& variable, const CMetaList& list, int index,
                                         QWidget* parent)
    : QDialog(parent), variable(variable), list(list), index(index), known(CollectVariableNames(root)),
      names(new QComboBox)
{
    setWindowTitle(Text("VariableName_Title"));
    names->setObjectName("1212");
    names->setEditable(true);
    names->setInsertPolicy(QComboBox::NoInsert);
    names->setMinimumWidth(300);
    for (const auto& [name, type] : known)
        names->addItem(QString::fromStdString(name));
    names->setEditText(QString::fromStdString(variable.name));
    connect(names, &QComboBox::activated, this,
            [this](int chosen) { pickedType = known[static_cast<std::size_t>(chosen)].second; });

    auto* label = new QLabel(Text("Custom_Name"));
    label->setObjectName("1210");
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(names, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(MakeOkCancel(*this));
    names->setFocus();
}

void CDialogVariableName::accept()
{
    const std::string name = names->currentText().toStdString();
    bool taken = false;
    for (int i = 0; i < list.GetCount(); ++i)
        taken = taken || (i != index && list.entries[i].name == name);
    if (name.empty() || taken) {
        names->setFocus();
        return;
    }
    variable.name = name;
    // The type of the name picked last, even when its text was edited since; a bool when none was picked.
    if (index < 0)
        variable.type = pickedType;
    QDialog::accept();
}

}  // namespace Zuverida
