#pragma once

#include "engine/curves/meta.h"

#include <QDialog>

class QComboBox;

namespace Zuverida {

class CFolder;

/// The names of the custom variables of every node below `root`, each once, in the order of the tree, with the type of
/// the first variable of that name; at most `limit`.
std::vector<std::pair<std::string, MetaType>> CollectVariableNames(const CFolder& root, std::size_t limit = 200);

/// Names a custom variable, offering the names already used in the project. OK refuses, without a word, an empty name
/// and one that another variable of the same list has. A new variable (index -1) also takes the type of the name
/// picked last from the list, or bool when none was picked.
class CDialogVariableName : public QDialog {
public:
    CDialogVariableName(const CFolder& root, CMeta& variable, const CMetaList& list, int index,
                        QWidget* parent = nullptr);

    void accept() override;

private:
    CMeta& variable;
    const CMetaList& list;
    int index;
    std::vector<std::pair<std::string, MetaType>> known;
    MetaType pickedType = MetaType::Bool;
    QComboBox* names;
};

}  // namespace Zuverida
