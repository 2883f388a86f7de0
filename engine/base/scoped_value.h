#pragma once

#include <type_traits>
#include <utility>

namespace Zuverida {

/// Gives a variable another value until the end of the scope, however that is left.
template <typename T>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable(variable), previous(std::exchange(variable, std::move(value)))
    {
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { variable = std::move(previous); }

private:
    T& variable;
    T previous;
};

}  // namespace Zuverida
