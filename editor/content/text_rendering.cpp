#include "editor/content/text_rendering.h"

#include "editor/base/qt_text.h"
#include "editor/content/bitmaps.h"
#include "engine/model/items/graphics.h"
#include "engine/pictures/image_file.h"

#include <QFontDatabase>
#include <QPainter>

namespace Zuverida {
namespace {

constexpr int kMaxLineHeight = 4096;

QFont MakeFont(const TextStyle& style, int lineHeight)
{
    QFont font(ToQt(style.fontName));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    // A font's size is that of its letters, and its lines are higher by a share of its own.
    constexpr int kProbeSize = 200;
    font.setPixelSize(kProbeSize);
    font.setPixelSize(std::max(1, lineHeight * kProbeSize / std::max(1, QFontMetrics(font).height())));
    return font;
}

DORUV_IMAGE TurnBrightnessIntoAlpha(const DORUV_IMAGE& letters)
{
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    DORUV_IMAGE result(letters.Width(), letters.Height(), PixelFormat::Bgra);
    for (int y = 0; y < letters.Height(); ++y)
        for (int x = 0; x < letters.Width(); ++x)
            if (const std::uint32_t brightness = letters.GetPixel(x, y) & 0xFF)
                result.SetPixel(x, y, brightness << 24 | kWhite);
    return result;
}

}  // namespace

QImage RenderTextBitmap(const std::string& text, const TextStyle& style)
{
    if (text.empty() || style.fontName.empty())
        return {};
    const int lineHeight = std::clamp(style.lineHeight, 1, kMaxLineHeight);
    const QFont font = MakeFont(style, lineHeight);
    const QFontMetrics metrics(font);
    const QStringList lines = ToQt(text).split('\\');

    std::int64_t width = 0;
    for (const QString& line : lines)
        width = std::max<std::int64_t>(width, metrics.horizontalAdvance(line));
    width += lineHeight / 3;
    const std::int64_t height = lines.size() * lineHeight;
    if (!IsAcceptableImageSize(width, height))
        return {};

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int line = 0; line < lines.size(); ++line)
        painter.drawText(0, line * lineHeight + metrics.ascent(), lines[line]);
    return image;
}

QImage RenderTextBitmap(const CGraphicsText& item)
{
    return RenderTextBitmap(item.text, {item.fontName, item.fontSize, item.bold, item.italic});
}

std::optional<Filer> RenderTextFile(const CGraphicsText& item, TextGround ground)
{
    return RenderTextFile(item.text, {item.fontName, item.fontSize, item.bold, item.italic}, ground, "text.png");
}

std::optional<Filer> RenderTextFile(const std::string& text, const TextStyle& style, TextGround ground,
                                    const std::string& name)
{
    const DORUV_IMAGE letters = ToPicture(RenderTextBitmap(text, style));
    std::optional<Bytes> png =
        EncodeImage(ground == TextGround::Black ? letters : TurnBrightnessIntoAlpha(letters), ImageFileFormat::Png);
    if (!png)
        return std::nullopt;
    Filer file;
    file.name = file.textureName = name;
    file.SetData(std::move(*png));
    file.DecodePicture();
    return file;
}

bool IsFontInstalled(const std::string& fontName)
{
    return QFontDatabase::hasFamily(ToQt(fontName));
}

}  // namespace Zuverida
