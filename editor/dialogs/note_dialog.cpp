#include "editor/dialogs/note_dialog.h"

#include "editor/base/language.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace Zuverida {

void ShowNote(const QString& text, bool& showAgain, QWidget* parent)
{
    constexpr int kTextWidth = 420;
    if (!showAgain)
        return;

    QDialog dialog(parent);
    dialog.setWindowTitle(GetProductTitle());

    auto* note = new QLabel(text);
    note->setObjectName("1583");
    note->setWordWrap(true);
    note->setMinimumWidth(kTextWidth);
    auto* again = new QCheckBox(Text("Warning Loop Again"));
    again->setObjectName("1043");
    again->setChecked(true);
    auto* ok = new QPushButton(Text("OK"));
    ok->setObjectName("1");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(note);
    layout->addWidget(again);
    layout->addWidget(ok, 0, Qt::AlignRight);

    if (dialog.exec() == QDialog::Accepted)
        showAgain = again->isChecked();
}

}  // namespace Zuverida
