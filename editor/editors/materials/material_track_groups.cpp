// The groups of a material's layers: the menu that makes and breaks multitexture groups and texture coordinate
// unions, and the rows and colours of a union.

#include "editor/editors/materials/material_track_window.h"

#include "editor/base/language.h"
#include "editor/document/document.h"
#include "editor/timeline/key_array_row.h"
#include "engine/graphics/materials/layer_groups.h"
#include "engine/graphics/materials/material.h"

#include <QColor>
#include <QCursor>

#include <array>

namespace Zuverida {

QColor GetUnionColour(int unionNumber)
{
    static constexpr std::array<QRgb, 8> kColours{0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                                  0xFF00FF, 0x8080FF, 0x80FF80, 0xFF8080};
    return QColor(kColours[static_cast<std::size_t>(((unionNumber % 8) + 8) % 8)]);
}

bool CTrackMaterialWnd::IsMenuItemEnabled(int item) const
{
    if (!material)
        return false;
    CTimelineMaterial& composition = material->composition;
    const LayerGroups textures(composition, LayerGrouping::Multitexture);
    const LayerGroups coordinates(composition, LayerGrouping::Coordinates);
    switch (item) {
    case kMultitextureCreate:
        return textures.CanGroup();
    case kMultitextureAdd:
        return textures.HasCommonGroup();
    case kMultitextureDelete:
        return textures.AnyGrouped();
    case kTexturecoordCreate:
        return coordinates.CanGroup();
    case kTexturecoordAdd:
        return coordinates.HasCommonGroup();
    case kTexturecoordDelete:
        return coordinates.AnyGrouped();
    case kTextureChangeFromStore:
        return textures.AnySelected();
    default:
        return false;
    }
}

void CTrackMaterialWnd::RunMenuItem(int item)
{
    if (!IsMenuItemEnabled(item))
        return;
    if (item == kTextureChangeFromStore) {
        if (onChangeTexture)
            onChangeTexture();
        return;
    }
    {
        const UndoScope scope(GetDocument());
        const bool coordinates = item >= kTexturecoordCreate;
        LayerGroups groups(material->composition,
                           coordinates ? LayerGrouping::Coordinates : LayerGrouping::Multitexture);
        switch (item - (coordinates ? kTexturecoordCreate : kMultitextureCreate)) {
        case 0:
            groups.GroupSelection();
            break;
        case 1:
            groups.JoinFirstGroup();
            break;
        default:
            groups.Ungroup();
            break;
        }
        CompactGroups(material->composition);
        if (coordinates)
            CollapseUnionMembers();
        material->RefreshLayers();
    }
    Changed();
}

const CTrackMaterial* CTrackMaterialWnd::GetUnionHead(const CTrackMaterial& layer)
{
    if (layer.GetGroup(LayerGrouping::Coordinates) == CTrackMaterial::kNoGroup)
        return nullptr;
    return &layer.GetChainHead(LayerGrouping::Coordinates);
}

void CTrackMaterialWnd::CollapseUnionMembers()
{
    // A member moves its texture coordinates with the head's keys, so only the head's row opens.
    for (int i = 0; i < GetRowCount(); ++i) {
        auto& layer = static_cast<CTrackMaterial&>(GetTrack(i));
        const CTrackMaterial* head = GetUnionHead(layer);
        if (head && head != &layer && layer.expanded) {
            layer.expanded = false;
            GetRow(i)->SetExpanded(false);
        }
    }
    RecalcLayout();
}

void CTrackMaterialWnd::ToggleExpanded(int index)
{
    const auto& layer = static_cast<const CTrackMaterial&>(GetTrack(index));
    const CTrackMaterial* head = GetUnionHead(layer);
    if (!head) {
        CTrackWnd::ToggleExpanded(index);
        return;
    }
    // A layer of a union opens and closes its head's row.
    const int headRow = FindLayerRow(*head);
    if (headRow < 0)
        return;
    CTrack& track = GetTrack(headRow);
    track.expanded = !track.expanded;
    GetRow(headRow)->SetExpanded(track.expanded);
    RecalcLayout();
    update();
}

void CTrackMaterialWnd::OnCellRightClick(int, int topRow, GRID_ROW*, int, int localX, int localY, int)
{
    if (topRow >= 0 && topRow < GetRowCount() && !GetTrack(topRow).selected) {
        for (CTrack* track : GetTimeline().GetTracks())
            track->selected = false;
        GetTrack(topRow).selected = true;
    }
    static constexpr std::array<std::pair<int, const char*>, 7> kItems{{
        {kMultitextureCreate, "MultitextureCreate"},
        {kMultitextureAdd, "MultitextureAdd"},
        {kMultitextureDelete, "MultitextureDelete"},
        {kTexturecoordCreate, "TexturecoordCreate"},
        {kTexturecoordAdd, "TexturecoordAdd"},
        {kTexturecoordDelete, "TexturecoordDelete"},
        {kTextureChangeFromStore, "TextureChangeFromStore"},
    }};
    std::vector<MenuEntry> entries;
    for (const auto& [item, key] : kItems) {
        MenuEntry entry{.text = Text(key), .enabled = IsMenuItemEnabled(item)};
        entry.separatorAfter = item == kMultitextureDelete || item == kTexturecoordDelete;
        entries.push_back(entry);
    }
    update();
    const QPoint at = mapFromGlobal(QCursor::pos());
    (void)localX;
    (void)localY;
    const int chosen = PopUpMenu(entries, at.x(), at.y());
    if (chosen >= 0)
        RunMenuItem(kItems[static_cast<std::size_t>(chosen)].first);
}

QColor CTrackMaterialWnd::GetBarColour(const CTrack& track) const
{
    const auto& layer = static_cast<const CTrackMaterial&>(track);
    const int group = layer.GetChainHead(LayerGrouping::Coordinates).GetGroup(LayerGrouping::Coordinates);
    return group == CTrackMaterial::kNoGroup ? CTrackWnd::GetBarColour(track) : GetUnionColour(group);
}

}  // namespace Zuverida
