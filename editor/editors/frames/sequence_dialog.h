#pragma once

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QLabel;
class QListWidget;

namespace Zuverida {

class CParticlesDoc;
class CParticlesLib;
class CPictureListLib;
class SequencePanel;

/// Gives the pictures of a particle type's current layer a play order of their own: frames are dragged from the upper
/// panel into the lower one, where they can be moved (Ctrl copies) and deleted, and may come several times. A small
/// preview plays the order. OK stores it as one undo step; an empty order plays the frames as they are listed.
class CDialogSequence : public QDialog {
public:
    static constexpr int kAnimationMs = 500;

    /// The type has a current layer.
    CDialogSequence(CParticlesDoc& document, CParticlesLib& type, QWidget* parent = nullptr);

    void accept() override;

private:
    CPictureListLib& GetPictures() const;
    void FillFrames();
    void FillSequence();
    void OnTick();
    void DeleteSelected();

    CParticlesDoc& document;
    CParticlesLib& type;
    QListWidget* frames;
    SequencePanel* sequence;
    QLabel* preview;
    QCheckBox* animate;
    QWidget* deleteButton;
    QTimer timer;
    int animationIndex = 0;
};

}  // namespace Zuverida
