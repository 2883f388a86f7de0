#include "editor/editors/backgrounds/background_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/dropped_files.h"
#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/content/backgrounds.h"
#include "editor/content/file_helpers.h"
#include "editor/content/model_files.h"
#include "editor/content/picture_files.h"
#include "editor/content/previews/preview_meshes.h"
#include "editor/content/video.h"
#include "editor/editors/storage/storage_dialog.h"
#include "editor/widgets/colour_picker.h"
#include "editor/widgets/small_controls.h"
#include "editor/widgets/valuer.h"
#include "engine/base/colour.h"
#include "engine/graphics/meshes/filer_mesh.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/model_reference.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <tuple>

namespace Zuverida {
namespace {

constexpr ValuerRange kCellRange{ValueKind::Integer, 16, 2048, 0.5};
constexpr ValuerRange kPositionRange{ValueKind::Integer, -5000, 5000, 0.5};

/// The item keeps 0xAARRGGBB; a swatch shows a colour word with red in the low byte.
std::uint32_t ToSwatch(std::uint32_t argb)
{
    return RgbToHsv(SwapRedAndBlue(argb & 0xFFFFFF));
}

/// A colour that the user left as it was stays the word that the item holds, whatever its top byte; a new one has
/// the top byte clear.
std::uint32_t TakeColour(std::uint32_t kept, std::uint32_t held)
{
    return (kept & 0xFFFFFF) == (held & 0xFFFFFF) ? held : kept & 0xFFFFFF;
}

}  // namespace

CDialogBackground::CDialogBackground(CParticlesDoc& document, CItem2& item, QWidget* parent)
    : QDialog(parent), document(document), item(item), preview(new BitmapView)
{
    setWindowTitle(Text("Background"));
    setAcceptDrops(true);
    step.emplace(document);

    auto* buttons = MakeOkCancel(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakePictureGroup());
    layout->addWidget(MakeRectanglesGroup());
    layout->addWidget(buttons);

    UpdatePreview();
    UpdateRectangleControls();
    UpdatePositionValuers();
}

CDialogBackground::~CDialogBackground()
{
    // Closed without OK or Cancel: nothing happened.
    if (step)
        reject();
}

QWidget* CDialogBackground::MakePictureGroup()
{
    auto* group = new QGroupBox(Text("Background picture"));
    preview->setObjectName("1156");
    preview->setFixedSize(kPreviewSize);
    preview->setCursor(Qt::PointingHandCursor);
    preview->setToolTip(Text("Background preview tip"));
    preview->installEventFilter(this);

    QPushButton* load = MakeDialogButton(1140, "Load");
    QPushButton* fromStore = MakeDialogButton(1362, "Background storage");
    QPushButton* saveButton = MakeDialogButton(1119, "Background save");
    QPushButton* deleteButton = MakeDialogButton(1122, "Delete");
    save = saveButton;
    remove = deleteButton;
    connect(load, &QPushButton::clicked, this, &CDialogBackground::OnLoad);
    connect(fromStore, &QPushButton::clicked, this, &CDialogBackground::OnStorage);
    connect(saveButton, &QPushButton::clicked, this, &CDialogBackground::OnSave);
    connect(deleteButton, &QPushButton::clicked, this, &CDialogBackground::OnDelete);

    colour = MakeSwatch(1011, item.backgroundColour);
    auto* colourLabel = new QLabel(Text("Background color"));
    colourLabel->setObjectName("1160");
    auto* chooseColour = MakeDialogButton(1010, "Background choose colour");
    connect(chooseColour, &QPushButton::clicked, this, [this] { ChooseColour(*colour); });

    auto* commands = new QVBoxLayout;
    commands->addWidget(load);
    commands->addWidget(fromStore);
    commands->addWidget(saveButton);
    commands->addWidget(deleteButton);
    commands->addStretch();
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colour);
    colourRow->addWidget(chooseColour);
    colourRow->addStretch();
    commands->addLayout(colourRow);

