// The playing of a scene window: the frame timer and the steps that it takes, while the window's chain is in front,
// and the recording of frames, which steps the scene in its stead.
#include "editor/sceneview/scene_window.h"

#include "editor/sceneview/capture/frame_recorder.h"
#include "engine/runtime/state/emitter_timing.h"

#include <QApplication>

#include <algorithm>
#include <utility>

namespace Zuverida {
namespace {

constexpr int kInterpolatedRate = 120;
constexpr int kHighestRate = 1000;
/// Milliseconds. After a stall the effect goes on from where it was, and a slow one cannot fall ever further behind.
constexpr double kLongestStep = 100;

}  // namespace

bool CTV::IsEmitterFinished() const
{
    return IsAnyChildFinished(GetEmitter());
}

double CTV::RateToStepMs(double rate) const
{
    if (rate <= 0 || !GetEmitter().IsInterpolationMode())
        rate = GetUpdateRate(GetEmitter());
    return rate > 0 ? 1000 / rate : 0;
}

void CTV::Advance(double rate)
{
    if (!recorder)
        preview.Advance(RateToStepMs(rate), !HandlesEndOfPlay());
    else if (!recorder->Advance())
        StopRecording();
    update();
}

void CTV::StartRecording(RecorderSettings settings)
{
    if (recorder)
        return;
    if (settings.frameSize.isEmpty())
        settings.frameSize = size();
    recorder = std::make_unique<FrameRecorder>(std::move(settings), preview.GetScene(), *renderer);
    SyncFrameRate();
}

int CTV::GetRecordedFrame() const
{
    return recorder ? recorder->GetCurrentFrame() : -1;
}

void CTV::StopRecording()
{
    if (!recorder)
        return;
    bool succeeded = false;
    QString failure;
    {
        // Gone before the restart, since it gives back what it changed in the effect.
        const std::unique_ptr<FrameRecorder> finished = std::exchange(recorder, nullptr);
        succeeded = finished->Finish();
        failure = succeeded ? QString() : finished->GetFailure();
    }
    Restart();
    Q_EMIT RecordingStopped(succeeded, failure);
}

void CTV::StopAnimation()
{
    suspended = true;
    SyncFrameRate();
    update();
}

void CTV::StartAnimation()
{
    suspended = false;
    SyncFrameRate();
    update();
}

void CTV::SyncFrameRate()
{
    int wanted = 0;
    if (!suspended && isVisible() && (recorder || preview.NeedsTicks())) {
        const CDoruvEmitter& emitter = GetEmitter();
        wanted =
            emitter.IsInterpolationMode() ? kInterpolatedRate : std::clamp(GetUpdateRate(emitter), 0, kHighestRate);
    }
    if (std::exchange(frameRate, wanted) == wanted)
        return;

    if (wanted == 0) {
        frameTimer.stop();
    } else {
        frameTimer.start(1000 / wanted);
        sinceTick.start();
    }
}

void CTV::FrameTick()
{
    const double elapsed = std::clamp(static_cast<double>(sinceTick.nsecsElapsed()) / 1e6, 0.001, kLongestStep);
    sinceTick.start();
    if (IsForegroundChain())
        Advance(1000 / elapsed);
    SyncFrameRate();
}

bool CTV::IsForegroundChain() const
{
    // Without a window manager no window may be active at all.
    const QWidget* front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    // A dialog of this window that previews its edits here keeps the scene playing.
    const bool previewing = front && front->property(kScenePreviewingDialog).toBool() && front->parentWidget() &&
                            front->parentWidget()->window() == window();
    return !front || front == window() || previewing;
}

}  // namespace Zuverida
