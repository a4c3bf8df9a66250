/*
 * Turns the JSON text of a layout into a tree of engine nodes. Reading a file ends in the same
 * path as reading text: parse, check the version and the root, then let one Builder walk down from
 * the root node. For each JSON object the builder picks the kind from its type, makes the node
 * with the fields of that kind, applies the fields common to all nodes and then builds the
 * children. A broken document gives null, while a bad field, file name or child is logged and
 * costs only itself. The builder's node count spans the whole document.
 */
#include "engine/ui/LayoutReader.h"

#include <memory>
#include <span>
#include <stdexcept>

#include <json/reader.h>
#include <json/value.h>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutFields.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace pw {

namespace {

// The kind settles which keys are known, which branch of Builder::create runs and whether the node
// may be cast to Widget or ListView, so a new kind has to be considered in each of those places.
enum class Kind { NODE, SPRITE, TEXT, BUTTON, IMAGE_VIEW, PANEL, LIST_VIEW, PARTICLE };

struct KindName {
    const char* name;
    Kind kind;
};
constexpr KindName kKinds[] = {
    {"Node", Kind::NODE},       {"Sprite", Kind::SPRITE},        {"Text", Kind::TEXT},
    {"Button", Kind::BUTTON},   {"ImageView", Kind::IMAGE_VIEW}, {"Panel", Kind::PANEL},
    {"ListView", Kind::LIST_VIEW}, {"Particle", Kind::PARTICLE},
};

// The key tables serve only the warning about unknown fields. A key that some method reads but no
// table lists would still take effect, yet be reported as ignored.
const char* const kCommonKeys[] = {"type",    "name",  "tag",   "position",       "anchor",       "size",
                                   "scale",   "rotation", "visible", "opacity",    "color",        "z",
                                   "cascadeOpacity", "cascadeColor", "children"};
const char* const kWidgetKeys[] = {"enabled", "bright", "touchEnabled", "swallowTouches"};
const char* const kPanelKeys[] = {"backgroundColor", "backgroundOpacity", "backgroundPicture", "clipping"};

// Written as exclusions, so a kind added to the enum counts as a widget until it is named here.
bool isWidgetKind(Kind kind)
{
    return kind != Kind::NODE && kind != Kind::SPRITE && kind != Kind::PARTICLE;
}

const char* const kSpriteKeys[] = {"picture", "flipX", "flipY"};
const char* const kImageViewKeys[] = {"picture"};
const char* const kTextKeys[] = {"text", "font", "fontSize", "textColor", "align", "maxWidth"};
const char* const kButtonKeys[] = {"normal", "pressed", "disabled", "title", "titleFont", "titleFontSize",
                                   "titleColor", "zoomScale", "pressedAction"};
const char* const kListViewKeys[] = {"direction", "margin", "bounce", "inertia", "gravity", "itemModel"};
const char* const kParticleKeys[] = {"file"};

// Keys of one kind beyond the common, widget and panel ones.
std::span<const char* const> ownKeys(Kind kind)
{
    switch (kind) {
    case Kind::SPRITE: return kSpriteKeys;
    case Kind::IMAGE_VIEW: return kImageViewKeys;
    case Kind::TEXT: return kTextKeys;
    case Kind::BUTTON: return kButtonKeys;
    case Kind::LIST_VIEW: return kListViewKeys;
    case Kind::PARTICLE: return kParticleKeys;
    case Kind::NODE:
    case Kind::PANEL: break;
    }
    return {};
}

bool isKnownKey(Kind kind, const std::string& key)
{
    for (const char* k : kCommonKeys) if (key == k) return true;
    if (isWidgetKind(kind)) {
        for (const char* k : kWidgetKeys) if (key == k) return true;
    }
    if (kind == Kind::PANEL || kind == Kind::LIST_VIEW) {
        for (const char* k : kPanelKeys) if (key == k) return true;
    }
    for (const char* k : ownKeys(kind)) if (key == k) return true;
    return false;
}

// A picture or particle file named in a layout must be there: a sprite frame
// or a file. A missing one is logged here, naming the layout and the node; one
// that is there but cannot be decoded is logged by the cache that reads it.
bool readPresentAsset(const LayoutFields& fields, const char* key, std::string& out, bool frameAllowed)
{
    // False for a missing or refused field. Callers must go by the result and not by `out`, which
    // already holds the name when the file turns out to be absent.
    if (!fields.readAssetName(key, out)) return false;
    // An empty name passes as valid, which lets "" reach setters such as setBackGroundImage, where
    // it removes the picture. Callers that need a real file test for empty themselves.
    if (out.empty()) return true;
    // Frames come first, so a loaded sprite frame needs no file of that name. Particle files are
    // read with `frameAllowed` false, as a frame cannot describe a particle system.
    if (frameAllowed && SpriteFrameCache::getInstance().getSpriteFrameByName(out)) return true;
    if (!FileUtils::getInstance().isFileExist(out)) {
        fields.warn(std::string("field '") + key + "' names '" + out + "', which is not there");
        return false;
    }
    return true;
}

// Holds what one document's recursion shares: the name for log lines, the node count and whether
// the limit was logged. A second document needs its own Builder, or the count would carry on from
// the first. The source name is kept by reference and has to outlive the builder.
class Builder {
public:
    explicit Builder(const std::string& sourceName) : _source(sourceName) {}

