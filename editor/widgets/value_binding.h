#pragma once

#include "engine/base/numbers.h"

#include <functional>
#include <type_traits>

namespace Zuverida {

/// Where the value of a control lives. Switches, choices and whole numbers all travel as doubles.
/// Undo replaces the model, so both functions look their object up on every call.
struct ValueBinding {
    std::function<double()> get;
    std::function<void(double)> set;

    /// The same binding, which also runs `action` after each change.
    [[nodiscard]] ValueBinding Then(std::function<void()> action) const
    {
        return {get, [set = set, action = std::move(action)](double value) {
                    set(value);
                    action();
                }};
    }

    /// For a check box that is on while its field is off.
    [[nodiscard]] ValueBinding Inverted() const
    {
        return {[get = get] { return get() == 0 ? 1.0 : 0.0; }, [set = set](double value) { set(value == 0); }};
    }
};

/// Binds the bool, integer, enum or float to which `access` returns a reference. Integers are truncated.
template <typename Access>
ValueBinding BindField(Access access)
{
    using Field = std::remove_reference_t<decltype(access())>;
    return {[access] { return static_cast<double>(access()); },
            [access](double value) {
                if constexpr (std::is_floating_point_v<Field>)
                    access() = static_cast<Field>(value);
                else
                    access() = static_cast<Field>(TruncateToInt(value));
            }};
}

}  // namespace Zuverida
