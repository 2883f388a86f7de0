#pragma once

namespace Zuverida {

class CFolder;
struct EffectResources;

/// Makes the items below `tree`, which link into `source`, link into `target`, so that they can move to its file.
/// Every list, shared material and shader item of `source` is added to `target` unless that has its equal. An added
/// material whose name is taken gets the first free number from 2 on behind it. `source` is of no use afterwards.
void MergeResources(const CFolder& tree, EffectResources& source, EffectResources& target);

}  // namespace Zuverida
