/*
 * Parses an object template's XML and lays one map object over it. The parsed document stays alive
 * inside the template struct, because the object pointer leads into it. Each merge clones that
 * object into the caller's scratch document, so one parsed template can serve many instances and
 * is not changed by them.
 */
#include "engine/tmx/TMXObjectTemplate.h"

#include <tinyxml2.h>

#include <string_view>

namespace pw {
namespace {

using tinyxml2::XMLElement;

XMLElement* findProperty(XMLElement* properties, std::string_view name)
{
    for (XMLElement* p = properties->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        // A property without a name is passed over, so it cannot be found or replaced.
        const char* own = p->Attribute("name");
        if (own && name == own) return p;
    }
    return nullptr;
}

} // namespace

bool parseTMXObjectTemplate(const std::string& text, TMXObjectTemplate& out, std::string& why)
{
    auto document = std::make_shared<tinyxml2::XMLDocument>();
    if (document->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        why = std::string("not well-formed XML (") + document->ErrorName() + " at line " +
              std::to_string(document->ErrorLineNum()) + ")";
        return false;
    }
    const XMLElement* root = document->RootElement();
    if (!root || std::string_view(root->Name()) != "template") {
        why = "the top element is not <template>";
        return false;
    }
    const XMLElement* object = root->FirstChildElement("object");
    if (!object) {
        why = "it holds no <object>";
        return false;
    }
    // Reached only once the file has proved usable, so a failed parse leaves `out` as the caller
    // had it.
    out = TMXObjectTemplate{};
    if (const XMLElement* tileset = root->FirstChildElement("tileset")) {
        const std::uint32_t firstGid = tileset->UnsignedAttribute("firstgid", 0);
        const char* source = tileset->Attribute("source");
        if (firstGid > 0 && source && *source) {
            out.tilesetFirstGid = firstGid;
            out.tilesetSource = source;
        }
    }
    out.document = std::move(document);
    out.object = object;
    return true;
}

XMLElement* mergeTMXObjectTemplate(const TMXObjectTemplate& objectTemplate, const XMLElement* instance,
                                   tinyxml2::XMLDocument& scratch, const std::string& gid)
{
    // The copy belongs to `scratch`, and the returned pointer lasts only as long as that document.
    auto* merged = objectTemplate.object->DeepClone(&scratch)->ToElement();
    scratch.InsertEndChild(merged);
    // Written before the instance's attributes, so a gid of the instance's own wins. With no `gid`
    // the template's is dropped, as it counts in the template file's numbering.
    if (!gid.empty()) merged->SetAttribute("gid", gid.c_str());
    else merged->DeleteAttribute("gid");
    for (const tinyxml2::XMLAttribute* a = instance->FirstAttribute(); a; a = a->Next()) {
        if (std::string_view(a->Name()) != "template") merged->SetAttribute(a->Name(), a->Value());
    }
    const XMLElement* own = instance->FirstChildElement("properties");
    if (!own) return merged;
    XMLElement* properties = merged->FirstChildElement("properties");
    if (!properties) properties = merged->InsertNewChildElement("properties");
    for (const XMLElement* p = own->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        // Of two instance properties with one name the later one stays, since each removes its
        // predecessor.
        if (XMLElement* old = name ? findProperty(properties, name) : nullptr) properties->DeleteChild(old);
        properties->InsertEndChild(p->DeepClone(&scratch));
    }
    return merged;
}

} // namespace pw
