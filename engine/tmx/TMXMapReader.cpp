/*
 * Builds a TMXMapInfo from TMX text, refusing the whole map when something essential is wrong.
 * read() parses the XML; readMap() checks the map's attributes, reads the tilesets and then walks
 * layers, object groups and nested groups in file order, handing offset, opacity and visibility
 * down. A fatal fault is logged by fail(), whose false travels up to read(), which releases the
 * half-built info; warn() logs and reading goes on. Tilesets must be read before layers, because
 * gid checks and object templates search them. File names written in the map go through
 * resolvePath().
 */
#include "engine/tmx/TMXMapReader.h"

#include <filesystem>
#include <system_error>

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/assets/ImageInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXAttributes.h"
#include "engine/tmx/TMXLayerData.h"
#include "engine/tmx/TMXMapInfo.h"
#include "engine/tmx/TMXObjectReader.h"

namespace pw {
namespace {

using tinyxml2::XMLElement;

// The info classes keep their constructors to the reader; this hands each new
// one to its owning RefPtr without an autorelease.
template <typename T>
RefPtr<T> adopt(T* object)
{
    // The object starts with the reference from its creation and RefPtr adds its own. Dropping the
    // first leaves the RefPtr as sole owner, so an early return frees the object.
    RefPtr<T> owned(object);
    object->release();
    return owned;
}

bool isElement(const XMLElement* e, const char* name) { return std::string_view(e->Name()) == name; }

std::string describeXmlError(const tinyxml2::XMLDocument& doc)
{
    return std::string("not well-formed XML (") + doc.ErrorName() + " at line " + std::to_string(doc.ErrorLineNum()) +
           ")";
}

} // namespace

// Returns the cleaned-up path, or an empty string for a refused name. dir is joined as it stands,
// so it must be empty or end in '/'. With dir "maps/", the name "..\tiles\x.png" becomes
// "maps/../tiles/x.png" and then "tiles/x.png", which must still pass the folder check at the end.
std::string TMXMapReader::resolvePath(const std::string& dir, std::string_view name, const std::string& projectDir)
{
    std::string joined(name);
    for (char& c : joined) {
        // Done before the split, so names saved with backslashes fall into the same parts.
        if (c == '\\') c = '/';
    }
    if (joined.empty() || FileUtils::isAbsolutePath(joined)) return {};
    joined = dir + joined;

    const bool absolute = FileUtils::isAbsolutePath(joined);
    // The parts are views into joined, which must not change until out has been put together.
    std::vector<std::string_view> parts;
    std::string_view rest(joined);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." removes the part before it. At the root of an absolute path it is dropped, so
            // "/a/../../b" gives "/b", while the relative "../../x" keeps both climbs.
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(part); // a relative root keeps climbing
            continue;
        }
        parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    // The editor writes "../tiles/x.png", so climbing is allowed, but only to a
    // file inside the map's own folder, its project folder or one of the asset
    // folders: a map must not make the game open files elsewhere on the machine.
    if (!isInside(out, resolvePlain(dir)) && (projectDir.empty() || !isInside(out, projectDir))) {
        bool inAssets = false;
        for (const std::string& root : FileUtils::getInstance().getSearchPaths()) {
            // Roots are brought to the absolute form with a closing slash that isInside needs.
            if (isInside(out, resolvePlain(root))) {
                inAssets = true;
                break;
            }
        }
        if (!inAssets) {
            logWarning("map file '" + std::string(name) + "' points outside the map's project folder and the assets; ignored");
            return {};
        }
    }
    return out;
}

// Gives the folder as an absolute path without "." or "..", ending in '/'. With "/game" as the
// working directory, "maps/.." becomes "/game/". The work is on the text alone, so the folder need
// not exist; an empty dir means the working directory.
std::string TMXMapReader::resolvePlain(const std::string& dir)
{
    std::error_code ec;
    std::string path = std::filesystem::absolute(dir.empty() ? "." : dir, ec).lexically_normal().string();
    if (ec) return dir;
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool TMXMapReader::isInside(const std::string& path, const std::string& folder)
{
    std::error_code ec;
    std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec || folder.empty()) return false;
    // A plain prefix test, which is right only because the folder ends in '/': "/game/map/" does
    // not match "/game/maps/x.png", though "/game/map" would.
    return full.compare(0, folder.size(), folder) == 0;
}

