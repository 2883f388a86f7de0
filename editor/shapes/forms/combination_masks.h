#pragma once

#include <cstdint>
#include <vector>

namespace Zuverida {

/// Lists ways of choosing n of len elements, each as a row of len bytes (1 for a chosen element). n beyond len or
/// below 0 gives none.
class CVariant {
public:
    /// The one the editor shares.
    static CVariant& GetInstance();

    /// For 1 <= n with 2n >= len the list comes from passes that move the zeros forward step by step: it holds each
    /// choice at most once but not every choice (len 4, n 2 gives 1100, 1010, 1001). For other n it holds every
    /// choice, as `EnumerateEvery`.
    void Enumerate(int len, int n);
    /// Every choice, in increasing order of the chosen positions.
    void EnumerateEvery(int len, int n);
    int GetCount() const { return static_cast<int>(masks.size()); }
    /// Valid until the next `Enumerate`.
    const std::uint8_t* GetAt(int i) const { return masks[static_cast<std::size_t>(i)].data(); }

private:
    void EnumerateByPasses(int len, int n);

    std::vector<std::vector<std::uint8_t>> masks;
};

}  // namespace Zuverida
