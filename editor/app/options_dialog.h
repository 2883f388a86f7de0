#pragma once

#include "editor/base/options.h"

#include <QDialog>

class QCheckBox;
class QFormLayout;

namespace Zuverida {

/// Edits a copy of the options, which OK puts in their place.
class OptionsDialog : public QDialog {
public:
    OptionsDialog(CEditorOptions& options, QWidget* parent);

    void accept() override;

private:
    QFormLayout& AddGroup(const QString& title);
    QCheckBox* AddSwitch(QFormLayout& form, const QString& label, bool& option);
    void AddPageSize(QFormLayout& form, const QString& label, int& option);
    void AddDiagramOptions();
    void AddSceneOptions();
    void AddOutputFrameOptions(QFormLayout& form);
    void AddFileOptions();

    CEditorOptions& options;
    CEditorOptions edited;
};

}  // namespace Zuverida
