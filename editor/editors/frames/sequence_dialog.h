#pragma once

#include <QDialog>
#include <QTimer>

#include <memory>

class QCheckBox;
class QLabel;

namespace Zuverida {

class ATreeBlank;
class CManagerFrame;
class CParticlesDoc;
class CParticlesLib;
class CPictureListLib;
class GroupFrame;

/// Gives the pictures of a particle type's current layer a play order of their own: frames are dragged from the upper
/// panel into the lower one, where they can be moved (Ctrl copies) and deleted, and may come several times. A small
/// preview plays the order. OK stores it as one undo step; an empty order plays the frames as they are listed.
class CDialogSequence : public QDialog {
public:
    static constexpr int kAnimationMs = 500;

    /// The type has a current layer.
    CDialogSequence(CParticlesDoc& document, CParticlesLib& type, QWidget* parent = nullptr);
    ~CDialogSequence() override;

    ATreeBlank& GetFramesPanel() const;
    ATreeBlank& GetSequencePanel() const;

    /// The selected cells of `source` are dropped at `point` of the sequence panel: before the cell there, which they
    /// replace unless `copy`; moved when they come from the sequence itself, unless `copy`.
    void DropFrames(QPoint point, ATreeBlank& source, bool copy);
    void DeleteSelected();

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CPictureListLib& GetPictures() const;
    void OnTick();
    /// The picture of that cell of the order, or none.
    void ShowPreview(int cell);
    /// Removes the entries of these cells of the sequence, and their cells.
    void RemoveCells(std::vector<int> cells);

    CParticlesDoc& document;
    CParticlesLib& type;
    std::unique_ptr<GroupFrame> framesGroup;
    std::unique_ptr<GroupFrame> sequenceGroup;
    CManagerFrame* frames;
    CManagerFrame* sequence;
    QLabel* preview;
    QCheckBox* animate;
    QWidget* deleteButton;
    QWidget* deleteLabel;
    QTimer timer;
    int animationIndex = 0;
};

}  // namespace Zuverida
