/*
 * Checks an armature file and the files it depends on, gathering problems in one list instead of
 * stopping at the first. The reader goes first, and if it refuses the text the check ends there,
 * since there is no content to go on with. Otherwise each readable sheet adds its frame names to
 * one shared set, and only then are the displays compared with it, so a frame may sit in whichever
 * sheet. A separate function turns a problem into a line of text.
 */
#include "engine/armature/ArmatureFileCheck.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

void add(std::vector<ArmatureProblem>& problems, const std::string& place, const std::string& message)
{
    if (problems.size() < ArmatureFileReader::kMaxProblems) problems.push_back({0, place, message, false});
}

std::string withPngExtension(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot counts as an extension only after the last slash: ui/walker.plist gives ui/walker.png,
    // while v1.2/walker has its dot in the folder name and gives v1.2/walker.png.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// Collects the frame names of one sheet (and their aliases) and checks that
// the sheet reads and its texture is there, as the sprite-frame cache needs.
void checkSheet(const std::string& folder, const std::string& sheet, std::unordered_set<std::string>& frameNames,
                std::vector<ArmatureProblem>& problems)
{
    FileUtils& files = FileUtils::getInstance();
    const std::string place = "sheet \"" + sheet + "\"";
    const std::string sheetPath = folder + sheet;
    if (!files.isFileExist(sheetPath)) {
        add(problems, place, "not found next to the armature file");
        return;
    }
    VariantMap map;
    if (!files.readValueMapFromFile(sheetPath, map)) {
        add(problems, place, "not a readable property list");
        return;
    }
    auto framesIt = map.find("frames");
    if (framesIt == map.end() || framesIt->second.getType() != VariantValue::Type::MAP) {
        add(problems, place, "has no \"frames\" dict");
        return;
    }
    for (const auto& [name, frame] : framesIt->second.asValueMap()) {
        // Names are gathered before the texture is checked, so a sheet lacking only its texture
        // does not also get its displays reported. A sheet that is missing or unreadable adds no
        // names, and displays relying on it alone are reported too.
        frameNames.insert(name);
        if (frame.getType() != VariantValue::Type::MAP) continue;
        auto aliases = frame.asValueMap().find("aliases");
        if (aliases == frame.asValueMap().end()) continue;
        for (const VariantValue& alias : aliases->second.asValueVector()) frameNames.insert(alias.asString());
    }

    std::string texture;
    auto metadata = map.find("metadata");
    if (metadata != map.end() && metadata->second.getType() == VariantValue::Type::MAP) {
        const VariantMap& m = metadata->second.asValueMap();
        for (const char* key : {"realTextureFileName", "textureFileName"}) {
            auto it = m.find(key);
            // The first key that gives a non-empty name wins, so textureFileName is used only when
            // realTextureFileName is absent or empty.
            if (texture.empty() && it != m.end()) texture = it->second.asString();
        }
    }
    std::string texturePath;
    if (texture.empty()) {
        texturePath = withPngExtension(sheetPath);
    } else if (!FileUtils::isPlainRelativeName(texture)) {
        add(problems, place, "texture \"" + texture + "\" must be a plain relative file name");
        return;
    } else {
        texturePath = FileUtils::getDirectoryOf(sheetPath) + texture;
    }
    if (!files.isFileExist(texturePath)) {
        add(problems, place, "its texture \"" + texturePath.substr(folder.size()) + "\" is not there");
    }
}

} // namespace

std::vector<ArmatureProblem> checkArmatureFile(const std::string& path)
{
    std::vector<ArmatureProblem> problems;
    FileUtils& files = FileUtils::getInstance();
    // An absolute name comes back unchanged whether or not the file is there.
    const std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty() || !files.isFileExist(fullPath)) {
        add(problems, "", "the file cannot be found");
        return problems;
    }
    std::vector<unsigned char> data;
    switch (files.readFile(fullPath, data, {ArmatureFileReader::kMaxFileBytes, "an armature"})) {
    case FileReadResult::Read: break;
    case FileReadResult::TooLarge: add(problems, "", "the file is too large"); return problems;
    default: add(problems, "", "the file cannot be read"); return problems;
    }
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    ArmatureFileContent content;
    // On success the list may still hold the reader's warnings, so an accepted file can come back
    // with a non-empty list.
    if (!ArmatureFileReader::read(text, fullPath, content, &problems)) return problems;

    const std::string folder = FileUtils::getDirectoryOf(fullPath);
    std::unordered_set<std::string> frameNames;
    for (const std::string& sheet : content.sheets) checkSheet(folder, sheet, frameNames, problems);

    for (const auto& armature : content.armatures) {
        for (const BoneData& bone : armature->bones) {
            for (std::size_t i = 0; i < bone.displays.size(); ++i) {
                const DisplayData& display = bone.displays[i];
                const std::string place = "armature \"" + armature->name + "\", bone \"" + bone.name +
                                          "\", displays[" + std::to_string(i) + "]";
                if (display.source == DisplayData::Source::SpriteFrame) {
                    if (!frameNames.count(display.name)) {
                        add(problems, place, "frame \"" + display.name + "\" is in none of the sheets");
                    }
                } else if (!files.isFileExist(folder + display.name)) {
                    add(problems, place, "file \"" + display.name + "\" is not there");
                }
            }
        }
    }
    return problems;
}

std::string formatArmatureProblem(const std::string& file, const ArmatureProblem& problem)
{
    std::string line = file + ":";
    if (problem.line > 0) line += std::to_string(problem.line) + ":";
    line += " ";
    if (problem.warning) line += "warning: ";
    if (!problem.place.empty()) line += problem.place + ": ";
    return line + problem.message;
}

} // namespace pw
