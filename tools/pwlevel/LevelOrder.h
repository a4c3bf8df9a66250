// The shipped sections as a whole: every map file under map/ named the way
// the game asks for it, the sections of each level numbered 1, 2, 3... with
// no gap (the game goes on to section S + 1 only when it exists), and the
// levels, in the selection order, each with a first section and no hole
// before them (finishing a level opens the next index, nothing further) but
// for whole chapters not made yet, which are noted.
#pragma once

#include <string>
#include <vector>

#include "LevelProblem.h"
#include "SectionId.h"

namespace pw::level {

class ContentFolder;

class LevelOrder {
public:
    // Every section with at least one map file under map/, in order; names
    // that are not section map names are problems.
    static std::vector<SectionId> findSections(const ContentFolder& content, LevelProblems& problems);

    // Section numbering and level order over those sections; what is in
    // order but not yet reachable (a chapter not made yet) goes to `notes`.
    static void check(const ContentFolder& content, const std::vector<SectionId>& sections,
                      LevelProblems& problems, std::vector<std::string>* notes = nullptr);
};

} // namespace pw::level
