#include "editor/export/save_easy_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/widgets/small_controls.h"
#include "editor/widgets/valuer.h"
#include "engine/base/file_io.h"
#include "engine/base/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace Zuverida {
namespace {

enum Control {
    kInfo = 1182,
    kRelease = 1230,
    kSaveTextures = 1043,
    kAtlasGroup = 1423,
    kCreateAtlas = 1171,
    kWidth = 1089,
    kWidthLabel = 1090,
    kHeight = 1091,
    kHeightLabel = 1092,
    kSquare = 1377,
    kTextureKind = 1419,
    kTextureKindLabel = 1420,
    kStartingScaleLabel = 1421,
    kScaleStepLabel = 1422,
    kFrameStepLabel = 1568,
    kPathLabel = 1234,
    kPath = 1235,
    kFileList = 1426,
    kOpen = 1118,
    kSave = 1119,
};

// The valuers have no numbers of their own; these follow their labels'.
constexpr int kStartingScale = 11421, kScaleStep = 11422, kFrameStep = 11568;

template <class Widget>
Widget* Named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QCheckBox* MakeCheckBox(int id, const char* key)
{
    return Named(new QCheckBox(Text(key)), id);
}

QLabel* MakeLabel(int id, const char* key)
{
    return Named(new QLabel(Text(key)), id);
}

FileRequest MakeConfigRequest()
{
    return {FolderSlot::ExportConfigurations, Text("Configuration files") + " (*.csa)", {}, "csa"};
}

/// Names the file without its folder, as the overwrite question does.
QString FileMessage(const QString& path, const char* key)
{
    return Text("File") + " " + QFileInfo(path).fileName() + " " + Text(key) + ".";
}

}  // namespace

CDialogSaveEasy::CDialogSaveEasy(CApiSaveConfig& config, QWidget* parent) : QDialog(parent), config(config)
{
    setObjectName("234");
    setWindowTitle(Text("Save Easy"));
    info = Named(new QLabel(Text("Easy Info")), kInfo);
    info->setWordWrap(true);
    release = MakeCheckBox(kRelease, "SA No Compatible");
    saveTextures = MakeCheckBox(kSaveTextures, "SA Save Textures");
    fileList = MakeCheckBox(kFileList, "SA FileList");

    auto* files = new QHBoxLayout;
    files->addWidget(new CRolOver(kOpen, "open", Text("SA Open tip")));
    files->addWidget(new CRolOver(kSave, "save", Text("SA Save tip")));
    files->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(release);
    layout->addWidget(saveTextures);
    layout->addWidget(info);
    layout->addWidget(MakeAtlasGroup());
    layout->addWidget(fileList);
    layout->addLayout(files);
    layout->addWidget(MakeOkCancel(*this));
    // A long explanation would otherwise make the dialog as wide as a line of it.
    info->setMaximumWidth(layout->sizeHint().width());

    connect(release, &QCheckBox::clicked, this, [this] { UpdateReleaseControls(); });
    connect(createAtlas, &QCheckBox::clicked, this, [this] {
        UpdateAtlasControls();
        UpdateSquareControls();
    });
    connect(square, &QCheckBox::clicked, this, [this] { UpdateSquareControls(); });
    connect(findChild<QToolButton*>(QString::number(kOpen)), &QToolButton::clicked, this, [this] { OnOpenConfig(); });
    connect(findChild<QToolButton*>(QString::number(kSave)), &QToolButton::clicked, this, [this] { OnSaveConfig(); });
    ShowConfig();
}

QWidget* CDialogSaveEasy::MakeAtlasGroup()
{
    QStringList sides;
    for (const int side : CApiSaveConfig::kAtlasSides)
        sides << QString::number(side);
    QStringList kinds;
    for (const char* kind : CApiSaveConfig::kTextureKinds)
        kinds << kind;

    createAtlas = MakeCheckBox(kCreateAtlas, "SA Create");
    square = MakeCheckBox(kSquare, "SA SquareTextures");
    width = MakeList(kWidth, sides);
    height = MakeList(kHeight, sides);
    textureKind = MakeList(kTextureKind, kinds);
    startingScale = MakeValuer(kStartingScale, ValueKind::WholePercent, CApiSaveConfig::kMinStartingScale,
                               CApiSaveConfig::kMaxStartingScale, 0.02);
    scaleStep = MakeValuer(kScaleStep, ValueKind::WholePercent, CApiSaveConfig::kMinScaleStep,
                           CApiSaveConfig::kMaxScaleStep, 0.02);
    frameStep = MakeValuer(kFrameStep, ValueKind::Integer, 0, CApiSaveConfig::kMaxFrameStep, 0.025);
    path = Named(new QLineEdit, kPath);

    QLabel* labels[] = {MakeLabel(kWidthLabel, "SA Width"),
                        MakeLabel(kHeightLabel, "SA Height"),
                        MakeLabel(kTextureKindLabel, "SA Ext"),
                        MakeLabel(kStartingScaleLabel, "SA StartingScale"),
                        MakeLabel(kScaleStepLabel, "SA StepScale"),
                        MakeLabel(kFrameStepLabel, "SA StepFrame"),
                        MakeLabel(kPathLabel, "SA Path")};
    QWidget* fields[] = {width, height, textureKind, startingScale, scaleStep, frameStep, path};

    auto* group = Named(new QGroupBox(Text("SA Atlas")), kAtlasGroup);
    auto* grid = new QGridLayout(group);
    grid->addWidget(createAtlas, 0, 0, 1, 2);
    for (int row = 0; row < std::ssize(fields); ++row) {
        grid->addWidget(labels[row], row + 1, 0);
        grid->addWidget(fields[row], row + 1, 1, Qt::AlignLeft);
        // The frame step's label is not greyed with the rest; only its value is.
        if (labels[row]->objectName() != QString::number(kFrameStepLabel))
            atlasControls.push_back(labels[row]);
        atlasControls.push_back(fields[row]);
    }
    grid->addWidget(square, 2, 2);
    atlasControls.push_back(square);
    path->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
    return group;
}

