#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace Zuverida {

/// The nanoseconds that one call takes.
template <class Action>
double Time(Action&& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

/// Unlike a mean, it is not moved by the few runs in which the machine had other work. 0 without values.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ssize(values) / 2;
    std::ranges::nth_element(values, middle);
    return *middle;
}

}  // namespace Zuverida
