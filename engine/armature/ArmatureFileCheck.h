// Everything the pwarmature tool checks about an .ExportJson file on disk: the
// format (through the same reader the game uses), and that the sheets it names
// exist, read, and hold every sprite frame its bones show, and that picture
// files and sheet textures are there. Loads nothing into the caches.
#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureFileReader.h"

namespace pw {

// Empty when the file is clean. The path goes through FileUtils (with no
// search paths set, relative to the working directory).
std::vector<ArmatureProblem> checkArmatureFile(const std::string& path);

// The tool's line for a problem: "FILE:LINE: place: message", without "LINE:"
// when the problem has no line and with "warning: " before warnings.
std::string formatArmatureProblem(const std::string& file, const ArmatureProblem& problem);

} // namespace pw
