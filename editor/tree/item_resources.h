#pragma once

// What the project tree puts on the clipboard for a timeline: the resource that an item plays as a layer.

#include <QByteArray>

#include <memory>

namespace Zuverida {

class CItem2;
class CResource;

/// A picture item's pictures as a picture sequence, a video item's file as a video, each with its name, size and
/// rate and the bytes of its sources. Null for other items, for a picture item without pictures and for a video item
/// without a file.
std::unique_ptr<CResource> MakeItemResource(const CItem2& item);

/// The resources payload of the item, or empty when it makes no resource.
QByteArray CopyItemResource(const CItem2& item);

}  // namespace Zuverida
