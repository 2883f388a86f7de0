// The size presets of the export dialog: choosing, adding and deleting one, and the list of those the screen holds.

#include "editor/export/export_dialog.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/export/export_dialog_controls.h"
#include "editor/export/video_modes.h"
#include "editor/sceneview/export_preview.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>

namespace Zuverida {

using export_dialog::GetDesktopSize;
using export_dialog::SetSilently;

void CDialogExportConfig::OnPreset(int row)
{
    if (row < 0 || row >= static_cast<int>(listedSizes.size()))
        return;
    const QSize size = listedSizes[static_cast<std::size_t>(row)];
    SetSilently(width, size.width());
    SetSilently(height, size.height());
    // As the fields hold it: a preset of the file may be smaller than any frame.
    settings.width = width->value();
    settings.height = height->value();
    SelectPresetOfSize();
    previewWindow->SetOutputSize({settings.width, settings.height});
}

void CDialogExportConfig::OnAddPreset()
{
    if (settings.FindSizePreset(settings.width, settings.height) >= 0)
        return;
    CDialogSizesName name(this);
    name.title = width->text() + " x " + height->text();
    if (name.exec() != QDialog::Accepted)
        return;
    settings.AddSizePreset(ToUtf8(name.title), settings.width, settings.height);
    FillPresetList();
}

void CDialogExportConfig::OnDeletePreset()
{
    if (presetList->currentIndex() < 0)
        return;
    if (!GetPrompts().Confirm(Text("Warning"),
                              Text("Do you want to delete") + " '" + presetList->currentText() + "' ?"))
        return;
    settings.DeleteSizePreset(settings.width, settings.height);
    FillPresetList();
}

void CDialogExportConfig::FillPresetList()
{
    const QSize screen = GetDesktopSize();
    const QSignalBlocker blocker(presetList);
    presetList->clear();
    listedSizes.clear();
    for (const FrameSizePreset& preset : settings.presets) {
        if (preset.width > screen.width() || preset.height > screen.height())
            continue;
        presetList->addItem(ToQt(preset.name));
        listedSizes.emplace_back(preset.width, preset.height);
    }
    SelectPresetOfSize();
}

void CDialogExportConfig::SelectPresetOfSize()
{
    const QSignalBlocker blocker(presetList);
    const auto found = std::ranges::find(listedSizes, QSize(settings.width, settings.height));
    presetList->setCurrentIndex(found == listedSizes.end() ? -1 : static_cast<int>(found - listedSizes.begin()));
    const bool known = settings.FindSizePreset(settings.width, settings.height) >= 0;
    addPreset->setEnabled(!known);
    deletePreset->setEnabled(known);
}

}  // namespace Zuverida
