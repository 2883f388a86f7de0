#include "editor/content/dialogs/load_source_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/base/options.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

constexpr const char* kFromStoreSetting = "LoadTextureFrom";
constexpr const char* kAddFramesSetting = "AddFramesToTexture";

}  // namespace

CDialogFromLoad::CDialogFromLoad(bool framesAllowed, QWidget* parent)
    : QDialog(parent), fromFile(new QRadioButton(Text("Load from file"))),
      fromStore(new QRadioButton(Text("Load from store"))), addFrames(new QCheckBox(Text("Add frames")))
{
    setWindowTitle(Text("Whence to load"));
    fromFile->setObjectName("1147");
    fromStore->setObjectName("1146");
    addFrames->setObjectName("1043");

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(fromFile);
    layout->addWidget(fromStore);
    layout->addWidget(addFrames);
    layout->addWidget(MakeOkCancel(*this));

    const Settings settings;
    (settings.value(kFromStoreSetting, 0).toInt() ? fromStore : fromFile)->setChecked(true);
    addFrames->setChecked(framesAllowed && settings.value(kAddFramesSetting, 1).toInt());
    const auto enableBox = [=, this] { addFrames->setEnabled(framesAllowed && !IsFromStore()); };
    // Where frames cannot be added, the box says nothing of what the user wants elsewhere.
    keepsAddFrames = !framesAllowed;
    connect(fromStore, &QRadioButton::toggled, this, enableBox);
    enableBox();
}

void CDialogFromLoad::OfferFilesOnly()
{
    fromFile->setChecked(true);
    fromStore->hide();
}

void CDialogFromLoad::OfferModels()
{
    fromStore->setText(Text("Load from store models"));
}

bool CDialogFromLoad::IsFromStore() const
{
    return fromStore->isChecked();
}

bool CDialogFromLoad::AddsFrames() const
{
    return addFrames->isChecked();
}

void CDialogFromLoad::accept()
{
    Settings settings;
    settings.setValue(kFromStoreSetting, int{IsFromStore()});
    if (!keepsAddFrames)
        settings.setValue(kAddFramesSetting, int{AddsFrames()});
    QDialog::accept();
}

}  // namespace Zuverida
