#include "editor/base/dialog_buttons.h"

#include "editor/base/language.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace Zuverida {

QDialogButtonBox* MakeOkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(Text("OK"), QDialogButtonBox::AcceptRole)->setObjectName("1");
    buttons->addButton(Text("Cancel"), QDialogButtonBox::RejectRole)->setObjectName("2");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace Zuverida
