#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace Zuverida {

class CItem2;
class CParticlesDoc;

/// The controls above the track window that edit the selected item itself: an obstacle's shape and its 3D side, a
/// wind's 3D side, a camera's viewport taken from the background and the emitter it is meant for, and the camera
/// through which any other item is seen.
/// Only those that fit the selection are shown, and none for other items; each change is one undo step.
class ObjectControls : public QWidget {
public:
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
    /// The emitter that a camera is meant for.
    QComboBox* cameraEmitter = nullptr;
    /// The camera through which an effect is seen, and whether it is.
    QComboBox* camera = nullptr;
    QCheckBox* customCamera = nullptr;
    bool refreshing = false;
};

}  // namespace Zuverida
