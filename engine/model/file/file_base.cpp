#include "engine/model/file/file_base.h"

#include "engine/base/archive.h"
#include "engine/model/file/effect_header.h"

namespace Zuverida {

OpenResult CDoruvFileBase::ReadHeader(Archive& archive, PTC_HEADER& header)
{
    archive.Seek(0);
    archive.Transfer(header);
    if (!header.HasVersionName())
        return {OpenStatus::NotEffectFile, {}};
    if (!header.IsKnownVersion())
        return {OpenStatus::UnknownVersion, header.versionName};
    return {};
}

}  // namespace Zuverida
