/*
 * Multiplies the tile grid of a section's two maps and saves the results under another folder. For
 * each map the XML is loaded, each CSV layer directly under the map element is cut into rows,
 * written out repeated and put back, and the document is saved under the new name. Whatever is not
 * rewritten, objects included, goes into the copy as it was read. The first failure ends the work
 * with a reason in the error string.
 */
#include "TiledSection.h"

#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include <tinyxml2.h>

#include "BenchSections.h"

namespace pw::bench {

namespace {

// The CSV of one layer as rows of numbers, top row first.
std::vector<std::vector<std::string>> readRows(const char* csv, int width)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::stringstream in(csv ? csv : "");
    std::string cell;
    while (std::getline(in, cell, ',')) {
        const auto first = cell.find_first_not_of(" \r\n\t");
        const auto last = cell.find_last_not_of(" \r\n\t");
        // Line breaks do not end a row here: the width alone does. In "1,2,\n3,4" the third cell
        // arrives as "\n3" and is trimmed to "3"; a cell of nothing but blanks, as after a closing
        // comma, is skipped.
        if (first == std::string::npos) continue;
        row.push_back(cell.substr(first, last - first + 1));
        // With a width of 0 no row is ever completed, so the caller's height check rejects any map
        // that claims a height.
        if (static_cast<int>(row.size()) == width) {
            rows.push_back(row);
            row.clear();
        }
    }
    return rows;
}

std::string writeRows(const std::vector<std::vector<std::string>>& rows, int across, int up)
{
    std::string csv = "\n";
    const std::size_t height = rows.size();
    for (int copy = 0; copy < up; ++copy) {
        for (std::size_t y = 0; y < height; ++y) {
            for (int c = 0; c < across; ++c) {
                for (std::size_t x = 0; x < rows[y].size(); ++x) {
                    csv += rows[y][x];
                    // A comma follows each cell but the very last, row ends included, since line
                    // breaks separate nothing. The single row 1,2 with across = 2 and up = 2
                    // becomes "1,2,1,2," and then "1,2,1,2".
                    const bool lastCell = copy == up - 1 && y == height - 1 && c == across - 1 && x == rows[y].size() - 1;
                    if (!lastCell) csv += ',';
                }
            }
            csv += '\n';
        }
    }
    return csv;
}

bool tileMap(const std::string& source, const std::string& target, int across, int up, std::string& error)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(source.c_str()) != tinyxml2::XML_SUCCESS) {
        error = "cannot read " + source;
        return false;
    }
    tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    if (!map) {
        error = source + " is not a map";
        return false;
    }
    const int width = map->IntAttribute("width");
    const int height = map->IntAttribute("height");
    // The unmultiplied width and height stay in the locals, because the layers below are still cut
    // and checked by the source's size.
    map->SetAttribute("width", width * across);
    map->SetAttribute("height", height * up);
    for (tinyxml2::XMLElement* layer = map->FirstChildElement("layer"); layer;
         layer = layer->NextSiblingElement("layer")) {
        tinyxml2::XMLElement* data = layer->FirstChildElement("data");
        if (!data || std::string(data->Attribute("encoding") ? data->Attribute("encoding") : "") != "csv") {
            error = source + ": a layer that is not CSV";
            return false;
        }
        const auto rows = readRows(data->GetText(), width);
        if (static_cast<int>(rows.size()) != height) {
            error = source + ": a layer of the wrong size";
            return false;
        }
        layer->SetAttribute("width", width * across);
        layer->SetAttribute("height", height * up);
        data->SetText(writeRows(rows, across, up).c_str());
    }
    // Tile sets name their pictures relative to the map: the copy names them
    // where the originals are.
    const std::string sourceDir = std::filesystem::path(source).parent_path().string() + "/";
    for (tinyxml2::XMLElement* set = map->FirstChildElement("tileset"); set; set = set->NextSiblingElement("tileset")) {
        if (tinyxml2::XMLElement* image = set->FirstChildElement("image")) {
            if (const char* picture = image->Attribute("source")) image->SetAttribute("source", (sourceDir + picture).c_str());
        }
    }
    if (doc.SaveFile(target.c_str()) != tinyxml2::XML_SUCCESS) {
        error = "cannot write " + target;
        return false;
    }
    return true;
}

} // namespace

bool writeTiledSection(const std::string& name, int across, int up, const std::string& folder, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder + "/map", ec);
    // Black is written first, so a failure in the white map leaves the black copy on disk. A
    // folder that could not be made shows up as a failed save.
    for (const char* world : {"_black.tmx", "_white.tmx"}) {
        if (!tileMap(getContentDir() + "map/" + name + world, folder + "/map/" + name + world, across, up, error)) {
            return false;
        }
    }
    return true;
}

} // namespace pw::bench
