// A small scanner over the map's text: tags, comments, processing
// instructions and CDATA, enough to find one element's bytes. The map reader
// has already judged the file; this never decides what the map means.
#include "LayerDataText.h"

namespace pw::level {
namespace {

// The views point into the scanned text, so a Tag is good only while that text lives; begin and
// end are offsets from the start of the whole text, which lets a caller resume at end or cut the
// text there.
struct Tag {
    std::string_view name;
    std::string_view attributes; // everything between the name and the closing '>' or "/>"
    bool closing = false;        // </name>
    bool selfClosing = false;    // <name ... />
    std::size_t begin = 0;
    std::size_t end = 0; // past '>'
};

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.';
}

// The next element tag at or after pos, skipping markup that holds no
// elements; nothing when the text ends first.
std::optional<Tag> nextTag(std::string_view xml, std::size_t pos)
{
    while (true) {
        const std::size_t open = xml.find('<', pos);
        if (open == std::string_view::npos) return std::nullopt;
        const std::string_view rest = xml.substr(open);
        // An empty terminator marks an ordinary element tag. The comment and CDATA openings are
        // tested before the bare "<!", which is a prefix of both; tested first, it would end a
        // comment at the first '>' inside it.
        std::string_view terminator;
        if (rest.starts_with("<!--")) terminator = "-->";
        else if (rest.starts_with("<![CDATA[")) terminator = "]]>";
        else if (rest.starts_with("<?")) terminator = "?>";
        else if (rest.starts_with("<!")) terminator = ">";
        if (!terminator.empty()) {
            const std::size_t close = xml.find(terminator, open + 2);
            if (close == std::string_view::npos) return std::nullopt;
            pos = close + terminator.size();
            continue;
        }
        Tag tag;
        tag.begin = open;
        std::size_t i = open + 1;
        if (i < xml.size() && xml[i] == '/') {
            tag.closing = true;
            ++i;
        }
        const std::size_t nameBegin = i;
        while (i < xml.size() && isNameChar(xml[i])) ++i;
        tag.name = xml.substr(nameBegin, i - nameBegin);
        const std::size_t attributesBegin = i;
        // Quoted values may hold '>'.
        char quote = 0;
        for (; i < xml.size(); ++i) {
            const char c = xml[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        // A tag without its '>' counts as the end of the text, so no caller sees half a tag.
        if (i >= xml.size()) return std::nullopt;
        // The slash must stand right before the '>'. In <a/> the attributes begin at the slash, so
        // i is one past attributesBegin and the length below comes to 1 - 1 = 0.
        tag.selfClosing = !tag.closing && i > attributesBegin && xml[i - 1] == '/';
        tag.attributes = xml.substr(attributesBegin, i - attributesBegin - (tag.selfClosing ? 1 : 0));
        tag.end = i + 1;
        return tag;
    }
}

// The raw value of one attribute; nothing when absent.
std::optional<std::string_view> attributeOf(std::string_view attributes, std::string_view name)
{
    // Walks the name and value pairs in order instead of searching for the name, so the same word
    // inside another attribute's value is never taken for the attribute. The value comes back as
    // written, with entities left undecoded.
    std::size_t i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && !isNameChar(attributes[i])) ++i;
        const std::size_t nameBegin = i;
        while (i < attributes.size() && isNameChar(attributes[i])) ++i;
        const std::string_view found = attributes.substr(nameBegin, i - nameBegin);
        while (i < attributes.size() && (attributes[i] == ' ' || attributes[i] == '\t' || attributes[i] == '\n' ||
                                         attributes[i] == '\r' || attributes[i] == '=')) {
            ++i;
        }
        // A name without a quoted value ends the walk with nothing, even if the wanted attribute
        // would follow.
        if (i >= attributes.size() || (attributes[i] != '"' && attributes[i] != '\'')) return std::nullopt;
        const char quote = attributes[i];
        const std::size_t valueBegin = i + 1;
        const std::size_t valueEnd = attributes.find(quote, valueBegin);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        if (found == name) return attributes.substr(valueBegin, valueEnd - valueBegin);
        i = valueEnd + 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<TextSpan> findLayerDataSpan(std::string_view xml, std::string_view layerName)
{
    // The open elements; a layer counts only under <map> and <group>s, where
    // the map reader looks for layers.
    std::vector<std::string_view> open;
    // Once set it stays set, because each way out of the layer returns.
    bool inLayer = false;
    // Counts the elements open around the layer, without the layer itself. For <map><group><layer>
    // it is 2: the layer's direct children are met with 3 open, and </layer> brings the count back
    // to 2.
    std::size_t layerDepth = 0;
    std::optional<TextSpan> span;
    std::size_t pos = 0;
    while (auto tag = nextTag(xml, pos)) {
        pos = tag->end;
        if (tag->closing) {
            if (open.empty()) return std::nullopt;
            open.pop_back();
            if (inLayer && open.size() == layerDepth) {
                if (span && span->end > 0) return span;
                return std::nullopt; // the layer ended without its cells
            }
            // An end of 0 means the opening tag was seen and its closing tag is awaited. No real
            // end can be 0, since it lies past a '>'.
            if (inLayer && span && span->end == 0 && tag->name == "data") {
                span->end = tag->end;
                return span;
            }
            continue;
        }
        if (!inLayer && tag->name == "layer") {
            // The outermost open element must be the map and each one below it a group; a layer
            // with nothing open around it is refused before front() is called.
            bool readable = !open.empty() && open.front() == "map";
            for (std::size_t i = 1; i < open.size() && readable; ++i) readable = open[i] == "group";
            const auto name = attributeOf(tag->attributes, "name");
            if (readable && name && *name == layerName) {
                // The first layer of that name decides: without cells the search stops and does
                // not go on to a later namesake.
                if (tag->selfClosing) return std::nullopt;
                inLayer = true;
                layerDepth = open.size();
            }
        } else if (inLayer && !span && tag->name == "data" && open.size() == layerDepth + 1) {
            // A self-closing element is complete here; otherwise the end waits for </data>.
            span = TextSpan{tag->begin, tag->selfClosing ? tag->end : 0};
            if (tag->selfClosing) return span;
        }
        if (!tag->selfClosing) open.push_back(tag->name);
    }
    return std::nullopt;
}

std::string writeCsvData(const std::vector<std::uint32_t>& gids, int columns)
{
    std::string out = "<data encoding=\"csv\">\n";
    // A column count of zero or less becomes 1, so the remainder below never divides by zero.
    const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : 1;
    for (std::size_t i = 0; i < gids.size(); ++i) {
        out += std::to_string(gids[i]);
        // Four gids 1 to 4 in two columns give "1,2,\n3,4": after the second, 2 % 2 is 0 and the
        // line breaks, and the last gets no comma.
        if (i + 1 < gids.size()) out += (i + 1) % width == 0 ? ",\n" : ",";
    }
    out += "\n</data>";
    return out;
}

} // namespace pw::level
