// Layout files read into node trees: every node kind with its fields, nested
// lookups by path as the dialogs do them, and layouts that are broken in ways a
// hand-edited or truncated file can be, which must never crash the game.
#include "engine/ui/LayoutReader.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

namespace pw {
namespace {

// The files written in SetUp are the ones kDialog names, apart from fx/missing.plist, which is
// left out on purpose to test a particle file that cannot be read.
class LayoutReaderTest : public test::UiTestScene {
protected:
    void SetUp() override
    {
        UiTestScene::SetUp();
        // The sizes matter: nodes that give no size of their own take the picture's, so 64 x 32
        // and 120 x 40 come back in the checks below.
        writePicture("ui/plate.png", 64, 32);
        writePicture("ui/ok.png", 120, 40);
        writePicture("ui/ok_down.png", 120, 40);
        // An empty dictionary is enough for the reader to build a particle system, so the test
        // does not depend on any particle settings.
        scratch.write("fx/sparks.plist", std::string("<plist version=\"1.0\"><dict/></plist>"));
    }

    // The second argument is only a name to go with the text; no file called test.csb has to
    // exist.
    Node* read(const std::string& json) { return LayoutReader::createNodeFromData(json, "test.csb"); }
};

// Several omissions here are deliberate. "ok" has no size while "coin" overrides its picture's
// size, the panel and the button say nothing about touch, and only the first "row" contains a
// "number", so a copied row can be traced back to its model.
const char* const kDialog = R"({
  "version": 1,
  "root": {
    "type": "Node", "name": "csb", "size": [1280, 720], "cascadeOpacity": true,
    "children": [
      {"type": "Sprite", "name": "bg", "picture": "ui/plate.png", "position": [640, 360],
       "scale": [2, 3], "rotation": 90, "flipX": true, "z": -1},
      {"type": "Panel", "name": "rt", "position": [900, 500], "size": [300, 200], "anchor": [0, 0],
       "backgroundColor": [10, 20, 30], "backgroundOpacity": 128, "clipping": true, "tag": 7,
       "children": [
         {"type": "Button", "name": "ok", "normal": "ui/ok.png", "pressed": "ui/ok_down.png",
          "position": [150, 50], "title": "OK", "titleFontSize": 24, "bright": false,
          "children": [
            {"type": "Text", "name": "text", "text": "Continue", "font": "fonts/DejaVuSans.ttf",
             "fontSize": 30, "textColor": [0, 0, 0], "align": "center", "maxWidth": 100}
          ]},
         {"type": "ImageView", "name": "coin", "picture": "ui/plate.png", "size": [16, 16],
          "opacity": 100, "color": [255, 0, 0], "visible": false},
         {"type": "Node", "name": "a.b"}
       ]},
      {"type": "ListView", "name": "ListView", "size": [400, 300], "direction": "vertical",
       "margin": 5, "bounce": false, "itemModel": 0,
       "children": [
         {"type": "Panel", "name": "row", "size": [400, 60],
          "children": [{"type": "Text", "name": "number", "text": "1"}]},
         {"type": "Panel", "name": "row", "size": [400, 60]}
       ]},
      {"type": "Particle", "name": "particle", "file": "fx/sparks.plist", "position": [10, 20]},
      {"type": "Particle", "name": "smoke", "file": "fx/missing.plist"}
    ]
  }
})";

