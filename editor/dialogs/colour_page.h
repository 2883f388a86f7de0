#pragma once

#include "editor/properties/property_page.h"

namespace Zuverida {

class CColorWnd;
class ColourPicker;
class ColourView;
struct CPset;

/// The colour of the selected particle type over its life: the band of its keys, the means to colour and to place the
/// selected key, and the ways in which particles go through the band.
class CDialogColor : public PropertyPage {
public:
    CDialogColor(CParticlesDoc& document, Commands& commands);

    void Refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeKeyEditor();
    QWidget* MakePalette();
    QWidget* MakeRgbValuers();
    QWidget* MakeHsvValuers();
    QWidget* MakePositionValuer();
    QWidget* MakeOptions();
    QWidget* AddView(int id, ColourView* view);
    QWidget* AddPicker(int id, ColourPicker* picker);

    /// Null unless exactly one key is selected.
    CPset* GetSelectedKey() const;
    /// HSV words. Without a key the colour is black, and cannot be set.
    std::uint32_t GetKeyColor() const;
    void SetKeyColor(std::uint32_t hsv);
    /// As typed, where the key keeps what was typed for its colour.
    std::uint32_t GetKeyRgb() const;
    void SetKeyRgb(std::uint32_t rgb);

    /// A press anywhere in the page takes the focus, and with it the Edit commands, from the graph that had it.
    void TakeFocusFromGraphs();

    CColorWnd* band;
};

}  // namespace Zuverida
