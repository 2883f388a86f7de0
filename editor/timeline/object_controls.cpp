#include "editor/timeline/object_controls.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/physics_items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>

namespace Zuverida {

ObjectControls::ObjectControls(CParticlesDoc& document, QWidget* parent) : QWidget(parent), document(document)
{
    setObjectName("ObjectControls");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    shape = new QComboBox(this);
    shape->setObjectName("obstacle shape");
    // The 3D names are longer than the 2D ones.
    shape->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    side3d = new QCheckBox(this);
    side3d->setObjectName("3d");
    viewportBackground = new QCheckBox(Text("ViewportBackground"), this);
    viewportBackground->setObjectName("viewport background");
    cameraEmitter = new QComboBox(this);
    cameraEmitter->setObjectName("camera emitter");
    cameraEmitter->setToolTip(Text("ToolTip CameraEmitter"));
    cameraEmitter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    camera = new QComboBox(this);
    camera->setObjectName("camera");
    camera->setToolTip(Text("ToolTip Camera"));
    camera->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    customCamera = new QCheckBox(Text("CustomCamera"), this);
    customCamera->setObjectName("custom camera");
    for (QWidget* control :
         std::initializer_list<QWidget*>{customCamera, camera, shape, side3d, viewportBackground, cameraEmitter})
        row->addWidget(control);
    row->addStretch();

    connect(shape, &QComboBox::activated, this, [this](int index) {
        Edit([index](CItem2& item) { static_cast<CObstacle&>(item).shape = static_cast<ObstacleForm>(index); });
    });
    connect(side3d, &QCheckBox::clicked, this, [this](bool on) {
        Edit([on](CItem2& item) {
            if (auto* obstacle = dynamic_cast<CObstacle*>(&item))
                obstacle->is3d = on;
            else if (auto* wind = dynamic_cast<CWind*>(&item))
                wind->is3d = on;
        });
    });
    connect(viewportBackground, &QCheckBox::clicked, this,
            [this](bool on) { Edit([on](CItem2& item) { static_cast<CCamera&>(item).sizeFromBackground = on; }); });
    connect(cameraEmitter, &QComboBox::activated, this, [this](int index) {
        const int id = cameraEmitter->itemData(index).toInt();
        Edit([id](CItem2& item) { static_cast<CCamera&>(item).setting = id; });
    });
    connect(camera, &QComboBox::activated, this, [this](int index) {
        const int id = camera->itemData(index).toInt();
        Edit([id](CItem2& item) { item.cameraId = id; });
    });
    connect(customCamera, &QCheckBox::clicked, this,
            [this](bool on) { Edit([on](CItem2& item) { item.useCamera = on; }); });
    connect(&document, &CParticlesDoc::ViewsOutdated, this, &ObjectControls::Refresh);
    connect(&document, &CParticlesDoc::StateChanged, this, &ObjectControls::Refresh);
    Refresh();
}

CItem2* ObjectControls::GetItem() const
{
    return document.GetSelectedObject();
}

void ObjectControls::Edit(const std::function<void(CItem2&)>& change)
{
    CItem2* item = GetItem();
    if (refreshing || !item)
        return;
    {
        const UndoScope step(document);
        change(*item);
    }
    document.UpdateViews();
}

void ObjectControls::Refresh()
{
    refreshing = true;
    CItem2* item = GetItem();
    auto* obstacle = dynamic_cast<CObstacle*>(item);
    auto* wind = dynamic_cast<CWind*>(item);
    auto* cameraItem = dynamic_cast<CCamera*>(item);

    shape->setVisible(obstacle);
    if (obstacle) {
        const char* names2d[] = {"Obstacle_Circle", "Obstacle_Segment", "Obstacle_Rectangle"};
        const char* names3d[] = {"Obstacle_Sphere", "Obstacle_Plane", "Obstacle_Parallelepiped"};
        shape->clear();
        for (int index = 0; index < 3; ++index)
            shape->addItem(Text(obstacle->is3d ? names3d[index] : names2d[index]));
        shape->setCurrentIndex(static_cast<int>(obstacle->shape));
    }
    side3d->setVisible(obstacle || wind);
    side3d->setText(Text(obstacle ? "Obstacle_3d" : "Wind_3d"));
    side3d->setChecked(obstacle ? obstacle->is3d : wind && wind->is3d);
    viewportBackground->setVisible(cameraItem);
    viewportBackground->setChecked(cameraItem && cameraItem->sizeFromBackground);
    cameraEmitter->setVisible(cameraItem);
    if (cameraItem) {
        cameraEmitter->clear();
        cameraEmitter->addItem(Text("CameraEmitter_None"), kNoCamera);
        for (const CItem2* candidate : document.GetRootFolder().Items()) {
            if (!candidate->IsParticleSystem())
                continue;
            cameraEmitter->addItem(ToQt(candidate->name), candidate->GetId());
            if (candidate->GetId() == cameraItem->setting)
                cameraEmitter->setCurrentIndex(cameraEmitter->count() - 1);
        }
    }

    // Any other item may be seen through one of the document's cameras.
    std::vector<const CItem2*> cameras;
    if (item && !obstacle && !wind && !cameraItem)
        for (const CItem2* candidate : document.GetRootFolder().Items())
            if (candidate->IsCamera())
                cameras.push_back(candidate);
    const bool choosesCamera = !cameras.empty();
    camera->setVisible(choosesCamera);
    // A camera is seen through itself, or from outside, where its axes move it.
    customCamera->setVisible(choosesCamera || cameraItem);
    if (cameraItem) {
        customCamera->setEnabled(true);
        customCamera->setChecked(cameraItem->useCamera);
    }
    if (choosesCamera) {
        camera->clear();
        camera->addItem(Text("Camera_None"), kNoCamera);
        for (const CItem2* candidate : cameras) {
            camera->addItem(ToQt(candidate->name), candidate->GetId());
            if (candidate->GetId() == item->cameraId)
                camera->setCurrentIndex(camera->count() - 1);
        }
        // Seen through no camera, the item is not seen through one, whatever its flag keeps for the next choice.
        const bool hasCamera = camera->currentIndex() > 0;
        customCamera->setEnabled(hasCamera);
        customCamera->setChecked(hasCamera && item->useCamera);
    }

    setVisible(obstacle || wind || cameraItem || choosesCamera);
    refreshing = false;
}

}  // namespace Zuverida
