#include "editor/tree/model/find.h"

#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/document/document_files.h"
#include "editor/tree/model/nodes.h"
#include "engine/base/file_io.h"

#include <algorithm>

namespace Zuverida {
namespace {

bool AllowsKind(const FIND_SETTINGS& settings, const TreeNode& node)
{
    switch (node.item->Kind()) {
    case ItemKind::Emitter:
        return node.type ? settings.particleTypes : settings.emitters;
    case ItemKind::Folder:
        return settings.folders;
    case ItemKind::Obstacle:
        return settings.obstacles;
    case ItemKind::Wind:
        return settings.winds;
    default:
        return true;
    }
}

bool Fail(std::string_view textKey)
{
    GetPrompts().ShowInformation(Text("Warning"), Text(textKey));
    return false;
}

}  // namespace

QString FIND_SETTINGS::GetFilePath()
{
    return GetWorkFolder() + "find1.pto";
}

FIND_SETTINGS FIND_SETTINGS::Load()
{
    try {
        FIND_SETTINGS settings;
        if (const std::optional<Bytes> file = ReadFile(ToUtf8(GetFilePath())))
            LoadFromBytes(settings, *file);
        return settings;
    } catch (const ArchiveError&) {
        return {};
    }
}

bool FIND_SETTINGS::Save()
{
    const std::error_code error = WriteFileSafely(ToUtf8(GetFilePath()), SaveToBytes(*this));
    return Report(SaveResult{error ? error.message() : std::string()}, GetFilePath());
}

bool FIND_SETTINGS::Matches(const TreeNode& node) const
{
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString name = ToQt(node.Name());
    return AllowsKind(*this, node) &&
           (wholeName ? name.compare(ToQt(text), sensitivity) == 0 : name.contains(ToQt(text), sensitivity));
}

void FIND_SETTINGS::Serialize(Archive& archive)
{
    archive.Transfer(text, matchCase, wholeName, folders, emitters, particleTypes, obstacles, winds);
}

bool FindNext(CParticlesDoc& document, const FIND_SETTINGS& settings)
{
    if (settings.text.empty())
        return Fail("Find TextEmpty");

    std::vector<TreeNode> rows = ListRows(document.GetRootFolder());
    if (const auto selected = std::ranges::find(rows, document.GetSelection()); selected != rows.end())
        std::ranges::rotate(rows, selected + 1);
    const auto match = std::ranges::find_if(rows, [&](const TreeNode& node) { return settings.Matches(node); });
    if (match == rows.end())
        return Fail("Find NotFound");
    document.Select(*match);
    return true;
}

}  // namespace Zuverida
