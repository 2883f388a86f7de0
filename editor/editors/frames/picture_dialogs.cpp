#include "editor/editors/frames/picture_dialogs.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/folders.h"
#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/content/bitmaps.h"
#include "editor/content/text_rendering.h"
#include "editor/widgets/colour_picker.h"
#include "editor/widgets/fonts.h"
#include "editor/widgets/valuer.h"
#include "engine/base/archive.h"
#include "engine/base/colour.h"
#include "engine/base/file_io.h"
#include "engine/base/text.h"
#include "engine/pictures/image_file.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <string_view>

namespace Zuverida {
namespace {

constexpr int kMaxNameNumber = 9999;
constexpr int kMinFontHeight = 6, kMaxFontHeight = 200;
constexpr int kHeightPollMs = 300;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

template <typename Record>
Record LoadState(const QString& path)
{
    Record record;
    try {
        if (const std::optional<Bytes> file = ReadFile(ToUtf8(path)))
            LoadFromBytes(record, *file);
    } catch (const ArchiveError&) {
        return {};
    }
    return record;
}

template <typename Record>
void SaveState(const QString& path, Record record)
{
    // Losing the remembered settings is no reason to stop the user.
    (void)WriteFileSafely(ToUtf8(path), SaveToBytes(record));
}

QToolButton* MakeStyleButton(const char* icon, const char* tipKey, bool on)
{
    auto* button = new QToolButton;
    button->setIcon(GetIcon(icon));
    button->setToolTip(Text(tipKey));
    button->setCheckable(true);
    button->setChecked(on);
    button->setFixedSize(23, 23);
    return button;
}

}  // namespace

void ReduceRatio(int& x, int& y)
{
    for (int divisor = std::min(x, y); divisor > 1; --divisor) {
        if (x % divisor == 0 && y % divisor == 0) {
            x /= divisor;
            y /= divisor;
            return;
        }
    }
}

std::string ProposeName(const std::string& prefix, const std::function<bool(const std::string&)>& isTaken)
{
    for (int number = 1; number <= kMaxNameNumber; ++number) {
        std::string name = prefix + std::to_string(number);
        if (!isTaken(name))
            return name;
    }
    return {};
}

// ---- Text

void CDialogText::Font::Serialize(Archive& archive)
{
    archive.Transfer(face, height, bold, italic);
}

QString CDialogText::GetStatePath()
{
    return GetWorkFolder() + "text.pto";
}

CDialogText::CDialogText(const std::function<bool(const std::string&)>& isTaken, const Font* edited,
                         const std::string& editedText, const std::string& editedName, QWidget* parent)
    : QDialog(parent), remembers(!edited), font(edited ? *edited : LoadState<Font>(GetStatePath())),
      name(new QLineEdit(edited ? ToQt(editedName) : ToQt(ProposeName(ToUtf8(Text("T Prefix")), isTaken)))),
      faces(new QComboBox), heights(new QComboBox), bold(MakeStyleButton("bold", "T Bold", font.bold)),
      italic(MakeStyleButton("italic", "T Italic", font.italic)), text(new QPlainTextEdit(ToQt(editedText)))
{
    setWindowTitle(Text("T"));
    name->setObjectName("1212");
    faces->setObjectName("1306");
    heights->setObjectName("1091");
    bold->setObjectName("2");
    italic->setObjectName("3");
    text->setObjectName("1308");

    // A face is listed once, whatever the case of its letters.
    QSet<QString> listed;
    for (const QString& face : Fonts::GetInstance().GetNames())
        if (const QString folded = face.toCaseFolded(); !listed.contains(folded)) {
            listed.insert(folded);
            faces->addItem(face);
        }
    faces->setCurrentIndex(-1);
    for (int index = 0; index < faces->count(); ++index) {
        if (faces->itemText(index).compare(ToQt(font.face), Qt::CaseInsensitive) == 0) {
            faces->setCurrentIndex(index);
            break;
        }
    }
    heights->setEditable(true);
    heights->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    heights->setEditText(QString::number(font.height));
    heights->setMinimumContentsLength(4);
    // A remembered height outside the range has never been shown: the nearest one stands for it.
    shown = {ToUtf8(faces->currentText()), std::clamp(font.height, kMinFontHeight, kMaxFontHeight), font.bold,
             font.italic};

    auto* heightLabel = new QLabel(Text("T Height"));
    heightLabel->setObjectName("1092");
    heightLabel->setBuddy(heights);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(faces, 1);
    fontRow->addWidget(heightLabel);
    fontRow->addWidget(heights);
    fontRow->addWidget(bold);
    fontRow->addWidget(italic);
    auto* form = new QFormLayout;
    form->addRow(Text("T Name"), name);
    form->addRow(Text("T Font"), fontRow);
    form->addRow(Text("T Text"), text);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(MakeOkCancel(*this));

    connect(faces, &QComboBox::currentIndexChanged, this, [this] { RebuildFont(true); });
    connect(heights, &QComboBox::activated, this, [this] { RebuildFont(true); });
    for (QToolButton* button : {bold, italic})
        connect(button, &QToolButton::clicked, this, [this] { RebuildFont(true); });
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] {
        if (heights->currentText() != lastHeightText)
            RebuildFont(false);
    });
    poll->start(kHeightPollMs);
    RebuildFont(false);
    text->setFocus();
}

