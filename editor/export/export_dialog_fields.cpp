// The field rules of the export dialog: the time and frame range, the rate, the size, the file, the atlas, the codec
// and the preview switch, each keeping the settings and the other fields in step with what the user entered.

#include "editor/export/export_dialog.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/content/file_helpers.h"
#include "editor/export/export_dialog_controls.h"
#include "editor/export/export_run.h"
#include "editor/export/video_modes.h"
#include "editor/sceneview/export_preview.h"
#include "engine/base/file_names.h"
#include "engine/pictures/file_types.h"
#include "platform/media/video_writer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace Zuverida {

using export_dialog::kMaxStartTime;
using export_dialog::SetSilently;

int CDialogExportConfig::FrameOfTime(double seconds) const
{
    return TimeToFrame(seconds, settings.GetRate(), endTime->maximum());
}

double CDialogExportConfig::FrameToTime(int frame) const
{
    return frame >= endFrame->maximum() ? endTime->maximum() : static_cast<double>(frame) / settings.GetRate();
}

void CDialogExportConfig::OnStartTime(double seconds)
{
    settings.startTime = static_cast<float>(seconds);
    endTime->setMinimum(seconds);
    settings.startFrame = static_cast<float>(FrameOfTime(seconds));
    SetSilently(startFrame, static_cast<int>(settings.startFrame));
    endFrame->setMinimum(startFrame->value());
    SetPreviewStart();
    CheckPreviewRange();
}

void CDialogExportConfig::OnEndTime(double seconds)
{
    settings.endTime = static_cast<float>(seconds);
    startTime->setMaximum(std::min(seconds, kMaxStartTime));
    settings.endFrame = static_cast<float>(FrameOfTime(seconds));
    SetSilently(endFrame, static_cast<int>(settings.endFrame));
    startFrame->setMaximum(endFrame->value());
    previewWindow->SetPreviewEndFrame(static_cast<int>(settings.endFrame));
    CheckPreviewRange();
}

void CDialogExportConfig::OnStartFrame(int frame)
{
    settings.startFrame = static_cast<float>(frame);
    settings.startTime = static_cast<float>(FrameToTime(frame));
    SetSilently(startTime, settings.startTime);
    endFrame->setMinimum(frame);
    endTime->setMinimum(settings.startTime);
    SetPreviewStart();
    CheckPreviewRange();
}

void CDialogExportConfig::OnEndFrame(int frame)
{
    settings.endFrame = static_cast<float>(frame);
    settings.endTime = static_cast<float>(FrameToTime(frame));
    SetSilently(endTime, settings.endTime);
    startFrame->setMaximum(frame);
    startTime->setMaximum(settings.endTime);
    previewWindow->SetPreviewEndFrame(frame);
    CheckPreviewRange();
}

void CDialogExportConfig::SetPreviewStart()
{
    previewWindow->SetPreviewStartFrame(static_cast<int>(settings.startFrame));
    if (settings.singleFrame)
        previewWindow->SetPreviewEndFrame(static_cast<int>(settings.startFrame));
}

int CDialogExportConfig::GetPreviewEnd() const
{
    if (settings.singleFrame)
        return static_cast<int>(settings.startFrame);
    return settings.toLastParticle ? CTVPreview::kToTheEnd : static_cast<int>(settings.endFrame);
}

void CDialogExportConfig::CheckPreviewRange()
{
    // Every change starts the range again, but for a single frame that is already shown.
    const int start = static_cast<int>(settings.startFrame);
    const int end = settings.toLastParticle ? CTVPreview::kToTheEnd : static_cast<int>(settings.endFrame);
    const int shown = previewWindow->GetPreviewFrame();
    if (!(shown <= start && shown >= end))
        previewWindow->Restart();
}

void CDialogExportConfig::OnSingleFrame(bool on)
{
    settings.singleFrame = on;
    if (on && toLastParticle->isChecked())
        toLastParticle->setChecked(false);
    OnOpenEnd();
}