// The returned object carries the reference from its creation, which the caller must release or
// autorelease. The reader and the XML document live only for this call, so whatever the info keeps
// has to be copied out of the elements.
TMXMapInfo* TMXMapReader::read(std::string_view xml, const std::string& resourceDir, const std::string& sourceName)
{
    auto* info = new TMXMapInfo();
    info->_sourceName = sourceName;
    TMXMapReader reader(*info, resourceDir);

    tinyxml2::XMLDocument doc;
    bool ok = false;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) ok = reader.fail(describeXmlError(doc));
    else ok = reader.readMap(doc.RootElement());
    if (!ok) {
        info->release();
        return nullptr;
    }
    return info;
}

TMXMapReader::TMXMapReader(TMXMapInfo& info, const std::string& resourceDir)
    : _info(info), _resourceDir(resourceDir)
{
    // The slash has to be added before the next line appends "..", or "maps" would turn into
    // "maps.." instead of "maps/..".
    if (!_resourceDir.empty() && _resourceDir.back() != '/') _resourceDir += '/';
    // The project folder is the parent of the map's folder: "/game/maps/" gives "/game/". Without
    // a resource folder it stays empty, and resolvePath skips that check.
    if (!_resourceDir.empty()) _projectDir = resolvePlain(_resourceDir + "..");
    _where = info._sourceName.empty() ? "TMX text (resources in '" + _resourceDir + "')"
                                      : "TMX map '" + info._sourceName + "'";
}

std::string TMXMapReader::resolveName(const std::string& dir, std::string_view name) const
{
    return resolvePath(dir, name, _projectDir);
}

// Returns false so that a caller can log and give up in one statement.
bool TMXMapReader::fail(const std::string& why) const
{
    logWarning(_where + " refused: " + why);
    return false;
}

void TMXMapReader::warn(const std::string& what) const
{
    logWarning(_where + ": " + what);
}

bool TMXMapReader::readMap(const XMLElement* map)
{
    if (!map || !isElement(map, "map")) return fail("the top element is not <map>");
    const std::string_view orientation = tmxAttribute(map, "orientation");
    // A missing orientation is taken as orthogonal.
    if (!orientation.empty() && orientation != "orthogonal") {
        return fail("orientation '" + std::string(orientation) + "' is not supported, only orthogonal");
    }
    if (tmxIntAttribute(map, "infinite").value_or(0) != 0) return fail("infinite maps are not supported");

    // A missing or malformed number becomes 0 here and is refused by the range checks below, like
    // a written 0.
    const int columns = tmxIntAttribute(map, "width").value_or(0);
    const int rows = tmxIntAttribute(map, "height").value_or(0);
    const int tileWidth = tmxIntAttribute(map, "tilewidth").value_or(0);
    const int tileHeight = tmxIntAttribute(map, "tileheight").value_or(0);
    if (columns < 1 || rows < 1) return fail("the map size must be at least 1 x 1 tiles");
    if (tileWidth < 1 || tileHeight < 1) return fail("the tile size must be at least 1 x 1");
    // Multiplied in 64 bits, as 70000 x 70000 already exceeds 32. The limit is inclusive: 4096 x
    // 4096 is exactly 16777216 cells and passes.
    const std::uint64_t cells = static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows);
    if (cells > TMXMapInfo::kMaxCells) {
        return fail(std::to_string(columns) + " x " + std::to_string(rows) + " tiles is more than " +
                    std::to_string(TMXMapInfo::kMaxCells) + " cells");
    }
    // The cell limit keeps each side at or below 2^24, which float holds exactly, so readTileLayer
    // can cast the size back to int without loss.
    _info._mapSize = Size(static_cast<float>(columns), static_cast<float>(rows));
    _info._tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    readTMXProperties(map, _info._properties);

    // Tilesets first, wherever they stand, so that layers and tile objects can
    // be checked against all of them.
    for (const XMLElement* e = map->FirstChildElement("tileset"); e; e = e->NextSiblingElement("tileset")) {
        readTileset(e);
    }
    return readChildLayers(map, GroupState{});
}

// ---- tilesets -------------------------------------------------------------------

