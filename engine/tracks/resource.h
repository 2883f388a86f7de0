#pragma once

#include "engine/base/bytes.h"
#include "engine/tracks/track.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zuverida {

/// Stored.
enum class ResourceKind { Emitter, Images, Video };

/// A source file that travels inside the record. Read from one, its name is a bare file name.
struct ResourceFile {
    std::string name;
    SharedBytes bytes;
};

/// What a track plays: an emitter, a picture sequence or a video. A `CStore` owns it.
///
/// `sourcePath` may come from a file, so nothing here reads or writes what it names: the content to store is held
/// in the kinds' `ResourceFile`s, and `Reload` only looks at the file's date and size.
class CResource {
public:
    virtual ~CResource() = default;

    /// Null for an unknown kind.
    static std::unique_ptr<CResource> Create(ResourceKind kind);

    int id = 1;
    /// Rises with every resource added to the store. Not stored.
    int order = 0;
    /// Set by the store when it adds or replaces the resource.
    bool inStore = true;
    std::string name;
    std::string note;
    std::string sourcePath;
    /// The source's last change in steps of 100 ns since 1601, or 0, and its size in bytes.
    std::uint64_t fileTime = 0;
    double fileSize = 0;
    /// The source was found by the last `Reload`.
    bool present = false;

    TrackSize frameSize{50, 50};
    double pixelAspect = 1;
    /// 0 takes the timeline's.
    int frameRate = 0;
    /// Empty frames between runs, and the number of runs, where 0 has no end.
    int pauseFrames = 0;
    int repeatCount = 0;
    /// For interlaced sources: 1 swaps the lines of each pair, 2 doubles the even lines.
    int frameOrder = 0;
    /// Seconds, as the source's reader measured it.
    double length = 0;

    virtual ResourceKind GetKind() const = 0;
    virtual int GetFrameCount() const { return 0; }
    /// Seconds, with all runs and the pauses between them.
    virtual double GetLength() const { return length; }

    /// Takes the source's path, and its file name as the name.
    void SetFileName(std::string path);
    /// Refreshes `present`, `fileTime` and `fileSize`.
    void Reload();

    virtual void Serialize(Archive& archive);
    /// The content of the source files.
    virtual void SerializeData(Archive&) {}

protected:
    explicit CResource(int storedIcon) : icon(storedIcon) {}
    double GetLengthOfRuns() const;

private:
    int icon;
    int reserved = 0;
};

class CResourceImages final : public CResource {
public:
    CResourceImages();

    /// The numbered files that follow the first one belong to the sequence.
    bool numbered = false;
    std::vector<ResourceFile> pictures;

    ResourceKind GetKind() const override { return ResourceKind::Images; }
    int GetFrameCount() const override { return static_cast<int>(pictures.size()); }
    double GetLength() const override { return pictures.size() < 2 ? 0 : GetLengthOfRuns(); }
    void Serialize(Archive& archive) override;
    void SerializeData(Archive& archive) override;
};

class CResourceVideo final : public CResource {
public:
    CResourceVideo();

    int frameCount = 0;
    bool frameRateKnown = true;
    ResourceFile file;

    ResourceKind GetKind() const override { return ResourceKind::Video; }
    int GetFrameCount() const override { return frameCount; }
    double GetLength() const override { return frameCount == 0 ? 0 : GetLengthOfRuns(); }
    void Serialize(Archive& archive) override;
    void SerializeData(Archive& archive) override;
};

/// The definition that an emitter resource plays. It lies above this layer, so the store's owner supplies it.
class ResourceEmitterDefinition {
public:
    virtual ~ResourceEmitterDefinition() = default;
    virtual void Serialize(Archive& archive) = 0;
};

class CResourceEmitter final : public CResource {
public:
    CResourceEmitter();

    /// Without one, as in the libraries, the resource can be neither read nor written: its transfer throws.
    std::unique_ptr<ResourceEmitterDefinition> definition;
    std::string emitterName;
    /// The editor's preview: colours column by column, and its further frames in a form of its own.
    TrackSize previewSize;
    std::vector<std::uint32_t> previewColours;
    Bytes previewFrames;
    double startTime = 0;
    bool playing = false;

    ResourceKind GetKind() const override { return ResourceKind::Emitter; }
    void Serialize(Archive& archive) override;
};

}  // namespace Zuverida
