#include "editor/timeline/track_toolbar.h"

#include "editor/base/command_table.h"
#include "editor/base/commands.h"
#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/tee_file_mode.h"
#include "editor/document/document.h"
#include "editor/grid/grid_element.h"
#include "editor/sceneview/key_dialogs.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/track_window.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"

#include <functional>

namespace Zuverida {
namespace {

constexpr int kSide = 16;
constexpr int kFirstPlace = 23, kPlaceStep = 19, kSettingsPlace = 2;

int PlaceX(int place)
{
    return kFirstPlace + kPlaceStep * place;
}

/// A push button of the strip, which runs `action` while `isEnabled` holds.
class CTrackButton : public CElementButton {
public:
    CTrackButton(int place, const char* icon, const char* tip, std::function<void()> action,
                 std::function<bool()> isEnabled = {})
        : CElementButton(-1, place, ELEMENT::kCentred, kSide, kSide, Text(tip), GetIcon(icon)),
          action(std::move(action)), isEnabledNow(std::move(isEnabled))
    {
    }

    bool IsEnabled() const override { return ELEMENT::IsEnabled() && (!isEnabledNow || isEnabledNow()); }
    void OnClick(int, int) override
    {
        if (IsEnabled())
            action();
        Repaint();
    }

private:
    std::function<void()> action;
    std::function<bool()> isEnabledNow;
};

/// A button that shows a state as held down.
class CTrackSwitch : public CElementButtonFixed {
public:
    CTrackSwitch(int place, const char* icon, const char* downIcon, const char* tip, std::function<void()> action,
                 std::function<bool()> isDown)
        : CElementButtonFixed(-1, place, ELEMENT::kCentred, kSide, kSide, Text(tip), GetIcon(icon),
                              downIcon ? GetIcon(downIcon) : QIcon()),
          action(std::move(action)), isDown(std::move(isDown))
    {
    }

    bool IsPressed() const override { return isDown(); }
    void SetPressed(bool) override {}
    void Paint(QPainter& painter, const GridRect& rect) override
    {
        // The look follows the state, which the button does not keep.
        pressed = isDown();
        CElementButtonFixed::Paint(painter, rect);
    }
    void OnClick(int, int) override
    {
        action();
        Repaint();
    }

private:
    std::function<void()> action;
    std::function<bool()> isDown;
};

/// The video export plays what is selected: an emitter that runs, or a folder that plays as one. Started on a file of
/// another program's timeline, the editor exports nothing of its own.
bool SelectionCanBeExported(const CParticlesDoc& document)
{
    if (IsTeeFileMode())
        return false;
    const CItem2* item = document.GetSelectedObject();
    if (const auto* emitter = dynamic_cast<const CParticleSystemLib*>(item))
        return emitter->speed > 0;
    if (const auto* folder = dynamic_cast<const CFolder*>(item))
        return folder->animated;
    return false;
}

}  // namespace

void AddTrackToolbar(CTrackWnd& window, CParticlesDoc& document, CItem2* (*getItem)(CParticlesDoc&), Commands& commands)
{
    CTrackWnd* w = &window;
    const auto stopped = [w] { return !w->IsPlaying(); };
    window.InsertElement(std::make_unique<CTrackButton>(PlaceX(0), "first_frame", "ToolTip First Frame", [w] {
        // While playing, play starts again from the beginning.
        if (w->IsPlaying() && w->GetSceneWindow())
            w->GetSceneWindow()->Restart();
        else
            w->GoToFirstFrame();
    }));
    window.InsertElement(std::make_unique<CTrackButton>(
        PlaceX(1), "frame_previous", "ToolTip Previous Frame", [w] { w->GoToPreviousFrame(); }, stopped));
    // Held at the end of play, the scene is not running: the button shows play, and a click plays again.
    const auto running = [w] {
        return w->IsPlaying() && !(w->GetSceneWindow() && w->GetSceneWindow()->GetPreview().GetEndOfPlayHold());
    };
    window.InsertElement(std::make_unique<CTrackSwitch>(
        PlaceX(2), "play", "pause", "ToolTip Play", [w, running] { w->SetPlaying(!running()); }, running));
    window.InsertElement(std::make_unique<CTrackButton>(
        PlaceX(3), "frame_next", "ToolTip Next Frame", [w] { w->GoToNextFrame(); }, stopped));
    window.InsertElement(std::make_unique<CTrackButton>(
        PlaceX(4), "last_frame", "ToolTip Last Frame", [w] { w->GoToLastFrame(); }, stopped));
    window.InsertElement(std::make_unique<CTrackSwitch>(
        PlaceX(5), "loop", nullptr, "ToolTip Repeate", [w] { w->ToggleRepeat(); },
        [] { return GetEditorOptions().repeat; }));
    // The export stops the scene's clock meanwhile, as the File menu's does.
    window.InsertElement(std::make_unique<CTrackButton>(
        PlaceX(6), "export_video", "ToolTip Export", [&commands] { commands.Run(Command::ExportVideo); },
        [w, &document] {
            return SelectionCanBeExported(document) && w->GetSceneWindow() &&
                   w->GetSceneWindow()->GetPreview().GetScene().IsPlayable();
        }));
    window.InsertElement(std::make_unique<CTrackButton>(
        kSettingsPlace, "timeline_settings", "ToolTip Settings",
        [w, &document, getItem] {
            // The items that play with the shown one take its new rate too.
            CDialogTime dialog(document, w->GetTimeline(), getItem(document),
                               w->GetSceneWindow() ? w->GetSceneWindow()->GetPreview().GetScene().ListTimedItems()
                                                   : std::vector<CItem2*>(),
                               w);
            if (dialog.exec() == QDialog::Accepted) {
                document.UpdateViews();
                w->update();
            }
        },
        [w] { return !w->ShowsOwnTimeline(); }));
}

}  // namespace Zuverida