void TMXMapReader::readTileset(const XMLElement* element)
{
    std::uint32_t firstGid = 0;
    // Gid 0 means an empty cell, and anything above the mask would run into the flip bits.
    if (!parseTMXUint32(tmxAttribute(element, "firstgid"), firstGid) || firstGid < 1 || firstGid > kTMXGidMask) {
        warn("a tileset without a valid firstgid is skipped");
        return;
    }
    const std::string_view source = tmxAttribute(element, "source");
    if (!source.empty()) {
        // For an external tileset only firstgid and source are taken from the map's element; the
        // rest comes from the .tsx.
        readExternalTileset(firstGid, source, resolveName(_resourceDir, source));
        return;
    }
    RefPtr<TMXTilesetInfo> tileset = adopt(new TMXTilesetInfo());
    tileset->_firstGid = firstGid;
    // The map's tile size is the default that readTilesetBody keeps when the tileset has no valid
    // one.
    tileset->_tileSize = _info._tileSize;
    readTilesetBody(*tileset, element, _resourceDir);
    _info._tilesets.push_back(tileset);
}

void TMXMapReader::readExternalTileset(std::uint32_t firstGid, std::string_view source, const std::string& path)
{
    RefPtr<TMXTilesetInfo> tileset = adopt(new TMXTilesetInfo());
    tileset->_firstGid = firstGid;
    tileset->_tileSize = _info._tileSize;
    // An external tileset keeps its place and first gid even when its file is
    // missing, so later tilesets still get the right gids.
    _info._tilesets.push_back(tileset);
    // The source stands in as the name until readTilesetBody finds a proper one, so warnings can
    // still tell which tileset they mean.
    tileset->_name = std::string(source);
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = path.empty() ? std::string() : files.fullPathForFilename(path);
    if (fullPath.empty() || !files.isFileExist(fullPath)) {
        warn("tileset file '" + std::string(source) + "' not found; its tiles have no image");
        return;
    }
    // Set before parsing, so even a tileset whose file is malformed can be matched by this path in
    // mapTemplateGid.
    tileset->_externalSource = fullPath;
    const std::string text = files.getStringFromFile(fullPath, readLimit::kTileset);
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        warn("tileset file '" + fullPath + "' is " + describeXmlError(doc) + "; its tiles have no image");
        return;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || !isElement(root, "tileset")) {
        warn("tileset file '" + fullPath + "' has no <tileset>; its tiles have no image");
        return;
    }
    // Names inside a .tsx are relative to the .tsx, not to the map.
    readTilesetBody(*tileset, root, FileUtils::getDirectoryOf(path));
}