    Node* build(const Json::Value& value, int depth, const std::string& path);

private:
    Node* create(Kind kind, const LayoutFields& fields);
    Node* createSprite(const LayoutFields& fields);
    Node* createText(const LayoutFields& fields);
    Node* createButton(const LayoutFields& fields);
    void applyPanel(Layout& panel, const LayoutFields& fields);
    void applyListView(ListView& list, const LayoutFields& fields);
    void applyWidget(Widget& widget, const LayoutFields& fields);
    void applyCommon(Node& node, Kind kind, const LayoutFields& fields);
    void buildChildren(Node& node, Kind kind, const Json::Value& value, const LayoutFields& fields, int depth,
                       const std::string& path);

    const std::string& _source;
    int _nodeCount = 0;
    bool _limitReported = false;
};

Node* Builder::build(const Json::Value& value, int depth, const std::string& path)
{
    if (!value.isObject()) {
        logWarning("layout " + _source + ": " + path + " is not an object, skipped");
        return nullptr;
    }
    // Counted before the type is checked, so entries of unknown type use up the limit as well.
    // Past it each further call returns null here, but only the first one logs.
    if (++_nodeCount > LayoutReader::kMaxNodes) {
        if (!_limitReported) {
            _limitReported = true;
            logWarning("layout " + _source + " has more than 4096 nodes; the rest are skipped");
        }
        return nullptr;
    }

    std::string typeName;
    // `value` is const, so a missing key reads as a null value and is not added. A missing type
    // then leaves the name empty and is reported as unknown below.
    const Json::Value& type = value["type"];
    if (type.isString()) typeName = type.asString();
    std::string label = path;
    if (value["name"].isString()) label += " '" + value["name"].asString() + "'";
    const Kind* kind = nullptr;
    for (const KindName& k : kKinds) {
        if (typeName == k.name) kind = &k.kind;
    }
    if (!kind) {
        logWarning("layout " + _source + ": node " + label + " has unknown type '" + typeName + "', skipped");
        return nullptr;
    }
    // Gives, for example, "node root/2 'ok' (Button)". LayoutFields keeps references to the label
    // and the JSON value, so both must live as long as `fields`.
    label = "node " + label + " (" + typeName + ")";
    LayoutFields fields(value, _source, label);

    // An unknown field only warns; the node is still built from the fields that are known.
    for (const std::string& key : value.getMemberNames()) {
        if (!isKnownKey(*kind, key)) fields.warn("unknown field '" + key + "' ignored");
    }

    // The node's own content comes first, so a size from applyCommon is set after the pictures are
    // loaded. Children come last, when the parent is complete apart from them.
    Node* node = create(*kind, fields);
    if (!node) return nullptr;
    applyCommon(*node, *kind, fields);
    buildChildren(*node, *kind, value, fields, depth, path);
    return node;
}

Node* Builder::create(Kind kind, const LayoutFields& fields)
{
    switch (kind) {
    case Kind::NODE: return Node::create();
    case Kind::SPRITE: return createSprite(fields);
    case Kind::TEXT: return createText(fields);
    case Kind::BUTTON: return createButton(fields);
    case Kind::IMAGE_VIEW: {
        ImageView* view = ImageView::create();
        std::string picture;
        if (view && readPresentAsset(fields, "picture", picture, true)) view->loadTexture(picture);
        return view;
    }
    case Kind::PANEL: {
        Layout* panel = Layout::create();
        if (panel) applyPanel(*panel, fields);
        return panel;
    }
    case Kind::LIST_VIEW: {
        ListView* list = ListView::create();
        if (list) {
            applyPanel(*list, fields);
            applyListView(*list, fields);
        }
        return list;
    }
    case Kind::PARTICLE: {
        std::string file;
        // Without a readable description an empty node keeps the name in the tree.
        if (readPresentAsset(fields, "file", file, false) && !file.empty()) {
            // A file that is there but gives no particle system falls out of this branch to the
            // plain node below.
            if (ParticleSystem* particles = ParticleSystem::create(file)) return particles;
        } else if (!fields.has("file")) {
            fields.warn("no particle file");
        }
        return Node::create();
    }
    }
    return nullptr;
}

Node* Builder::createSprite(const LayoutFields& fields)
{
    std::string picture;
    Sprite* sprite = nullptr;
    if (readPresentAsset(fields, "picture", picture, true) && !picture.empty()) {
        // readPresentAsset accepted either a frame or a file, so a name that is no frame is a file
        // here.
        if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(picture)) {
            sprite = Sprite::createWithSpriteFrame(frame);
        } else {
            sprite = Sprite::create(picture);
        }
    }
    // Covers a missing field, an absent file and a picture that could not be loaded: an empty
    // sprite still carries the common fields and the children.
    if (!sprite) sprite = Sprite::create();
    if (!sprite) return nullptr;
    bool flip = false;
    // Setters run only for fields that are there and valid, so the sprite's defaults stay for the
    // rest and one variable can serve both reads.
    if (fields.readBool("flipX", flip)) sprite->setFlippedX(flip);
    if (fields.readBool("flipY", flip)) sprite->setFlippedY(flip);
    return sprite;
}

