#pragma once

namespace Zuverida {

/// Whether this processor has AVX2, for the code that is built for it besides the version for any x86-64. Asked once.
inline bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

}  // namespace Zuverida
