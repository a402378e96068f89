// Expands the short layout sources (styles, formulas, repeats) into the plain widget trees that the engine reads.
#include <fmt/core.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "respack/core/generator.h"
#include "respack/core/template.h"

namespace respack {
namespace {

constexpr char kStylesFolder[] = "layouts/_styles";
// Widgets and styles share this limit, because a widget hands its own depth on to its styles. A
// widget at depth 38 can use styles nested two deep.
constexpr int kDeepestNesting = 40;

using Names = std::set<std::string, std::less<>>;

const Names kTypes = {"Layout",     "ScrollView", "ListView", "PageView",   "ImageView", "Text",
                      "TextBMFont", "Button",     "CheckBox", "LoadingBar", "TextField"};
/// A text given for one of these is a formula.
const Names kNumberKeys = {"tag",     "z",        "position",    "size",        "anchor",
                           "scale",   "rotation", "opacity",     "fillOpacity", "innerSize",
                           "percent", "fontSize", "itemsMargin", "outlineSize", "maxLength"};
/// And for one of these a condition.
const Names kFlagKeys = {"flipX",  "flipY",    "visible", "touchable", "nineSlice", "clip",
                         "bounce", "centered", "zoom",    "selected",  "password",  "shadow"};
// These are filled in as text. A key that is in none of the three sets is an error, so a new
// property has to be entered in one of them.
const Names kTextKeys = {"type", "name",    "color",    "image",   "fill",      "direction",
                         "text", "align",   "font",     "normal",  "pressed",   "verticalAlign",
                         "glow", "outline", "disabled", "checked", "textColor", "placeholder"};

// Arrays are worked through element by element, so a position can mix formulas with plain numbers.
// Anything that does not come out as a number, such as true or null, throws.
Json numbers(const Json& value, const Parameters& scope) {
    if (value.is_array()) {
        Json list = Json::array();
        for (const Json& element : value) list.push_back(numbers(element, scope));
        return list;
    }
    const std::string result = value.is_string() ? evaluate(value.get<std::string>(), scope) : value.dump();
    if (!asNumber(result)) throw std::runtime_error(fmt::format("'{}' is not a number", result));
    return Json::parse(result);
}

bool flag(const Json& value, const Parameters& scope) {
    return value.is_string() ? isTrue(evaluate(value.get<std::string>(), scope)) : value.get<bool>();
}

/// Removes a member and returns it, or `fallback`.
Json take(Json& object, const std::string& key, Json fallback = nullptr) {
    // The value is moved out before the key is erased. If the key is absent, the erase does
    // nothing.
    if (object.contains(key)) fallback = std::move(object[key]);
    object.erase(key);
    return fallback;
}

/// Lays `upper` over `base`. Children add up and parameters merge; a null takes a key away.
void overlay(Json& base, const Json& upper) {
    // A null is not stored: it only removes what was laid down before it. Every other key replaces
    // the old value whole, except children and with once the base has them.
    for (const auto& [key, value] : upper.items()) {
        if (value.is_null()) {
            base.erase(key);
        } else if (key == "children" && base.contains(key)) {
            base[key].insert(base[key].end(), value.begin(), value.end());
        } else if (key == "with" && base.contains(key)) {
            base[key].update(value);
        } else {
            base[key] = value;
        }
    }
}

/// The parameters of each copy of a repeated widget.
std::vector<Json> copiesOf(const Json& repeat, const Parameters& scope) {
    // A count gives that many copies without parameters. In a list, an object supplies several
    // parameters at once, while a plain value is bound to the name item.
    if (!repeat.contains("each")) {
        return std::vector(numbers(repeat.at("count"), scope).get<size_t>(), Json::object());
    }
    std::vector<Json> copies;
    for (const Json& item : repeat.at("each")) copies.push_back(item.is_object() ? item : Json{{"item", item}});
    return copies;
}

// A step of [100, -80] with 3 columns puts index 4 in column 1 of row 1, so it moves by 100 and
// -80. Without columns both steps grow with the index, which makes a diagonal, or a line if one
// step is 0. A widget that is not repeated has a null here and stays where it is.
void moveToCell(Json& widget, const Json& repeat, int index, const Parameters& scope) {
    if (!repeat.contains("step")) return;
    const auto [stepX, stepY] = numbers(repeat["step"], scope).get<std::array<double, 2>>();
    const auto [x, y] = widget.value("position", std::array{0.0, 0.0});
    const int columns = numbers(repeat.value("columns", Json(0)), scope).get<int>();
    const int column = columns > 0 ? index % columns : index;
    const int row = columns > 0 ? index / columns : index;
    widget["position"] = {x + column * stepX, y + row * stepY};
}

// Serves a single layout: expandFile adds the file's own styles to the shared ones, and they would
// still be there for a second file.
class Expander {
public:
    explicit Expander(Sources& sources) : sources_(sources) {
        for (const std::string& file : sources.list(kStylesFolder, ".json")) {
            within(file, [&] { addStyles(sources.readJson(file)); });
        }
    }