Node* Builder::createText(const LayoutFields& fields)
{
    Text* text = Text::create();
    if (!text) return nullptr;
    // Font, size and layout before the string, so the text renders once.
    std::string font;
    if (fields.readAssetName("font", font)) text->setFontName(font);
    float size = 0.0f;
    // A size outside 1 to kMaxFontSize is refused with a warning and not clamped, so the text
    // keeps its default size.
    if (fields.readFloat("fontSize", size, 1.0f, Label::kMaxFontSize)) text->setFontSize(size);
    std::string align;
    if (fields.readString("align", align)) {
        if (align == "left") text->setTextHorizontalAlignment(TextHAlignment::LEFT);
        else if (align == "center") text->setTextHorizontalAlignment(TextHAlignment::CENTER);
        else if (align == "right") text->setTextHorizontalAlignment(TextHAlignment::RIGHT);
        else fields.warnField("align", "\"left\", \"center\" or \"right\"");
    }
    float width = 0.0f;
    if (fields.readFloat("maxWidth", width, 0.0f, 16384.0f)) text->setMaxLineWidth(width);
    Color4B color;
    if (fields.readColor4("textColor", color)) text->setTextColor(color);
    std::string string;
    if (fields.readString("text", string)) text->setString(string);
    return text;
}

Node* Builder::createButton(const LayoutFields& fields)
{
    Button* button = Button::create();
    if (!button) return nullptr;
    std::string picture;
    if (readPresentAsset(fields, "normal", picture, true)) button->loadTextureNormal(picture);
    if (readPresentAsset(fields, "pressed", picture, true)) button->loadTexturePressed(picture);
    if (readPresentAsset(fields, "disabled", picture, true)) button->loadTextureDisabled(picture);
    std::string font;
    // Only title fields that are written reach the button, so one without them gets no title
    // label.
    if (fields.readAssetName("titleFont", font)) button->setTitleFontName(font);
    float size = 0.0f;
    if (fields.readFloat("titleFontSize", size, 1.0f, Label::kMaxFontSize)) button->setTitleFontSize(size);
    Color3B color;
    if (fields.readColor3("titleColor", color)) button->setTitleColor(color);
    std::string title;
    if (fields.readString("title", title)) button->setTitleText(title);
    float zoom = 0.0f;
    if (fields.readFloat("zoomScale", zoom, -1.0f, 10.0f)) button->setZoomScale(zoom);
    bool pressedAction = true;
    if (fields.readBool("pressedAction", pressedAction)) button->setPressedActionEnabled(pressedAction);
    return button;
}

void Builder::applyPanel(Layout& panel, const LayoutFields& fields)
{
    Color3B color;
    // Setting a colour is also what turns the solid background on; an opacity alone does not.
    if (fields.readColor3("backgroundColor", color)) panel.setBackGroundColor(color);
    std::uint8_t opacity = 255;
    if (fields.readByte("backgroundOpacity", opacity)) panel.setBackGroundColorOpacity(opacity);
    std::string picture;
    if (readPresentAsset(fields, "backgroundPicture", picture, true)) panel.setBackGroundImage(picture);
    bool clipping = false;
    if (fields.readBool("clipping", clipping)) panel.setClippingEnabled(clipping);
}

