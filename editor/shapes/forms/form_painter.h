#pragma once

// The area of a form as a map of cells, one per model unit: its outlines are plotted, the outside is flooded from
// the border, and several contours combine by the even-odd rule. The map keeps 32 x 32 blocks that are empty or full
// without rows, so large uniform regions cost one word and a flood crosses an empty block in one step.

#include <cstdint>
#include <memory>
#include <vector>

namespace Zuverida {

class CForm;

/// One 32 x 32 block: empty, full, or partial with a row of bits per line.
class CPainterSquare {
public:
    static constexpr int kSide = 32;
    static constexpr int kFull = kSide * kSide;

    bool IsEmpty() const { return count == 0; }
    bool IsFull() const { return count == kFull; }
    void MakeFull();
    bool Test(int x, int y) const;
    void Set(int x, int y);
    /// This becomes NOT (this XOR other).
    void Xnor(const CPainterSquare& other);

private:
    void Settle();

    int count = 0;
    /// Row y holds column x in the bit 0x80000000 >> x.
    std::unique_ptr<std::uint32_t[]> bits;
};

/// Blocks over `width` x `height` cells and a margin: the outer ring of blocks is full, and callers place their cells
/// 32 cells in, so that a full wall lies all around.
class CPainterMap {
public:
    CPainterMap(int width, int height);

    bool Test(int x, int y) const;
    void Set(int x, int y);
    void XnorWith(const CPainterMap& other);
    /// Floods the unset cells connected (4 ways) to a cell; crosses empty blocks whole.
    void FloodFrom(int x, int y);

    int GetBlocksX() const { return blocksX; }
    int GetBlocksY() const { return blocksY; }

private:
    CPainterSquare& Block(int x, int y) { return blocks[(x >> 5) + (y >> 5) * blocksX]; }
    const CPainterSquare& Block(int x, int y) const { return blocks[(x >> 5) + (y >> 5) * blocksX]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < blocksX * 32 && y < blocksY * 32; }

    int blocksX, blocksY;
    std::vector<CPainterSquare> blocks;
};

/// Rasterises one form's area.
class CPainterForm {
public:
    explicit CPainterForm(CForm& form) : form(form) {}

    /// Nothing is covered when the form's bounds are 1 or less either way.
    void Rasterize();
    /// 1 when the cell (model units from the bounds' top-left corner) is inside the area, else 0.
    float GetCoverage(int x, int y) const;
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

private:
    void Plot(CPainterMap& map, int contour) const;

    CForm& form;
    std::unique_ptr<CPainterMap> map;
    int width = 0, height = 0;
    float left = 0, top = 0;
};

}  // namespace Zuverida
