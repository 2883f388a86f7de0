#pragma once

#include "engine/base/archive_context.h"
#include "engine/model/file/effect_resources.h"

#include <string>

namespace Zuverida {

struct PTC_HEADER;

enum class OpenStatus {
    Opened,
    Unreadable,      ///< the file itself could not be read
    NotEffectFile,   ///< no signature of ours
    UnknownVersion,  ///< from a later program, or for the libraries too early a one
    TooOld,          ///< of a known version, but its header does not say where the sections needed are
    Damaged,         ///< cut short, or holding what no writer writes
};

struct [[nodiscard]] OpenResult {
    OpenStatus status = OpenStatus::Opened;
    /// The version name when that is the trouble; for a damaged file, what was found where (in English).
    std::string detail;

    explicit operator bool() const { return status == OpenStatus::Opened; }
};

/// What both kinds of effect-file object have: the resources, and the context in which the file's records are read and
/// written. `CDoruvFileEditor` holds a whole file, and `EffectFileReader` fetches single items.
class CDoruvFileBase {
public:
    /// The program's choices, such as the factory and the handle scale. Opening a file leaves them alone.
    ArchiveContext settings;

    /// Opening and restoring replace the resources by new ones.
    EffectResources& Resources() const { return *resources; }
    const std::shared_ptr<EffectResources>& ShareResources() const { return resources; }

    /// `settings`, with links resolving in this file.
    ArchiveContext MakeContext() const { return resources->Bind(settings); }

protected:
    CDoruvFileBase() = default;
    CDoruvFileBase(CDoruvFileBase&&) = default;
    CDoruvFileBase& operator=(CDoruvFileBase&&) = default;
    ~CDoruvFileBase() = default;

    /// Reads the header from the start of the archive, and judges its signature and version name.
    static OpenResult ReadHeader(Archive& archive, PTC_HEADER& header);

    std::shared_ptr<EffectResources> resources = std::make_shared<EffectResources>();
};

}  // namespace Zuverida
