#include "editor/export/video_modes.h"

#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/base/stream.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

constexpr const char* kNoCodecSize = "NoCodecSize";

struct BuiltInMode {
    int width, height, rate;
    double aspect;
};

constexpr BuiltInMode kBuiltIn[] = {
    {-1, -1, -1, 1.0},     {320, 240, 15, 1.0},    {468, 60, 15, 1.0},     {720, 480, 30, 0.9},   {720, 480, 30, 1.2},
    {720, 480, 24, 1.2},   {720, 486, 30, 0.9},    {720, 486, 30, 1.2},    {720, 540, 30, 1.0},   {864, 486, 30, 1.0},
    {720, 576, 25, 1.07},  {720, 576, 25, 1.42},   {768, 576, 25, 1.0},    {1024, 576, 25, 1.0},  {1280, 720, 30, 1.0},
    {1280, 720, 25, 1.0},  {1440, 1080, 30, 1.33}, {1440, 1080, 25, 1.33}, {960, 720, 24, 1.33},  {960, 720, 30, 1.33},
    {1280, 1080, 30, 1.5}, {1920, 1080, 24, 1.0},  {1920, 1080, 30, 1.0},  {1828, 1332, 24, 1.0}, {3656, 2664, 24, 1.0},
    {2048, 1556, 24, 1.0}, {4096, 3112, 24, 1.0},
};

QString GetVideoModesPath()
{
    return GetWorkFolder() + "vm2.pto";
}

}  // namespace

void VIDEO_MODE::Serialize(Archive& archive)
{
    archive.Transfer(title, width, height, frameRate, pixelAspect);
}

CVideoMode::CVideoMode() : caption(ToUtf8(Text("VideoModeTitle")))
{
    for (std::size_t index = 0; index < std::size(kBuiltIn); ++index) {
        const BuiltInMode& mode = kBuiltIn[index];
        modes.push_back(
            {ToUtf8(Text("VideoMode" + std::to_string(index))), mode.width, mode.height, mode.rate, mode.aspect});
    }
}

const VIDEO_MODE* CVideoMode::GetMode(int index) const
{
    return index >= 0 && index < GetCount() ? &modes[static_cast<std::size_t>(index)] : nullptr;
}

std::string CVideoMode::GetTitle(int index) const
{
    const VIDEO_MODE* mode = GetMode(index);
    return mode ? mode->title : std::string();
}

void CVideoMode::Add(VIDEO_MODE mode)
{
    modes.push_back(std::move(mode));
}

void CVideoMode::Remove(int index)
{
    if (GetMode(index))
        modes.erase(modes.begin() + index);
}

Bytes CVideoMode::ToBytes() const
{
    CDoruvStreamMemory stream;
    Archive archive(stream);
    std::vector<VIDEO_MODE> stored = modes;
    archive.TransferList(stored);
    return stream.TakeBytes();
}

std::optional<std::vector<VIDEO_MODE>> CVideoMode::Parse(ByteView bytes)
{
    try {
        CDoruvStreamMemory stream(bytes);
        Archive archive(stream);
        std::vector<VIDEO_MODE> read;
        archive.TransferList(read);
        return read;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

bool CVideoMode::Load(const QString& file)
{
    const std::optional<Bytes> bytes = ReadFile(ToUtf8(file.isEmpty() ? GetVideoModesPath() : file));
    std::optional<std::vector<VIDEO_MODE>> read = bytes ? Parse(*bytes) : std::nullopt;
    if (!read)
        return false;
    modes = std::move(*read);
    return true;
}

bool CVideoMode::Save(const QString& file) const
{
    return !WriteFileSafely(ToUtf8(file.isEmpty() ? GetVideoModesPath() : file), ToBytes());
}

CVideoMode& GetVideoModes()
{
    static CVideoMode modes = [] {
        CVideoMode built;
        built.Load();
        return built;
    }();
    return modes;
}

void SaveVideoModes()
{
    GetVideoModes().Save();
}

CDialogSizesName::CDialogSizesName(QWidget* parent) : QDialog(parent), edit(new QLineEdit)
{
    setObjectName("183");
    setWindowTitle(Text("Choose title"));
    edit->setObjectName("1111");
    edit->setMinimumWidth(260);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(Text("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setText(Text("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(buttons);
}

int CDialogSizesName::exec()
{
    edit->setText(title);
    edit->selectAll();
    edit->setFocus();
    const int result = QDialog::exec();
    if (result == Accepted)
        title = edit->text();
    return result;
}

CDialogCodecSize::CDialogCodecSize(QWidget* parent) : QDialog(parent), always(new QCheckBox(Text("Continue always")))
{
    setObjectName("232");
    setWindowTitle(Text("Warning"));
    auto* text = new QLabel(Text("Codec size"));
    text->setObjectName("1176");
    text->setWordWrap(true);
    text->setMinimumWidth(360);
    always->setObjectName("1043");
    auto* buttons = new QDialogButtonBox;
    QPushButton* proceed = buttons->addButton(Text("Continue"), QDialogButtonBox::AcceptRole);
    proceed->setObjectName("1");
    QPushButton* cancel = buttons->addButton(Text("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("2");
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(always);
    layout->addWidget(buttons);
}

bool CDialogCodecSize::IsAlwaysContinue() const
{
    return always->isChecked();
}

bool ConfirmOddVideoSize(QWidget* parent)
{
    Settings settings;
    if (settings.value(kNoCodecSize, 0).toInt() != 0)
        return true;
    CDialogCodecSize warning(parent);
    if (warning.exec() != QDialog::Accepted)
        return false;
    if (warning.IsAlwaysContinue())
        settings.setValue(kNoCodecSize, 1);
    return true;
}

}  // namespace Zuverida