    auto* top = new QHBoxLayout;
    top->addWidget(preview);
    top->addLayout(commands, 1);
    auto* rows = new QVBoxLayout(group);
    rows->addLayout(top);
    rows->addWidget(MakePositionRow());
    return group;
}

QWidget* CDialogBackground::MakePositionRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    const auto add = [&](int id, const char* label) {
        auto* valuer = new CValuerDialog(kPositionRange);
        valuer->setObjectName(QString::number(id));
        layout->addWidget(new QLabel(label));
        layout->addWidget(valuer);
        return valuer;
    };
    x = add(1227, "x:");
    y = add(1228, "y:");
    z = add(1381, "z:");
    layout->addStretch();
    return row;
}

QWidget* CDialogBackground::MakeRectanglesGroup()
{
    const BACKGROUND_SETTINGS& settings = item.backgroundRectangles;
    auto* group = new QGroupBox(Text("Background Rectangles"));
    rectangles = new QCheckBox(Text("Background Rectangles Enable"));
    rectangles->setObjectName("1043");
    rectangles->setChecked(settings.enabled);
    connect(rectangles, &QCheckBox::toggled, this, &CDialogBackground::UpdateRectangleControls);
    scale = new QCheckBox(Text("Background Rectangles Scale"));
    scale->setObjectName("1014");
    scale->setChecked(settings.scaled);
    width = new CValuerDialog(kCellRange, settings.width);
    width->setObjectName("1089");
    height = new CValuerDialog(kCellRange, settings.height);
    height->setObjectName("1091");
    firstColour = MakeSwatch(1012, settings.firstColour);
    secondColour = MakeSwatch(1013, settings.secondColour);
    auto* chooseFirst = MakeDialogButton(1015, "Background choose colour");
    auto* chooseSecond = MakeDialogButton(1016, "Background choose colour");
    connect(chooseFirst, &QPushButton::clicked, this, [this] { ChooseColour(*firstColour); });
    connect(chooseSecond, &QPushButton::clicked, this, [this] { ChooseColour(*secondColour); });

    auto* form = new QFormLayout;
    for (const auto& [valuer, id, key] : {std::tuple{width, "1089 label", "Background Rectangles Width"},
                                          std::tuple{height, "1091 label", "Background Rectangles Height"}}) {
        auto* label = new QLabel(Text(key));
        label->setObjectName(id);
        form->addRow(label, valuer);
    }
    auto* colours = new QGridLayout;
    colours->addWidget(firstColour, 0, 0);
    colours->addWidget(chooseFirst, 0, 1);
    colours->addWidget(secondColour, 1, 0);
    colours->addWidget(chooseSecond, 1, 1);
    auto* row = new QHBoxLayout;
    row->addLayout(form);
    row->addLayout(colours);
    row->addStretch();
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(rectangles);
    layout->addLayout(row);
    layout->addWidget(scale);
    return group;
}

CInfoColorWnd* CDialogBackground::MakeSwatch(int id, std::uint32_t rgb)
{
    auto* swatch = new CInfoColorWnd;
    swatch->setObjectName(QString::number(id));
    swatch->SetColor(ToSwatch(rgb));
    colourWords[swatch] = rgb;
    swatch->SetOnClick([this, swatch] { ChooseColour(*swatch); });
    return swatch;
}

void CDialogBackground::ChooseColour(CInfoColorWnd& swatch)
{
    std::uint32_t& word = colourWords.at(&swatch);
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(word & 0xFFFFFF), this, Text("Background color"),
                                                 QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    word = chosen.rgb() & 0xFFFFFF;
    swatch.SetColor(ToSwatch(word));
    FocusOk();
}

// ---- The picture, video or model

CDialogBackground::Kind CDialogBackground::GetKind() const
{
    if (item.backgroundPictures.GetFrameCount() > 0 || !item.backgroundVideo.IsEmpty())
        return Kind::Picture;
    return item.GetModelFile() ? Kind::Model : Kind::None;
}

