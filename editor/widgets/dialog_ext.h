#pragma once

#include "editor/widgets/control_valuer.h"

#include <QDialog>

class QFormLayout;

namespace Zuverida {

class CEditExt;

/// A modal dialog of labelled rows above OK and Cancel, as large as they need.
class CDialogExt : public QDialog {
public:
    explicit CDialogExt(const QString& title, QWidget* parent = nullptr);

    QFormLayout& GetForm() const { return *form; }
    /// Adds a row with a number field, which keeps `value` until the user changes it.
    CEditExt* AddField(int id, const QString& label, float value, float min, float max, int decimals = 2);

private:
    QFormLayout* form;
};

/// Such a dialog with controls bound to values of its own, which it applies when it is accepted.
/// They are filled when it is shown.
class CDialogValuer : public CDialogExt {
public:
    using CDialogExt::CDialogExt;

protected:
    void showEvent(QShowEvent* event) override;

    CControlValuer controls{*this, nullptr};
};

}  // namespace Zuverida