void CDialogExportConfig::OnToLastParticle(bool on)
{
    settings.toLastParticle = on;
    if (on && singleFrame->isChecked())
        singleFrame->setChecked(false);
    OnOpenEnd();
}

void CDialogExportConfig::OnOpenEnd()
{
    const bool free = !settings.singleFrame && !settings.toLastParticle;
    if (!settings.singleFrame && settings.startFrame >= settings.endFrame) {
        settings.endFrame = settings.startFrame;
        settings.endTime = settings.startTime;
    }
    // A single frame has no end of its own, so its fields show the longest range; the settings' range comes back
    // after. Waiting for the last particle keeps the range on show, only not in use.
    SetSilently(endTime, settings.singleFrame ? endTime->maximum() : settings.endTime);
    SetSilently(endFrame, settings.singleFrame ? endFrame->maximum() : static_cast<int>(settings.endFrame));
    TieStartToEnd();
    endTime->setEnabled(free);
    endFrame->setEnabled(free);
    SetPreviewStart();
    previewWindow->SetPreviewEndFrame(GetPreviewEnd());
    previewWindow->Restart();
}

void CDialogExportConfig::TieStartToEnd()
{
    // What the end fields show bounds the start, so that a single frame, whose end fields show the whole effect,
    // may lie anywhere in it.
    startTime->setMaximum(std::min(endTime->value(), kMaxStartTime));
    startFrame->setMaximum(endFrame->value());
}

void CDialogExportConfig::OnRate()
{
    for (int index = 0; index < 4; ++index)
        if (rates[index]->isChecked())
            settings.rateStandard = static_cast<RateStandard>(index);
    const bool custom = settings.rateStandard == RateStandard::Custom;
    if (custom)
        settings.customRate = static_cast<std::uint32_t>(customRate->value());
    customRate->setEnabled(custom);
    if (!custom)
        SetSilently(customRate, settings.GetRate());
    UpdateFrameRange();
}

void CDialogExportConfig::UpdateFrameRange()
{
    const QSignalBlocker blockStart(startFrame), blockEnd(endFrame);
    endFrame->setRange(0, FrameOfTime(endTime->maximum()));
    startFrame->setRange(0, endFrame->maximum());
    settings.startFrame = static_cast<float>(FrameOfTime(settings.startTime));
    settings.endFrame =
        static_cast<float>(std::max(FrameOfTime(settings.endTime), static_cast<int>(settings.startFrame)));
    startFrame->setValue(static_cast<int>(settings.startFrame));
    endFrame->setValue(settings.singleFrame ? endFrame->maximum() : static_cast<int>(settings.endFrame));
    TieStartToEnd();
    endFrame->setMinimum(startFrame->value());
    previewWindow->SetExportRate(settings.GetRate());
    SetPreviewStart();
    previewWindow->SetPreviewEndFrame(GetPreviewEnd());
    previewWindow->Restart();
}

void CDialogExportConfig::OnWidth(int value)
{
    settings.width = value;
    if (settings.aspectRatio != 0) {
        const int coupled = std::min(static_cast<int>(value * settings.aspectRatio), height->maximum());
        settings.height = std::max(coupled, height->minimum());
        SetSilently(height, settings.height);
    }
    SelectPresetOfSize();
    previewWindow->SetOutputSize({settings.width, settings.height});
}

void CDialogExportConfig::OnHeight(int value)
{
    settings.height = value;
    if (settings.aspectRatio != 0) {
        const int coupled = std::min(static_cast<int>(value / settings.aspectRatio), width->maximum());
        settings.width = std::max(coupled, width->minimum());
        SetSilently(width, settings.width);
    }
    SelectPresetOfSize();
    previewWindow->SetOutputSize({settings.width, settings.height});
}

void CDialogExportConfig::OnFileName()
{
    settings.fileName = ToUtf8(fileName->text());
    const IMAGE_FORMAT* type = ImageFormatTable::Find(GetFileExtension(settings.fileName));
    const bool isVideo = type && type->kind == MediaKind::Video;
    canHoldAlpha = !type || type->alpha;
    canHoldCodec = !type || isVideo;
    canHoldAtlas = !type || !isVideo;
    saveAlpha->setEnabled(canHoldAlpha);
    codecButton->setEnabled(canHoldCodec);
    codecName->setEnabled(canHoldCodec);
    atlasMode->setEnabled(canHoldAtlas);
    UpdateAlphaControls();
    OnAtlasMode();
}

