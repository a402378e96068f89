/*
 * Builds trees of widgets from JSON files. `loadLayout` gets the parsed tree from a cache shared
 * by the whole program, asks for its pictures ahead of time and lets `readWidget` descend through
 * it. For each node `create` makes the widget with what is particular to its type, `readCommon`
 * then sets what all types share, and the children follow. Missing keys mostly fall back to
 * defaults, while an unknown type or choice throws and ends the whole load.
 */
#include "engine/ui/layout_reader.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/io/file_utils.h"
#include "engine/ui/bitmap_label.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text_field.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The root has depth 0, so a widget at depth 64 is still read and one at 65 is refused.
constexpr int kMaxDepth = 64;

std::string text(const Json& json, const char* key) {
    // Only a missing key gives the empty string; a value that is no string throws.
    return json.value(key, std::string());
}

Vec2 pair(const Json& json, const char* key, Vec2 otherwise = {}) {
    // Has to come before the lookup, since `[]` on a constant object requires that the key exists.
    if (!json.contains(key)) return otherwise;
    const Json& value = json[key];
    // A single number serves for both parts, so a scale of 2 means {2, 2}; an array of fewer than
    // two throws.
    return value.is_number() ? Vec2{value, value} : Vec2{value.at(0), value.at(1)};
}

Size size(const Json& json, const char* key = "size") {
    const Vec2 value = pair(json, key);
    return {value.x, value.y};
}

std::optional<Color> color(const Json& json, const char* key) {
    return json.contains(key) ? std::optional(Color::parse(text(json, key))) : std::nullopt;
}

/// The names stand in the order of the enum's values; the first is the default.
template <class Enum>
Enum choice(const Json& json, const char* key, std::array<std::string_view, 3> names) {
    const auto found = std::ranges::find(names, json.value(key, std::string(names[0])));
    if (found == names.end()) throw Error(fmt::format("\"{}\" is no {}", text(json, key), key));
    // The position in the list becomes the value: "right" stands at 2 and gives `Align::Right`.
    // Reordering either the names or the enum breaks this silently.
    return static_cast<Enum>(found - names.begin());
}

TextStyle textStyle(const Json& json) {
    return {.fontSize = json.value("fontSize", 24),
            .color = color(json, "textColor").value_or(kWhite),
            .outline = color(json, "outline"),
            .outlineSize = json.value("outlineSize", 1),
            .glow = color(json, "glow"),
            .shadow = json.value("shadow", false),
            .align = choice<Align>(json, "align", {"left", "center", "right"}),
            .verticalAlign = choice<VerticalAlign>(json, "verticalAlign", {"top", "center", "bottom"})};
}

template <std::derived_from<Layout> T>
std::unique_ptr<T> container(const Json& json) {
    auto layout = std::make_unique<T>(size(json));
    layout->setBackgroundImage(text(json, "image"), json.value("nineSlice", true));
    // `fillOpacity` counts only beside a `fill`; without one the background colour is left
    // untouched.
    if (const auto fill = color(json, "fill")) layout->setBackgroundColor(*fill, json.value("fillOpacity", 255.0));
    // Without the key, each type of container keeps the clipping it was made with.
    layout->setClipping(json.value("clip", layout->isClipping()));
    return layout;
}

template <std::derived_from<ScrollView> T>
std::unique_ptr<T> scrollView(const Json& json) {
    // A scroll view takes all the keys of a plain container as well as its own.
    auto view = container<T>(json);
    view->setDirection(choice<ScrollView::Direction>(json, "direction", {"vertical", "horizontal", "both"}));
    view->setInnerSize(size(json, "innerSize"));
    view->setBounceEnabled(json.value("bounce", false));
    return view;
}

std::unique_ptr<Widget> listView(const Json& json) {
    auto list = scrollView<ListView>(json);
    list->setItemsMargin(json.value("itemsMargin", 0.0));
    list->setCentered(json.value("centered", false));
    return list;
}