void Builder::applyListView(ListView& list, const LayoutFields& fields)
{
    std::string direction;
    if (fields.readString("direction", direction)) {
        // An unknown word is logged with the allowed ones and leaves the list's default in place.
        if (direction == "vertical") list.setDirection(ListView::Direction::VERTICAL);
        else if (direction == "horizontal") list.setDirection(ListView::Direction::HORIZONTAL);
        else fields.warnField("direction", "\"vertical\" or \"horizontal\"");
    }
    std::string gravity;
    if (fields.readString("gravity", gravity)) {
        if (gravity == "left") list.setGravity(ListView::Gravity::LEFT);
        else if (gravity == "right") list.setGravity(ListView::Gravity::RIGHT);
        else if (gravity == "top") list.setGravity(ListView::Gravity::TOP);
        else if (gravity == "bottom") list.setGravity(ListView::Gravity::BOTTOM);
        else if (gravity == "center") list.setGravity(ListView::Gravity::CENTER_HORIZONTAL);
        else fields.warnField("gravity", "\"left\", \"right\", \"top\", \"bottom\" or \"center\"");
    }
    float margin = 0.0f;
    if (fields.readFloat("margin", margin, 0.0f, 100000.0f)) list.setItemsMargin(margin);
    bool flag = false;
    if (fields.readBool("bounce", flag)) list.setBounceEnabled(flag);
    if (fields.readBool("inertia", flag)) list.setInertiaScrollEnabled(flag);
}

void Builder::applyWidget(Widget& widget, const LayoutFields& fields)
{
    bool flag = false;
    if (fields.readBool("enabled", flag)) widget.setEnabled(flag);
    if (fields.readBool("bright", flag)) widget.setBright(flag);
    if (fields.readBool("touchEnabled", flag)) widget.setTouchEnabled(flag);
    if (fields.readBool("swallowTouches", flag)) widget.setSwallowTouches(flag);
}

void Builder::applyCommon(Node& node, Kind kind, const LayoutFields& fields)
{
    std::string name;
    if (fields.readString("name", name)) node.setName(name);
    int number = 0;
    if (fields.readInt("tag", number)) node.setTag(number);
    // Kept on the node for now; the parent's buildChildren reads it back when it adds the child.
    if (fields.readInt("z", number)) node.setLocalZOrder(number);
    Vec2 point;
    if (fields.readVec2("anchor", point, 1000.0f)) node.setAnchorPoint(point);
    Size size;
    if (fields.has("size")) {
        // Sprites, texts and particles take their size from what they show.
        if (kind == Kind::SPRITE || kind == Kind::TEXT || kind == Kind::PARTICLE) {
            fields.warn("field 'size' does not apply to this type, ignored");
        } else if (fields.readSize("size", size)) {
            // On a button or image view this counts as a size of its own, so the picture stretches
            // over it instead of setting the size.
            node.setContentSize(size);
        }
    }
    if (fields.readVec2("position", point, 1e7f)) node.setPosition(point);
    float sx = 1.0f, sy = 1.0f;
    if (fields.readScale("scale", sx, sy)) node.setScale(sx, sy);
    float rotation = 0.0f;
    if (fields.readFloat("rotation", rotation, -1e6f, 1e6f)) node.setRotation(rotation);
    bool flag = false;
    if (fields.readBool("visible", flag)) node.setVisible(flag);
    if (fields.readBool("cascadeOpacity", flag)) node.setCascadeOpacityEnabled(flag);
    if (fields.readBool("cascadeColor", flag)) node.setCascadeColorEnabled(flag);
    std::uint8_t opacity = 255;
    if (fields.readByte("opacity", opacity)) node.setOpacity(opacity);
    Color3B color;
    if (fields.readColor3("color", color)) node.setColor(color);
    // The cast is not checked at run time. It holds only while isWidgetKind is true just for kinds
    // whose branch in create makes a Widget.
    if (isWidgetKind(kind)) applyWidget(static_cast<Widget&>(node), fields);
}

