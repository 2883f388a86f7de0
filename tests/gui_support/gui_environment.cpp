// Linking this file gives a test program an application, on a display and with user folders of its own.

#include "tests/gui_support/private_desktop.h"

#include <gtest/gtest.h>

#include <optional>

namespace Zuverida {
namespace {

class GuiEnvironment : public testing::Environment {
public:
    void SetUp() override { ASSERT_NO_THROW(desktop.emplace()); }
    void TearDown() override { desktop.reset(); }

private:
    std::optional<PrivateDesktop> desktop;
};

[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
}  // namespace Zuverida

/// The graphics driver and the font library keep memory until the process ends, and are unloaded before the leak
/// check could tell theirs from ours.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "detect_leaks=0";
}
