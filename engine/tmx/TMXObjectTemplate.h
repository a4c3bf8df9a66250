// Object templates (".tx" files): an object saved on its own, which map
// objects point at with template="x.tx" and then override attribute by
// attribute and property by property. The reader merges each instance with its
// template into one plain <object> before reading it, so nothing past the
// reader knows templates exist.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace pw {

struct TMXObjectTemplate {
    std::shared_ptr<tinyxml2::XMLDocument> document;
    const tinyxml2::XMLElement* object = nullptr;
    // The template's own tileset, when its object is a tile: its first gid in
    // the template file and the resolved path of its .tsx.
    std::uint32_t tilesetFirstGid = 0;
    std::string tilesetSource;
};

// Parses a template file's text; false (with `why`) when it is not XML, its
// top element is not <template> or it holds no <object>. `tilesetSource` is
// left as written, for the caller to resolve against the template's folder.
bool parseTMXObjectTemplate(const std::string& text, TMXObjectTemplate& out, std::string& why);

// A copy of the template's object inside `scratch`, with every attribute of
// the instance but "template" written over it and the instance's properties
// replacing those of the same name (others added). `gid`, when not empty,
// is written as the copy's gid: the template's tile in the map's numbering.
tinyxml2::XMLElement* mergeTMXObjectTemplate(const TMXObjectTemplate& objectTemplate,
                                             const tinyxml2::XMLElement* instance, tinyxml2::XMLDocument& scratch,
                                             const std::string& gid);

} // namespace pw