void CDialogExportConfig::OnAtlasMode()
{
    settings.atlasMode = static_cast<AtlasMode>(std::max(atlasMode->currentIndex(), 0));
    const AtlasMode shown = canHoldAtlas ? settings.atlasMode : AtlasMode::None;
    const bool byFrames = shown == AtlasMode::ByFrames;
    atlasWidth->setVisible(!byFrames);
    atlasHeight->setVisible(!byFrames);
    atlasColumns->setVisible(byFrames);
    atlasRows->setVisible(byFrames);
    atlasWidth->setEnabled(shown == AtlasMode::BySize);
    atlasHeight->setEnabled(shown == AtlasMode::BySize);
    atlasTimes->setEnabled(shown != AtlasMode::None);
    efficiency->setEnabled(shown != AtlasMode::None);
}

void CDialogExportConfig::UpdateAlphaControls()
{
    alphaWithoutIntense->setEnabled(saveAlpha->isEnabled() && saveAlpha->isChecked());
    previewWindow->SetShowAlpha(saveAlpha->isEnabled() && saveAlpha->isChecked());
}

void CDialogExportConfig::PauseWhile(const std::function<void()>& work)
{
    previewWindow->StopAnimation();
    work();
    if (settings.showPreview)
        previewWindow->StartAnimation();
}

void CDialogExportConfig::OnCodec()
{
    PauseWhile([this] { ChooseCodec(); });
}

void CDialogExportConfig::ChooseCodec()
{
    QInputDialog choice(this);
    choice.setObjectName("codecs");
    choice.setWindowTitle(Text("Choose codec"));
    choice.setLabelText(Text("Codec"));
    choice.setOkButtonText(Text("OK"));
    choice.setCancelButtonText(Text("Cancel"));
    QStringList names;
    int current = 0;
    for (const VideoCodec& codec : ListVideoCodecs()) {
        if (codec.handler == settings.GetCodecHandler())
            current = static_cast<int>(names.size());
        names << (codec.handler == 0 ? Text("Uncompressed video") : QString(codec.description));
    }
    choice.setComboBoxItems(names);
    choice.setTextValue(names.value(current));
    if (choice.exec() != QDialog::Accepted)
        return;
    const int chosen = static_cast<int>(names.indexOf(choice.textValue()));
    const VideoCodec& codec = ListVideoCodecs().at(static_cast<std::size_t>(std::max(chosen, 0)));
    if (codec.handler == 0)
        settings.codec.reset();
    else
        settings.codec = VideoCompressOptions{.type = MakeFourCc("vids"), .handler = codec.handler};
    UpdateCodecName();
}

void CDialogExportConfig::UpdateCodecName()
{
    const VideoCodec* codec = FindVideoCodec(settings.GetCodecHandler());
    if (!codec || codec->handler == 0)
        settings.codec.reset();
    codecName->setText(settings.codec ? QString(codec->description) : Text("Uncompressed video"));
}

void CDialogExportConfig::OnBrowse()
{
    // It starts in the last folder of exports, offering the file's own name.
    const FileRequest request{.slot = FolderSlot::VideoExport,
                              .filter = MakeFileFilter(FileFilter::PicturesAndVideo),
                              .name = QFileInfo(fileName->text()).fileName(),
                              .extension = "tga",
                              .confirmOverwrite = false};
    QString path;
    PauseWhile([&] { path = GetPrompts().AskSavePath(request); });
    if (!path.isEmpty())
        fileName->setText(QDir::toNativeSeparators(path));
}

void CDialogExportConfig::OnShowPreview(bool on)
{
    settings.showPreview = on;
    if (on)
        previewWindow->StartAnimation();
    else
        previewWindow->StopAnimation();
}

}  // namespace Zuverida
