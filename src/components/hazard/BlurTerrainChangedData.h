// BlurTerrainChanged (message 7, on the universe): the record is the blur
// controller's, kept beside the skill system that posts it.
#pragma once

#include "skills/SkillMessages.h"