std::optional<int> CDialogText::ReadTypedHeight() const
{
    // As "14 pt" is 14: the digits that the text starts with, after blanks and a sign.
    const std::string typed = ToUtf8(heights->currentText());
    std::string_view rest = typed;
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    const bool negative = rest.starts_with('-');
    if (negative || rest.starts_with('+'))
        rest.remove_prefix(1);
    if (rest.empty() || !IsDigit(rest.front()))
        return std::nullopt;
    long long value = 0;
    for (; !rest.empty() && IsDigit(rest.front()); rest.remove_prefix(1))
        value = std::min(value * 10 + (rest.front() - '0'), static_cast<long long>(INT_MAX));
    return static_cast<int>(negative ? -value : value);
}

int CDialogText::ReadHeight() const
{
    // A text that is no number leaves the height as it was.
    return ReadTypedHeight().value_or(font.height);
}

void CDialogText::RebuildFont(bool focusText)
{
    lastHeightText = heights->currentText();
    // Nor does it change the font that the text is shown in.
    const std::optional<int> height = ReadTypedHeight();
    if (!height || *height < kMinFontHeight || *height > kMaxFontHeight)
        return;
    shown = {ToUtf8(faces->currentText()), *height, bold->isChecked(), italic->isChecked()};
    QFont preview(ToQt(shown.face));
    preview.setPixelSize(shown.height + shown.height / 2);
    preview.setBold(shown.bold);
    preview.setItalic(shown.italic);
    text->setFont(preview);
    if (focusText)
        text->setFocus();
}

std::string CDialogText::GetText() const
{
    return ToUtf8(text->toPlainText());
}

std::string CDialogText::GetName() const
{
    return ToUtf8(name->text());
}

std::optional<Filer> CDialogText::MakePicture() const
{
    // The picture breaks lines at backslashes, as text items do.
    std::string lines = GetText();
    std::ranges::replace(lines, '\n', '\\');
    // Without a face, the letters are those of the font that the text field showed.
    const std::string face = shown.face.empty() ? ToUtf8(QFontInfo(text->font()).family()) : shown.face;
    const TextStyle style{face, shown.height + shown.height / 2, shown.bold, shown.italic};
    return RenderTextFile(lines, style, TextGround::Transparent, GetName() + ".png");
}

void CDialogText::accept()
{
    font = {ToUtf8(faces->currentText()), ReadHeight(), bold->isChecked(), italic->isChecked()};
    if (remembers)
        SaveState(GetStatePath(), font);
    QDialog::accept();
}

// ---- Solid colour

void CDialogSolid::Settings::Serialize(Archive& archive)
{
    archive.Transfer(lockAspect, aspectX, aspectY, width, height);
}

QString CDialogSolid::GetStatePath()
{
    return GetWorkFolder() + "so.pto";
}