void TMXMapReader::readTilesetBody(TMXTilesetInfo& tileset, const XMLElement* element, const std::string& dir)
{
    const std::string_view name = tmxAttribute(element, "name");
    if (!name.empty()) tileset._name = std::string(name);
    const int tileWidth = tmxIntAttribute(element, "tilewidth").value_or(0);
    const int tileHeight = tmxIntAttribute(element, "tileheight").value_or(0);
    // Width and height count only as a pair; if one is invalid, both fall back.
    if (tileWidth >= 1 && tileHeight >= 1) {
        tileset._tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    } else {
        warn("tileset '" + tileset._name + "' has no valid tile size; the map's is used");
    }
    const int spacing = tmxIntAttribute(element, "spacing").value_or(0);
    const int margin = tmxIntAttribute(element, "margin").value_or(0);
    if (spacing < 0 || margin < 0) warn("tileset '" + tileset._name + "': negative spacing or margin read as 0");
    tileset._spacing = std::max(spacing, 0);
    tileset._margin = std::max(margin, 0);
    if (const XMLElement* offset = element->FirstChildElement("tileoffset")) {
        // y changes sign because the file counts it downwards and the engine upwards.
        tileset._tileOffset = Vec2(static_cast<float>(tmxNumberAttribute(offset, "x").value_or(0.0)),
                                   -static_cast<float>(tmxNumberAttribute(offset, "y").value_or(0.0)));
    }

    if (const XMLElement* image = element->FirstChildElement("image")) {
        const std::string_view source = tmxAttribute(image, "source");
        tileset._imageSource = resolveName(dir, source);
        // Without an image the size stays unset, and the grid then rests on the columns and
        // tilecount written in the file.
        if (tileset._imageSource.empty()) {
            warn("tileset '" + tileset._name + "': image '" + std::string(source) + "' is not a relative name");
        } else {
            tileset._imageSize = readImageSize(image, tileset._imageSource);
        }
    }

    // The grid follows from the image when the file does not say. Tile sizes
    // are at least 1, so nothing divides by zero; 64-bit sums keep absurd
    // margins from overflowing.
    const std::int64_t columnStep = static_cast<std::int64_t>(tileset._tileSize.width) + tileset._spacing;
    const std::int64_t rowStep = static_cast<std::int64_t>(tileset._tileSize.height) + tileset._spacing;
    // A row of n tiles has only n - 1 gaps, so one spacing is added to make the division exact.
    // Ten 16-pixel tiles with spacing 2 and margin 1 need 180 pixels: 180 - 2 + 2 = 180, and 180 /
    // 18 = 10. Without the added spacing, 178 / 18 would give 9.
    const std::int64_t usableWidth = static_cast<std::int64_t>(tileset._imageSize.width) -
                                     2 * static_cast<std::int64_t>(tileset._margin) + tileset._spacing;
    const std::int64_t usableHeight = static_cast<std::int64_t>(tileset._imageSize.height) -
                                      2 * static_cast<std::int64_t>(tileset._margin) + tileset._spacing;
    const std::int64_t derivedColumns = usableWidth > 0 ? usableWidth / columnStep : 0;
    const std::int64_t derivedRows = usableHeight > 0 ? usableHeight / rowStep : 0;
    // Limits the value before narrowing, as the product of columns and rows can exceed int.
    const auto toInt = [](std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(v, INT_MAX)); };
    tileset._columns = tmxIntAttribute(element, "columns").value_or(0);
    // A positive number in the file wins; a missing, zero or negative one is replaced by the
    // derived count. The tile count follows the same rule.
    if (tileset._columns <= 0) tileset._columns = toInt(derivedColumns);
    tileset._tileCount = tmxIntAttribute(element, "tilecount").value_or(0);
    if (tileset._tileCount <= 0) tileset._tileCount = toInt(derivedColumns * derivedRows);

    for (const XMLElement* tile = element->FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        std::uint32_t id = 0;
        // Ids count from 0 within the tileset. The sum is made in 64 bits because first gid 1 plus
        // id 4294967295 would wrap to 0 in 32 and pass as valid.
        if (!parseTMXUint32(tmxAttribute(tile, "id"), id) ||
            static_cast<std::uint64_t>(tileset._firstGid) + id > kTMXGidMask) {
            warn("tileset '" + tileset._name + "': a tile without a valid id is skipped");
            continue;
        }
        const std::uint32_t gid = tileset._firstGid + id;
        VariantMap properties;
        readTMXProperties(tile, properties);
        // Keyed by the gid in the map's numbering, not by the local id. This comes before the
        // image is looked at, so a tile without a usable image still keeps its properties.
        if (!properties.empty()) tileset._tileProperties[gid] = std::move(properties);

        const XMLElement* image = tile->FirstChildElement("image");
        if (!image) continue;
        const std::string_view source = tmxAttribute(image, "source");
        TMXTilesetInfo::TileImage tileImage;
        tileImage.source = resolveName(dir, source);
        if (tileImage.source.empty()) {
            warn("tileset '" + tileset._name + "': tile image '" + std::string(source) + "' is not a relative name");
            continue;
        }
        tileImage.size = readImageSize(image, tileImage.source);
        tileset._tileImages[gid] = std::move(tileImage);
    }
}

Size TMXMapReader::readImageSize(const XMLElement* image, const std::string& source)
{
    const int width = tmxIntAttribute(image, "width").value_or(0);
    const int height = tmxIntAttribute(image, "height").value_or(0);
    // A size written in the file is used without opening the image; both numbers must be positive,
    // otherwise the header decides for both.
    if (width > 0 && height > 0) return Size(static_cast<float>(width), static_cast<float>(height));
    // Older files leave the size out; the header tells it without decoding.
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(source);
    ImageInfo info;
    if (fullPath.empty() || !readImageInfoFromFile(fullPath, info)) {
        warn("image '" + source + "' is missing or unreadable and its size is not written");
        // With a zero size the derived grid is empty too, so only a written columns and tilecount
        // can still describe the tileset.
        return Size::ZERO;
    }
    return Size(static_cast<float>(info.width), static_cast<float>(info.height));
}