std::unique_ptr<Widget> imageView(const Json& json) {
    auto image = std::make_unique<ImageView>(text(json, "image"));
    image->setNineSlice(json.value("nineSlice", false));
    return image;
}

std::unique_ptr<Widget> label(const Json& json) {
    auto label = std::make_unique<Label>(text(json, "text"), textStyle(json));
    // Without a size the width is 0, and the label never wraps.
    label->setWrapWidth(size(json).width);
    return label;
}

std::unique_ptr<Widget> button(const Json& json) {
    auto button = std::make_unique<Button>(text(json, "normal"), text(json, "pressed"), text(json, "disabled"));
    button->setNineSlice(json.value("nineSlice", false));
    button->setPressZoom(json.value("zoom", false));
    // The button centres its title whatever the file says, but an unknown name for `align` still
    // throws here.
    button->setTitleStyle(textStyle(json));
    button->setTitle(text(json, "text"));
    return button;
}

std::unique_ptr<Widget> checkBox(const Json& json) {
    auto box = std::make_unique<CheckBox>(text(json, "normal"), text(json, "checked"));
    box->setSelected(json.value("selected", false));
    return box;
}

std::unique_ptr<Widget> loadingBar(const Json& json) {
    auto bar = std::make_unique<LoadingBar>(text(json, "image"), json.value("percent", 0.0));
    bar->setNineSlice(json.value("nineSlice", false));
    return bar;
}

std::unique_ptr<Widget> textField(const Json& json) {
    auto field = std::make_unique<TextField>(text(json, "placeholder"), textStyle(json));
    field->setMaxLength(json.value("maxLength", 0));
    field->setMasked(json.value("password", false));
    field->setText(text(json, "text"));
    return field;
}

std::unique_ptr<Widget> create(const Json& json) {
    // Throws if the type is missing or is no string.
    const std::string type = json.at("type");
    if (type == "Layout") return container<Layout>(json);
    if (type == "ScrollView") return scrollView<ScrollView>(json);
    if (type == "ListView") return listView(json);
    if (type == "PageView") return container<PageView>(json);
    if (type == "ImageView") return imageView(json);
    if (type == "Text") return label(json);
    if (type == "TextBMFont") return std::make_unique<BitmapLabel>(text(json, "font"), text(json, "text"));
    if (type == "Button") return button(json);
    if (type == "CheckBox") return checkBox(json);
    if (type == "LoadingBar") return loadingBar(json);
    if (type == "TextField") return textField(json);
    throw Error(fmt::format("\"{}\" is no widget type", type));
}

void readCommon(const Json& json, Widget& widget) {
    widget.setName(text(json, "name"));
    widget.setTag(json.value("tag", 0));
    widget.setZOrder(json.value("z", 0));
    // A size without a height is not applied, so a text given only a width wraps at it and keeps
    // the height of its lines.
    if (size(json).height > 0) widget.setContentSize(size(json));
    // The default is the widget's own anchor, because the types differ: a `Layout` is anchored at
    // its lower left.
    widget.place(pair(json, "position"), pair(json, "anchor", widget.anchor()));
    widget.setScale(pair(json, "scale", {1, 1}));
    widget.setRotation(json.value("rotation", 0.0));
    widget.setFlippedX(json.value("flipX", false));
    widget.setFlippedY(json.value("flipY", false));
    widget.setVisible(json.value("visible", true));
    widget.setOpacity(json.value("opacity", 255.0));
    widget.setColor(color(json, "color").value_or(kWhite));
    // Buttons and check boxes switch touch on when they are made, and stay so unless the file says
    // otherwise.
    widget.setTouchEnabled(json.value("touchable", widget.isTouchEnabled()));
}

