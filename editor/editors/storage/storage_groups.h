#pragma once

// The kinds of stored resources that the storage shows, and their entries.

#include "editor/widgets/decorated_bitmap.h"

#include <QString>

#include <memory>
#include <vector>

namespace Zuverida {

class CDoruvFileEditor;
class CItem2;
class CListLib;
class CManager;
class CPictureListLib;
class Filer;
struct TreeNode;

/// What a user of the store holds: a picture of a particle type's material, a type's models, an item's background
/// picture or its background model.
enum class StoreKind { Textures, Models, Backgrounds, BackgroundModels, ModelTextures };

class Group;

/// One managed list as the storage shows it: its name, how often it is used, its size and its thumbnail.
/// An entry that was deleted from the store keeps its cell, but no longer has a list.
class GroupObject {
public:
    GroupObject(const Group& group, QString name, CListLib* list);
    virtual ~GroupObject() = default;

    /// A thumbnail of `frame` (taken modulo the frame count) at `size` device pixels; it also counts the uses again.
    virtual ABitmap RenderPreview(int frame, QSize size, qreal pixelRatio);
    /// The text that the caption window shows; puts the "Not used" label on `picture`.
    virtual void UpdateCaption(ABitmap& picture);
    /// 0: the pictures are stored whole; 1: trimmed; 2: it does not apply.
    virtual int GetOptimization() const { return 2; }

    const QString& GetName() const { return name; }
    /// Null once deleted.
    CListLib* GetList() const { return list; }
    bool IsValid() const { return list != nullptr; }
    /// Forgets the list, which the store no longer has.
    void MarkDeleted() { list = nullptr; }
    int GetFrameCount() const;
    /// The bytes that the list's files take in the document now: a list loaded over keeps no size of before.
    int GetStoredSize() const;

    int GetItemUses();
    int GetMaterialUses();
    int GetVariableUses();
    /// Counted again when next asked.
    void ResetUses() { itemUses = materialUses = variableUses = -1; }
    /// Nobody uses the list at all: not an item, not a material, not a shader variable.
    bool IsUnused();
    QString GetCaption();
    void SetCaption(QString text) { caption = std::move(text); }

protected:
    void CountUses();
    /// The label of an entry that neither items nor materials use.
    void LabelUnused(ABitmap& picture);

    const Group& group;
    QString caption;
    QString name;
    CListLib* list;
    int itemUses = -1;
    int materialUses = -1;
    int variableUses = -1;
};

class GroupObjectTexture : public GroupObject {
public:
    using GroupObject::GroupObject;

    ABitmap RenderPreview(int frame, QSize size, qreal pixelRatio) override;
    void UpdateCaption(ABitmap& picture) override;
    int GetOptimization() const override { return optimization; }

protected:
    int width = 0;
    int height = 0;
    int optimization = 2;
};

/// One frame of a list, whatever frame it is asked for.
class GroupObjectFrame : public GroupObjectTexture {
public:
    GroupObjectFrame(const Group& group, CListLib* list, int frame);

    ABitmap RenderPreview(int frame, QSize size, qreal pixelRatio) override;
    int GetFrameIndex() const { return frameIndex; }
    const Filer* GetFrame() const;

private:
    int frameIndex;
};

class GroupObjectMesh : public GroupObject {
public:
    using GroupObject::GroupObject;

    ABitmap RenderPreview(int frame, QSize size, qreal pixelRatio) override;
};

/// One kind of stored resource: which manager holds it, who uses it, and how files come in and go out.
class Group {
public:
    Group(CDoruvFileEditor& file, StoreKind kind);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    virtual ~Group() = default;

    StoreKind GetKind() const { return kind; }
    const QString& GetTitle() const { return title; }
    CDoruvFileEditor& GetFile() const { return file; }
    CManager& GetManager() const;
    bool IsPictures() const { return kind != StoreKind::Models && kind != StoreKind::BackgroundModels; }

    /// The list of this kind that a node uses; null when it uses none.
    CListLib* GetItemList(const TreeNode& node) const;
    /// One entry for each list of the manager, in its order.
    virtual void Fill();
    std::unique_ptr<GroupObject> CreateEntry(const QString& name, CListLib* list) const;

    bool CanScale() const { return kind == StoreKind::Textures; }
    bool CanAnimate() const { return kind != StoreKind::BackgroundModels && kind != StoreKind::ModelTextures; }
    bool CanDrag() const { return kind == StoreKind::Textures || kind == StoreKind::Models; }

    /// Asks where, and writes every frame of the list. False when nothing was written.
    bool SaveToFile(const CListLib& list) const;
    /// Asks for files and loads them into a new list that no manager holds yet; it has no frames when the user
    /// cancelled or no file could be read.
    std::unique_ptr<CListLib> LoadFiles() const;
    /// The same with given files.
    std::unique_ptr<CListLib> LoadFiles(const QStringList& paths) const;

    /// -1 appends.
    void Add(std::unique_ptr<GroupObject> entry, int index = -1);
    GroupObject* GetAt(int index) const;
    /// Detaches the entry; null for a bad index.
    std::unique_ptr<GroupObject> RemoveAt(int index);
    int GetCount() const { return static_cast<int>(entries.size()); }
    /// Null when no entry shows that list.
    GroupObject* FindByList(const CListLib& list) const;

private:
    CDoruvFileEditor& file;
    StoreKind kind;
    QString title;
    std::vector<std::unique_ptr<GroupObject>> entries;
};

/// The frames of one picture list, each an entry of its own; or, for a sequence, the frames in its order, each as often
/// as the sequence names it. Elements of the sequence whose frame is gone are left out.
class GroupFrame : public Group {
public:
    GroupFrame(CDoruvFileEditor& file, CPictureListLib& pictures, bool sequence);

    void Fill() override;
    CPictureListLib& GetPictures() const { return pictures; }
    std::unique_ptr<GroupObjectFrame> CreateFrameEntry(int frame) const;

private:
    CPictureListLib& pictures;
    bool sequence;
};

/// What an entry is called: the name of its first stored file.
QString GetEntryName(const CListLib& list);

}  // namespace Zuverida
