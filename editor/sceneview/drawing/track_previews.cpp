#include "editor/sceneview/drawing/track_previews.h"

#include "editor/content/bitmaps.h"
#include "editor/widgets/label_colours.h"
#include "engine/pictures/image_file.h"
#include "engine/tracks/resource.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"
#include "platform/media/video_reader.h"
#include "platform/render/texture.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Zuverida {
namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop;

std::string KeyOf(const void* pointer)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(pointer));
}

constexpr int kDefaultTextHeight = 20;
/// The widest and narrowest stretch that a font takes, in per cent.
constexpr int kMinStretch = 1, kMaxStretch = 4000;

/// The font of a text track, from its stored description: a negative height is that of the letters, a positive one
/// that of the whole line and 0 the default; a width other than 0 is the average width of a letter.
QFont FontOf(const TrackFont& font)
{
    QFont made(QString::fromStdString(font.face));
    made.setPixelSize(font.height == 0 ? kDefaultTextHeight : std::abs(font.height));
    if (font.weight > 0)
        made.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    made.setItalic(font.italic);
    made.setUnderline(font.underline);
    made.setStyleStrategy(QFont::PreferAntialias);
    if (font.height > 0) {
        // The line is taller than the letters by the face's own leading.
        const int line = QFontMetrics(made).height();
        if (line > 0)
            made.setPixelSize(std::max(1, static_cast<int>(std::lround(font.height * double(font.height) / line))));
    }
    if (font.width != 0) {
        const int average = QFontMetrics(made).averageCharWidth();
        if (average > 0)
            made.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * std::abs(font.width) / average)),
                                       kMinStretch, kMaxStretch));
    }
    return made;
}

}  // namespace

/// Where videos are copied for their reader: a folder of the editor's own, gone with it.
struct TrackPreviews::Folder {
    QTemporaryDir dir;
    int next = 0;
};

TrackPreviews::TrackPreviews() = default;
TrackPreviews::~TrackPreviews() = default;

void TrackPreviews::Forget()
{
    shown.clear();
}

void TrackPreviews::ApplyFrameOrder(QImage& picture, int frameOrder)
{
    if (frameOrder != 1 && frameOrder != 2)
        return;
    const auto bytes = static_cast<std::size_t>(picture.bytesPerLine());
    for (int y = 0; y + 1 < picture.height(); y += 2) {
        uchar* even = picture.scanLine(y);
        uchar* odd = picture.scanLine(y + 1);
        if (frameOrder == 1)
            std::swap_ranges(even, even + bytes, odd);
        else
            std::memcpy(odd, even, bytes);
    }
}

std::shared_ptr<Gpu::Texture> TrackPreviews::Show(Shown& entry, const std::string& source, const auto& make)
{
    if (entry.source == source && entry.texture)
        return entry.texture;
    entry.source = source;
    QImage picture = make();
    entry.texture = picture.isNull() ? nullptr : std::make_shared<Gpu::Texture>(std::move(picture));
    return entry.texture;
}

QImage TrackPreviews::MakeVideoFrame(Shown& entry, CTrack& track, int frame)
{
    const auto* resource = dynamic_cast<const CResourceVideo*>(track.GetResource());
    if (!resource || !resource->file.bytes)
        return {};
    if (!entry.video) {
        // The reader wants a file; the video's bytes travel in the document, so they are copied to one of ours.
        if (!folder)
            folder = std::make_unique<Folder>();
        if (!folder->dir.isValid())
            return {};
        entry.videoPath = folder->dir.filePath(QString::number(++folder->next) + ".avi").toStdString();
        QFile copy(QString::fromStdString(entry.videoPath));
        const Bytes& bytes = *resource->file.bytes;
        if (!copy.open(QIODevice::WriteOnly) ||
            copy.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
            return {};
        copy.close();
        entry.video = VideoReader::Open(entry.videoPath);
        if (!entry.video)
            return {};
    }
    const std::optional<DORUV_IMAGE> decoded = entry.video->ReadFrame(frame);
    return decoded ? ToQImage(*decoded) : QImage();
}

std::shared_ptr<Gpu::Texture> TrackPreviews::GetTexture(CTrack& track)
{
    Shown& entry = shown[&track];
    const double time = track.GetTimeline().GetTime();
    switch (track.GetType()) {
    case TrackType::Images: {
        const int frame = track.GetSequenceFrame(time);
        const auto* resource = dynamic_cast<const CResourceImages*>(track.GetResource());
        if (frame < 0 || !resource || frame >= std::ssize(resource->pictures) || !resource->pictures[frame].bytes) {
            entry = {};
            return nullptr;
        }
        const ResourceFile& file = resource->pictures[frame];
        const int order = resource->frameOrder;
        return Show(entry, KeyOf(file.bytes.get()) + '|' + std::to_string(order), [&] {
            const std::optional<DORUV_IMAGE> decoded = DecodeImage(ViewOf(file.bytes));
            QImage picture = decoded ? ToQImage(*decoded).convertToFormat(QImage::Format_ARGB32) : QImage();
            ApplyFrameOrder(picture, order);
            return picture;
        });
    }
    case TrackType::Video: {
        const int frame = track.GetSequenceFrame(time);
        const CResource* resource = track.GetResource();
        if (frame < 0 || !resource) {
            // The reader stays open for the next frame that is shown.
            entry.texture = nullptr;
            entry.source.clear();
            return nullptr;
        }
        const int order = resource->frameOrder;
        return Show(entry, std::to_string(frame) + '|' + std::to_string(order), [&] {
            QImage picture = MakeVideoFrame(entry, track, frame);
            if (!picture.isNull())
                picture = picture.convertToFormat(QImage::Format_ARGB32);
            ApplyFrameOrder(picture, order);
            return picture;
        });
    }
    case TrackType::Text: {
        auto& text = static_cast<CTrackText&>(track);
        const TrackFont& font = text.font;
        const std::string source = text.text + '|' + font.face + '|' + std::to_string(font.width) + '|' +
                                   std::to_string(font.height) + '|' + std::to_string(font.weight) + '|' +
                                   std::to_string(font.italic) + std::to_string(font.underline);
        // Without a text there is nothing to measure, and the size stays as it was.
        if (text.text.empty()) {
            entry = {};
            return nullptr;
        }
        std::shared_ptr<Gpu::Texture> picture = Show(entry, source, [&] {
            const QFont made = FontOf(font);
            const QString shownText = QString::fromStdString(text.text);
            const QRect box = QFontMetrics(made).boundingRect(QRect(0, 0, 100000, 100000), kTextFlags, shownText);
            entry.width = box.width();
            entry.height = box.height();
            if (box.isEmpty())
                return QImage();
            // White, with the text as alpha.
            QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setFont(made);
            painter.setPen(Qt::white);
            painter.drawText(QRect(QPoint(), box.size()), kTextFlags, shownText);
            painter.end();
            return picture;
        });
        text.measuredSize = {entry.width, entry.height};
        return picture;
    }
    case TrackType::Solid: {
        const auto& solid = static_cast<const CTrackSolid&>(track);
        const QColor colour = CColorFixed::GetInstance().GetColor(track.labelColour);
        const TrackSize size = solid.size;
        return Show(
            entry, std::to_string(colour.rgba()) + '|' + std::to_string(size.width) + 'x' + std::to_string(size.height),
            [&] {
                // One pixel, stretched over the rectangle.
                QImage picture(1, 1, QImage::Format_ARGB32);
                picture.fill(colour);
                return size.width > 0 && size.height > 0 ? picture : QImage();
            });
    }
    default:
        shown.erase(&track);
        return nullptr;
    }
}

}  // namespace Zuverida
