// What every controller of the skill system offers: use its skill now.
#pragma once

namespace pw {

class ISkillController {
public:
    virtual ~ISkillController() = default;

    // True when the skill acted; false when it was refused (locked, not now,
    // nowhere to do it), in which case nothing changed.
    virtual bool skill() = 0;
};

} // namespace pw
