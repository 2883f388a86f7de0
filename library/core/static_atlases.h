#pragma once

namespace Zuverida {

class CDoruvEmitter;
class LibraryContext;
struct StaticAtlases;

/// Gives every frame of a registered emitter, whose materials are prepared, the page of the static atlas that it names.
/// The host is asked to load each atlas when it is first used.
void UseStaticAtlases(LibraryContext& context, CDoruvEmitter& emitter, const StaticAtlases& stored);

}  // namespace Zuverida
