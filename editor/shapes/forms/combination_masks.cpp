#include "editor/shapes/forms/combination_masks.h"

namespace Zuverida {

CVariant& CVariant::GetInstance()
{
    static CVariant instance;
    return instance;
}

void CVariant::Enumerate(int len, int n)
{
    masks.clear();
    if (len < 0 || n < 0 || n > len)
        return;
    if (n >= 1 && 2 * n >= len)
        EnumerateByPasses(len, n);
    else
        EnumerateEvery(len, n);
}

void CVariant::EnumerateByPasses(int len, int n)
{
    masks.reserve(static_cast<std::size_t>(len) * static_cast<std::size_t>(len));
    std::vector<std::uint8_t> w(static_cast<std::size_t>(len), 0);
    for (int i = 0; i < n; ++i)
        w[i] = 1;
    masks.push_back(w);
    int start = 0;
    bool changed = true;
    while (changed) {
        changed = false;
        int ones = 0;
        for (int i = start; i < len; ++i) {
            if (w[i] == 1) {
                ++ones;
                continue;
            }
            if (i == 0)
                continue;  // Cannot happen while 2n >= len: a pass from 0 starts on a one.
            // The zero moves one place forward; the ones before it gather at the front again.
            w[i] = 1;
            w[i - 1] = 0;
            --ones;
            if (ones == 0) {
                start = i;
            } else {
                start = 0;
                for (int k = 0; k < ones; ++k)
                    w[k] = 1;
            }
            masks.push_back(w);
            changed = true;
        }
    }
}

void CVariant::EnumerateEvery(int len, int n)
{
    masks.clear();
    if (len < 0 || n < 0 || n > len)
        return;
    std::vector<int> chosen(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        chosen[i] = i;
    while (true) {
        std::vector<std::uint8_t>& mask = masks.emplace_back(static_cast<std::size_t>(len), 0);
        for (const int c : chosen)
            mask[c] = 1;
        int i = n - 1;
        while (i >= 0 && chosen[i] == len - n + i)
            --i;
        if (i < 0)
            return;
        ++chosen[i];
        for (int j = i + 1; j < n; ++j)
            chosen[j] = chosen[j - 1] + 1;
    }
}

}  // namespace Zuverida
