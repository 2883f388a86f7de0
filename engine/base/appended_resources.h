#pragma once

// Named resources carried at the end of a program file. The builder of screensavers appends them to a copy of the
// template; the screensaver finds them in its own file. The program's own bytes are never touched:
//
//     program | resource 0 | resource 1 | ... | index | footer
//
// The index is one record per resource: its name (an archive string), then its offset from the start of the file
// and its size, each as a 64-bit number. The footer is the last 24 bytes: the index's offset (64 bits), its size and
// the number of resources (32 bits each), then the eight characters of `kResourceSignature`. Little-endian throughout.

#include "engine/base/bytes.h"

#include <optional>
#include <string>
#include <vector>

namespace Zuverida {

inline constexpr char kResourceSignature[] = "ZVRDRSRC";
inline constexpr std::size_t kResourceFooterSize = 24;

struct NamedResource {
    std::string name;
    Bytes bytes;
};

/// Where one resource lies in a file.
struct ResourcePlace {
    std::string name;
    std::size_t offset = 0;
    std::size_t size = 0;
};

/// What a file carries. A file with a missing or damaged footer or index carries nothing, and is all program.
struct ResourceIndex {
    /// The bytes of the program itself, which come before all resources.
    std::size_t programSize = 0;
    /// In the order in which they were appended.
    std::vector<ResourcePlace> resources;

    /// Reads the footer and the index; every place that it answers lies inside `file`.
    static ResourceIndex Read(ByteView file);

    const ResourcePlace* Find(const std::string& name) const;
};

/// The bytes of the resource of that name in `file`; nothing when it has none.
std::optional<ByteView> FindResource(ByteView file, const std::string& name);

/// The program of `file` with its resources, where those of `added` take the place of any of the same name, and the
/// others follow in their order. Names must not repeat in `added`.
Bytes AppendResources(ByteView file, const std::vector<NamedResource>& added);

}  // namespace Zuverida
