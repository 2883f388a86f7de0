#include "editor/tree/icons/icon_pairs.h"

#include "editor/base/icons.h"
#include "editor/base/qt_text.h"
#include "editor/content/bitmaps.h"
#include "engine/model/file/effect_file.h"
#include "engine/pictures/codecs/bmp.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kLargestSide = 256;

int CountImages(const TreeIcons& icons)
{
    return kFirstItemIcon + static_cast<int>(icons.images.size());
}

}  // namespace

const char* GetDefaultIconName(bool open)
{
    return open ? "tree/emitter_open" : "tree/emitter";
}

const SharedBytes& GetDefaultIcon(bool open)
{
    static const SharedBytes pair[] = {EncodeIcon(RenderIcon(GetDefaultIconName(false), kIconSize)),
                                       EncodeIcon(RenderIcon(GetDefaultIconName(true), kIconSize))};
    return pair[open];
}

SharedBytes EncodeIcon(const QImage& image)
{
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, image);
    return ShareBytes(EncodeBitmapFile(ToPicture(opaque), TreeIcons::kBitsPerPixel).value());
}

QImage DecodeIcon(const SharedBytes& file)
{
    QByteArray bytes = ToByteArray(ViewOf(file));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "BMP");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    return size.isEmpty() || std::max(size.width(), size.height()) > kLargestSide ? QImage() : reader.read();
}

SharedBytes FindIconImage(const TreeIcons& icons, int index)
{
    return index >= kFirstItemIcon && index < CountImages(icons) ? icons.images[index - kFirstItemIcon] : nullptr;
}

int AddIconPair(TreeIcons& icons)
{
    const int index = CountImages(icons);
    icons.images.insert(icons.images.end(), {GetDefaultIcon(false), GetDefaultIcon(true)});
    return index;
}

void CheckCustomIcons(CDoruvFileEditor& file)
{
    std::vector<CItem2*> items = file.Root().Items();
    std::ranges::stable_sort(items, {}, [](const CItem2* item) { return item->iconIndex; });

    const TreeIcons before = file.icons;
    file.icons.images.clear();
    for (CItem2* item : items) {
        // An item that shows a picture of the tree's own, such as a folder that is not animated, keeps no icon.
        if (item->GetImageIndex() < kFirstItemIcon) {
            item->iconIndex = kNoIcon;
            continue;
        }
        const int first = std::min(std::exchange(item->iconIndex, CountImages(file.icons)), CountImages(before));
        for (const bool open : {false, true}) {
            const SharedBytes image = FindIconImage(before, first + open);
            file.icons.images.push_back(ViewOf(image).empty() ? GetDefaultIcon(open) : image);
        }
    }
}

}  // namespace Zuverida
