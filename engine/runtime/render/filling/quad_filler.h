#pragma once

namespace Zuverida {

struct FillTarget;
struct RENDER_BATCH;

/// Writes the vertices of every pass of a batch of quads or strips, and the distances of its records if it is sorted.
void FillQuadBatch(const FillTarget& target, const RENDER_BATCH& batch);

}  // namespace Zuverida
