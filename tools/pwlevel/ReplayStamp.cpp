/*
 * Rewrites one line of a replay's text so that it carries the current hash of its section's maps.
 * The text is parsed first, since the chapter, level and section it names choose the maps to hash.
 * The edit is then made on a copy of the raw text by byte offsets, not by writing the parsed
 * replay out again. The file is written only after that copy has parsed back with the new hash and
 * the same events.
 */
#include "ReplayStamp.h"

#include <string_view>

#include "ContentFolder.h"
#include "data/FileLimits.h"
#include "data/SectionMapsHash.h"
#include "engine/platform/FileUtils.h"
#include "input/ReplayFile.h"

namespace pw::level {
namespace {

StampResult problem(const std::string& path, const std::string& what)
{
    return StampResult{false, false, ContentFolder::display(path) + ": " + what};
}

// The first line whose first word is `word` (comments and blanks skipped), as
// the offsets of its start and of its end (the line break excluded).
bool findLine(const std::string& text, std::string_view word, std::size_t& begin, std::size_t& end)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string_view line(text.data() + at, lineEnd - at);
        // Keeps the '\r' of a CRLF ending outside the returned range, so replacing the line leaves
        // its ending as it was.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        // A blank must follow the word, so "levels 3" is no match for "level".
        if (first != std::string_view::npos && line.substr(first, word.size()) == word &&
            line.size() > first + word.size() && (line[first + word.size()] == ' ' || line[first + word.size()] == '\t')) {
            begin = at;
            end = at + line.size();
            return true;
        }
        // For a last line without a line break this gives size + 1, which ends the loop.
        at = lineEnd + 1;
    }
    return false;
}

} // namespace

StampResult ReplayStamp::stamp(const std::string& replayPath)
{
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(replayPath)) return problem(replayPath, "not found");
    const std::string text = files.getStringFromFile(replayPath, readLimit::kReplay);
    ReplayFile replay;
    if (!replay.parse(text)) {
        return problem(replayPath, "line " + std::to_string(replay.getErrorLine()) + ": " + replay.getError());
    }
    if (replay.isFromTitle()) {
        return StampResult{true, false,
                           ContentFolder::display(replayPath) + ": starts at the title and names no section; left alone"};
    }
    const std::string fingerprint =
        computeSectionMapsHash(replay.getChapter(), replay.getLevelNumber(), replay.getSection());
    if (fingerprint.empty()) return problem(replayPath, "the maps of section " + replay.getLevel() + " cannot be read");

    std::string stamped = text;
    std::size_t begin = 0;
    std::size_t end = 0;
    const std::string line = "maps " + fingerprint;
    // The offsets are found in `text` but used on `stamped`; they fit because the two are still
    // identical and only one edit is made.
    if (findLine(text, "maps", begin, end)) {
        stamped.replace(begin, end - begin, line);
    } else if (findLine(text, "level", begin, end)) {
        stamped.insert(end, "\n" + line);
    } else {
        return problem(replayPath, "has no level line"); // parse() would have refused it
    }
    const std::string shown = ContentFolder::display(replayPath);
    if (stamped == text) return StampResult{true, false, shown + ": maps " + fingerprint + " already"};
    ReplayFile check;
    if (!check.parse(stamped) || check.getMapsHash() != fingerprint || check.getEvents() != replay.getEvents()) {
        return problem(replayPath, "the stamped text does not read back as the same replay; the file is left as it was");
    }
    if (!files.writeStringToFile(stamped, replayPath)) return problem(replayPath, "cannot be written");
    // `replay` was parsed before the edit, so it still holds the old hash.
    const std::string was = replay.getMapsHash().empty() ? "none" : replay.getMapsHash();
    return StampResult{true, true, shown + ": maps " + fingerprint + " (was " + was + ")"};
}

} // namespace pw::level
