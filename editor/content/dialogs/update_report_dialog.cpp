#include "editor/content/dialogs/update_report_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

struct TextKeys {
    const char* beforeFound;
    const char* beforeTotal;
    const char* deleteMissing;
    const char* keepMissing;
};

constexpr TextKeys kTextureKeys{"Found textures1", "Found textures2", "Delete not existing textures",
                                "Keep not existing textures"};
constexpr TextKeys kModelKeys{"Found models1", "Found models2", "Delete not existing models",
                              "Keep not existing models"};

}  // namespace

CDialogUpdateTexture::CDialogUpdateTexture(int found, int total, Subject subject, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text("Warning"));
    const TextKeys& keys = subject == Subject::Models ? kModelKeys : kTextureKeys;
    const QStringList words{Text(keys.beforeFound), QString::number(found), Text(keys.beforeTotal),
                            QString::number(total)};
    auto* report = new QLabel(words.join(' '));
    deleteMissing = new QRadioButton(Text(keys.deleteMissing));
    auto* keepMissing = new QRadioButton(Text(keys.keepMissing));
    report->setObjectName("1312");
    deleteMissing->setObjectName("1122");
    keepMissing->setObjectName("1314");
    deleteMissing->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(report);
    layout->addWidget(deleteMissing);
    layout->addWidget(keepMissing);
    layout->addWidget(MakeOkCancel(*this));
}

bool CDialogUpdateTexture::DeletesMissing() const
{
    return deleteMissing->isChecked();
}

}  // namespace Zuverida
