#include "editor/editors/frames/picture_page.h"

#include "editor/dialogs/pivots/pivot_dialog.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/content/file_helpers.h"
#include "editor/content/material_layer.h"
#include "editor/content/picture_files.h"
#include "editor/content/previews/texture_view.h"
#include "editor/content/source_files.h"
#include "editor/editors/frames/sequence_dialog.h"
#include "editor/editors/materials/material_editor_dialog.h"
#include "engine/base/file_names.h"
#include "engine/model/emitter/particle_type.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Zuverida {
namespace {

struct FlipMode {
    const char* textKey;
    bool x, y, random;
};

constexpr FlipMode kFlipModes[] = {
    {"Flip_No", false, false, false},     {"Flip_X", true, false, false},       {"Flip_Y", false, true, false},
    {"Flip_XY", true, true, false},       {"Flip_X_Random", true, false, true}, {"Flip_Y_Random", false, true, true},
    {"Flip_XY_Random", true, true, true},
};

int FlipModeFromFlags(const PICTURE_DATA& data)
{
    const auto found = std::ranges::find_if(kFlipModes, [&](const FlipMode& mode) {
        return mode.x == data.flipX && mode.y == data.flipY && mode.random == data.randomFlip;
    });
    return found == std::end(kFlipModes) ? 0 : static_cast<int>(found - kFlipModes);
}

void SetFlipMode(PICTURE_DATA& data, const FlipMode& mode)
{
    data.flipX = mode.x;
    data.flipY = mode.y;
    data.randomFlip = mode.random;
}

/// So that a long item is cut off instead of widening the page.
void LetShrink(QComboBox& list)
{
    list.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list.setMinimumContentsLength(8);
}

}  // namespace

template <typename Field>
ValueBinding CDialogShape::BindLayer(Field PICTURE_DATA::*field)
{
    return BindField([ this, field ]() -> auto& { return GetPictureData().*field; });
}

CDialogShape::CDialogShape(CParticlesDoc& document) : FramesPage(document), view(new TextureView(this))
{
    view->setObjectName("1002");
    const Captions captions{
        .load = "Load shape",
        .save = "Save shape",
        .deleteFrame = "Delete frame",
        .deleteAll = "Delete all frames",
        .reload = "Update textures",
        .frames = "List frame",
        .overLife = "Frame on Live",
        .randomStart = "Random Start Frame",
        .speed = "Speed frame2",
    };
    const Timing timing{
        .overLife = BindLayer(&PICTURE_DATA::overLife),
        .randomStart = BindLayer(&PICTURE_DATA::randomStart),
        .speed = BindLayer(&PICTURE_DATA::rateMin),
        .hasSpeedRange = BindLayer(&PICTURE_DATA::randomRate),
        .maxSpeed = BindLayer(&PICTURE_DATA::rateMax),
    };
    QGridLayout& grid = Build(view, captions, timing);
    AddLookRow(grid);
    AddLayerRow(grid);
    AddPivotButton(grid);
    // Update textures is offered for a material of the type's own only.
    controls.ShowWhen(findChild<QWidget*>("1315"), [this] { return !HasSharedMaterial(); });
}

void CDialogShape::AddPivotButton(QGridLayout& grid)
{
    auto* button = new QPushButton(Text("Ref. point"), this);
    button->setObjectName("1137");
    grid.addWidget(button, grid.rowCount(), 0, 1, 2, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this,
            [this] { RunPivotDialog(document, GetFrames() ? GetFrames()->GetFiler() : nullptr, this); });
}

void CDialogShape::AddLookRow(QGridLayout& grid)
{
    const auto updateViews = [this] { document.UpdateViews(); };

    QStringList flipTexts;
    for (const FlipMode& mode : kFlipModes)
        flipTexts << Text(mode.textKey);
    const ValueBinding flipMode{
        [this] { return FlipModeFromFlags(GetPictureData()); },
        [this](double index) { SetFlipMode(GetPictureData(), kFlipModes[TruncateToInt(index)]); }};
    QComboBox* flip = controls.AddComboBox(1640, flipTexts, flipMode.Then(updateViews));
    controls.EnableWhen(flip, [this] { return GetFrameCount() > 0; });

    QComboBox* blending =
        controls.AddComboBox(1641, Texts({"Blending_Normal", "Blending_Add", "Blending_Opacity", "Blending_Mask"}),
                             BindLayer(&PICTURE_DATA::blending).Then(updateViews));
    controls.EnableWhen(blending, [this] { return GetFrames() != nullptr; });

    auto* sequence = new QPushButton(Text("Sequence Editor Button"), this);
    sequence->setObjectName("1606");
    connect(sequence, &QPushButton::clicked, this, [this] {
        CDialogSequence dialog(document, GetType(), this);
        dialog.exec();
    });
    controls.EnableWhen(sequence, [this] { return GetFrameCount() > 1; });

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Text("Blending label")));
    row->addWidget(blending, 1);
    row->addWidget(flip, 1);
    grid.addLayout(row, 0, 0, 1, 2);
    grid.addWidget(sequence, 2, 0, 1, 2, Qt::AlignLeft);
}

