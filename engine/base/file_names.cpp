#include "engine/base/file_names.h"

#include "engine/base/file_io.h"
#include "engine/base/text.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace Zuverida {
namespace {

std::size_t FileNameStart(std::string_view path)
{
    return path.find_last_of("/\\") + 1;
}

/// The end of the path when the file name has no dot.
std::size_t ExtensionDot(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    return dot == path.npos || dot < FileNameStart(path) ? path.size() : dot;
}

}  // namespace

std::string GetFileName(std::string_view path)
{
    return std::string(path.substr(FileNameStart(path)));
}

std::string GetFolderName(std::string_view path)
{
    return std::string(path.substr(0, FileNameStart(path)));
}

std::string GetDirectory(std::string_view path)
{
    return std::string(path.substr(0, std::max<std::size_t>(FileNameStart(path), 1) - 1));
}

std::string GetFileExtension(std::string_view path)
{
    return std::string(path.substr(std::min(ExtensionDot(path) + 1, path.size())));
}

std::string RemoveFileExtension(std::string_view path)
{
    return std::string(path.substr(0, ExtensionDot(path)));
}

std::optional<std::string> GetSafeFileName(std::string_view storedName)
{
    // The system would stop reading at a zero byte, so that is where the name ends.
    std::string name = GetFileName(storedName.substr(0, storedName.find('\0')));
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    return name;
}

int GetTrailingNumber(std::string& name)
{
    name = RemoveFileExtension(name);
    const std::size_t firstDigit = name.find_last_not_of("0123456789") + 1;
    const int number = firstDigit == name.size() ? -1 : ParseInt(std::string_view(name).substr(firstDigit));
    name.resize(firstDigit);
    return number;
}

std::string GetNextSequenceFileName(std::string_view path)
{
    std::string next(path);
    std::size_t end = ExtensionDot(path);
    while (end > 0 && next[end - 1] == '9')
        next[--end] = '0';
    if (end == 0 || next[end - 1] < '0' || next[end - 1] > '9')
        return {};
    ++next[end - 1];
    // A file that is there but cannot be read ends the sequence as well.
    if (!FileExists(next))
        return {};
    std::FILE* file = std::fopen(next.c_str(), "rb");
    if (file == nullptr)
        return {};
    std::fclose(file);
    return next;
}

void SortFileNames(std::vector<std::string>& paths)
{
    // Empty names are gaps in a list, and go to its end.
    std::ranges::stable_sort(paths, {}, [](const std::string& path) {
        std::string stem = GetFileName(path);
        const int number = GetTrailingNumber(stem);
        return std::tuple(path.empty(), GetFileExtension(path), stem, number);
    });
}

}  // namespace Zuverida
