#include "editor/editors/frames/model_page.h"

#include "editor/base/language.h"
#include "editor/content/file_helpers.h"
#include "editor/content/model_files.h"
#include "editor/content/previews/preview_meshes.h"
#include "editor/content/source_files.h"
#include "editor/dialogs/colour_sets/colour_sets_dialog.h"
#include "editor/dialogs/pivots/pivot3d_dialog.h"
#include "editor/widgets/small_controls.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

namespace Zuverida {

CDialogMesh::CDialogMesh(CParticlesDoc& document) : FramesPage(document), view(new BitmapView(this))
{
    view->setObjectName("1480");
    const Captions captions{
        .load = "Load mesh",
        .save = "Save mesh",
        .deleteFrame = "Delete frame mesh",
        .deleteAll = "Delete all meshes",
        .reload = "Update models",
        .frames = "List frame mesh",
        .overLife = "Frame on Live Model",
        .randomStart = "Random Start Frame Model",
        .speed = "Speed frame2 Model",
    };
    const Timing timing{
        .overLife = controls.TypeField(&ParticleSettings::modelFrameOnLife),
        .randomStart = controls.TypeField(&ParticleSettings::randomStartModel),
        .speed = controls.TypeField(&ParticleSettings::modelSpeedFrom),
        .hasSpeedRange = controls.TypeField(&ParticleSettings::modelSpeedRange),
        .maxSpeed = controls.TypeField(&ParticleSettings::modelSpeedTo),
    };
    QGridLayout& grid = Build(view, captions, timing);

    const QStringList orientations =
        Texts({"Orientation camera NO", "Orientation camera Full", "Orientation camera Partial"});
    AddListRow(grid, "Orientation on camera",
               controls.AddComboBox(1043, orientations, controls.TypeField(&ParticleSettings::cameraOrientation)));
    AddListRow(grid, "Mesh forward axis",
               controls.AddComboBox(1645, {"+X", "+Y", "+Z"}, controls.TypeField(&ParticleSettings::axis)));
    AddColourSetsButton(grid);
    AddHint(grid);
}

void CDialogMesh::AddColourSetsButton(QGridLayout& grid)
{
    auto* button = new QPushButton(Text("VertexesColor"), this);
    button->setObjectName("1596");
    grid.addWidget(button, grid.rowCount(), 0, 1, 2, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this,
            [this] { RunColourSetsDialog(document, GetType().colourSets, GetType().models, this); });
    // Both stay enabled on an editable page without models, where a click does nothing.
    controls.EnableWhen(button, [this] { return IsEditable(); });

    auto* pivot = new QPushButton(Text("Ref. point model"), this);
    pivot->setObjectName("1137");
    grid.addWidget(pivot, grid.rowCount() - 1, 1, Qt::AlignLeft);
    connect(pivot, &QPushButton::clicked, this, [this] { RunPivot3dDialog(document, this); });
    controls.EnableWhen(pivot, [this] { return IsEditable(); });
}

void CDialogMesh::AddListRow(QGridLayout& grid, const char* labelKey, QWidget* list)
{
    const int row = grid.rowCount();
    QWidget* label = new QLabel(Text(labelKey), this);
    grid.addWidget(label, row, 0);
    grid.addWidget(list, row, 1);
    for (QWidget* control : {label, list})
        controls.EnableWhen(control, [this] { return IsEditable(); });
}

void CDialogMesh::AddHint(QGridLayout& grid)
{
    auto* hint = new QLabel(this);
    grid.addWidget(hint, grid.rowCount(), 0, 1, 2);
    controls.OnRefresh(hint, [this, hint] {
        hint->setText(Text(GetType().IsStripMode() ? "No models on strips" : "No models in 2D"));
        hint->setVisible(!IsEditable());
    });
}

CListLib* CDialogMesh::GetFrames() const
{
    return &GetType().models;
}

CManager& CDialogMesh::GetStore() const
{
    return document.File().Resources().models;
}

void CDialogMesh::UpdatePreview()
{
    if (const MESH_MODEL* model = GetType().models.GetFrameModel())
        view->SetBitmap(RenderModelToBitmap(*model, kPreviewSize, IsEditable() ? Qt::black : Qt::darkGray));
    else
        view->Clear();
}

bool CDialogMesh::IsEditable() const
{
    return !GetType().IsStripMode() && GetType().GetOwner().Is3d(false);
}

FileRequest CDialogMesh::GetLoadRequest() const
{
    return {.slot = FolderSlot::LoadParticleModels, .filter = MakeFileFilter(FileFilter::Models), .extension = "fbx"};
}

bool CDialogMesh::Load(const QStringList& paths, FrameLoading loading)
{
    return LoadModelFiles(document, GetType(), paths, loading);
}

bool CDialogMesh::Reload()
{
    return ReloadModels(document, GetType());
}

void CDialogMesh::Save() const
{
    SaveCurrentModelFile(GetType().models);
}

bool CDialogMesh::LinkToStore(int id)
{
    return LinkStoredModels(document, GetType(), id);
}

}  // namespace Zuverida
