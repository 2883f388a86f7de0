#pragma once

#include "engine/model/emitter/particle_settings.h"

#include <QDialog>

#include <vector>

class QLabel;

namespace Zuverida {

class CParticlesDoc;
class Filer;
class CParticlesLib;
class TextureViewWithPivot;

/// The point about which the pictures of a particle type turn, set by clicking the picture or with the arrow keys
/// (ten pixels a press with Shift). Apply shows it in the scene at once; the opener keeps or drops it.
class CDialogPivot : public QDialog {
public:
    /// `picture` is the one that the type shows now; null for none.
    CDialogPivot(CParticlesDoc& document, CParticlesLib& type, const Filer* picture, QWidget* parent = nullptr);

    PicturePivot GetPivot() const { return pivot; }
    /// From the view's centre, in its pixels, to the picture's pixels from the picture's centre.
    QPoint ViewToPicture(QPoint fromCentre) const;

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    /// The arrow keys move the mark whichever control has the focus, even a button that would take them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Whether the key was an arrow, which moved the mark by every arrow held down, so that two of them move it
    /// aslant.
    bool MoveByKey(const QKeyEvent& key);
    /// Notes an arrow that is let go; whether the key was one.
    bool ReleaseArrow(const QKeyEvent& key);
    void MovePivotMark(PicturePivot to);
    void Apply();

    CParticlesDoc& document;
    CParticlesLib& type;
    PicturePivot pivot;
    TextureViewWithPivot* view;
    QLabel* reference;
    QLabel* mouse;
    /// The arrow keys held down, as far as this dialog has seen them go down and come up.
    std::vector<int> heldArrows;
};

/// The Ref.point button of the pictures page: one undo step when the pivot changed, and none on Cancel.
void RunPivotDialog(CParticlesDoc& document, const Filer* picture, QWidget* parent);

}  // namespace Zuverida
