#include "editor/shapes/forms/form_painter.h"

#include "editor/shapes/forms/form.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace Zuverida {
namespace {

constexpr int kMargin = CPainterSquare::kSide;
constexpr std::uint32_t kAllOnes = 0xFFFFFFFFu;

std::uint32_t Bit(int x)
{
    return 0x80000000u >> x;
}

}  // namespace

void CPainterSquare::MakeFull()
{
    bits.reset();
    count = kFull;
}

bool CPainterSquare::Test(int x, int y) const
{
    if (IsFull())
        return true;
    return bits && (bits[y] & Bit(x)) != 0;
}

void CPainterSquare::Set(int x, int y)
{
    if (IsFull())
        return;
    if (!bits) {
        bits = std::make_unique<std::uint32_t[]>(kSide);
        std::fill_n(bits.get(), kSide, 0u);
    }
    if (!(bits[y] & Bit(x))) {
        bits[y] |= Bit(x);
        if (++count == kFull)
            bits.reset();
    }
}

void CPainterSquare::Settle()
{
    bool allOnes = true, allZeros = true;
    for (int y = 0; y < kSide; ++y) {
        allOnes &= bits[y] == kAllOnes;
        allZeros &= bits[y] == 0;
    }
    if (allOnes) {
        MakeFull();
    } else if (allZeros) {
        bits.reset();
        count = 0;
    } else {
        // Partial: the exact number of cells no longer matters, only that it is neither 0 nor full.
        count = 1;
    }
}

void CPainterSquare::Xnor(const CPainterSquare& other)
{
    const auto rowOf = [](const CPainterSquare& square, int y) {
        return square.IsFull() ? kAllOnes : square.bits ? square.bits[y] : 0u;
    };
    if (!bits)
        bits = std::make_unique<std::uint32_t[]>(kSide);
    std::uint32_t rows[kSide];
    for (int y = 0; y < kSide; ++y)
        rows[y] = ~(rowOf(*this, y) ^ rowOf(other, y));
    std::memcpy(bits.get(), rows, sizeof rows);
    Settle();
}

CPainterMap::CPainterMap(int width, int height)
    : blocksX(width / 32 + 3), blocksY(height / 32 + 3), blocks(static_cast<std::size_t>(blocksX) * blocksY)
{
    for (int bx = 0; bx < blocksX; ++bx) {
        blocks[bx].MakeFull();
        blocks[bx + (blocksY - 1) * blocksX].MakeFull();
    }
    for (int by = 0; by < blocksY; ++by) {
        blocks[by * blocksX].MakeFull();
        blocks[blocksX - 1 + by * blocksX].MakeFull();
    }
}

bool CPainterMap::Test(int x, int y) const
{
    return !Inside(x, y) || Block(x, y).Test(x & 31, y & 31);
}

void CPainterMap::Set(int x, int y)
{
    if (Inside(x, y))
        Block(x, y).Set(x & 31, y & 31);
}

void CPainterMap::XnorWith(const CPainterMap& other)
{
    for (std::size_t i = 0; i < blocks.size() && i < other.blocks.size(); ++i)
        blocks[i].Xnor(other.blocks[i]);
}

void CPainterMap::FloodFrom(int x, int y)
{
    std::deque<std::pair<int, int>> frontier{{x, y}};
    while (!frontier.empty()) {
        const auto [cx, cy] = frontier.front();
        frontier.pop_front();
        if (Test(cx, cy))
            continue;
        CPainterSquare& block = Block(cx, cy);
        if (block.IsEmpty()) {
            // A whole empty block fills at once; the flood goes on from the cells just outside it.
            block.MakeFull();
            const int ox = cx & ~31, oy = cy & ~31;
            for (int i = 0; i < 32; ++i) {
                frontier.emplace_back(ox - 1, oy + i);
                frontier.emplace_back(ox + i, oy - 1);
                frontier.emplace_back(ox + 32, oy + i);
                frontier.emplace_back(ox + i, oy + 32);
            }
            continue;
        }
        block.Set(cx & 31, cy & 31);
        frontier.emplace_back(cx - 1, cy);
        frontier.emplace_back(cx, cy - 1);
        frontier.emplace_back(cx + 1, cy);
        frontier.emplace_back(cx, cy + 1);
    }
}

void CPainterForm::Plot(CPainterMap& target, int contourIndex) const
{
    const CContour& contour = form.Contours()[contourIndex];
    const auto set = [&](int x, int y) { target.Set(x + kMargin, y + kMargin); };
    for (const CPset& point : contour.points)
        for (int k = 0; k + 1 < std::ssize(point.vertices); ++k) {
            const VECTOR2 p = point.position + point.vertices[k] - VECTOR2{left, top};
            const VECTOR2 q = point.position + point.vertices[k + 1] - VECTOR2{left, top};
            if (std::abs(q.y - p.y) < std::abs(q.x - p.x)) {
                for (int x = RoundToInt(std::min(p.x, q.x)); x <= RoundToInt(std::max(p.x, q.x)); ++x)
                    set(x, RoundToInt(p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x)));
            } else if (q.y != p.y) {
                for (int y = RoundToInt(std::min(p.y, q.y)); y <= RoundToInt(std::max(p.y, q.y)); ++y)
                    set(RoundToInt(p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y)), y);
            } else {
                // Two curve points in one place mark just that place.
                set(RoundToInt(p.x), RoundToInt(p.y));
            }
        }
}

void CPainterForm::Rasterize()
{
    map.reset();
    width = height = 0;
    const FRECT bounds = form.GetBounds();
    const float w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    if (!(w > 1 && h > 1))
        return;
    left = bounds.left;
    top = bounds.top;
    width = static_cast<int>(w + 2);
    height = static_cast<int>(h + 2);
    map = std::make_unique<CPainterMap>(width, height);
    for (int c = 0; c < form.GetContourCount(); ++c) {
        CPainterMap* target = map.get();
        std::unique_ptr<CPainterMap> own;
        if (c > 0) {
            own = std::make_unique<CPainterMap>(width, height);
            target = own.get();
        }
        Plot(*target, c);
        // The outside is what the border reaches.
        for (int x = 0; x < width; ++x) {
            target->FloodFrom(x + kMargin, kMargin);
            target->FloodFrom(x + kMargin, height + kMargin);
        }
        for (int y = 0; y < height; ++y) {
            target->FloodFrom(kMargin, y + kMargin);
            target->FloodFrom(width + kMargin, y + kMargin);
        }
        if (own)
            map->XnorWith(*own);
    }
}

float CPainterForm::GetCoverage(int x, int y) const
{
    if (!map || x < 0 || y < 0 || x >= width || y >= height || map->Test(x + kMargin, y + kMargin))
        return 0;
    return 1;
}

}  // namespace Zuverida
