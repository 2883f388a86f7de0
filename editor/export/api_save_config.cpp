#include "editor/export/api_save_config.h"

#include "editor/base/folders.h"
#include "editor/base/qt_text.h"
#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/base/stream.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// The fields after the signature, in the order of the file.
template <class Config>
void TransferFields(Archive& archive, Config& config)
{
    archive.Transfer(config.version, config.release, config.saveTextures, config.createAtlas, config.frameStep,
                     config.atlasWidth, config.atlasHeight, config.squareTextures, config.textureKind,
                     config.startingScale, config.scaleStep, config.path);
    if (archive.IsStoring() || config.version >= 1)
        archive.Transfer(config.fileList);
    else
        config.fileList = false;
}

bool IsInRange(const CApiSaveConfig& config)
{
    const auto isSide = [](int side) { return std::ranges::count(CApiSaveConfig::kAtlasSides, side) == 1; };
    return config.frameStep >= 0 && config.frameStep <= CApiSaveConfig::kMaxFrameStep && isSide(config.atlasWidth) &&
           isSide(config.atlasHeight) && config.textureKind >= 0 &&
           config.textureKind < std::ssize(CApiSaveConfig::kTextureKinds) &&
           config.startingScale >= CApiSaveConfig::kMinStartingScale &&
           config.startingScale <= CApiSaveConfig::kMaxStartingScale &&
           config.scaleStep >= CApiSaveConfig::kMinScaleStep && config.scaleStep <= CApiSaveConfig::kMaxScaleStep;
}

std::string Trimmed(const std::string& text)
{
    return ToUtf8(ToQt(text).trimmed());
}

}  // namespace

Bytes CApiSaveConfig::ToBytes() const
{
    CDoruvStreamMemory stream;
    Archive archive(stream);
    CApiSaveConfig stored = *this;
    stored.version = 1;
    stored.path = Trimmed(path);
    archive.Write(kSignature);
    TransferFields(archive, stored);
    return stream.TakeBytes();
}

std::optional<CApiSaveConfig> CApiSaveConfig::Parse(ByteView bytes)
{
    try {
        CDoruvStreamMemory stream(bytes);
        Archive archive(stream);
        if (archive.Read<std::int32_t>() != kSignature)
            return std::nullopt;
        CApiSaveConfig config;
        TransferFields(archive, config);
        config.version = 1;
        config.path = Trimmed(config.path);
        if (!IsInRange(config))
            return std::nullopt;
        return config;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

bool CApiSaveConfig::Load(const QString& file)
{
    const std::optional<Bytes> bytes = ReadFile(ToUtf8(file.isEmpty() ? GetApiSaveConfigPath() : file));
    std::optional<CApiSaveConfig> read = bytes ? Parse(*bytes) : std::nullopt;
    if (!read)
        return false;
    read->saveAtExit = saveAtExit && file.isEmpty();
    *this = *read;
    return true;
}

bool CApiSaveConfig::Save(const QString& file) const
{
    return !WriteFileSafely(ToUtf8(file.isEmpty() ? GetApiSaveConfigPath() : file), ToBytes());
}

CApiSaveConfig& GetApiSaveConfig()
{
    static CApiSaveConfig config;
    return config;
}

QString GetApiSaveConfigPath()
{
    return GetWorkFolder() + "apisave.cfg";
}

}  // namespace Zuverida