    Json expandFile(const std::string& file) {
        Json root = sources_.readJson(file);
        // The styles must leave the root first, since resolve would reject them as an unknown key.
        // A name that the shared styles already use throws.
        addStyles(take(root, "styles", Json::object()));
        Json expanded = Json::array();
        expand(root, withMembers(palette(sources_), {{"W", 1280}, {"H", 720}}), expanded, 0);
        // A root with a repeat or a condition can expand to several widgets or to none.
        if (expanded.size() != 1) throw std::runtime_error("a layout has exactly one root");
        return expanded[0];
    }

private:
    void addStyles(const Json& styles) {
        for (const auto& [name, style] : styles.items()) {
            if (!styles_.emplace(name, style).second) throw std::runtime_error("a second style named " + name);
        }
    }

    // Styles are laid down in the order they are named and the source itself comes last, so later
    // styles win over earlier ones and the widget's own keys win over all. Styles may name further
    // styles, and the depth check ends a circle of them.
    Json styled(Json source, int depth) const {
        if (depth > kDeepestNesting) throw std::runtime_error("styles use each other without end");
        if (!source.is_object()) throw std::runtime_error(source.dump() + " is not a widget");
        Json result = Json::object();
        std::istringstream names(take(source, "style", "").get<std::string>());
        for (std::string name; names >> name;) {
            if (!styles_.contains(name)) throw std::runtime_error("no style named " + name);
            overlay(result, styled(styles_.at(name), depth + 1));
        }
        overlay(result, source);
        return result;
    }

    /// Appends the widgets that `source` stands for: none, one or a whole grid.
    void expand(const Json& source, const Parameters& outer, Json& siblings, int depth) {
        // Styles come first because they may supply the repeat, the parameters or the condition.
        // These three are then taken out, as they are not properties of a widget.
        Json widget = styled(source, depth);
        const Json repeat = take(widget, "repeat");
        const Json with = take(widget, "with", Json::object());
        const Json condition = take(widget, "if", true);
        const std::vector<Json> copies = repeat.is_null() ? std::vector{Json::object()} : copiesOf(repeat, outer);
        for (int i = 0; i < std::ssize(copies); ++i) {
            // Within a repeat, i counts from 0 and n from 1.
            Parameters scope = repeat.is_null() ? outer : withMembers(outer, {{"i", i}, {"n", i + 1}});
            bind(copies[i], scope);
            // What the copy gives takes precedence, so with holds defaults: a tone of red there
            // and copies {tone: blue} and {} give blue, then red. The copy is bound first, so the
            // defaults can refer to its values.
            Json unbound = with;
            for (const auto& member : copies[i].items()) unbound.erase(member.key());
            bind(unbound, scope);
            // Tested after binding, so that it can differ from copy to copy. A copy left out still
            // uses up its index, and its cell stays empty.
            if (!flag(condition, scope)) continue;
            siblings.push_back(within(widget.value("name", widget.value("type", "widget")),
                                      [&] { return resolve(widget, scope, depth); }));
            // Only now is the position plain numbers, to which the offset of the cell can be
            // added.
            moveToCell(siblings.back(), repeat, i, scope);
        }
    }

    void bind(const Json& members, Parameters& scope) {
        Parameters bound = withMembers({}, members);
        // All values are filled in from the old scope before any is stored, so members of one
        // object cannot see each other and their order does not matter.
        for (auto& [name, value] : bound) value = fillText(sources_, value, scope);
        for (auto& [name, value] : bound) scope[name] = std::move(value);
    }

    Json resolve(Json source, Parameters scope, int depth) {
        // Children wait until the widget's own values are done, because their W and H come from
        // its size.
        const Json children = take(source, "children", Json::array());
        Json widget = Json::object();
        for (const auto& [key, value] : source.items()) {
            widget[key] = within(key, [&] { return resolveValue(key, value, scope); });
        }
        if (!kTypes.contains(widget.value("type", ""))) throw std::runtime_error("no known type");

        // The widget's own formulas used the size of its parent. If it has no size, its children
        // get no W and H at all, rather than those of a widget further up. An inner size goes
        // before the outer one.
        scope.erase("W");
        scope.erase("H");
        if (const Json size = widget.value("innerSize", widget.value("size", Json())); !size.is_null()) {
            scope = withMembers(std::move(scope), {{"W", size.at(0)}, {"H", size.at(1)}});
        }
        Json expanded = Json::array();
        for (const Json& child : children) expand(child, scope, expanded, depth + 1);
        if (!expanded.empty()) widget["children"] = std::move(expanded);
        return widget;
    }

    Json resolveValue(const std::string& key, const Json& value, const Parameters& scope) {
        if (kNumberKeys.contains(key)) return numbers(value, scope);
        if (kFlagKeys.contains(key)) return flag(value, scope);
        if (kTextKeys.contains(key)) return fillText(sources_, value.get<std::string>(), scope);
        throw std::runtime_error("no such key");
    }

    Sources& sources_;
    std::map<std::string, Json> styles_;
};

// Each job makes its own expander, so the styles of one layout never reach another.
void planLayouts(Plan& plan) {
    for (const std::string& file : plan.list("layouts", ".json")) {
        if (file.starts_with(kStylesFolder)) continue;
        plan.add({.name = file, .run = [=](Workshop& workshop) {
                      workshop.write(nameBelow(file, "layouts", ".json") + ".ExportJson",
                                     Expander(workshop).expandFile(file).dump());
                  }});
    }
}

const Generator kLayouts("layouts", planLayouts);

}  // namespace
}  // namespace respack