void CDialogBackground::UpdatePreview()
{
    // In the screen's pixels, so that it is sharp at any scale.
    const QSize room = kPreviewSize * preview->devicePixelRatioF();
    QImage image;
    if (item.backgroundPictures.GetFrameCount() > 0) {
        image = MakePreviewBitmap(item.backgroundPictures, room).image;
    } else if (const Filer* model = item.GetModelFile(); model && AsMesh(*model).model) {
        image = RenderModelToBitmap(*AsMesh(*model).model, room, Qt::black);
    } else if (CAVI* video = GetItemVideo(document, item)) {
        image = video->MakePreviewBitmap(room).image;
    }
    if (image.isNull())
        preview->Clear();
    else
        preview->SetBitmap(image);
    save->setEnabled(item.backgroundPictures.GetFrameCount() > 0 || item.GetModelFile());
    remove->setEnabled(GetKind() != Kind::None);
}

void CDialogBackground::UpdateRectangleControls()
{
    const bool on = rectangles->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{
             width, height, findChild<QWidget*>("1089 label"), findChild<QWidget*>("1091 label"), scale, firstColour,
             secondColour, findChild<QWidget*>("1015"), findChild<QWidget*>("1016")})
        control->setEnabled(on);
    colour->setEnabled(!on);
    findChild<QWidget*>("1160")->setEnabled(!on);
    findChild<QWidget*>("1010")->setEnabled(!on);
}

void CDialogBackground::UpdatePositionValuers()
{
    const Kind kind = GetKind();
    const BackgroundRect& rect = item.backgroundRect;
    x->SetStoredValue(kind == Kind::Picture ? rect.centreX : kind == Kind::Model ? item.modelPosition[0] : 0);
    y->SetStoredValue(kind == Kind::Picture ? rect.centreY : kind == Kind::Model ? item.modelPosition[1] : 0);
    z->SetStoredValue(kind == Kind::Model ? item.modelPosition[2] : 0);
    x->setEnabled(kind != Kind::None);
    y->setEnabled(kind != Kind::None);
    z->setEnabled(kind == Kind::Model);
}

void CDialogBackground::OnLoad()
{
    const QString path = GetPrompts().AskOpenPath(
        {.slot = FolderSlot::LoadBackgrounds, .filter = MakeFileFilter(FileFilter::Everything)});
    LoadBackgroundFile(path);
}

void CDialogBackground::LoadBackgroundFile(const QString& path)
{
    if (path.isEmpty())
        return;
    if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
        ReportFileTrouble(QFileInfo(path).fileName(), "does not exist");
        return;
    }
    // A dropped file, too, is where the next Load starts.
    GetEditorOptions().SetLastFolder(FolderSlot::LoadBackgrounds, QFileInfo(path).absolutePath());
    if (!ImportBackground(document, item, path))
        return;
    BackgroundRect& rect = item.backgroundRect;
    if (std::abs(rect.centreX) > kPositionRange.max || std::abs(rect.centreY) > kPositionRange.max)
        rect.centreX = rect.centreY = 0;
    document.UpdateViews();
    UpdatePreview();
    UpdatePositionValuers();
    FocusOk();
}

