#pragma once

// The arrays that the trails of a running particles type keep in its pool.

namespace Zuverida {

class CDimension;

/// Gives the type the arrays that its settings call for, and takes away the others.
void PrepareParticlePaths(CDimension& dimension);
/// Empties every trail, and keeps the memory.
void ReleaseParticlePaths(CDimension& dimension);

}  // namespace Zuverida