// One document covers every kind, so a failure points at the field and not at the file. Lookups
// that are dereferenced afterwards are asserted first, which stops the test instead of crashing on
// a null node.
TEST_F(LayoutReaderTest, EveryKindIsBuiltWithItsFields)
{
    Node* root = read(kDialog);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "csb");
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
    EXPECT_EQ(root->getContentSize(), (Size{1280, 720}));

    auto* bg = findChild<Sprite>(root, "bg");
    ASSERT_NE(bg, nullptr);
    // No size is given for "bg", so this is the picture's own 64 x 32. The scale of 2 by 3 is kept
    // separately and does not change the content size.
    EXPECT_EQ(bg->getContentSize(), (Size{64, 32}));
    EXPECT_EQ(bg->getScaleX(), 2.0f);
    EXPECT_EQ(bg->getScaleY(), 3.0f);
    EXPECT_EQ(bg->getRotation(), 90.0f);
    EXPECT_TRUE(bg->isFlippedX());
    EXPECT_EQ(bg->getLocalZOrder(), -1);

    auto* panel = findChild<Layout>(root, "rt");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    // The layout has no field for the background type; giving a colour is what turns the solid
    // fill on.
    EXPECT_EQ(panel->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    EXPECT_TRUE(panel->isClippingEnabled());
    // Touch defaults differ by kind: neither the panel nor the button mentions touch, yet the
    // panel ignores it and the button below takes it.
    EXPECT_FALSE(panel->isTouchEnabled());

    auto* ok = findChild<Button>(root, "rt/ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getContentSize(), (Size{120, 40}));
    EXPECT_EQ(ok->getPressedPicture().getName(), "ui/ok_down.png");
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getTitleFontSize(), 24.0f);
    EXPECT_FALSE(ok->isBright());
    // "bright": false changes only the look, so the button stays enabled and touchable.
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(ok->isTouchEnabled());

    auto* text = findChild<Text>(root, "rt/ok/text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Continue");
    EXPECT_EQ(text->getFontName(), "fonts/DejaVuSans.ttf");
    EXPECT_EQ(text->getFontSize(), 30.0f);
    EXPECT_EQ(text->getTextColor(), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(text->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    // A height above zero shows that the named font was really opened, not merely recorded.
    EXPECT_GT(text->getContentSize().height, 0.0f);
    // The engine's own lookup works on what was read.
    EXPECT_EQ(root->getChildByName("rt")->getChildByName("ok")->getChildByName("text"), text);
    // The engine's lookup takes a leading "//" to search all levels, so it finds the text three
    // levels down. findChild does not know this form, as the path test shows.
    EXPECT_EQ(root->getChildByName("//text"), text);

    auto* coin = findChild<ImageView>(root, "rt/coin");
    ASSERT_NE(coin, nullptr);
    // An explicit size wins over the picture's 64 x 32.
    EXPECT_EQ(coin->getContentSize(), (Size{16, 16}));
    EXPECT_EQ(coin->getOpacity(), 100);
    EXPECT_EQ(coin->getColor(), (Color3B{255, 0, 0}));
    EXPECT_FALSE(coin->isVisible());
    // Dots are part of a name, not separators.
    EXPECT_NE(findChild(root, "rt/a.b"), nullptr);

    auto* list = findChild<ListView>(root, "ListView");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_FALSE(list->isBounceEnabled());
    EXPECT_EQ(list->getItemsMargin(), 5.0f);
    // The itemModel field is an index into the list's children, and the model is that very row,
    // not a copy of it.
    EXPECT_EQ(list->getItemModel(), list->getItem(0));
    // Rows stack from the top edge at 300: the first spans 240 to 300, then comes the margin of 5,
    // and the second spans 175 to 235.
    EXPECT_FLOAT_EQ(list->getItem(1)->getBoundingBox().getMinY(), 300.0f - 60.0f - 5.0f - 60.0f);
    list->pushBackDefaultItem();
    // The new row is the third item. Since the second row has no "number", finding one here proves
    // that the copy was made from row 0 together with its children.
    EXPECT_NE(findChild(list->getItem(2), "number"), nullptr);

    auto* particles = findChild<ParticleSystem>(root, "particle");
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getPosition(), (Vec2{10, 20}));
    // A particle file that cannot be read leaves a plain node under the name.
    Node* smoke = findChild(root, "smoke");
    ASSERT_NE(smoke, nullptr);
    // The name stays reachable, so code that looks "smoke" up gets a node to move or hide, just
    // not one that emits particles.
    EXPECT_EQ(dynamic_cast<ParticleSystem*>(smoke), nullptr);
}

TEST_F(LayoutReaderTest, PathLookupNeedsEveryStep)
{
    Node* root = read(kDialog);
    ASSERT_NE(root, nullptr);
    // Empty steps are refused wherever they stand: in front, at the end or in the middle. "ok"
    // fails because it is a grandchild and needs its full path, and "rt.ok" because a dot does not
    // separate steps.
    for (const char* path : {"", "/", "rt/", "/rt", "rt//ok", "ok", "rt/ok/missing", "rt.ok", "//text"}) {
        EXPECT_EQ(findChild(root, path), nullptr) << path;
    }
    // A null root is accepted and finds nothing, so a lookup can follow a failed read directly.
    EXPECT_EQ(findChild(nullptr, "rt"), nullptr);
}

TEST_F(LayoutReaderTest, ReadsFilesThroughTheSearchPaths)
{
    // The file holds the same JSON text in spite of its extension, so both ways of reading a
    // layout share one format.
    scratch.write("dialog.csb", std::string(kDialog));
    Node* root = LayoutReader::createNode("dialog.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(findChild(root, "rt/ok/text"), nullptr);
    // A missing file gives null, the same answer as a document that is refused, so callers have
    // one case to handle.
    EXPECT_EQ(LayoutReader::createNode("missing.csb"), nullptr);
}

// This guards the real asset rather than text made up in the test. Renaming or moving one of these
// nodes in the demo layout fails here.
TEST_F(LayoutReaderTest, ShippedDemoLayoutReadsWhole)
{
    Node* root = LayoutReader::createNode("ui/demo.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(findChild<Text>(root, "dialog/enter/text"), nullptr);
    EXPECT_NE(findChild<Text>(root, "dialog/content"), nullptr);
    auto* enter = findChild<Button>(root, "dialog/enter");
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->getContentSize(), (Size{200, 60}));
    auto* list = findChild<ListView>(root, "ListView");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 2u);
    EXPECT_NE(list->getItemModel(), nullptr);
    EXPECT_NE(findChild<ParticleSystem>(root, "particle"), nullptr);
}

TEST_F(LayoutReaderTest, BrokenDocumentsAreRefused)
{
    // Each of these faults lies in the document itself or in its root, so nothing can be kept. The
    // version must be the number 1: a string "1" is refused as well as 2. An unknown kind is fatal
    // only for the root; as a child it is skipped, as the next test shows.
    const char* const cases[] = {
        "",
        "not json",
        "[]",
        R"({"version": 1, "root": {"type": "Node"})",                          // truncated
        R"({"root": {"type": "Node"}})",                                      // no version
        R"({"version": "1", "root": {"type": "Node"}})",
        R"({"version": 2, "root": {"type": "Node"}})",
        R"({"version": 1})",
        R"({"version": 1, "root": []})",
        R"({"version": 1, "root": {"type": "Window"}})",                      // unknown root kind
        R"({"version": 1, "root": {"name": "no type"}})",
        R"({"version": 1, "version": 1, "root": {"type": "Node"}})",          // duplicate key
        R"({"version": 1, "root": {"type": "Node"}} trailing)",
        R"({"version": 1, "root": {"type": "Node", "position": [1e400, 0]}})", // past double range
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(read(json), nullptr);
    }
}

// A bad field costs only that field and a bad child costs only that child, so a slip in one dialog
// element does not lose the dialog.
TEST_F(LayoutReaderTest, BadNodesAndFieldsAreSkippedAndTheRestKept)
{
    // The child text is pasted into the JSON as it stands, so it may be something other than an
    // object. "kept" says whether a node should come out of it. The value 1e20 parses, unlike
    // 1e400 above, but is still refused as a position, while the scale beside it applies.
    struct Case {
        const char* story;
        const char* child; // one child of a plain root
        bool kept;
        // Receives the node built from the child text. The casts inside the checks rely on the
        // "type" written in the same case, so change both together.
        bool (*check)(Node*);
    } cases[] = {
        {"unknown kind", R"({"type": "Slider", "name": "c"})", false, nullptr},
        {"not an object", R"("Node")", false, nullptr},
        {"position not a pair", R"({"type": "Node", "name": "c", "position": "10,20"})", true,
         [](Node* n) { return n->getPosition() == Vec2::ZERO; }},
        {"opacity out of range", R"({"type": "Node", "name": "c", "opacity": 300})", true,
         [](Node* n) { return n->getOpacity() == 255; }},
        {"colour too short", R"({"type": "Node", "name": "c", "color": [1, 2]})", true,
         [](Node* n) { return n->getColor() == Color3B::WHITE; }},
        {"number out of range", R"({"type": "Node", "name": "c", "position": [1e20, 0], "scale": 2})", true,
         [](Node* n) { return n->getPosition() == Vec2::ZERO && n->getScaleX() == 2.0f; }},
        {"negative size", R"({"type": "Panel", "name": "c", "size": [-1, 5]})", true,
         [](Node* n) { return n->getContentSize() == Size::ZERO; }},
        {"name not a string", R"({"type": "Node", "name": 5, "tag": 3})", true,
         [](Node* n) { return n->getName().empty() && n->getTag() == 3; }},
        {"picture above the asset root", R"({"type": "ImageView", "name": "c", "picture": "../ui/plate.png"})",
         true, [](Node* n) { return n->getContentSize() == Size::ZERO; }},
        {"absolute picture", R"({"type": "Sprite", "name": "c", "picture": "/etc/passwd"})", true,
         [](Node* n) { return static_cast<Sprite*>(n)->getTexture() == nullptr; }},
        {"missing picture", R"({"type": "Button", "name": "c", "normal": "ui/none.png", "title": "Go"})", true,
         [](Node* n) { return static_cast<Button*>(n)->getTitleText() == "Go"; }},
        {"children not a list", R"({"type": "Node", "name": "c", "children": {"type": "Node"}})", true,
         [](Node* n) { return n->getChildrenCount() == 0; }},
        {"unknown field", R"({"type": "Text", "name": "c", "colour": [1, 2, 3], "text": "hi"})", true,
         [](Node* n) { return static_cast<Text*>(n)->getString() == "hi"; }},
        {"font size zero", R"({"type": "Text", "name": "c", "fontSize": 0, "text": "hi"})", true,
         [](Node* n) { return static_cast<Text*>(n)->getFontSize() > 0.0f; }},
        {"bad direction", R"({"type": "ListView", "name": "c", "direction": "diagonal", "itemModel": 3})", true,
         [](Node* n) { return static_cast<ListView*>(n)->getDirection() == ListView::Direction::VERTICAL; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // The child goes between two good neighbours: "before" shows that earlier nodes survive,
        // and "after" that reading goes on past the bad one.
        std::string json = std::string(R"({"version": 1, "root": {"type": "Node", "children": [)") +
                           R"({"type": "Node", "name": "before"}, )" + c.child +
                           R"(, {"type": "Node", "name": "after"}]}})";
        Node* root = read(json);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(findChild(root, "before"), nullptr);
        EXPECT_NE(findChild(root, "after"), nullptr);
        // The two neighbours plus the child itself if it was kept. A rejected child must leave no
        // empty placeholder behind.
        EXPECT_EQ(root->getChildrenCount(), c.kept ? 3u : 2u);
        if (c.kept && c.check) {
            // Children keep the order of the file, so the node under test sits at index 1, after
            // "before". It is fetched by index because one case has no usable name.
            Node* child = root->getChildren()[1];
            EXPECT_TRUE(c.check(child));
        }
    }
}

TEST_F(LayoutReaderTest, DeepAndLargeLayoutsAreCutOffNotFollowed)
{
    std::string deep = R"({"version": 1, "root": )";
    // Each level opens an object and a list, so the JSON nests about twice as deep as the nodes
    // do.
    const int levels = 60; // the parser's own nesting bound is reached first past this
    for (int i = 0; i < levels; ++i) deep += R"({"type": "Node", "name": "n", "children": [)";
    // The innermost node has no children, which is what ends the walk below.
    deep += R"({"type": "Node"})";
    for (int i = 0; i < levels; ++i) deep += "]}";
    deep += "}";
    Node* root = read(deep);
    ASSERT_NE(root, nullptr);
    int depth = 0;
    // Every node on the way has exactly one child, so following the first one visits them all: 60
    // steps from the root to the innermost node.
    for (Node* n = root; n->getChildrenCount() > 0; n = n->getChildren()[0]) ++depth;
    EXPECT_EQ(depth, levels);

    std::string tooDeep = R"({"version": 1, "root": )";
    // The brackets are balanced and the innermost list is merely empty, so depth is the only
    // reason for refusal. Here the whole document is lost, unlike a layout with too many nodes,
    // which is cut short.
    for (int i = 0; i < 200; ++i) tooDeep += R"({"type": "Node", "children": [)";
    for (int i = 0; i < 200; ++i) tooDeep += "]}";
    tooDeep += "}";
    EXPECT_EQ(read(tooDeep), nullptr);

    std::string wide = R"({"version": 1, "root": {"type": "Node", "children": [)";
    // A comma goes before every entry except the first, since a stray one would make the document
    // invalid and hide the limit being tested.
    for (int i = 0; i < LayoutReader::kMaxNodes + 10; ++i) wide += std::string(i ? "," : "") + R"({"type": "Node"})";
    wide += "]}}";
    Node* big = read(wide);
    ASSERT_NE(big, nullptr);
    // The root counts towards the limit, leaving room for kMaxNodes - 1 children. Of the kMaxNodes
    // + 10 written, the last 11 are dropped and the rest are kept.
    EXPECT_EQ(big->getChildrenCount(), static_cast<std::size_t>(LayoutReader::kMaxNodes - 1));
}

} // namespace
} // namespace pw
