#pragma once

#include "editor/widgets/dialog_ext.h"
#include "engine/model/items/item_settings.h"

#include <QTimer>

#include <memory>

class QPushButton;

namespace Zuverida {

class CItem2;
class CSceneToolbar;
class CTVBBox;
class DialogScope;
class LargestBoxRun;
class ScenePreview;

/// Finds the largest box that the particles of an item fill while it plays, in passes that the record describes, and
/// lets the user type the box and a margin. It edits a copy; the opener keeps it or drops it.
///
/// The item plays in a scene window of the dialog's own, with the outline of the box over it. There it plays at the
/// origin, on a bare track that `scope` puts in place of its own while the dialog is open. A calculation steps that
/// scene, so that the user watches the box grow around what is measured.
class CDialogBBox : public CDialogValuer {
public:
    CDialogBBox(CParticlesDoc& document, DialogScope& scope, CItem2& item, const BBOX_SETTINGS& settings,
                QWidget* parent = nullptr);
    ~CDialogBBox() override;

    const BBOX_SETTINGS& GetSettings() const { return settings; }
    bool IsCalculating() const { return run != nullptr; }
    /// The calculation that runs; null when none does.
    const LargestBoxRun* GetRun() const { return run.get(); }
    CTVBBox& GetSceneWindow() const { return *sceneWindow; }
    /// Starts a calculation, or stops the one that runs.
    void ToggleCalculation();

private:
    void Advance();
    /// Whether the window in front is the main frame or one that it owns, as this dialog; not while another program is.
    bool IsMainFrameInFront() const;
    void StopCalculation();

    CItem2& item;
    BBOX_SETTINGS settings;
    std::unique_ptr<LargestBoxRun> run;
    QTimer ticks;
    /// The outline follows typed values within this time.
    QTimer outlineTicks;
    std::unique_ptr<ScenePreview> preview;
    CTVBBox* sceneWindow;
    CSceneToolbar* toolbar;
    QPushButton* calculate;
};

/// Whether `item` plays any emitter: an emitter, or an animated folder that holds one at some depth. A plain folder
/// shows nothing, and cameras, obstacles or empty folders have no particles to measure.
bool PlaysEmitters(const CItem2& item);

/// The Maximal BBox command: one undo step when OK changed the selected item's record, and none otherwise.
void RunBBoxDialog(CParticlesDoc& document, QWidget* parent);

}  // namespace Zuverida
