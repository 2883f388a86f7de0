#pragma once

#include "engine/base/bytes.h"

#include <QString>

#include <array>
#include <optional>
#include <string>

namespace Zuverida {

/// How the document is saved for the libraries: in release form or not, and whether and how its pictures are packed
/// into atlas pages beside the effect file. One record lives for the whole run; the work folder's "apisave.cfg" keeps
/// it between runs, and ".csa" files keep others.
struct CApiSaveConfig {
    static constexpr std::int32_t kSignature = 0x145388AF;
    static constexpr std::array kAtlasSides = {64, 128, 256, 512, 1024, 2048, 4096};
    static constexpr std::array kTextureKinds = {"png", "tga", "bmp", "dds"};
    static constexpr int kMaxFrameStep = 8;
    static constexpr int kMinStartingScale = 10, kMaxStartingScale = 100;
    static constexpr int kMinScaleStep = 1, kMaxScaleStep = 25;

    std::int32_t version = 1;
    /// Whether the end of the run writes the record to "apisave.cfg". It is not stored.
    bool saveAtExit = true;
    /// Leaves out what only the editor needs.
    bool release = false;
    /// With release on: the pictures stay inside the effect file.
    bool saveTextures = true;
    bool createAtlas = true;
    /// Pixels between the frames on a page.
    std::int32_t frameStep = 1;
    std::int32_t atlasWidth = 1024;
    std::int32_t atlasHeight = 1024;
    bool squareTextures = false;
    /// An index into `kTextureKinds`.
    std::int32_t textureKind = 0;
    /// Percent.
    std::int32_t startingScale = 100;
    /// Percent of the starting scale.
    std::int32_t scaleStep = 10;
    /// What hosts are told of where the pages lie; kept without surrounding blanks.
    std::string path;
    /// Also writes a list of the written files beside the effect file.
    bool fileList = false;

    /// Every field as stored, in the order of the file.
    Bytes ToBytes() const;
    /// Nothing for bytes that do not hold a whole record of this kind with values in range. The result is of the
    /// current version, and is saved at exit.
    static std::optional<CApiSaveConfig> Parse(ByteView bytes);

    /// Reads the record from `file`, or from "apisave.cfg" without one, and changes nothing when that fails. A record
    /// read from a named file is not written back at exit, so that it never replaces "apisave.cfg".
    bool Load(const QString& file = {});
    /// Writes the record to `file`, or to "apisave.cfg" without one. False when it cannot be written.
    bool Save(const QString& file = {}) const;

    const char* GetExtension() const { return kTextureKinds.at(static_cast<std::size_t>(textureKind)); }
    bool operator==(const CApiSaveConfig&) const = default;
};

/// The record of this run, with the defaults until something is loaded.
CApiSaveConfig& GetApiSaveConfig();
/// Where the record is kept between runs.
QString GetApiSaveConfigPath();

}  // namespace Zuverida
