#pragma once

#include "editor/sceneview/capture/frame_recorder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Zuverida {

class CDoruvEmitter;
struct ExportConfigSettings;
class SceneRenderer;
class ShownScene;

/// The length of the effect's visible part that an export plays, in milliseconds; that of an empty scene is 10 s.
double GetPlayLength(const CDoruvEmitter& emitter);

/// The frame that a time of the range falls on: the effect's full length gives its last frame.
int TimeToFrame(double seconds, int rate, double lengthSeconds);

/// What a run writes, once its settings have passed the checks that need no user: the type of the output, the size
/// of the frames and of the pages, and the folder.
struct ExportPlan {
    RecorderSettings recorder;
    /// The first file that the run writes.
    QString firstOutput;
    /// The folders that the check had to make, outermost first.
    QStringList createdFolders;
    /// The user's message when the export cannot run; then nothing else is set.
    QString error;

    explicit operator bool() const { return error.isEmpty(); }
};

/// Checks the settings and makes the output's folder. `canHoldAtlas` is false when the dialog has the atlas off.
ExportPlan PlanExport(const ExportConfigSettings& settings, bool canHoldAtlas = true);

/// "Invalid file name: the export writes .avi, .tga ... files", for a name of a type that the export does not write.
QString DescribeBadOutputType();
/// Whether an export writes the type that the path's extension names.
bool IsExportType(const QString& path);

/// Whether a file can be created at the path: it is made and removed again. Where it cannot, `why` gets the system's
/// reason.
bool CanCreateFile(const QString& path, QString* why = nullptr);

/// Empty when the codec of a video export takes the frame's size; else the user's message, which names the codec and
/// the size ("H.264 needs an even width and height: 65 x 48"). Asks nothing of the scene, so it can be called before
/// anything starts; pictures and the codecs that take any size always pass.
QString CheckEvenFrameSize(const ExportConfigSettings& settings);

/// Makes every missing folder of the path and answers them, outermost first. When one cannot be made, those made
/// so far are removed again and nothing is answered; then `why` names the folder that failed and the system's reason.
std::optional<QStringList> MakeDirectories(const QString& path, QString* why = nullptr);
/// "Folder ... does not exist", with the reason of `MakeDirectories` when there is one.
QString DescribeMissingFolder(const QString& folder, const QString& why);
/// Removes those of the folders that are empty, innermost first.
void RemoveFolders(const QStringList& folders);

/// Records the scene to the end of the plan without a window. False, with nothing left behind, when it failed, or
/// when `stopRequested` answered true between two frames; then `failure` says why.
bool RecordScene(ShownScene& scene, SceneRenderer& renderer, const RecorderSettings& settings,
                 QString* failure = nullptr, const std::function<bool()>& stopRequested = {});

/// "/e INPUT.ptc EMITTER OUTPUT [options]", without the "/e": exports an emitter of an effect file without any
/// window. The settings that the export dialog last confirmed apply unless an option changes them. It tells why on
/// the error stream and leaves nothing behind when it fails, and every file that was there before as it was. Answers
/// the exit code: 0, 1 when the run failed, 2 for a command line that it refuses.
int RunExportCommand(const QStringList& arguments);

}  // namespace Zuverida