QComboBox* CDialogSaveEasy::MakeList(int id, const QStringList& items)
{
    auto* list = Named(new QComboBox, id);
    list->addItems(items);
    return list;
}

CValuerDialog* CDialogSaveEasy::MakeValuer(int id, ValueKind kind, int min, int max, double step)
{
    auto* valuer = Named(new CValuerDialog({kind, static_cast<double>(min), static_cast<double>(max), step}), id);
    valuer->SetTextColour(QColor(0, 0, 160));
    return valuer;
}

void CDialogSaveEasy::ShowConfig()
{
    saveTextures->setChecked(config.saveTextures);
    release->setChecked(config.release);
    createAtlas->setChecked(config.createAtlas);
    square->setChecked(config.squareTextures);
    fileList->setChecked(config.fileList);
    startingScale->SetStoredValue(config.startingScale);
    scaleStep->SetStoredValue(config.scaleStep);
    frameStep->SetStoredValue(config.frameStep);
    width->setCurrentIndex(width->findText(QString::number(config.atlasWidth)));
    height->setCurrentIndex(height->findText(QString::number(config.atlasHeight)));
    textureKind->setCurrentIndex(config.textureKind);
    path->setText(ToQt(config.path));
    UpdateReleaseControls();
    UpdateAtlasControls();
    UpdateSquareControls();
}

void CDialogSaveEasy::StoreConfig()
{
    const auto side = [](const QComboBox* list) {
        return list->currentIndex() < 0 ? 1024 : list->currentText().toInt();
    };
    config.saveTextures = saveTextures->isChecked();
    config.release = release->isChecked();
    config.createAtlas = createAtlas->isChecked();
    config.squareTextures = square->isChecked();
    config.fileList = fileList->isChecked();
    config.frameStep = TruncateToInt(frameStep->GetValue());
    config.startingScale = TruncateToInt(startingScale->GetValue());
    config.scaleStep = TruncateToInt(scaleStep->GetValue());
    config.atlasWidth = side(width);
    config.atlasHeight = side(height);
    config.textureKind = std::max(textureKind->currentIndex(), 0);
    config.path = ToUtf8(path->text().trimmed());
}

void CDialogSaveEasy::accept()
{
    StoreConfig();
    QDialog::accept();
}

void CDialogSaveEasy::OnOpenConfig()
{
    const QString chosen = GetPrompts().AskOpenPath(MakeConfigRequest());
    if (chosen.isEmpty())
        return;
    const std::optional<Bytes> bytes = ReadFile(ToUtf8(chosen));
    if (!bytes) {
        GetPrompts().ShowError(FileMessage(chosen, "does not exist"));
        return;
    }
    // A file is taken only once it is known to be good, so that a damaged one cannot end up in "apisave.cfg".
    std::optional<CApiSaveConfig> read = CApiSaveConfig::Parse(*bytes);
    if (!read) {
        GetPrompts().ShowError(FileMessage(chosen, "SA Bad config"));
        return;
    }
    read->saveAtExit = config.saveAtExit;
    config = *read;
    config.Save();
    ShowConfig();
}

void CDialogSaveEasy::OnSaveConfig()
{
    const QString chosen = GetPrompts().AskSavePath(MakeConfigRequest());
    if (chosen.isEmpty())
        return;
    StoreConfig();
    if (!config.Save(chosen))
        GetPrompts().ShowError(Text("Cannot save").arg(chosen, Text("SA Not written")));
}

void CDialogSaveEasy::UpdateReleaseControls()
{
    saveTextures->setEnabled(release->isChecked());
    info->setEnabled(release->isChecked());
}

void CDialogSaveEasy::UpdateAtlasControls()
{
    for (QWidget* control : atlasControls)
        control->setEnabled(createAtlas->isChecked());
}

void CDialogSaveEasy::UpdateSquareControls()
{
    if (createAtlas->isChecked())
        height->setEnabled(!square->isChecked());
}

}  // namespace Zuverida
