#pragma once

#include "editor/content/previews/preview_meshes.h"
#include "editor/dialogs/pivots/pivot3d_view.h"
#include "editor/sceneview/scene_window.h"
#include "editor/shapes/forms/emitter_form.h"
#include "engine/base/math.h"
#include "engine/model/emitter/type_settings.h"
#include "engine/runtime/physics/obstacle_geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Zuverida {

class CDimension;
class CParticlesLib;
struct RuntimeEnvironment;

/// The test obstacle that a type's physics-size record describes, about the origin: a circle or a chain of four
/// segments in 2D; in 3D a box of twelve triangles, or a sphere (a circle when `sphere` is false, for a flat emitter).
/// A rectangle or box is turned about z by 180 degrees less its angle.
OBSTACLE_SHAPE_DATA BuildTestObstacle(const PARTICLE_PHYSIC_SIZE& record, bool is3d, bool sphere);

/// The lines that outline that obstacle: the four sides of a rectangle, a circle of many segments; in 3D `grid`
/// slices of a box along each axis, or `grid` rings of a sphere about each of two axes.
std::vector<std::pair<VECTOR3, VECTOR3>> GetTestObstacleOutline(const PARTICLE_PHYSIC_SIZE& record, bool is3d,
                                                                bool sphere);

/// The form of the emitter in the physics-size test scene, over the bare track that the emitter plays on there: it
/// only moves the track, and after each change says where the track went, so that the dialog can store that as the
/// emitter's position.
class CFormEmitterObstacle : public CFormPivot3d {
public:
    using CFormPivot3d::CFormPivot3d;
};

/// The test scene of the physics-size dialog: the emitter plays in it beside the obstacle of the type's record, which
/// its particles of that type hit with their physics size. The obstacle stands at the origin and is made again
/// whenever the record's shape changes or the scene has lost it, as after a restart; its outline is drawn over the
/// scene. There is no grid. Dragging the emitter's point with the left button, or its form, moves the emitter; the
/// mouse edits nothing else, so that every move goes through the dialog's record.
class CTVPhysicSize : public CTV {
public:
    /// `sphere`: a 3D obstacle that is not a box is a sphere, and not a flat circle.
    CTVPhysicSize(ScenePreview& preview, CParticlesLib& type, const PARTICLE_PHYSIC_SIZE& record, bool is3d,
                  bool sphere, QWidget* parent = nullptr);
    ~CTVPhysicSize() override;

    /// Called with the emitter's position, relative to the obstacle, during a drag.
    std::function<void(VECTOR3)> onEmitterDragged;

    bool UsesDepthBuffer() const override { return is3d; }
    bool ShowsEmitterForm() const override { return false; }
    bool EditsShownItem() const override { return false; }
    void Advance(double rate) override;

    /// Makes the obstacle again now when the scene has none, or when the record's shape has changed since.
    void UpdateObstacle();
    /// The slot of the obstacle in the scene's environment, while the type's running particles are attached to it.
    std::optional<int> GetAttachedObstacle() const;
    /// The running particles of the type; null while the scene does not play it.
    CDimension* FindRunningType() const;

    /// The type's model with the physics radius: a green wire sphere of `radius` in seven segments and a red cross
    /// about the type's 3D pivot, seen from the front, the model a fifth as wide as the picture. The sphere grows with
    /// the model; the cross keeps its size. `pixelRatio` real pixels for each of `size`; null where there is no OpenGL.
    QImage RenderPreviewBitmap(const CModelMesh& model, float radius, QSize size, double pixelRatio = 1);

protected:
    void DrawStatistics(QPainter& painter, const SceneView& view) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RemoveObstacle();

    CParticlesLib& type;
    const PARTICLE_PHYSIC_SIZE& record;
    bool is3d;
    bool sphere;
    /// What the obstacle was made of, and where.
    std::optional<PARTICLE_PHYSIC_SIZE> built;
    std::weak_ptr<RuntimeEnvironment> builtIn;
    int slot = 0;
    struct Drag {
        QPointF from;
        VECTOR3 start;
    };
    std::optional<Drag> drag;
};

}  // namespace Zuverida
