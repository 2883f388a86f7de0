#pragma once

// What the commands that load and save pictures, videos and models have in common.

#include "editor/base/options.h"
#include "engine/base/bytes.h"
#include "engine/pictures/file_types.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace Zuverida {

/// For a `FileRequest`: all the chosen types in one item if `withAllSupported`, then each by itself.
QString MakeFileFilter(FileFilter filter, bool withAllSupported = true);

/// Where to write a stored file as it is: only the type of `storedName` is offered. Empty when the user cancels.
/// Asking before a file is replaced is left to `WriteOutputFiles`.
/// `filter` with the first of its entries that offers `extension` moved to the front, where a file dialog starts.
QString PutFilterFirst(const QString& filter, const QString& extension);
QString AskSavePathOfSameType(const std::string& storedName, FolderSlot slot);

/// Shows the error "File <name> <text of `troubleKey`>."
void ReportFileTrouble(const QString& name, std::string_view troubleKey);
/// That the file named `name`, at `path`, could not be read, and why (`DescribeReadTrouble`).
void ReportUnreadableFile(const QString& name, const QString& path);

/// The texts of the video field-order choices in the editor's language, made on first use.
const CVideoField& GetVideoField();

/// Where file `index` of `count` goes: `path` itself for a single one, else "fire1.tga", "fire2.tga" ...
QString GetFrameFileName(const QString& path, int index, int count);

struct OutputFile {
    QString path;
    /// Called when the file's turn comes. Nothing is a failure.
    std::function<std::optional<Bytes>()> makeContent;
};

/// Asks once if any of the files exists, then writes them, and names those that failed in one message.
/// True when all were written.
bool WriteOutputFiles(std::span<const OutputFile> files);

}  // namespace Zuverida
