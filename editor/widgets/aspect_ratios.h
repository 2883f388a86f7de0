#pragma once

#include "editor/base/language.h"

#include <array>

namespace Zuverida {

/// The pixel aspect ratios that dialogs offer.
struct CAspectRatio {
    static constexpr std::array kRatios{1.0, 0.9, 1.2, 1.07, 1.42, 1.33, 1.5, 2.0};
    static constexpr int kCount = kRatios.size();

    static QString GetTitle() { return Text("AspectRatioTitle"); }
    /// Square pixels outside the list.
    static double GetRatio(int index) { return IsListed(index) ? kRatios[index] : 1.0; }
    /// Empty outside the list.
    static QString GetName(int index) { return IsListed(index) ? Text("AspectRatio" + std::to_string(index)) : ""; }

private:
    static bool IsListed(int index) { return index >= 0 && index < kCount; }
};

}  // namespace Zuverida
