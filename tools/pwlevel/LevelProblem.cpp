// The one-line form of a problem.
#include "LevelProblem.h"

#include "ContentFolder.h"

namespace pw::level {

std::string formatProblem(const LevelProblem& problem)
{
    return ContentFolder::display(problem.file) + ": " + problem.message;
}

} // namespace pw::level
