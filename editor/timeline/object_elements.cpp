#include "editor/timeline/object_elements.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/grid/grid_list.h"
#include "editor/timeline/track_window.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/physics_items.h"

#include <QFontMetrics>

#include <functional>

namespace Zuverida {
namespace {

CObstacle* GetObstacle(CParticlesDoc& document)
{
    return dynamic_cast<CObstacle*>(document.GetSelectedObject());
}

CWind* GetWind(CParticlesDoc& document)
{
    return dynamic_cast<CWind*>(document.GetSelectedObject());
}

CCamera* GetCamera(CParticlesDoc& document)
{
    return dynamic_cast<CCamera*>(document.GetSelectedObject());
}

/// Applies a change to the selected item as one step and lets the views follow; nothing without a selection.
void Edit(CParticlesDoc& document, const std::function<void(CItem2&)>& change)
{
    CItem2* item = document.GetSelectedObject();
    if (!item)
        return;
    {
        const UndoScope step(document);
        change(*item);
    }
    document.UpdateViews();
}

/// A list whose choice is applied to the selected item.
class CObjectList : public CElementList {
public:
    CObjectList(CParticlesDoc& document, int id, int x, int y, int cx, int cy,
                std::function<void(CItem2&, double)> apply)
        : CElementList(id, x, y, cx, cy), document(document), apply(std::move(apply))
    {
        textColour = QColor(0, 0, 160);
    }

    void SetCurSel(int index) override
    {
        CElementList::SetCurSel(index);
        if (refreshing || index < 0 || index >= GetItemCount())
            return;
        const double value = GetItem(index).value;
        Edit(document, [&](CItem2& item) { apply(item, value); });
    }

    /// Chooses without changing the item.
    void Show(int index)
    {
        refreshing = true;
        SetCurSel(index);
        refreshing = false;
    }

private:
    CParticlesDoc& document;
    std::function<void(CItem2&, double)> apply;
    bool refreshing = false;
};

/// A check whose click is applied to the selected item.
class CObjectCheck : public CElementCheckBox {
public:
    CObjectCheck(CParticlesDoc& document, int id, int x, int y, int side, const QString& label, const QFont& font,
                 std::function<void(CItem2&, bool)> apply)
        : CElementCheckBox(id, x, y, side, label, font), document(document), apply(std::move(apply))
    {
    }