// ---- layers ---------------------------------------------------------------------

TMXMapReader::GroupState TMXMapReader::nestedGroup(const XMLElement* element, const GroupState& outer)
{
    // Works on a copy, so siblings do not affect each other. It serves groups as well as the
    // layers and object groups in them: offsety 10 on a group and 5 on its layer sum to -15, and
    // opacities 0.5 and 0.5 give 0.25.
    GroupState inner = outer;
    // The editor writes offsets y down; the engine's space is y up.
    inner.offset += Vec2(static_cast<float>(tmxNumberAttribute(element, "offsetx").value_or(0.0)),
                         -static_cast<float>(tmxNumberAttribute(element, "offsety").value_or(0.0)));
    const double opacity = tmxNumberAttribute(element, "opacity").value_or(1.0);
    // Clamped before multiplying, so a written opacity of 2 counts as 1 and cannot brighten what a
    // parent has dimmed.
    inner.opacity *= static_cast<float>(std::clamp(opacity, 0.0, 1.0));
    // Once an outer group is hidden, nothing inside it can become visible again.
    inner.visible = inner.visible && tmxIntAttribute(element, "visible").value_or(1) != 0;
    return inner;
}

bool TMXMapReader::readChildLayers(const XMLElement* parent, const GroupState& group)
{
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (isElement(e, "layer")) {
            if (!readTileLayer(e, group)) return false;
        } else if (isElement(e, "objectgroup")) {
            if (!readObjectGroup(e, group)) return false;
        } else if (isElement(e, "group")) {
            // Contents of a group land in the same flat lists as top-level layers, in reading
            // order; of the group itself only offset, opacity and visibility survive.
            if (!readChildLayers(e, nestedGroup(e, group))) return false;
        }
        // Image layers and editor-only elements are not used by the game.
    }
    return true;
}

bool TMXMapReader::readTileLayer(const XMLElement* element, const GroupState& group)
{
    RefPtr<TMXLayerInfo> layer = adopt(new TMXLayerInfo());
    layer->_name = std::string(tmxAttribute(element, "name"));
    const std::string where = "layer '" + layer->_name + "'";
    const int columns = tmxIntAttribute(element, "width").value_or(static_cast<int>(_info._mapSize.width));
    const int rows = tmxIntAttribute(element, "height").value_or(static_cast<int>(_info._mapSize.height));
    // Zero is allowed and gives a layer without cells. Negative sizes must stop here, before the
    // casts to unsigned turn them into huge numbers.
    if (columns < 0 || rows < 0) return fail(where + " has a negative size");
    const std::uint64_t cells = static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows);
    // Summed over the layers and checked before anything is decoded. On a 4096 x 4096 map the
    // first full layer reaches the limit exactly and a second one is refused.
    _cellsRead += cells;
    if (_cellsRead > TMXMapInfo::kMaxCells) {
        return fail(where + " brings the map past " + std::to_string(TMXMapInfo::kMaxCells) + " cells");
    }
    layer->_columns = columns;
    layer->_rows = rows;
    const GroupState own = nestedGroup(element, group);
    layer->_offset = own.offset;
    layer->_opacity = own.opacity;
    layer->_visible = own.visible;
    readTMXProperties(element, layer->_properties);

    const XMLElement* data = element->FirstChildElement("data");
    if (!data) return fail(where + " has no <data>");
    // The layer joins the map only after its cells have been read, so a listed layer has one gid
    // for each cell.
    if (!readLayerCells(*layer, data, static_cast<std::size_t>(cells))) return false;
    warnAboutStrayGids(*layer);
    _info._layers.push_back(layer);
    return true;
}

