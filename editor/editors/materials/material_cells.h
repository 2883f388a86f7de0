#pragma once

#include "editor/grid/grid_list.h"

#include <functional>

namespace Zuverida {

class CTrackMaterial;

/// A list cell of one material layer: its entries, where its value comes from and where a choice goes. Choosing an
/// entry other than the shown one is one undo step, through the window's change. The cells of a locked layer are
/// disabled.
class CElementMaterialList : public CElementList {
public:
    struct Entry {
        QString text;
        int value = 0;
        /// Follows the text in the menu.
        QString description;
    };

    CElementMaterialList(int tag, const CTrackMaterial& layer, int x, int y, int cx, int cy, std::vector<Entry> entries,
                         std::function<int()> read, std::function<void(int)> write, const QString& hint = {});

    /// The kind of cell, by which the window finds cells.
    int tag;
    const CTrackMaterial& layer;
    /// Whether the cell shows at all, asked before each paint.
    std::function<bool()> isShown;
    /// Whether it takes choices besides the lock.
    std::function<bool()> isUsable;
    /// Drawn left of the cell, ending `captionGap` pixels before it.
    QString caption;
    int captionGap = 0;

    /// Shows the entry of the layer's value, and stores nothing.
    void ShowValue();
    void SetCurSel(int index) override;
    bool IsVisible() const override;
    bool IsEnabled() const override;
    void Paint(QPainter& painter, const GridRect& rect) override;

private:
    std::function<int()> read;
    std::function<void(int)> write;
    bool showing = false;
};

/// The entries of the cells, in the user's language.
std::vector<CElementMaterialList::Entry> GetBlendingEntries();
std::vector<CElementMaterialList::Entry> GetFlipEntries();
std::vector<CElementMaterialList::Entry> GetAddressEntries(const char* prefix);
std::vector<CElementMaterialList::Entry> GetTimeModeEntries();
std::vector<CElementMaterialList::Entry> GetOperationEntries();
std::vector<CElementMaterialList::Entry> GetArgumentEntries(bool alpha);
std::vector<CElementMaterialList::Entry> GetValueTypeEntries();

/// The flip entry that the three bytes make: none while neither axis flips.
int GetFlipEntry(bool flipX, bool flipY, bool random);
void SetFlipEntry(int entry, bool& flipX, bool& flipY, bool& random);

}  // namespace Zuverida
