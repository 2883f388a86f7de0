#pragma once

#include "editor/timeline/track_window.h"

namespace Zuverida {

class CMaterial;
class CTrackMaterial;

/// The track window of the material editor: a row for each layer of one material, with the cells of its stage
/// settings, period cells on its transform's key rows, a menu that groups layers, dropped picture files, and rows
/// that are dragged into another order. Every change is one undo step.
class CTrackMaterialWnd : public CTrackWnd {
    Q_OBJECT

public:
    /// Commands of the menu of a layer row.
    enum MenuItem {
        kMultitextureCreate = 129,
        kMultitextureAdd,
        kMultitextureDelete,
        kTexturecoordCreate,
        kTexturecoordAdd,
        kTexturecoordDelete,
        kTextureChangeFromStore,
    };
    static constexpr int kMaxLayers = 16;

    explicit CTrackMaterialWnd(CParticlesDoc& document, QWidget* parent = nullptr);

    /// Shows the layers of a material; null shows none.
    void ShowMaterial(CMaterial* material);
    CMaterial* GetMaterial() const { return material; }

    /// Whether the menu item may run now.
    bool IsMenuItemEnabled(int item) const;
    void RunMenuItem(int item);

    /// Runs for a drop of picture files, and for the menu's change of texture: with the layer hit, or none to add
    /// one. The editor decides where the pictures go.
    std::function<void(CTrackMaterial* layer, const QStringList& files)> onDropFiles;
    std::function<void()> onChangeTexture;
    /// Runs after every change that the window made to the material.
    std::function<void()> onChanged;

    /// A layer of a texture coordinate union opens and closes its head's row.
    void ToggleExpanded(int row) override;

    /// The width below which the columns of the layers' cells and the time column do not fit side by side; the
    /// window asks for it as its least width, and the editor scrolls it when there is less room.
    int GetLayoutWidth() const;
    static constexpr int kMinTimeWidth = 240;

    /// The index of the layer that a row shows, or -1.
    int FindLayerRow(const CTrackMaterial& layer) const;

    /// Layers have neither a work area nor bars to drag, and no menu of label colours.
    bool ShowsWorkArea() const override { return false; }
    bool AllowsBarDrag() const override { return false; }
    bool OffersLabelColourMenu() const override { return false; }
    bool UsesHeaderGrid() const override { return true; }
    /// A layer's period cell holds its limits; a period set by a drag rebuilds the layer's steps.
    std::pair<double, double> GetLoopPeriodLimits(const CTrack& track, const CKeyArray& keys) const override;
    void SetLoopPeriod(CTrack& track, CKeyArray& keys, double seconds) override;
    /// While the material keeps its coordinates in per cent.
    bool ShowsPlacesInPercent() const override;

protected:
    void InitTrackRow(TrackRow& row, CTrack& track) override;
    void OnCellRightClick(int column, int topRow, GRID_ROW* row, int item, int localX, int localY,
                          int keyFlags) override;
    void ShowColumnMenu(int, int, int) override {}
    /// The blending column holds the layer's cells, not the track's note.
    int OnCellPress(int column, int topRow, GRID_ROW* row, int item, int localX, int localY, int keyFlags) override;
    void OnDropFiles(const GRID_HIT& hit, const QStringList& files) override;
    /// Files dropped on the empty rows below the last layer also add layers.
    void dropEvent(QDropEvent* event) override;
    bool AllowsRowDrag() const override { return true; }
    /// The selected layers are dragged onto a layer's row, and the marker frames that row.
    int DropRowAt(int y) const override { return RowFromY(y, false); }
    void PaintDragMarker(QPainter& painter) override;
    /// Moves the selected layers, in their order, next to the layer of row `onto`: before it when the first of them
    /// lies below it, after it when that one lies above it. Below the last row means to the end.
    void OnDrop(CGridPatternWnd& source, int onto) override;
    void EndChange() override;
    /// A layer of a texture coordinate union has the bar of its head's union.
    QColor GetBarColour(const CTrack& track) const override;

private:
    void AddLayerCells(TrackRow& row, CTrackMaterial& layer);
    void AddKeyCells(GRID_ROW& row, CTrackMaterial& layer, CKeyArray& keys);
    void Changed();
    void FitMinimumWidth();
    /// Whether the layers may show the UV sets of a model's slots.
    bool HasModelCells() const;
    /// The head of the layer's texture coordinate union; null when it is in none.
    static const CTrackMaterial* GetUnionHead(const CTrackMaterial& layer);
    /// Closes the rows of the union members that have a head.
    void CollapseUnionMembers();

    CMaterial* material = nullptr;
};

/// The colour in which a layer of a texture coordinate union draws its bar.
QColor GetUnionColour(int unionNumber);

}  // namespace Zuverida
