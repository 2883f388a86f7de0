#pragma once

#include <QDialog>

class QRadioButton;

namespace Zuverida {

/// Tells how many stored files can be loaded anew, and asks what becomes of the others.
class CDialogUpdateTexture : public QDialog {
public:
    enum class Subject { Textures, Models };

    CDialogUpdateTexture(int found, int total, Subject subject, QWidget* parent = nullptr);

    bool DeletesMissing() const;

private:
    QRadioButton* deleteMissing;
};

}  // namespace Zuverida
