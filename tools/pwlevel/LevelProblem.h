// One thing wrong with the level content: the file it is in and what is wrong,
// printed as one line "FILE: MESSAGE" with the file named as ContentFolder::display does.
#pragma once

#include <string>
#include <vector>

namespace pw::level {

struct LevelProblem {
    std::string file; // absolute
    std::string message;
};

using LevelProblems = std::vector<LevelProblem>;

std::string formatProblem(const LevelProblem& problem);

} // namespace pw::level