    void OnClick(int, int) override
    {
        const bool on = pressed;
        Edit(document, [&](CItem2& item) { apply(item, on); });
    }

private:
    CParticlesDoc& document;
    std::function<void(CItem2&, bool)> apply;
};

}  // namespace

ObjectElements AddObjectElements(CTrackWnd& window)
{
    CParticlesDoc& document = window.GetDocument();
    const QFont font = window.font();
    const auto add = [&](std::unique_ptr<ELEMENT> element) {
        element->Show(false);
        element->Enable(false);
        return &window.InsertElement(std::move(element));
    };
    ObjectElements elements;
    // The three names of the shapes differ with the side; the kind number stays.
    elements.shapeList = static_cast<CElementList*>(
        add(std::make_unique<CObjectList>(document, kObstacleShapeList, 0, 0, 180, 14, [](CItem2& item, double value) {
            if (auto* obstacle = dynamic_cast<CObstacle*>(&item))
                obstacle->shape = static_cast<ObstacleForm>(static_cast<int>(value));
        })));
    elements.shapeList->separatorAfterFirst = false;
    elements.physics3d = static_cast<CElementCheckBox*>(add(std::make_unique<CObjectCheck>(
        document, kPhysics3dCheck, 0, 0, 14, Text("Obstacle_3d"), font, [](CItem2& item, bool) {
            if (auto* obstacle = dynamic_cast<CObstacle*>(&item))
                obstacle->is3d = !obstacle->is3d;
            else if (auto* wind = dynamic_cast<CWind*>(&item))
                wind->is3d = !wind->is3d;
        })));
    elements.cameraList = static_cast<CElementList*>(
        add(std::make_unique<CObjectList>(document, kCameraList, 24, 22, 85, 16, [](CItem2& item, double value) {
            item.cameraId = static_cast<int>(value);
        })));
    elements.cameraList->hint = Text("ToolTip Camera");
    elements.customCamera = static_cast<CElementCheckBox*>(add(std::make_unique<CObjectCheck>(
        document, kCustomCameraCheck, 5, 22, 16, QString(), font, [](CItem2& item, bool on) { item.useCamera = on; })));
    elements.customCamera->hint = Text("CustomCamera");
    elements.emittersForCamera = static_cast<CElementList*>(add(std::make_unique<CObjectList>(
        document, kEmittersForCameraList, 134, 13, 160, 16, [](CItem2& item, double value) {
            if (auto* camera = dynamic_cast<CCamera*>(&item))
                camera->setting = static_cast<int>(value);
        })));
    elements.emittersForCamera->hint = Text("ToolTip CameraEmitter");
    elements.viewportBackground = static_cast<CElementCheckBox*>(add(std::make_unique<CObjectCheck>(
        document, kViewportBackgroundCheck, 114, 26, 12, Text("ViewportBackground"), font, [](CItem2& item, bool) {
            if (auto* camera = dynamic_cast<CCamera*>(&item))
                camera->sizeFromBackground = !camera->sizeFromBackground;
        })));
    return elements;
}

void ObjectElements::Refresh(CTrackWnd& window) const
{
    CParticlesDoc& document = window.GetDocument();
    CItem2* item = document.GetSelectedObject();
    CObstacle* obstacle = GetObstacle(document);
    CWind* wind = GetWind(document);
    CCamera* camera = GetCamera(document);
    const auto show = [](ELEMENT& element, bool on) {
        element.Show(on);
        element.Enable(on);
    };

    shapeList->SetCurSel(-1);
    while (shapeList->GetItemCount() > 0)
        shapeList->DeleteItem(0);
    if (obstacle) {
        const char* names2d[] = {"Obstacle_Circle", "Obstacle_Segment", "Obstacle_Rectangle"};
        const char* names3d[] = {"Obstacle_Sphere", "Obstacle_Plane", "Obstacle_Parallelepiped"};
        for (int index = 0; index < 3; ++index)
            shapeList->AddItem(Text(obstacle->is3d ? names3d[index] : names2d[index]), index);
        static_cast<CObjectList*>(shapeList)->Show(static_cast<int>(obstacle->shape));
    }
    physics3d->label = Text(obstacle ? "Obstacle_3d" : "Wind_3d");
    physics3d->pressed = obstacle ? obstacle->is3d : wind && wind->is3d;
    viewportBackground->pressed = camera && camera->sizeFromBackground;
    show(*viewportBackground, camera);

    auto& emitters = static_cast<CObjectList&>(*emittersForCamera);
    while (emitters.GetItemCount() > 0)
        emitters.DeleteItem(0);
    if (camera) {
        emitters.AddItem(Text("CameraEmitter_None"), kNoCamera);
        int chosen = 0;
        for (const CItem2* candidate : document.GetRootFolder().Items())
            if (candidate->IsParticleSystem()) {
                emitters.AddItem(ToQt(candidate->name), candidate->GetId());
                if (candidate->GetId() == camera->setting)
                    chosen = emitters.GetItemCount() - 1;
            }
        emitters.Show(chosen);
    }
    show(emitters, camera);

    // Any other item may be seen through one of the document's cameras.
    auto& cameras = static_cast<CObjectList&>(*cameraList);
    while (cameras.GetItemCount() > 0)
        cameras.DeleteItem(0);
    if (item && !obstacle && !wind && !camera) {
        int chosen = 0;
        for (const CItem2* candidate : document.GetRootFolder().Items())
            if (candidate->IsCamera()) {
                if (cameras.GetItemCount() == 0)
                    cameras.AddItem(Text("Camera_None"), kNoCamera);
                cameras.AddItem(ToQt(candidate->name), candidate->GetId());
                if (candidate->GetId() == item->cameraId)
                    chosen = cameras.GetItemCount() - 1;
            }
        if (cameras.GetItemCount() > 0)
            cameras.Show(chosen);
    }
    const bool choosesCamera = cameras.GetItemCount() > 0;
    show(cameras, choosesCamera);
    // A camera is seen through itself, or from outside, where its axes move it. Seen through no camera, an item is
    // not seen through one, whatever its flag keeps for the next choice.
    show(*customCamera, choosesCamera || camera);
    if (camera) {
        customCamera->pressed = camera->useCamera;
    } else if (choosesCamera) {
        const bool hasCamera = cameras.GetCurSel() > 0;
        customCamera->Enable(hasCamera);
        customCamera->pressed = hasCamera && item->useCamera;
    }
    window.update();
}

}  // namespace Zuverida