CDialogSolid::CDialogSolid(const std::function<bool(const std::string&)>& isTaken, QSize defaultSize,
                           std::optional<QSize> editedSize, const std::string& editedName, QWidget* parent)
    : QDialog(parent), remembers(!editedSize),
      settings(editedSize ? Settings{false, 1, 1, editedSize->width(), editedSize->height()}
                          : LoadState<Settings>(GetStatePath())),
      defaultSize(defaultSize),
      name(new QLineEdit(editedSize ? ToQt(editedName) : ToQt(ProposeName(ToUtf8(Text("Solid Prefix")), isTaken)))),
      width(new CValuerDialog({ValueKind::Integer, 1, kMaxSide, 0.5})),
      height(new CValuerDialog({ValueKind::Integer, 1, kMaxSide, 0.5})), lock(new QCheckBox),
      makeMax(new QPushButton(Text("Solid Make"))), swatch(new CInfoColorWnd)
{
    setWindowTitle(Text("Solid"));
    name->setObjectName("1212");
    width->setObjectName("1089");
    height->setObjectName("1091");
    lock->setObjectName("1043");
    makeMax->setObjectName("1305");
    swatch->setObjectName("1011");
    // 0 takes the default side, and so does a side that the fields cannot hold, which no OK here has stored.
    const auto side = [](int stored, int fallback) {
        return stored >= 1 && stored <= kMaxSide ? stored : std::clamp(fallback, 1, kMaxSide);
    };
    width->SetStoredValue(side(settings.width, defaultSize.width()));
    height->SetStoredValue(side(settings.height, defaultSize.height()));
    swatch->SetColor(RgbToHsv(colour));
    auto* chooseColour = new QPushButton(Text("Solid Colour"));
    chooseColour->setObjectName("1010");

    auto* size = new QGroupBox(Text("Solid Size"));
    auto* sizeForm = new QFormLayout(size);
    sizeForm->addRow(Text("Solid Width"), width);
    sizeForm->addRow(Text("Solid Height"), height);
    sizeForm->addRow(lock);
    sizeForm->addRow(makeMax);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(chooseColour);
    colourRow->addWidget(swatch);
    colourRow->addStretch();
    auto* form = new QFormLayout;
    form->addRow(Text("Solid Name"), name);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(size);
    layout->addLayout(colourRow);
    layout->addWidget(MakeOkCancel(*this));

    connect(lock, &QCheckBox::clicked, this, &CDialogSolid::OnLock);
    connect(width, &CValuer::ValueChanged, this, [this] { OnSideChanged(true); });
    connect(height, &CValuer::ValueChanged, this, [this] { OnSideChanged(false); });
    connect(static_cast<QPushButton*>(makeMax), &QPushButton::clicked, this, [this] {
        width->SetStoredValue(std::clamp(this->defaultSize.width(), 1, kMaxSide));
        height->SetStoredValue(std::clamp(this->defaultSize.height(), 1, kMaxSide));
        UpdateAspectText();
    });
    connect(chooseColour, &QPushButton::clicked, this, &CDialogSolid::OnChooseColour);

    UpdateAspectText();
    if (settings.lockAspect) {
        lock->setChecked(true);
        OnLock(true);
    }
    makeMax->setEnabled(!settings.lockAspect);
    name->setFocus();
}

QSize CDialogSolid::GetSize() const
{
    return {TruncateToInt(width->GetValue()), TruncateToInt(height->GetValue())};
}

std::string CDialogSolid::GetName() const
{
    return ToUtf8(name->text());
}

void CDialogSolid::OnLock(bool locked)
{
    settings.lockAspect = locked;
    if (locked) {
        settings.aspectX = GetSize().width();
        settings.aspectY = GetSize().height();
        ReduceRatio(settings.aspectX, settings.aspectY);
    }
    makeMax->setEnabled(!locked);
}

void CDialogSolid::OnSideChanged(bool widthChanged)
{
    if (!settings.lockAspect) {
        UpdateAspectText();
        return;
    }
    const double ratio = static_cast<double>(settings.aspectX) / settings.aspectY;
    CValuerDialog& other = widthChanged ? *height : *width;
    const double computed = widthChanged ? GetSize().width() / ratio : GetSize().height() * ratio;
    const int side = std::min(static_cast<int>(computed), kMaxSide);
    if (side >= 1 && side != TruncateToInt(other.GetValue()))
        other.SetStoredValue(side);
}

void CDialogSolid::UpdateAspectText()
{
    int x = GetSize().width(), y = GetSize().height();
    ReduceRatio(x, y);
    lock->setText(Text("Solid Aspect") + QString(" %1x%2").arg(x).arg(y));
}

void CDialogSolid::OnChooseColour()
{
    const QColor chosen =
        QColorDialog::getColor(QColor(GetColorRed(colour), GetColorGreen(colour), GetColorBlue(colour)), this,
                               Text("Solid Colour"), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    colour = MakeColor(chosen.red(), chosen.green(), chosen.blue());
    swatch->SetColor(RgbToHsv(colour));
}

Filer CDialogSolid::MakePicture() const
{
    QImage image(GetSize(), QImage::Format_RGB32);
    image.fill(QColor(GetColorRed(colour), GetColorGreen(colour), GetColorBlue(colour)));
    Filer file;
    file.name = file.textureName = GetName() + ".png";
    file.SetData(*EncodeImage(ToPicture(image), ImageFileFormat::Png));
    file.DecodePicture();
    return file;
}

void CDialogSolid::accept()
{
    settings.width = GetSize().width();
    settings.height = GetSize().height();
    if (remembers)
        SaveState(GetStatePath(), settings);
    QDialog::accept();
}

}  // namespace Zuverida
