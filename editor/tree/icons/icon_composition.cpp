#include "editor/tree/icons/icon_composition.h"

#include "editor/base/folders.h"
#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/document/document.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/model/nodes.h"

namespace Zuverida {
namespace {

constexpr int kOpaque = 255;

/// The user's own frame where the work folder has one: "Icons/icon1.png" and "icon2.png" frame an emitter closed and
/// open, "icon3.png" and "icon4.png" a group. Otherwise ours.
QImage GetIconFrame(const CItem& item, bool open)
{
    const int number = (item.IsFolder() ? 3 : 1) + (open ? 1 : 0);
    const QImage own(GetWorkFolder() + "Icons/icon" + QString::number(number) + ".png");
    if (!own.isNull())
        return own.size() == kIconSize ? own : own.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString name = item.IsFolder() ? "tree/frame_group" : "tree/frame_emitter";
    return RenderIcon(open ? name + "_open" : name, kIconSize);
}

}  // namespace

QRect MeasureIconWindow(const QImage& frame)
{
    QRect window;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (qAlpha(frame.pixel(x, y)) != kOpaque)
                window |= QRect(x, y, 1, 1);
        }
    }
    return window;
}

QImage ComposeItemIcon(const QImage& frame, const QImage& picture, QPoint corner)
{
    QImage icon = frame.convertToFormat(QImage::Format_ARGB32);
    const QRect area = QRect(corner, picture.size()) & icon.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int clearness = kOpaque - qAlpha(icon.pixel(x, y));
            if (clearness == 0)
                continue;
            const QRgb colour = picture.pixel(QPoint(x, y) - corner);
            const auto dim = [&](int channel) { return channel * clearness / kOpaque; };
            icon.setPixel(x, y, qRgb(dim(qRed(colour)), dim(qGreen(colour)), dim(qBlue(colour))));
        }
    }
    return icon;
}

bool CanGenerateIcon(const CParticlesDoc& document)
{
    return IsParticleSystemItem(document.GetSelection()) || IsEmitterGroup(document.GetSelection());
}

bool GenerateIcon(CParticlesDoc& document, const IconCapture& capture)
{
    if (!CanGenerateIcon(document))
        return false;
    CItem2& item = *document.GetSelectedObject();
    const QImage frames[] = {GetIconFrame(item, false), GetIconFrame(item, true)};
    const QRect window = MeasureIconWindow(frames[0]) | MeasureIconWindow(frames[1]);
    const QImage picture = capture(window.size());
    if (picture.isNull()) {
        GetPrompts().ShowInformation(Text("Warning"), Text("Nothing for icon"));
        return false;
    }

    const UndoScope step(document);
    TreeIcons& icons = document.File().icons;
    CheckCustomIcons(document.File());
    if (item.iconIndex == kNoIcon)
        item.iconIndex = AddIconPair(icons);
    for (int side = 0; side < kIconImagesPerItem; ++side)
        icons.images[item.iconIndex - kFirstItemIcon + side] =
            EncodeIcon(ComposeItemIcon(frames[side], picture, window.topLeft()));
    return true;
}

}  // namespace Zuverida
