#include "editor/base/options.h"

#include "engine/base/numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Zuverida {
namespace {

template <typename Visitor>
void ForEachOption(CEditorOptions& options, Visitor visit)
{
    visit("Options/CurveCoefficient", options.curveCoefficient);
    visit("Options/ShowCoordinates", options.showCoordinates);
    visit("Options/LockIntervals", options.lockIntervals);
    visit("Options/AnimateSequence", options.animateSequence);
    visit("Options/AnimateStorage", options.animateStorage);
    visit("Options/UniteDiagrams", options.uniteDiagrams);
    visit("Options/SaveAlways", options.saveAlways);
    visit("Options/PathSplitter", options.pathSplitter);
    visit("Options/SavePicturesAtFullSize", options.savePicturesAtFullSize);
    visit("Options/SavePicturesUnderOwnNames", options.savePicturesUnderOwnNames);
    visit("Options/ShowUsedPart", options.showUsedPart);
    visit("Options/FlipV", options.flipV);
    visit("Options/ShowLoopNote", options.showLoopNote);
    visit("Options/ShowChaosNote", options.showChaosNote);
    visit("Options/ShowScreensaverNote", options.showScreensaverNote);
    visit("Options/TextureFiltering", options.textureFiltering);
    visit("Options/MipMap", options.mipMap);
    visit("Options/TextureSizeLimit", options.textureSizeLimit);
    visit("Options/Repeat", options.repeat);
    visit("Options/IgnoreActions", options.ignoreActions);
    visit("Options/GroupTrack", options.groupTrack);
    visit("Scene/ShowGrid", options.showGrid);
    visit("Scene/SnapToGrid", options.snapToGrid);
    visit("Scene/ShowXYZ", options.showXYZ);
    visit("Scene/ShowEmitterForm", options.showEmitterForm);
    visit("Scene/ShowPosition", options.showPosition);
    visit("Scene/ShowEmitterLines", options.showEmitterLines);
    visit("Scene/ShowClipArea", options.showClipArea);
    visit("Scene/ShowOutputFrame", options.showOutputFrame);
    visit("Scene/ShowTrackArea", options.showTrackArea);
    visit("Scene/OutputFrameSize", options.outputFrameSize);
    visit("Scene/OutputFrameColour", options.outputFrameColour);
    for (std::size_t slot = 0; slot < options.lastFolders.size(); ++slot)
        visit("LastFolders/" + QString::number(slot), options.lastFolders[slot]);
}

}  // namespace

QString CEditorOptions::GetLastFolder(FolderSlot slot) const
{
    const QString candidates[] = {lastFolders[static_cast<int>(slot)], documentFolder,
                                  lastFolders[static_cast<int>(FolderSlot::Effects)],
                                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    for (const QString& folder : candidates)
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

void CEditorOptions::SetLastFolder(FolderSlot slot, const QString& folder)
{
    lastFolders[static_cast<int>(slot)] = folder;
}

void CEditorOptions::Load()
{
    const Settings settings;
    ForEachOption(*this, [&]<typename T>(const QString& key, T& option) {
        if (QVariant stored = settings.value(key); stored.convert(QMetaType::fromType<T>()))
            option = stored.value<T>();
    });
    // Once a switch.
    if (const QVariant filtering = settings.value("Options/TextureFiltering");
        filtering.typeId() == QMetaType::Bool || filtering.toString() == "true" || filtering.toString() == "false")
        textureFiltering = filtering.toBool() ? kLinearTextureFilter : kPointTextureFilter;
    curveCoefficient = ClampFinite(curveCoefficient, kMinCurveCoefficient, kMaxCurveCoefficient);
    textureSizeLimit =
        textureSizeLimit.expandedTo({kMinTextureSize, kMinTextureSize}).boundedTo({kMaxTextureSize, kMaxTextureSize});
}

void CEditorOptions::Save()
{
    Settings settings;
    ForEachOption(*this, [&](const QString& key, const auto& option) { settings.setValue(key, option); });
}

CEditorOptions& GetEditorOptions()
{
    static CEditorOptions options;
    return options;
}

}  // namespace Zuverida
