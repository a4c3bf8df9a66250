// Reading and writing replay text, line by line, strictly: a replay that is not
// exactly right would play a different run than the one recorded.
#include "input/ReplayFile.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "data/FileLimits.h"
#include "engine/platform/FileUtils.h"
#include "input/ControllerEventData.h"

namespace pw {

namespace {

// The length is tested first, so "0a1b2c3d" passes while seven digits fail. Capitals fail too:
// "0A1B2C3D" is refused, so a hash has one spelling.
bool isMapsHash(std::string_view text)
{
    if (text.size() != 8) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Splits on spaces and tabs into at most four words; a fifth makes the count five.
std::size_t splitWords(std::string_view line, std::array<std::string_view, 4>& words)
{
    // The words are views into the line, valid only while the parsed text lives; parse copies what
    // it keeps. Four slots are enough because parse takes lines of two or three words only.
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Blanks at the end of the line bring the loop here with no word left; without this exit
        // an empty word would be counted.
        if (i >= line.size()) break;
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        if (count == words.size()) return count + 1;
        words[count++] = line.substr(i, end - i);
        i = end;
    }
    return count;
}

// Plain decimal digits only (no sign, no spaces), within [0, max].
bool parseNumber(std::string_view text, int max, int& out)
{
    // Ten digits hold the largest int, and ten nines still fit a long long, so the sum below
    // cannot overflow. Leading zeros count towards the ten: "007" gives 7, but 1 written with
    // eleven digits is refused.
    if (text.empty() || text.size() > 10) return false;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Compared while still a long long, so the cast cannot lose anything: with the int maximum as
    // limit, "2147483648" stops here. `out` is written only on success.
    if (value > max) return false;
    out = static_cast<int>(value);
    return true;
}

// Bytes of a file quoted in a message: a terminal (or the shell reading our
// standard error) must not get a NUL or a control byte from it.
std::string printable(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because as a signed char a byte from 0x80 up would be negative, count as below
    // 0x20 and index kHex wrongly. Such bytes pass through unchanged.
    for (unsigned char c : text) {
        // The backslash is doubled so that a real escape byte, shown as \x1b, differs from those
        // four characters typed in the file, shown as \\x1b.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

// Empties everything read so far, so that no half-read replay can be played, and returns false so
// that a caller can end with `return fail(...)`. The message is built before the events are
// cleared, which lets parse quote the frame of _events.back() in it.
bool ReplayFile::fail(int line, std::string message)
{
    _level.clear();
    _mapsHash.clear();
    _reducedMotion = _motionGiven = false;
    _chapter = _levelNumber = _section = 0;
    _events.clear();
    _errorLine = line;
    _error = std::move(message);
    return false;
}

bool ReplayFile::parseLevel(std::string_view text, int& chapter, int& level, int& section)
{
    // "3_12_1" has its underscores at 1 and 4, so the parts are "3", "12" and "1". A third
    // underscore ends up in the last part, where parseNumber refuses it as no digit; an empty
    // part, as in "1__2", is refused too.
    const std::size_t first = text.find('_');
    const std::size_t second = first == std::string_view::npos ? first : text.find('_', first + 1);
    if (second == std::string_view::npos) return false;
    int c = 0;
    int l = 0;
    int s = 0;
    if (!parseNumber(text.substr(0, first), 999, c) || !parseNumber(text.substr(first + 1, second - first - 1), 999, l) ||
        !parseNumber(text.substr(second + 1), 999, s) || c < 1 || l < 1 || s < 1) {
        return false;
    }
    // Assigned only once all three parts are good, so a caller's values survive a refusal.
    chapter = c;
    level = l;
    section = s;
    return true;
}

bool ReplayFile::parse(std::string_view text)
{
    // Drops the previous replay, so one object can parse again. The three level numbers are not
    // reset here: the level line sets them, and every failure zeroes them.
    _level.clear();
    _mapsHash.clear();
    _reducedMotion = _motionGiven = false;
    _events.clear();
    _error.clear();
    _errorLine = 0;

    // 0: the header is next, 1: the level line, 2: events.
    int stage = 0;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Steps over the newline. For a last line without one this lands past the end and stops
        // the loop; a newline at the very end starts no extra line.
        start = end + 1;
        ++lineNumber;

        // A file with CRLF line ends would otherwise give "down\r", which matches no state.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        std::array<std::string_view, 4> words;
        const std::size_t count = splitWords(line, words);
        // Blank and comment lines are allowed anywhere, even before the header, but have already
        // been counted, so error lines match what an editor shows.
        if (count == 0) continue;

        if (stage == 0) {
            // Compared word by word, so any spacing will do. The text repeats kHeader, which
            // format writes: change both together, or the reader refuses the writer's files.
            if (count != 2 || words[0] != "palewayfare-replay" || words[1] != "1") {
                return fail(lineNumber, "expected the header '" + std::string(kHeader) + "'");
            }
            stage = 1;
            continue;
        }
        if (stage == 1) {
            int c = 0;
            int l = 0;
            int s = 0;
            // A title replay skips parseLevel, which leaves chapter, level and section at 0.
            const bool fromTitle = count == 2 && words[1] == kFromTitle;
            if (count != 2 || words[0] != "level" || (!fromTitle && !parseLevel(words[1], c, l, s))) {
                return fail(lineNumber, "expected 'level C_L_S' or 'level title'");
            }
            _level = std::string(words[1]);
            _chapter = c;
            _levelNumber = l;
            _section = s;
            stage = 2;
            continue;
        }
        // Only before the first event and only once. A second or late maps line falls through to
        // the three-word check and is refused there.
        if (count == 2 && words[0] == "maps" && _events.empty() && _mapsHash.empty()) {
            if (!isMapsHash(words[1])) return fail(lineNumber, "the maps hash must be eight hex digits");
            _mapsHash = std::string(words[1]);
            continue;
        }
        // _motionGiven is needed beside the value: "motion turn" leaves _reducedMotion false, so
        // the value alone could not reveal a repeated line.
        if (count == 2 && words[0] == "motion" && _events.empty() && !_motionGiven) {
            if (words[1] != "reduced" && words[1] != "turn") {
                return fail(lineNumber, "the motion must be 'turn' or 'reduced'");
            }
            _reducedMotion = words[1] == "reduced";
            _motionGiven = true;
            continue;
        }
        if (count != 3) return fail(lineNumber, "expected 'frame key state'");
        Event event;
        // The limit is the int maximum rather than kMaxFrame, so that 1000000001 still parses and
        // gets the clearer message below, while 3000000000 fails here.
        if (!parseNumber(words[0], std::numeric_limits<int>::max(), event.frame)) {
            return fail(lineNumber, "the frame must be a whole number from 0 to " + std::to_string(kMaxFrame));
        }
        if (event.frame > kMaxFrame) {
            return fail(lineNumber, "frame " + std::to_string(event.frame) + " is past the last frame a run reaches (" +
                                        std::to_string(kMaxFrame) + ")");
        }
        event.key = getControllerKeyByName(words[1]);
        if (!isControllerKey(event.key)) return fail(lineNumber, "unknown key '" + printable(words[1]) + "'");
        if (words[2] == "down") {
            event.type = ControllerEventType::Pressed;
        } else if (words[2] == "up") {
            event.type = ControllerEventType::Released;
        } else {
            return fail(lineNumber, "the state must be 'down' or 'up'");
        }
        // Equal frames are fine and keep their file order. Going back is not: ReplaySource::step
        // stops at the first event that is not yet due, so a frame 5 listed after a frame 10 would
        // be sent late, and getLastFrame trusts the last entry.
        if (!_events.empty() && event.frame < _events.back().frame) {
            return fail(lineNumber, "frame " + std::to_string(event.frame) + " goes back before frame " +
                                        std::to_string(_events.back().frame));
        }
        _events.push_back(event);
    }
    if (stage == 0) return fail(lineNumber == 0 ? 1 : lineNumber, "missing the header");
    if (stage == 1) return fail(lineNumber, "missing the 'level C_L_S' line");
    // A replay with a level line and no events is valid.
    return true;
}

bool ReplayFile::loadFromFile(const std::string& path)
{
    const FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(path)) return fail(0, "cannot read the file");
    std::vector<unsigned char> bytes;
    switch (files.readFile(path, bytes, readLimit::kReplay)) {
    case FileReadResult::Read: break;
    case FileReadResult::TooLarge:
        return fail(0, "the file is larger than a replay may be (" + std::to_string(readLimit::kReplay.bytes) + " bytes)");
    default: return fail(0, "cannot read the file");
    }
    // The views made by parse point into `bytes`, which lives until the call returns.
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ReplayFile::format(const std::string& level, const std::vector<Event>& events,
                               const std::string& mapsHash, bool reducedMotion)
{
    // The level is written unchecked: anything but "C_L_S" or "title" gives a file that parse
    // refuses.
    std::string text = std::string(kHeader) + "\nlevel " + level + "\n";
    // The maps and motion lines go before the events, the only place parse takes them. The default
    // flip needs no line.
    if (!mapsHash.empty()) text += "maps " + mapsHash + "\n";
    if (reducedMotion) text += "motion reduced\n";
    text += "# frame key state\n";
    // Sixteen bytes an event is only an estimate to save reallocations; longer lines still fit, as
    // the string grows.
    text.reserve(text.size() + events.size() * 16);
    for (const Event& event : events) {
        text += std::to_string(event.frame);
        text += ' ';
        text += getControllerKeyName(event.key);
        // Any type other than Pressed is written as "up".
        text += event.type == ControllerEventType::Pressed ? " down\n" : " up\n";
    }
    return text;
}

} // namespace pw