void addTo(Widget& parent, std::unique_ptr<Widget> child) {
    // Lists and page views take their children through methods of their own, so a plain `addChild`
    // is only for the rest.
    if (auto* list = dynamic_cast<ListView*>(&parent)) {
        list->pushBack(std::move(child));
    } else if (auto* pages = dynamic_cast<PageView*>(&parent)) {
        pages->addPage(std::move(child));
    } else {
        parent.addChild(std::move(child));
    }
}

std::unique_ptr<Widget> readWidget(const Json& json, int depth) {
    if (depth > kMaxDepth) throw Error("widgets are nested too deeply");
    auto widget = create(json);
    readCommon(json, *widget);
    if (json.contains("children")) {
        // Each child is complete, with its own children, before it joins its parent. If one
        // throws, the part of the tree built so far is released with its owners.
        for (const Json& child : json["children"]) addTo(*widget, readWidget(child, depth + 1));
    }
    return widget;
}

/// The keys of a type of widget that name the pictures it shows, in the order in which it is made with them.
std::vector<const char*> pictureKeys(const std::string& type) {
    // Has to match the keys that `create` and its helpers read: a type with pictures that is not
    // named here still works, but its pictures are not fetched ahead.
    if (type == "Layout" || type == "ScrollView" || type == "ListView" || type == "PageView" || type == "ImageView" ||
        type == "LoadingBar") {
        return {"image"};
    }
    if (type == "Button") return {"normal", "pressed", "disabled"};
    if (type == "CheckBox") return {"normal", "checked"};
    return {};
}

/// What the widgets of the tree show, in the order in which they are made.
void addPictures(const Json& json, int depth, std::vector<std::string>& pictures) {
    // Skips quietly what is too deep or no object; `readWidget` throws on the same node when it
    // gets there.
    if (depth > kMaxDepth || !json.is_object()) return;
    if (const auto type = json.find("type"); type != json.end() && type->is_string()) {
        for (const char* key : pictureKeys(*type)) {
            if (const auto name = json.find(key); name != json.end() && name->is_string()) pictures.push_back(*name);
        }
    }
    if (const auto children = json.find("children"); children != json.end() && children->is_array()) {
        for (const Json& child : *children) addPictures(child, depth + 1, pictures);
    }
}

// A parsed file, with the text it came from to tell whether the file has changed and the pictures
// gathered from its tree.
struct Parsed {
    std::string text;
    Json tree;
    std::vector<std::string> pictures;
};

/// By the name of the file.
std::unordered_map<std::string, Parsed>& parsedLayouts() {
    static std::unordered_map<std::string, Parsed> layouts;
    return layouts;
}

/// Each layout is parsed once, and again only when its file has changed.
const Parsed& parsed(const std::string& file) {
    // The file is read at every call; the cache saves the parsing and the gathering of pictures.
    std::string text = director().files().read(file);
    // A file not seen before gets an empty entry here, whose null tree makes the next test parse
    // it.
    Parsed& layout = parsedLayouts()[file];
    if (layout.tree.is_null() || layout.text != text) {
        // Parsing comes before the text is stored: if it throws, the old text stays, and the next
        // call tries again instead of taking the entry for current.
        layout.tree = Json::parse(text);
        layout.text = std::move(text);
        layout.pictures.clear();
        addPictures(layout.tree, 0, layout.pictures);
    }
    // The reference survives later additions to the map, but not `forgetLayouts`, which must not
    // run while a tree is being read.
    return layout;
}

}  // namespace

void forgetLayouts() {
    parsedLayouts().clear();
}

std::unique_ptr<Widget> loadLayout(const std::string& file) {
    auto root = naming(file, [&] {
        const Parsed& layout = parsed(file);
        // Its pictures decode beside the frame loop while its widgets are made.
        director().spriteFrames().prefetch(layout.pictures);
        // The tree stays in the cache unchanged, so every load makes new widgets from it.
        return readWidget(layout.tree, 0);
    });
    // Only the root is told its file, not the widgets below it.
    root->setLayoutFile(file);
    return root;
}

}  // namespace engine