bool TMXMapReader::readLayerCells(TMXLayerInfo& layer, const XMLElement* data, std::size_t cellCount)
{
    const std::string where = "layer '" + layer._name + "'";
    if (data->FirstChildElement("chunk")) return fail(where + " is chunked (infinite maps are not supported)");
    const std::string_view encoding = tmxAttribute(data, "encoding");
    const std::string_view compression = tmxAttribute(data, "compression");

    if (encoding.empty()) {
        // The oldest form: one <tile gid="..."/> per cell, a missing gid an empty cell.
        std::vector<std::uint32_t>& gids = layer._gids;
        for (const XMLElement* tile = data->FirstChildElement("tile"); tile;
             tile = tile->NextSiblingElement("tile")) {
            // Checked before the push, so surplus elements cannot grow the list past the layer's
            // size.
            if (gids.size() == cellCount) return fail(where + " has more <tile> elements than cells");
            std::uint32_t gid = 0;
            const std::string_view text = tmxAttribute(tile, "gid");
            // A gid that is absent or empty leaves 0, the empty cell; one that is present but
            // malformed refuses the map.
            if (!text.empty() && !parseTMXUint32(text, gid)) {
                return fail(where + ": <tile> " + std::to_string(gids.size() + 1) + " has no valid gid");
            }
            gids.push_back(gid);
        }
        if (gids.size() != cellCount) {
            return fail(where + " has " + std::to_string(gids.size()) + " <tile> elements for " +
                        std::to_string(cellCount) + " cells");
        }
        return true;
    }
    const char* text = data->GetText();
    std::string error;
    // GetText() returns null for an element without text, which is passed on as empty text.
    if (!decodeTMXLayerData(encoding, compression, text ? std::string_view(text) : std::string_view(), cellCount,
                            layer._gids, error)) {
        // The decoder may stop with part of the cells already filled in.
        layer._gids.clear();
        return fail(where + ": " + error);
    }
    return true;
}

void TMXMapReader::warnAboutStrayGids(const TMXLayerInfo& layer)
{
    // Painted layers repeat a few gids, so remembering the last good one
    // spares most lookups.
    std::uint32_t lastFound = 0;
    for (std::size_t i = 0; i < layer._gids.size(); ++i) {
        const std::uint32_t gid = tmxGidOf(layer._gids[i]);
        if (gid == 0 || gid == lastFound) continue;
        if (_info.getTilesetForGID(gid)) {
            lastFound = gid;
            continue;
        }
        // Turns the index back into a cell: index 23 in a layer 10 wide is column 3, row 2. The
        // minimum of 1 rules out a division by zero.
        const auto columns = static_cast<std::size_t>(std::max(layer._columns, 1));
        warn("layer '" + layer._name + "': gid " + std::to_string(gid) + " at column " +
             std::to_string(i % columns) + ", row " + std::to_string(i / columns) +
             " is in no tileset and shows nothing");
        return; // one line per layer is enough to find the mistake
    }
}

// ---- objects --------------------------------------------------------------------

bool TMXMapReader::readObjectGroup(const XMLElement* element, const GroupState& group)
{
    RefPtr<TMXObjectGroupInfo> objectGroup = adopt(new TMXObjectGroupInfo());
    objectGroup->_name = std::string(tmxAttribute(element, "name"));
    const GroupState own = nestedGroup(element, group);
    objectGroup->_offset = own.offset;
    objectGroup->_opacity = own.opacity;
    objectGroup->_visible = own.visible;
    readTMXProperties(element, objectGroup->_properties);
    for (const XMLElement* object = element->FirstChildElement("object"); object;
         object = object->NextSiblingElement("object")) {
        // Counted across all object groups and before the object is read; 65536 objects pass and
        // the next one refuses the map.
        if (++_objectsRead > TMXMapInfo::kMaxObjects) {
            return fail("more than " + std::to_string(TMXMapInfo::kMaxObjects) + " objects");
        }
        const char* templateName = object->Attribute("template");
        const TMXObjectTemplate* objectTemplate = templateName ? findTemplate(templateName) : nullptr;
        // An object that names no template, or one that could not be loaded, is read from its own
        // attributes alone.
        if (!objectTemplate) {
            objectGroup->_objects.emplace_back(readTMXObject(object, _info));
            continue;
        }
        // The instance's own gid is already in the map's numbering.
        std::string gid;
        if (!object->Attribute("gid") && objectTemplate->object->Attribute("gid")) {
            // This may append a tileset to the map, so it has to run before readTMXObject looks at
            // _info. An empty result means the tile could not be mapped.
            gid = mapTemplateGid(*objectTemplate);
        }
        // A new document for each object, alive until readTMXObject has finished with the merged
        // element.
        tinyxml2::XMLDocument scratch;
        const XMLElement* merged = mergeTMXObjectTemplate(*objectTemplate, object, scratch, gid);
        objectGroup->_objects.emplace_back(readTMXObject(merged, _info));
    }
    _info._objectGroups.push_back(objectGroup);
    return true;
}