void CDialogShape::AddLayerRow(QGridLayout& grid)
{
    const auto getMaterial = [this] { return GetType().materialLink.Resolve(); };
    const ValueBinding currentLayer{[=] { return getMaterial() ? getMaterial()->currentLayer : -1; },
                                    [=](double index) { getMaterial()->currentLayer = TruncateToInt(index); }};
    QComboBox* layers = controls.AddComboBox(1584, {}, currentLayer.Then([this] { Refresh(); }));
    LetShrink(*layers);
    auto* editor = new QPushButton(this);
    editor->setObjectName("1362");
    editor->setToolTip(Text("Material Button tip"));
    editor->setMaximumWidth(kPreviewSize.width());
    connect(editor, &QPushButton::clicked, this, [this] { RunMaterialEditor(document, GetType(), this); });
    grid.addWidget(editor, 1, 0);
    grid.addWidget(layers, 1, 1);

    controls.OnRefresh(layers, [=, this] {
        const CMaterial* material = HasSharedMaterial() ? getMaterial() : nullptr;
        // A shared material names itself; the layers of the own one are the page's.
        const QString text = material ? ToQt(material->name) : Text("Material Button");
        editor->setText(editor->fontMetrics().elidedText(text, Qt::ElideRight, kPreviewSize.width() - 16));
        layers->setVisible(material);
        if (!material)
            return;
        layers->clear();
        for (const CTrackMaterial* layer : material->composition.GetLayers())
            layers->addItem(ToQt(layer->GetName()));
        layers->setCurrentIndex(material->currentLayer);
    });
}

void CDialogShape::Refresh()
{
    FramesPage::Refresh();
    const CMaterial* material = GetType().materialLink.Resolve();
    view->SetUsedPartMarked(!material || !material->optimiseTextures);
    view->SetMirrorHorizontal(GetPictureData().flipX);
    view->SetMirrorVertical(GetPictureData().flipY);
}

bool CDialogShape::HasSharedMaterial() const
{
    return !GetType().materialLink.HasOwnMaterial();
}

PICTURE_DATA& CDialogShape::GetPictureData()
{
    CTrackMaterial* layer = GetCurrentLayer(GetType());
    return layer ? layer->pictureData : noLayer;
}

CListLib* CDialogShape::GetFrames() const
{
    CTrackMaterial* layer = GetCurrentLayer(GetType());
    return layer ? &layer->pictures : nullptr;
}

CManager& CDialogShape::GetStore() const
{
    return *document.File().Resources().pictures;
}

void CDialogShape::UpdatePreview()
{
    view->SetPicture(GetFrames() ? GetFrames()->GetFiler() : nullptr);
}

FileRequest CDialogShape::GetLoadRequest() const
{
    return {
        .slot = FolderSlot::LoadParticlePictures, .filter = MakeFileFilter(FileFilter::Pictures), .extension = "tga"};
}

QStringList CDialogShape::ChooseDroppedFiles(const QStringList& paths) const
{
    QStringList pictures = paths;
    pictures.removeIf([](const QString& path) { return !ImageFormatTable::IsPicture(GetFileExtension(ToUtf8(path))); });
    return pictures;
}

bool CDialogShape::Load(const QStringList& paths, FrameLoading loading)
{
    return LoadPictureFiles(document, GetType(), paths, loading);
}

bool CDialogShape::Reload()
{
    return ReloadTextures(document, GetType());
}

void CDialogShape::Save() const
{
    SaveFramesAs(GetCurrentLayer(GetType())->pictures, FolderSlot::SaveParticlePictures);
}

void CDialogShape::DeleteAll()
{
    if (HasSharedMaterial())
        ResetCurrentLayer(document, GetType());
    else
        FramesPage::DeleteAll();
}

bool CDialogShape::LinkToStore(int id)
{
    return LinkStoredPictures(document, GetType(), id);
}

}  // namespace Zuverida
