#include "editor/editors/materials/material_cells.h"

#include "editor/base/language.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/graphics/materials/render_state_names.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <array>

namespace Zuverida {
namespace {

struct FlipRow {
    const char* key;
    bool x, y, random;
};

constexpr std::array<FlipRow, 7> kFlips{{{"Flip_No", false, false, false},
                                         {"Flip_X", true, false, false},
                                         {"Flip_Y", false, true, false},
                                         {"Flip_XY", true, true, false},
                                         {"Flip_X_Random", true, false, true},
                                         {"Flip_Y_Random", false, true, true},
                                         {"Flip_XY_Random", true, true, true}}};

std::vector<CElementMaterialList::Entry> FromKeys(std::initializer_list<const char*> keys, const QString& prefix = {})
{
    std::vector<CElementMaterialList::Entry> entries;
    for (const char* key : keys)
        entries.push_back({Text((prefix + key).toStdString()), static_cast<int>(entries.size()), {}});
    return entries;
}

}  // namespace

CElementMaterialList::CElementMaterialList(int tag, const CTrackMaterial& layer, int x, int y, int cx, int cy,
                                           std::vector<Entry> entries, std::function<int()> read,
                                           std::function<void(int)> write, const QString& hint)
    : CElementList(-1, x, y, cx, cy, hint), tag(tag), layer(layer), read(std::move(read)), write(std::move(write))
{
    separatorAfterFirst = false;
    modelBound = true;
    for (const Entry& entry : entries)
        AddItem(entry.text, entry.value, entry.description);
    ShowValue();
}

void CElementMaterialList::ShowValue()
{
    showing = true;
    CElementList::SetCurSel(FindItemByValue(read()));
    showing = false;
}

void CElementMaterialList::SetCurSel(int index)
{
    CElementList::SetCurSel(index);
    if (!showing && index >= 0 && index < GetItemCount())
        write(static_cast<int>(GetItem(index).value));
}

bool CElementMaterialList::IsVisible() const
{
    return CElementList::IsVisible() && (!isShown || isShown());
}

bool CElementMaterialList::IsEnabled() const
{
    return CElementList::IsEnabled() && !layer.locked && (!isUsable || isUsable());
}

void CElementMaterialList::Paint(QPainter& painter, const GridRect& rect)
{
    // Another cell may have changed what this one shows, as a base layer's arguments do.
    ShowValue();
    CElementList::Paint(painter, rect);
    if (caption.isEmpty())
        return;
    painter.save();
    painter.setPen(IsEnabled() ? QColor(Qt::black)
                               : QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.setFont(owner ? owner->GetGridFont() : QGuiApplication::font());
    painter.drawText(QRect(rect.left - captionGap, rect.top, captionGap, rect.Height()), Qt::AlignVCenter, caption);
    painter.restore();
}

std::vector<CElementMaterialList::Entry> GetBlendingEntries()
{
    std::vector<CElementMaterialList::Entry> entries;
    for (const BlendingItem& item : GetBlendingList())
        entries.push_back({Text(item.languageKey), static_cast<int>(item.value), {}});
    return entries;
}

std::vector<CElementMaterialList::Entry> GetFlipEntries()
{
    std::vector<CElementMaterialList::Entry> entries;
    for (const FlipRow& row : kFlips)
        entries.push_back({Text(row.key), static_cast<int>(entries.size()), {}});
    return entries;
}

std::vector<CElementMaterialList::Entry> GetAddressEntries(const char* prefix)
{
    std::vector<CElementMaterialList::Entry> entries;
    for (const TaddressItem& item : GetTaddressList())
        entries.push_back({QString(prefix) + item.name, static_cast<int>(item.value), {}});
    return entries;
}

std::vector<CElementMaterialList::Entry> GetTimeModeEntries()
{
    return FromKeys({"Track Mode Time", "Track Mode Life"});
}

std::vector<CElementMaterialList::Entry> GetOperationEntries()
{
    return FromKeys({"Operation S1", "Operation S2", "Operation Plus", "Operation Minus", "Operation Mul",
                     "Operation Mul2", "Operation Mul4"});
}

std::vector<CElementMaterialList::Entry> GetArgumentEntries(bool alpha)
{
    return FromKeys({"ARGS Current", "ARGS Diffuse", "ARGS Texture"}, alpha ? "A " : "RGB ");
}

std::vector<CElementMaterialList::Entry> GetValueTypeEntries()
{
    return FromKeys({"Value_Type_Value", "Value_Type_Speed", "Value_Type_Disabled"});
}

int GetFlipEntry(bool flipX, bool flipY, bool random)
{
    if (!flipX && !flipY)
        return 0;
    for (std::size_t entry = 0; entry < kFlips.size(); ++entry) {
        if (kFlips[entry].x == flipX && kFlips[entry].y == flipY && kFlips[entry].random == random)
            return static_cast<int>(entry);
    }
    return 0;
}

void SetFlipEntry(int entry, bool& flipX, bool& flipY, bool& random)
{
    const FlipRow& row = kFlips.at(static_cast<std::size_t>(entry));
    flipX = row.x;
    flipY = row.y;
    random = row.random;
}

}  // namespace Zuverida
