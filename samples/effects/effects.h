#pragma once

// Each of these appends to the top level of a file.

namespace Zuverida {

class CFolder;

void AddCampfire(CFolder& root);
void AddFireworks(CFolder& root);
void AddSnowfall(CFolder& root);
void AddRain(CFolder& root);
void AddPlasmaGlobe(CFolder& root);
void AddButterfly(CFolder& root);
void AddHeart(CFolder& root);
void AddComet(CFolder& root);

// In 3D.
void AddGalaxy(CFolder& root);
void AddPortal(CFolder& root);
void AddGems(CFolder& root);
/// With a colour set, variables for a host and a level of detail.
void AddLanterns(CFolder& root);

/// For the benchmarks: the same fountain with 1,000, 10,000 and 100,000 living particles.
void AddFountains(CFolder& root);

}  // namespace Zuverida
