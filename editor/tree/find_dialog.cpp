#include "editor/tree/find_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace Zuverida {

CDialogFind::CDialogFind(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text("Find title"));
    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow(Text("Find text"), MakeTextField());
    form->addRow(QString(), MakeSwitch("Find case", settings.matchCase));
    form->addRow(QString(), MakeSwitch("Find whole", settings.wholeName));
    form->addRow(MakeKindGroup());
    form->addRow(MakeOkCancel(*this));
}

void CDialogFind::accept()
{
    settings.Save();
    QDialog::accept();
}

QWidget* CDialogFind::MakeTextField()
{
    auto* field = new QLineEdit(ToQt(settings.text), this);
    field->selectAll();
    field->setFocus();
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { settings.text = ToUtf8(text); });
    return field;
}

QWidget* CDialogFind::MakeKindGroup()
{
    constexpr int kColumns = 3;
    const std::pair<const char*, bool&> kinds[] = {{"Find folders", settings.folders},
                                                   {"Find emitters", settings.emitters},
                                                   {"Find types", settings.particleTypes},
                                                   {"Find obstacles", settings.obstacles},
                                                   {"Find winds", settings.winds}};
    auto* group = new QGroupBox(Text("Find among"));
    auto* grid = new QGridLayout(group);
    for (const auto& [textKey, setting] : kinds)
        grid->addWidget(MakeSwitch(textKey, setting), grid->count() / kColumns, grid->count() % kColumns);
    return group;
}

QCheckBox* CDialogFind::MakeSwitch(const char* textKey, bool& setting)
{
    auto* box = new QCheckBox(Text(textKey));
    box->setObjectName(textKey);
    box->setChecked(setting);
    connect(box, &QCheckBox::toggled, this, [&setting](bool on) { setting = on; });
    return box;
}

}  // namespace Zuverida
