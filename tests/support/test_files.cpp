#include "tests/support/test_files.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Zuverida {

std::string FixturePath(std::string_view name)
{
    return (std::filesystem::path(ZUVERIDA_FIXTURES) / name).lexically_normal();
}

std::string SamplePath(std::string_view name)
{
    return std::filesystem::path(ZUVERIDA_SAMPLES) / name;
}

TemporaryFolder::TemporaryFolder() : folder(std::filesystem::temp_directory_path() / "zuverida-test-XXXXXX")
{
    if (!mkdtemp(folder.data()))
        throw std::runtime_error("cannot create " + folder);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace Zuverida
