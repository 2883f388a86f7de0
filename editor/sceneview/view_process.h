#pragma once

#include "editor/sceneview/preview/scene_preview.h"

#include <QWidget>

namespace Zuverida {

class Commands;
class CTV;

/// The pane of the scene. It owns the preview of the document and the window that shows it, carries out the
/// commands of the Scene menu, and takes dropped files as backgrounds.
class CViewProcess : public QWidget {
public:
    CViewProcess(CParticlesDoc& document, Commands& commands, QWidget* parent = nullptr);
    ~CViewProcess() override;

    ScenePreview& GetPreview() { return preview; }
    CTV& GetSceneView() const { return *sceneWindow; }

    QSize sizeHint() const override { return {640, 480}; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BindPlayback(Commands& commands);
    void BindDisplayOptions(Commands& commands);
    void OnResetScene();
    /// The emitter or folder that a dropped file becomes the background of, if one is shown.
    CItem2* GetDropTarget() const;

    ScenePreview preview;
    std::unique_ptr<CTV> sceneWindow;
};

}  // namespace Zuverida
