#pragma once

// The viewport of a composition, as a form over the scene: its four corners can be dragged, each taking its two
// neighbours along so that the rectangle stays upright, and a finished drag gives the timeline that viewport.

#include "editor/shapes/forms/form.h"

namespace Zuverida {

class CTimeline;

class CFormInterest : public CForm {
public:
    /// The timeline must outlive the form.
    explicit CFormInterest(CTimeline& timeline);

    bool IsSavedWithEditor() const override { return false; }
    bool IsEditMode() const override { return false; }
    void SetEditMode(bool) override {}
    /// Only the corners can be picked, never the inside.
    bool IsInside(float, float) override { return false; }
    void Draw(int dx, int dy) override;
    void MoveSelectedPoints(float dx, float dy, int dragged) override;
    void OnEdited(int code) override;

    /// Builds the form from the timeline now; drawing does it too, unless a drag holds it.
    void Rebuild();

private:
    CTimeline& timeline;
};

}  // namespace Zuverida