const TMXObjectTemplate* TMXMapReader::findTemplate(std::string_view name)
{
    // Every name in one map is relative to the same folder, so the name as
    // written is the key; a refused one is named once too.
    auto [it, isNew] = _templates.try_emplace(std::string(name));
    // The entry is created empty and filled only on success. An empty one therefore records a
    // failure, and later objects using that name get null without another file access or warning.
    if (!isNew) return it->second ? &*it->second : nullptr;
    const std::string path = resolveName(_resourceDir, name);
    if (path.empty()) {
        warn("object template '" + std::string(name) + "' is not a usable name; its objects keep what the map says");
        return nullptr;
    }
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty() || !files.isFileExist(fullPath)) {
        warn("object template '" + std::string(name) + "' not found; its objects keep what the map says");
        return nullptr;
    }
    TMXObjectTemplate objectTemplate;
    std::string why;
    if (!parseTMXObjectTemplate(files.getStringFromFile(fullPath, readLimit::kObjectTemplate), objectTemplate, why)) {
        warn("object template '" + fullPath + "' is unusable: " + why + "; its objects keep what the map says");
        return nullptr;
    }
    // The template's .tsx is named relative to the template.
    if (!objectTemplate.tilesetSource.empty()) {
        // If this name is refused the source becomes empty, and mapTemplateGid then reports the
        // tile as having no tileset.
        objectTemplate.tilesetSource = resolveName(FileUtils::getDirectoryOf(path), objectTemplate.tilesetSource);
    }
    it->second = std::move(objectTemplate);
    return &*it->second;
}

// Converts a template's gid, which counts from the template's own firstgid, into the map's
// numbering. Gid 5 with firstgid 1 is local tile 4; if the map lists that tileset from 101 the
// result is "105", or "2147483753" when the horizontal flip bit was set.
std::string TMXMapReader::mapTemplateGid(const TMXObjectTemplate& objectTemplate)
{
    std::uint32_t raw = 0;
    const std::string_view written = tmxAttribute(objectTemplate.object, "gid");
    // The last condition keeps the unsigned subtraction below from wrapping.
    if (!parseTMXUint32(written, raw) || objectTemplate.tilesetSource.empty() ||
        tmxGidOf(raw) < objectTemplate.tilesetFirstGid) {
        warn("an object template's tile has no tileset of its own; the object is read without its tile");
        return {};
    }
    const std::uint32_t localId = tmxGidOf(raw) - objectTemplate.tilesetFirstGid;
    FileUtils& files = FileUtils::getInstance();
    const std::string wanted = files.fullPathForFilename(objectTemplate.tilesetSource);
    const TMXTilesetInfo* home = nullptr;
    for (const auto& tileset : _info._tilesets) {
        // Tilesets are matched by full path, so different relative spellings of one file agree.
        // Embedded tilesets and those whose file was not found have no path and are passed over.
        // If the map lists a file twice, the later entry is used.
        if (!tileset->_externalSource.empty() && tileset->_externalSource == wanted) home = tileset.get();
    }
    if (!home) {
        // The map does not list the template's tileset: it joins after the
        // others, past their last gid, so that no gid changes meaning.
        std::uint64_t next = 1;
        for (const auto& tileset : _info._tilesets) {
            // A tileset of unknown size still reserves its first gid. With 100 tiles from 1 and 20
            // from 101, next becomes 121.
            const std::uint64_t count = static_cast<std::uint64_t>(std::max(tileset->_tileCount, 1));
            next = std::max(next, static_cast<std::uint64_t>(tileset->_firstGid) + count);
        }
        if (next + localId > kTMXGidMask) return {};
        readExternalTileset(static_cast<std::uint32_t>(next), objectTemplate.tilesetSource,
                            objectTemplate.tilesetSource);
        // readExternalTileset appends its tileset even when the file cannot be read, so the last
        // entry is the new one.
        home = _info._tilesets.back().get();
    }
    const std::uint64_t gid = static_cast<std::uint64_t>(home->_firstGid) + localId;
    if (gid > kTMXGidMask) return {};
    // The flip bits were masked off for the arithmetic and are put back here, which works because
    // gid has been checked to stay below them.
    return std::to_string(static_cast<std::uint32_t>(gid) | tmxFlagsOf(raw));
}

} // namespace pw
