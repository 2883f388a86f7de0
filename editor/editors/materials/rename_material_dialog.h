#pragma once

#include <QDialog>

class QLineEdit;

namespace Zuverida {

class CMaterialManager;

/// Asks for the name of a material, and refuses with OK one that a material of the manager has already: the dialog
/// then stays open without a word. Case and blanks count.
class CDialogRenameMaterial : public QDialog {
    Q_OBJECT

public:
    CDialogRenameMaterial(const CMaterialManager& materials, const QString& proposed, QWidget* parent = nullptr);

    QString GetName() const;
    void accept() override;

private:
    const CMaterialManager& materials;
    QLineEdit* edit;
};

}  // namespace Zuverida
