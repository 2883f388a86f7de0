#pragma once

#include "editor/widgets/control_valuer.h"

namespace Zuverida {

class Commands;

/// One tab at the top of the properties pane. It is made when it is first shown, and shows whatever is selected.
/// The tab area is as high as the page's layout asks; lay it out for a width of about 440 pixels.
class PropertyPage : public QWidget {
public:
    explicit PropertyPage(CParticlesDoc& document) : document(document) {}

    /// Fills the page from the selection, with undo suspended. Called only while its row of the page table accepts the
    /// selection, and the page is the one in front or is about to be offered files.
    virtual void Refresh() { controls.Refresh(); }
    /// Whether the page takes some of the files dropped elsewhere, as on the graph windows.
    virtual bool TakesFiles(const QStringList&) const { return false; }
    virtual void TakeFiles(const QStringList&) {}
    /// The selection or the model is about to be another: forget pointers into it and drop any gesture.
    virtual void DropModel() {}

protected:
    CParticlesDoc& document;
    CControlValuer controls{*this, &document};
};

}  // namespace Zuverida
