// Names are taken strictly: "1_5_2_black.tmx", not "1_5_2b_black.tmx" or
// "01_5_2_black.tmx".
#include "data/SectionMaps.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "data/ChapterLevelManager.h"

namespace pw {

namespace {

constexpr const char* kBlackSuffix = "_black.tmx";

// Three whole numbers joined by '_' that spell the name back exactly.
bool parseSectionName(const std::string& name, SectionNumber& out)
{
    SectionNumber n;
    std::size_t at = 0;
    for (int* field : {&n.chapter, &n.level, &n.section}) {
        const std::size_t end = name.find('_', at);
        const std::string part = name.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The limit of three digits keeps stoi from overflowing. A name with too few parts, such
        // as "1_5", fails here because the third part is empty.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        *field = std::stoi(part);
        at = end == std::string::npos ? name.size() : end + 1;
    }
    // Building the name again catches what the loop lets through: "01_5_2" reads as 1, 5, 2, and
    // "1_5_2_7" is read only up to its third part, yet neither matches the rebuilt name.
    if (ChapterLevelManager::getSectionName(n.chapter, n.level, n.section) != name) return false;
    out = n;
    return true;
}

} // namespace

std::vector<SectionNumber> findSectionsWithBothMaps(const std::string& root)
{
    namespace fs = std::filesystem;
    const std::string suffix = kBlackSuffix;
    const fs::path maps = fs::path(root) / "map";
    std::vector<SectionNumber> sections;
    std::error_code ec;
    // With the error code, a missing map folder gives an empty list instead of throwing; an error
    // midway ends the walk and keeps what was found.
    for (fs::directory_iterator it(maps, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const std::string name = file.substr(0, file.size() - suffix.size());
        SectionNumber number;
        // A separate error code, so that a failed look at the white twin does not end the walk.
        std::error_code twin;
        if (parseSectionName(name, number) && fs::is_regular_file(maps / (name + "_white.tmx"), twin)) {
            sections.push_back(number);
        }
    }
    auto key = [](const SectionNumber& s) { return std::tie(s.chapter, s.level, s.section); };
    // Directory order is unspecified. Comparing numbers puts section 2 before 10, which sorting by
    // file name would not.
    std::sort(sections.begin(), sections.end(), [&](const SectionNumber& a, const SectionNumber& b) { return key(a) < key(b); });
    return sections;
}

} // namespace pw
