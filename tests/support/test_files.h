#pragma once

#include <string>
#include <string_view>

namespace Zuverida {

/// The path of a file in tests/fixtures.
std::string FixturePath(std::string_view name);

/// The path of "samples.ptc" or "bench.ptc", which the build makes before any test program.
std::string SamplePath(std::string_view name);

/// A new, empty folder that goes with all its content at the end of the scope.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    /// The path of `name` in the folder; without a name, the folder's own with its closing separator.
    std::string Path(std::string_view name = {}) const { return folder + "/" + std::string(name); }

private:
    std::string folder;
};

}  // namespace Zuverida
