#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace Zuverida {

class CItem2;
class CParticlesDoc;

/// The controls beside the track window that edit the selected item itself: an obstacle's shape and its 3D side, a
/// wind's 3D side, a camera's viewport taken from the background, and the camera through which an effect is seen.
/// Only those that fit the selection are shown; each change is one undo step. It places itself in the band above the
/// rows of the track window that it is given as its parent.
class ObjectControls : public QWidget {
public:
    /// Where it stands in that band.
    static constexpr QPoint kPlace{160, 1};

    explicit ObjectControls(CParticlesDoc& document, QWidget* parent = nullptr);

    /// Shows the controls of the document's selection.
    void Refresh();

private:
    CItem2* GetItem() const;
    /// Applies a change to the selected item as one step, and lets the views follow.
    void Edit(const std::function<void(CItem2&)>& change);

    CParticlesDoc& document;
    QComboBox* shape = nullptr;
    QCheckBox* side3d = nullptr;
    QCheckBox* viewportBackground = nullptr;
    QComboBox* camera = nullptr;
    QCheckBox* useCamera = nullptr;
    bool refreshing = false;
};

}  // namespace Zuverida
