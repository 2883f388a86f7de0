#pragma once

#include "samples/builder/effect_builder.h"
