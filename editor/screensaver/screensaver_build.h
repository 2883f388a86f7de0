#pragma once

// Turning the document into a program of its own: a copy of the screensaver template "nyte.pte" that carries the
// effect, the settings and the title as resources (engine/base/appended_resources.h). All of it works without a
// window.

#include "engine/base/screensaver_settings.h"

#include <QString>

#include <optional>

namespace Zuverida {

class CFolder;
class CItem2;
class CParticlesDoc;

/// What a screensaver can play, depth first in the order of the tree: each emitter, and each folder that plays as a
/// group instead of what it holds. Emitters that only stand in for others at a level of detail play with those, and
/// are left out. At most `ScreensaverSettings::kMostEntries`.
std::vector<CItem2*> CollectPlayableItems(const CFolder& folder);

/// Appends the playable items below `folder`, depth first in the order of the tree: each emitter, and each folder
/// that plays as a group instead of what it holds. An entry's document index and group are its position; no more
/// than `ScreensaverSettings::kMostEntries` are taken.
void CollectEntries(const CFolder& folder, std::vector<ScreensaverEntry>& entries);

/// Orders the playlist by the sort mode, and numbers its groups: mode 0 is the document's order, mode 1 is by name,
/// mode 2 by name with a group for each first character. Names compare lower-cased and without their trailing
/// number, then by that number.
void ApplySortMode(ScreensaverSettings& settings);

/// How the builder's list shows an entry: in sort mode 2 with its group, as "1_Fire".
QString GetEntryText(const ScreensaverSettings& settings, const ScreensaverEntry& entry);

struct [[nodiscard]] ScreensaverBuildResult {
    QString error;  ///< empty on success

    explicit operator bool() const { return error.isEmpty(); }
};

/// Writes `target`: the template with the effect in export form, `settings` and, unless empty, the title, and makes
/// it executable. The document does not change. On failure, whatever was at `target` is as it was, and nothing else
/// is left behind.
ScreensaverBuildResult BuildScreensaver(CParticlesDoc& document, const ScreensaverSettings& settings,
                                        const QString& target, const QString& templatePath);

/// "nyte.pte" in the program folder.
QString GetScreensaverTemplatePath();
/// "nyte1.pto" in the work folder: the settings of the last build.
QString GetLastScreensaverSettingsPath();

/// The settings of a ".nytep" project or of "nyte1.pto", without the playlist, which always comes from the document.
/// Nothing when the file cannot be read or holds no such record.
std::optional<ScreensaverSettings> ReadScreensaverSettings(const QString& path);
/// Replaces the file whole. False when it cannot be written.
bool WriteScreensaverSettings(const QString& path, const ScreensaverSettings& settings);

}  // namespace Zuverida