void CDialogBackground::FocusOk()
{
    for (QAbstractButton* button : findChild<QDialogButtonBox*>()->buttons()) {
        if (findChild<QDialogButtonBox*>()->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->setFocus();
    }
}

void CDialogBackground::OnStorage()
{
    const CListLib* current = nullptr;
    if (item.backgroundPictures.IsLink())
        current = &item.backgroundPictures;
    else if (item.model && item.model->meshes && item.model->meshes->IsLink())
        current = item.model->meshes.get();
    CDialogManager storage(document, {StoreKind::Backgrounds, StoreKind::BackgroundModels}, CDialogManager::kAll, true,
                           current, this);
    if (storage.exec() != QDialog::Accepted || !storage.GetChosenId())
        return;
    // The item takes the stored list itself: nothing is written anywhere.
    const int id = *storage.GetChosenId();
    EffectResources& resources = document.File().Resources();
    if (storage.GetChosenKind() == StoreKind::Backgrounds) {
        const CListLib* chosen = resources.backgrounds.FindById(id);
        if (!chosen || (item.backgroundPictures.IsLink() && item.backgroundPictures.linkId == id))
            return;
        ClearBackground(item);
        item.backgroundPictures.SetOwnerManager(&resources.backgrounds);
        item.backgroundPictures.SetLinkId(id);
        const Filer* first = chosen->GetFiler(0);
        item.backgroundRect = {first ? first->fullWidth : 0, first ? first->fullHeight : 0};
    } else {
        if (!resources.modelBackgrounds.FindById(id) ||
            (item.model && item.model->meshes && item.model->meshes->linkId == id))
            return;
        ClearBackground(item);
        item.model = std::make_unique<CDoruvModel>();
        CMeshListLib& meshes = item.model->ResetBackgroundList();
        meshes.SetOwnerManager(&resources.modelBackgrounds);
        meshes.SetLinkId(id);
    }
    document.UpdateViews();
    UpdatePreview();
    UpdatePositionValuers();
    FocusOk();
}

void CDialogBackground::OnSave()
{
    if (const Filer* model = item.GetModelFile()) {
        const QString path = AskSavePathOfSameType(model->name, FolderSlot::SaveBackgrounds);
        if (!path.isEmpty())
            WriteOutputFiles(std::vector<OutputFile>{{path, [model] { return std::optional<Bytes>(*model->data); }}});
    } else if (item.backgroundPictures.GetFrameCount() > 0) {
        SaveCurrentFrameAs(static_cast<const CPictureListLib&>(item.backgroundPictures.Resolve()),
                           FolderSlot::SaveBackgrounds);
    }
}

void CDialogBackground::OnDelete()
{
    ClearBackground(item);
    document.UpdateViews();
    UpdatePreview();
    UpdatePositionValuers();
    FocusOk();
}

// ---- Closing

void CDialogBackground::accept()
{
    item.backgroundColour = TakeColour(colourWords.at(colour), item.backgroundColour);
    BACKGROUND_SETTINGS settings = item.backgroundRectangles;
    settings.enabled = rectangles->isChecked();
    settings.reserved = 0;
    settings.scaled = scale->isChecked();
    settings.width = TruncateToInt(width->GetValue());
    settings.height = TruncateToInt(height->GetValue());
    settings.firstColour = TakeColour(colourWords.at(firstColour), settings.firstColour);
    settings.secondColour = TakeColour(colourWords.at(secondColour), settings.secondColour);
    item.backgroundRectangles = settings;
    switch (GetKind()) {
    case Kind::Picture:
        item.backgroundRect.centreX = TruncateToInt(x->GetValue());
        item.backgroundRect.centreY = TruncateToInt(y->GetValue());
        break;
    case Kind::Model:
        item.modelPosition = {TruncateToInt(x->GetValue()), TruncateToInt(y->GetValue()), TruncateToInt(z->GetValue())};
        break;
    case Kind::None:
        break;
    }
    step.reset();
    document.UpdateViews();
    QDialog::accept();
}

void CDialogBackground::reject()
{
    document.CancelUndo();
    step.reset();
    QDialog::reject();
}

void CDialogBackground::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(!GetDroppedFiles(*event).isEmpty());
}

void CDialogBackground::dropEvent(QDropEvent* event)
{
    // Of several files, the first is taken.
    QTimer::singleShot(0, this, [this, path = GetDroppedFiles(*event).value(0)] { LoadBackgroundFile(path); });
}

bool CDialogBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == preview && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        OnLoad();
    return QDialog::eventFilter(watched, event);
}

bool RunBackgroundDialog(CParticlesDoc& document, QWidget* parent)
{
    CItem2* item = document.GetSelectedObject();
    if (!item || !(item->IsFolder() || item->IsParticleSystem()))
        return false;
    CDialogBackground dialog(document, *item, parent);
    dialog.exec();
    return true;
}

}  // namespace Zuverida