void Builder::buildChildren(Node& node, Kind kind, const Json::Value& value, const LayoutFields& fields, int depth,
                            const std::string& path)
{
    if (!fields.has("children")) return;
    const Json::Value& children = value["children"];
    if (!children.isArray()) {
        fields.warnField("children", "an array");
        return;
    }
    // The root has depth 0, so nodes exist down to depth kMaxDepth and those on the last level
    // lose their children. The parser's own bound is a little wider, so a tree only slightly too
    // deep ends here with a warning and not as a parse error for the whole file.
    if (depth >= LayoutReader::kMaxDepth) {
        fields.warn("nested deeper than 64 levels; its children are skipped");
        return;
    }
    auto* list = kind == Kind::LIST_VIEW ? static_cast<ListView*>(&node) : nullptr;
    for (Json::ArrayIndex i = 0; i < children.size(); ++i) {
        // Extends the path by the index in the JSON array, so the second child of the root is
        // "root/1" in the log.
        Node* child = build(children[i], depth + 1, path + "/" + std::to_string(i));
        if (!child) continue;
        if (list) {
            list->pushBackCustomItem(child);
        } else {
            node.addChild(child, child->getLocalZOrder());
        }
    }
    int model = 0;
    // Read only after the loop, because the model is one of the items just added: with three items
    // 0 to 2 are valid and 3 is refused.
    if (list && fields.readInt("itemModel", model)) {
        if (model >= 0 && static_cast<std::size_t>(model) < list->getItems().size()) {
            list->setItemModel(list->getItem(static_cast<std::size_t>(model)));
        } else {
            fields.warnField("itemModel", "the index of one of its children");
        }
    }
}

} // namespace

Node* LayoutReader::createNode(const std::string& file)
{
    FileUtils& files = FileUtils::getInstance();
    // Checked first so that a missing file gets its own message and not one about broken JSON.
    if (files.fullPathForFilename(file).empty()) {
        logWarning("layout file not found: " + file);
        return nullptr;
    }
    std::string text = files.getStringFromFile(file, readLimit::kLayout);
    return createNodeFromData(text, file);
}

Node* LayoutReader::createNodeFromData(std::string_view json, const std::string& sourceName)
{
    Json::CharReaderBuilder builder;
    // Sets the whole group of settings, comments and stack limit included, so the two changes
    // below must follow it.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    // Comments let designers note why a node is where it is.
    builder.settings_["allowComments"] = true;
    // Bounds the parser's recursion: a node level costs two JSON levels.
    builder.settings_["stackLimit"] = 2 * kMaxDepth + 16;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value document;
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(json.data(), json.data() + json.size(), &document, &errors);
    } catch (const std::exception& e) {
        // The parser throws when the nesting passes its bound.
        errors = e.what();
    }
    if (!parsed) {
        // The parser writes "* Line n, Column m" and the message on separate
        // lines, then any later errors; the first one is what a designer needs.
        std::size_t second = errors.find("\n* ");
        // The first error starts the text with no line break before its star, so this search finds
        // the second.
        if (second != std::string::npos) errors.resize(second);
        std::string first;
        for (char c : errors) {
            if (c == '\n' || c == '*') c = ' ';
            if (c == ' ' && (first.empty() || first.back() == ' ')) continue;
            first += c;
            // Tested after the append, so the message ends at 201 bytes at most.
            if (first.size() > 200) break;
        }
        while (!first.empty() && first.back() == ' ') first.pop_back();
        logWarning("layout " + sourceName + " is not valid JSON: " + first);
        return nullptr;
    }
    if (!document.isObject()) {
        logWarning("layout " + sourceName + " is not a JSON object");
        return nullptr;
    }
    const Json::Value& version = document["version"];
    if (!version.isInt() || version.isBool()) {
        logWarning("layout " + sourceName + " has no version number");
        return nullptr;
    }
    // Must match exactly: an older or a newer number is refused, since nothing here converts
    // between formats.
    if (version.asInt() != kFormatVersion) {
        logWarning("layout " + sourceName + " has version " + std::to_string(version.asInt()) +
                   ", this reader knows version 1");
        return nullptr;
    }
    // `document` is not const, so asking for a missing key adds it as null. Such a null fails this
    // test, and the function returns before the member names are listed.
    if (!document["root"].isObject()) {
        logWarning("layout " + sourceName + " has no root node");
        return nullptr;
    }
    for (const std::string& key : document.getMemberNames()) {
        if (key != "version" && key != "root" && key != "comment") {
            logWarning("layout " + sourceName + ": unknown top-level field '" + key + "' ignored");
        }
    }
    Builder nodes(sourceName);
    Node* root = nullptr;
    try {
        root = nodes.build(document["root"], 0, "root");
    } catch (const std::exception& e) {
        // Every field is type-checked before it is read, so this is a reader bug;
        // the nodes made so far are autoreleased and go with the frame.
        logError("layout " + sourceName + " could not be read: " + e.what());
        return nullptr;
    }
    // A root that could not be built has been logged by the builder.
    return root;
}

} // namespace pw
