#pragma once

#include "engine/pictures/filer.h"

#include <memory>
#include <vector>

namespace Zuverida {

class Archive;
class CManager;

/// What a list holds. An effect file has one manager of each kind.
enum class ListKind {
    Picture,          ///< Pictures of particle materials.
    Background,       ///< Pictures of graphics items and backgrounds.
    ModelTexture,     ///< Textures of model items.
    Model,            ///< Models that particles show.
    ModelBackground,  ///< Models of model items and backgrounds.
};

/// What a file write found out about a managed list.
enum class UsageMark : std::int32_t {
    Unused,
    Used,
    Temporary,  ///< Added for the write, and deleted after it.
};

/// How a list refers to its manager. The manager empties it when it dies, so that no link ever dangles.
struct ManagerHandle {
    CManager* manager = nullptr;
    ListKind kind = ListKind::Picture;
};

/// A sequence of stored files: the frames of an animated picture, or a set of models.
///
/// A list either owns its frames, or is a link: it has none and names a list of its manager by identifier. That is how
/// equal pictures are stored once. Queries follow the link and edits do not. A link whose list or manager is gone
/// shows no frames.
class CListLib {
public:
    static constexpr int kNoLink = -1;
    /// As an index: the current frame when reading, the end when inserting.
    static constexpr int kDefaultIndex = -1;

    virtual ~CListLib() = default;

    /// Empties the list. It keeps its manager.
    virtual void Clear();
    virtual void Serialize(Archive& archive) = 0;
    /// Becomes a copy of a list of the same family: a link if that is one, else an owner of copies of its frames.
    virtual void CopyFrom(const CListLib& other) = 0;
    /// A new, empty stored file of the kind that this list holds.
    virtual std::unique_ptr<Filer> CreateFiler() = 0;

    /// The kind of the list's manager; without one, the kind that the list was made for.
    ListKind Kind() const { return owner ? owner->kind : kind; }
    bool IsUsableByMaterials() const { return Kind() == ListKind::Picture; }
    bool IsUsableByVariables() const { return Kind() != ListKind::Model && Kind() != ListKind::ModelBackground; }

    /// The manager in which the link is looked up, or null.
    CManager* GetOwnerManager() const { return owner ? owner->manager : nullptr; }
    void SetOwnerManager(CManager* manager);

    bool IsLink() const { return linkId != kNoLink && frames.empty(); }
    /// Whether this is a link to that managed list.
    bool LinksTo(const CListLib& managed) const { return this != &managed && &Resolve() == &managed; }
    /// The managed list that a link names; otherwise, and when there is none, the list itself.
    const CListLib& Resolve() const;
    CListLib& Resolve();
    /// Empties the list and makes it a link. False when it is that link already.
    virtual bool SetLinkId(int id);
    /// Links to the manager's list of the same files as `files`, adding a copy of them when it has none.
    /// False when nothing changed.
    bool LinkToShared(CManager& manager, const CListLib& files);
    /// Turns a link into an owner of copies of the linked frames. False when it links to nothing.
    virtual bool Unlink();

    int GetFrameCount() const { return static_cast<int>(GetFilers().size()); }
    const std::vector<std::unique_ptr<Filer>>& GetFilers() const { return Resolve().frames; }
    /// Null outside the list.
    const Filer* GetFiler(int index = kDefaultIndex) const;
    Filer* GetFiler(int index = kDefaultIndex);
    /// The current frame of the list that a link names.
    int GetCurrentFrameIndex() const { return Resolve().currentFrame; }
    bool SetCurrentFrame(int index);
    /// The size of the atlas page on which the frames of the list that a link names lie; 0 by 0 when none is known.
    void GetFrameSize(int& width, int& height) const { Resolve().GetOwnFrameSize(width, height); }

    /// Inserts among the list's own frames and makes the new one current.
    void InsertFiler(std::unique_ptr<Filer> filer, int index = kDefaultIndex);
    /// Deletes one of the list's own frames. False when it has no such frame.
    virtual bool RemoveFrame(int index);

    bool HasSameFiles(const CListLib& other) const;
    /// Whether any frame has, or may have, transparency.
    bool HasVideoFrames() const;

    /// A managed list's identifier, or the identifier that a link names.
    int linkId = kNoLink;
    /// A link has a current frame of its own. -1 when there is none.
    int currentFrame = -1;
    UsageMark usageMark = UsageMark::Unused;

protected:
    explicit CListLib(ListKind listKind) : kind(listKind) {}

    virtual void OnFramesChanged() {}
    /// This list's own page size, without following a link.
    virtual void GetOwnFrameSize(int& width, int& height) const { width = height = 0; }

    /// Part of every list record, though it adds nothing to a file: a list that is read takes the manager of its kind
    /// from the archive's context, and one that is copied through a snapshot keeps the manager it had.
    void BindOwner(Archive& archive);
    /// Transfers the frame count and the frames; a list that is read starts at its first frame.
    void SerializeFrames(Archive& archive);
    /// Takes the other's link (when it is one) and current frame, and its manager when that matters or we have none.
    void CopyLinkFrom(const CListLib& other);

    std::vector<std::unique_ptr<Filer>> frames;

private:
    friend class CManager;

    ListKind kind;
    std::shared_ptr<const ManagerHandle> owner;
    /// Where in the manager the linked list was last found.
    mutable std::size_t cachedIndex = 0;
};

}  // namespace Zuverida
