#pragma once

#include "editor/widgets/dialog_ext.h"

#include <vector>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace Zuverida {

class CItem2;
class CParticlesDoc;
class CTimeline;

/// The size, frame rate and pixel aspect of a timeline's composition, with the video mode presets to choose them
/// from. "+" keeps the settings as a new preset under a title that the user types, "-" removes the chosen one; the
/// first entry, "Custom", is neither applied nor removed. OK applies the settings; a new rate is one undo step.
///
/// An item's record keeps its rate but neither the composition's size nor its pixel aspect: those last as long as the
/// item, and an undo, a redo or opening the file again gives it the default composition back.
class CDialogComposition : public CDialogExt {
public:
    static constexpr int kMinSide = 1, kMaxSide = 16384;
    static constexpr int kHighestRate = 120;

    /// A new rate goes to `items` with `owner`, as `ApplyTimelineProperties` has them, and lists them in a box.
    CDialogComposition(CParticlesDoc& document, CTimeline& timeline, CItem2* owner, std::vector<CItem2*> items = {},
                       QWidget* parent = nullptr);

    void accept() override;

private:
    void FillPresets();
    /// The preset of the settings shown, else "Custom".
    void SelectPresetOfSettings();
    void OnPreset(int row);
    void OnAddPreset();
    void OnDeletePreset();
    void SetAspect(double aspect);
    double GetAspect() const;

    CParticlesDoc& document;
    CTimeline& timeline;
    CItem2* owner;
    std::vector<CItem2*> items;
    QComboBox* presets = nullptr;
    QPushButton* addPreset = nullptr;
    QPushButton* deletePreset = nullptr;
    QSpinBox* width = nullptr;
    QSpinBox* height = nullptr;
    QSpinBox* rate = nullptr;
    QComboBox* aspect = nullptr;
};

}  // namespace Zuverida
