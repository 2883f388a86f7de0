#pragma once

// Whole files. Paths are UTF-8.

#include "engine/base/bytes.h"

#include <optional>
#include <string>
#include <system_error>

namespace Zuverida {

/// Whether the path names an ordinary file.
bool FileExists(const std::string& path);

/// Nothing when the file cannot be opened or read to its end.
std::optional<Bytes> ReadFile(const std::string& path);

/// The one way to write a user's file: a complete, flushed new file is renamed over it, so that after a failure or
/// a crash the old one is still whole. A link is followed and the old file's permissions are kept.
/// @return why it failed; false when it did not.
[[nodiscard]] std::error_code WriteFileSafely(const std::string& path, ByteView content);

/// The first half of `WriteFileSafely`, for files that are to be put in place together: a complete, flushed copy of
/// `content` under a temporary name in the folder of `path` (so that a rename can put it there), with the permissions
/// of the file that it is to replace. Renaming or removing it is the caller's.
/// @param temporary receives the copy's path.
[[nodiscard]] std::error_code WriteBeside(const std::string& path, ByteView content, std::string& temporary);

/// Removes the temporary files in `folder` that writes of processes that no longer run have left, as a write that was
/// killed does.
/// @return how many it removed.
int RemoveLeftTemporaries(const std::string& folder);

/// False also when either cannot be read.
bool FilesHaveSameContent(const std::string& path1, const std::string& path2);

}  // namespace Zuverida
