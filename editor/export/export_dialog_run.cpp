// The run of the export dialog: checking the plan and the first file, recording through the preview, holding the
// controls while it runs, and saying how it ended.

#include "editor/export/export_dialog.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/curves/dialogs/help_window.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/document/document.h"
#include "editor/export/export_run.h"
#include "editor/export/video_modes.h"
#include "editor/sceneview/export_preview.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_window.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/state/emitter.h"
#include "platform/media/video_writer.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Zuverida {
void CDialogExportConfig::accept()
{
    if (IsExporting())
        return;
    settings.fileName = ToUtf8(fileName->text().trimmed());
    // A name of another type, or of none, is told which types there are.
    if (!IsExportType(ToQt(settings.fileName))) {
        GetPrompts().ShowError(DescribeBadOutputType());
        return;
    }
    const ExportPlan plan = PlanExport(settings, atlasMode->isEnabled());
    if (!plan) {
        GetPrompts().ShowError(plan.error);
        return;
    }
    // A codec that refuses the size is named before any question, where the run would only fail at its first frame.
    if (const QString refused = CheckEvenFrameSize(settings); !refused.isEmpty()) {
        RemoveFolders(plan.createdFolders);
        GetPrompts().ShowError(refused);
        return;
    }
    const QString first = QDir::toNativeSeparators(plan.firstOutput);
    bool proceed = true;
    if (QFile::exists(plan.firstOutput)) {
        proceed = GetPrompts().Confirm(Text("Warning"), Text("File") + " " + first + " " + Text("is exist"));
    } else if (QString why; !CanCreateFile(plan.firstOutput, &why)) {
        GetPrompts().ShowError(Text("Bad File") + ": " + Text("Export cannot create").arg(first, why));
        proceed = false;
    }
    const bool odd = settings.width % 2 != 0 || settings.height % 2 != 0;
    if (proceed && plan.recorder.writeVideo && odd)
        proceed = ConfirmOddVideoSize(this);
    if (!proceed) {
        RemoveFolders(plan.createdFolders);
        return;
    }
    settings.Save();

    createdFolders = plan.createdFolders;
    RecorderSettings recorder = plan.recorder;
    recorder.offset = previewWindow->GetViewOffset();
    BeginExportUi();
    previewWindow->StartRecording(recorder);
}

void CDialogExportConfig::reject()
{
    if (IsExporting()) {
        previewWindow->StopRecording();
    } else {
        QDialog::reject();
    }
}

QList<QWidget*> CDialogExportConfig::GetControls() const
{
    // Every child that a run holds still, the preview and the labels among them; not Cancel, nor what holds it.
    QList<QWidget*> controls;
    for (QWidget* child : findChildren<QWidget*>())
        if (child != cancelButton && !child->isWindow() && !child->isAncestorOf(cancelButton))
            controls << child;
    return controls;
}

void CDialogExportConfig::BeginExportUi()
{
    disabledBeforeRun.clear();
    for (QWidget* child : GetControls()) {
        if (child->testAttribute(Qt::WA_ForceDisabled))
            disabledBeforeRun << child;
        else
            child->setEnabled(false);
    }
    cancelButton->setText(Text("Cancel"));
    cancelButton->setEnabled(true);
    previewWindow->StartAnimation();
}

void CDialogExportConfig::EndExportUi(bool succeeded, const QString& failure)
{
    UpdateFrameRange();
    for (QWidget* child : GetControls())
        child->setEnabled(!disabledBeforeRun.contains(child));
    disabledBeforeRun.clear();
    cancelButton->setText(Text("Exit"));
    if (!settings.showPreview)
        previewWindow->StopAnimation();
    // A run that ends well, or that Cancel stopped, ends without a word.
    if (!succeeded) {
        RemoveFolders(std::exchange(createdFolders, {}));
        GetPrompts().ShowError(Text("Export error") + (failure.isEmpty() ? QString() : ": " + failure));
    }
}

namespace {

/// Every particle type of the shown emitters takes part in an export, hidden ones too; each gets back what it showed.
class ShownTypes {
public:
    explicit ShownTypes(const CDoruvEmitter& emitter)
    {
        for (const CDoruvEmitter* part : emitter.Parts()) {
            const std::shared_ptr<CParticleSystemLib>& definition = part->GetDefinition();
            if (!definition || std::ranges::find(definitions, definition) != definitions.end())
                continue;
            definitions.push_back(definition);
            for (const std::unique_ptr<CParticlesLib>& type : definition->GetParticlesTypes()) {
                kept.emplace_back(type.get(), type->enabled);
                type->enabled = true;
            }
        }
    }
    ShownTypes(const ShownTypes&) = delete;
    ShownTypes& operator=(const ShownTypes&) = delete;
    ~ShownTypes()
    {
        for (const auto& [type, enabled] : kept)
            type->enabled = enabled;
    }

private:
    /// Holds the types while the dialog runs.
    std::vector<std::shared_ptr<CParticleSystemLib>> definitions;
    std::vector<std::pair<CParticlesLib*, bool>> kept;
};

}  // namespace

void ExportScene(ScenePreview& preview, CTV& sceneWindow, QWidget* parent)
{
    CParticlesDoc& document = preview.GetDocument();
    // The views show what the export will play, and no curve window takes the edits or marks the time until it is
    // chosen again.
    document.UpdateViews();
    if (QWidget* focus = parent ? parent->window()->focusWidget() : nullptr) {
        for (const QWidget* widget = focus; widget; widget = widget->parentWidget())
            if (qobject_cast<const CParametrWnd*>(widget)) {
                focus->clearFocus();
                break;
            }
    }
    {
        const UndoSuspension suspension(document);
        // The scene's own clock rests, and the dialog's preview plays what was shown from its start.
        sceneWindow.StopAnimation();
        sceneWindow.GetPlaybackCache().Clear();
        preview.SetPlaying(true);
        document.RestartAnimation();
        CDialogExportConfig dialog(preview, parent);
        const ShownTypes shown(preview.GetScene().GetActiveEmitter());
        // The first export tells what it does, with its page of the help beside it.
        if (Settings settings; settings.value(kExportInfoKey, 0).toInt() == 0) {
            settings.setValue(kExportInfoKey, 1);
            GetPrompts().ShowInformation(Text("ExportTitle"), Text("ExportInfo"));
            // Over the dialog once it shows, and usable while it is.
            QTimer::singleShot(0, &dialog, [&dialog] {
                ShowHelpTopic("::/EXPORT.htm", dialog);
                if (auto* page = dialog.findChild<QWidget*>("help"))
                    page->window()->activateWindow();
            });
        }
        dialog.exec();
    }
    sceneWindow.StartAnimation();
    // Whatever the dialog's preview made of the shared scene, the scene starts again.
    document.RestartAnimation();
}

}  // namespace Zuverida
