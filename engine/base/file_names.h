#pragma once

// Paths as text. Both "/" and "\" separate, since names in effect files come from any system.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zuverida {

/// What follows the last separator.
std::string GetFileName(std::string_view path);
/// The rest of the path, with its closing separator.
std::string GetFolderName(std::string_view path);
/// The same without that separator.
std::string GetDirectory(std::string_view path);
/// What follows the last dot of the file name; empty when it has none.
std::string GetFileExtension(std::string_view path);
/// The path without its extension and that dot.
std::string RemoveFileExtension(std::string_view path);

/// The file name of a name that was stored in a file, fit to be put behind a folder without leaving that folder.
/// Nothing for an empty name, "." and "..".
std::optional<std::string> GetSafeFileName(std::string_view storedName);

/// Takes the extension and then the closing digits off `name`, and answers their number; -1 without digits.
int GetTrailingNumber(std::string& name);
/// "shot08.png" for "shot07.png", when that file exists; else empty. The number never gains a digit.
std::string GetNextSequenceFileName(std::string_view path);
/// By extension, then stem, then trailing number, of the file names alone; empty names go last.
void SortFileNames(std::vector<std::string>& paths);

}  // namespace Zuverida
