#include "editor/base/dialog_buttons.h"

#include "editor/base/language.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>

namespace Zuverida {
namespace {

/// The window's icon and its three buttons, with the margins around them.
constexpr int kTitleBarRoom = 120;

}  // namespace

QPushButton* MakeDialogButton(int id, const char* textKey)
{
    auto* button = new QPushButton(Text(textKey));
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

QDialogButtonBox* MakeOkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(Text("OK"), QDialogButtonBox::AcceptRole)->setObjectName("1");
    buttons->addButton(Text("Cancel"), QDialogButtonBox::RejectRole)->setObjectName("2");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

int GetTitleWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

}  // namespace Zuverida
