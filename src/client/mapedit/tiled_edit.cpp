/*
 * Shows one tile's settings as check boxes, number fields and army rows, and writes each change
 * straight into the difficulty's node. Choosing a kind empties the content panel, fills in missing
 * default parameters and binds the new controls to parameter keys, many of which come from the
 * control's own name. The node's type is the exception: it is written only on saving, just before
 * the editor stores the graph and reloads the map. A copy taken before anything is built lets
 * closing undo the node's changes. The handlers share ownership of the dialog object, so it lives
 * as long as they do.
 */
#include "client/mapedit/tiled_edit.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/icons/box.h"
#include "client/mapedit/map_edit_scene.h"
#include "client/widgets/checkbox_group.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/scene/action.h"
#include "engine/ui/check_box.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text_field.h"
#include "tables/lists.h"

namespace morvex::mapedit {

using namespace engine;

namespace {

constexpr char kBoxPrefix[] = "CheckBox_";
constexpr char kFieldPrefix[] = "TextField_";
constexpr double kFieldRise = 5;
constexpr double kFieldSeconds = 0.2;
constexpr Size kArmyRow{400, 100};
constexpr Color kRowRed{150, 40, 32};
constexpr Color kRowGreen{40, 130, 70};

/// The defaults that a kind's dialog writes the first time it shows the kind for a tile.
const std::map<std::string, std::vector<std::pair<std::string, Param>>>& defaults() {
    // The type of each default matters, because `boolParam` and `intParam` accept only a value of
    // their own type: a flag entered here as 0 would read as false, whatever the number. A kind
    // other than "walk" needs an entry, or the `at` in `showKind` throws.
    static const std::map<std::string, std::vector<std::pair<std::string, Param>>> table = {
        {"army", {{"army_id", 0}, {"is_boss", false}}},
        {"chest", {{"need_battle", false}, {"item_chest_id", 0}, {"guard_army_id", 0}}},
        {"rewards", {{"exp", 0}, {"copper", 0}, {"prestige", 0}}},
        {"building", {{"map_id", 0}, {"type", std::string("cave")}}},
        {"npc",
         {{"npc", std::string("shop")},
          {"item_id_1", 0},
          {"item_id_2", 0},
          {"item_id_3", 0},
          {"amount_1", 0},
          {"amount_2", 0},
          {"amount_3", 0},
          {"cost_1", 0},
          {"cost_2", 0},
          {"cost_3", 0}}},
        {"buff", {{"buff_id", 0}, {"buff_value", 0}}},
    };
    return table;
}

// Searches the whole subtree, since a layout may nest its fields in inner panels. A field comes
// before the fields below it, and siblings keep their order.
std::vector<TextField*> fieldsUnder(Node& panel) {
    std::vector<TextField*> fields;
    for (Node* child : panel.children()) {
        if (auto* field = dynamic_cast<TextField*>(child); field && field->name().starts_with(kFieldPrefix)) {
            fields.push_back(field);
        }
        for (TextField* inner : fieldsUnder(*child)) fields.push_back(inner);
    }
    return fields;
}

}  // namespace

// Building is a separate step because `shared_from_this` works only once a shared pointer owns the
// object; in the constructor it would throw. The local pointer ends with this call, and from then
// on the handlers' copies keep the object alive.
void TiledEdit::open(Node& tile, Difficulty& battleMapCfg) {
    std::shared_ptr<TiledEdit> edit(new TiledEdit(tile, battleMapCfg));
    edit->build();
}

// Indexing the map creates a walking node for a tile that has none. The copy is made before
// `build` runs, so the defaults that `showKind` adds are not part of it.
TiledEdit::TiledEdit(Node& tile, Difficulty& battleMapCfg)
    : battleMapCfg_(battleMapCfg), tag_(tile.tag()), tiledCfgCopy_(battleMapCfg.nodes[tile.tag()]) {
    dialog_ =
        &show(Dialog::createByJson("battle_map_edit/tiled_edit.ExportJson", {.clickRemove = false, .dragable = true}));
    Widget& root = static_cast<Widget&>(dialog_->root);
    root.find<Label>("Label_tag").setText(fmt::format("编号: {}", tag_));
    contentPanel_ = root.find<Widget>("Panel_content");
}

// Looks the node up by tag at each call instead of holding a reference, so a handler that runs
// much later still writes to the node then in the map.
TileNode& TiledEdit::node() {
    return battleMapCfg_.nodes[tag_];
}

void TiledEdit::build() {
    auto self = shared_from_this();
    Widget& root = static_cast<Widget&>(dialog_->root);
    auto& start = root.find<CheckBox>("CheckBox_start");
    start.setSelected(battleMapCfg_.startTag == tag_);
    // A difficulty has one start tile, so ticking this box replaces the former one: with start
    // 10003, ticking it for tile 10007 leaves 10007. Unticking leaves 0, no start.
    start.setChangeListener([self](bool selected) { self->battleMapCfg_.startTag = selected ? self->tag_ : 0; });
    utils::onClick(root.find<Widget>("Button_save"), [self] { self->save(); });
    utils::onClick(root.find<Widget>("Button_close"), [self] { self->close(); });

    auto& kinds = root.find<Widget>("Panel_type");
    std::string chosen = std::string(kBoxPrefix) + node().type;
    // Without a matching box the dialog falls back to "walk". The node keeps its unknown type
    // until `save` writes the selected box's kind over it.
    if (!kinds.tryFind<CheckBox>(chosen)) {
        cclog("tile %d has the kind \"%s\", which the dialog does not offer", tag_, node().type);
        chosen = std::string(kBoxPrefix) + "walk";
    }
    // The group's first selection shows the kind's parameters, as every later one does.
    typeGroup_ = CheckboxGroup::createByPanel(
        kinds, {.filter = [](const std::string& name) { return name.find(kBoxPrefix) != std::string::npos; },
                .defaultName = chosen,
                .changeListener =
                    [self](const std::vector<std::string>& selected) {
                        // The prefix "CheckBox_" has 9 characters, so "CheckBox_army" gives
                        // "army". Boxes must carry the prefix at the start of their names for this
                        // cut to be right.
                        if (!selected.empty()) self->showKind(selected.front().substr(9));
                    }});
}

// Changes what is shown and adds missing parameters but leaves the node's type alone. Parameters
// of other kinds stay in the node, so switching from "army" to "chest" and back finds the same
// army again.
void TiledEdit::showKind(const std::string& kind) {
    auto self = shared_from_this();
    contentPanel_->removeAllChildren();
    if (kind == "walk") return;
    // `try_emplace` leaves a key that exists untouched, so values set earlier win over the
    // defaults. This must come before the controls are bound, as they read their first state from
    // the node.
    for (const auto& [key, value] : defaults().at(kind)) node().params.try_emplace(key, value);
    auto layout = loadLayout(fmt::format("battle_map_edit/tiled_edit_{}.ExportJson", kind));
    Widget& panel = utils::addAt(*contentPanel_, std::move(layout), {0, 0}, anchor::kBottomLeft);

    if (kind == "army") {
        auto& boss = panel.find<CheckBox>("CheckBox_boss");
        boss.setSelected(boolParam(node(), "is_boss"));
        boss.setChangeListener([self](bool selected) { self->node().params["is_boss"] = selected; });
        const tables::CampRow* stage =
            cfg().camp.find(tables::parseInt(MapEditSceneInstance()->curCampId()).value_or(0));
        fillArmyList(panel.find<ListView>("ListView_army"), "army_id", stage ? stage->battleList1 : std::vector<int>{});
    } else if (kind == "chest") {
        auto& battle = panel.find<CheckBox>("CheckBox_need_battle");
        battle.setSelected(boolParam(node(), "need_battle"));
        battle.setChangeListener([self](bool selected) { self->node().params["need_battle"] = selected; });
        bindNumberField(panel.find<TextField>("TextField_chest_id"), "item_chest_id", true);
        fillArmyList(panel.find<ListView>("ListView_army"), "guard_army_id", chestArmies());
    } else if (kind == "building") {
        bindNumberField(panel.find<TextField>("TextField_map_id"), "map_id");
        bindKindGroup(panel.find<Widget>("Panel_kind"), "type", "cave");
    } else if (kind == "npc") {
        for (TextField* field : fieldsUnder(panel.find<Widget>("Panel_goods"))) {
            // The name after the 10 characters of "TextField_" is the parameter key:
            // "TextField_cost_1" edits "cost_1". Renaming a field in the layout therefore changes
            // which key it writes.
            const std::string key = field->name().substr(10);
            cclog("npc field %s", key);
            bindNumberField(*field, key);
        }
        bindKindGroup(panel.find<Widget>("Panel_kind"), "npc", "shop");
    } else {
        for (TextField* field : fieldsUnder(panel)) bindNumberField(*field, field->name().substr(10));
    }
}

// With `blankAtZero`, a value of 0 or less shows as an empty field. The node is written when the
// field loses its input, not at each keystroke, and text that does not parse is stored as 0.
void TiledEdit::bindNumberField(TextField& field, const std::string& key, bool blankAtZero) {
    const int value = intParam(node(), key);
    field.setText(blankAtZero && value <= 0 ? "" : std::to_string(value));
    auto self = shared_from_this();
    field.setEventListener([self, &field, key](TextField::Event event) {
        if (event == TextField::Event::Attach) field.runAction(act::moveBy(kFieldSeconds, {0, kFieldRise}));
        if (event != TextField::Event::Detach) return;
        field.runAction(act::moveBy(kFieldSeconds, {0, -kFieldRise}));
        self->node().params[key] = tables::parseInt(field.text()).value_or(0);
    });
}

// Falls back twice: when the parameter is missing or no string, and when no box stands for its
// value. The fallback itself must therefore have a box in the panel.
void TiledEdit::bindKindGroup(Widget& panel, const std::string& key, const std::string& fallback) {
    const auto found = node().params.find(key);
    const std::string* current = found == node().params.end() ? nullptr : std::get_if<std::string>(&found->second);
    std::string chosen = std::string(kBoxPrefix) + (current ? *current : fallback);
    if (!panel.tryFind<CheckBox>(chosen)) chosen = std::string(kBoxPrefix) + fallback;
    auto self = shared_from_this();
    CheckboxGroup::createByPanel(
        panel, {.filter = [](const std::string& name) { return name.find(kBoxPrefix) != std::string::npos; },
                .defaultName = chosen,
                .changeListener =
                    [self, key](const std::vector<std::string>& selected) {
                        if (!selected.empty()) self->node().params[key] = selected.front().substr(9);
                    }});
}

// An empty result, as for a stage missing from the table, gives the chest dialog no rows to pick
// from, and `guard_army_id` keeps its value.
std::vector<int> TiledEdit::chestArmies() const {
    const tables::CampRow* stage = cfg().camp.find(tables::parseInt(MapEditSceneInstance()->curCampId()).value_or(0));
    if (!stage) return {};
    switch (MapEditSceneInstance()->difficult()) {
        case 1: return stage->battleList1;
        case 2: return stage->battleList2;
        default: return {};
    }
}

// The handlers share one vector of rows, so the first row's handler also reaches rows added after
// it. It holds weak references because a strong one would let rows and handlers keep each other
// alive. Ids missing from the army table get no row.
void TiledEdit::fillArmyList(ListView& list, const std::string& key, const std::vector<int>& armies) {
    auto self = shared_from_this();
    auto rows = std::make_shared<std::vector<Weak<Widget>>>();
    for (const int armyId : armies) {
        const tables::ArmyRow* army = cfg().army.find(armyId);
        if (!army) continue;
        auto row = std::make_unique<Layout>();
        row->setContentSize(kArmyRow);
        row->setBackgroundColor(intParam(node(), key) == armyId ? kRowGreen : kRowRed);
        row->setName(fmt::format("Row_army_{}", armyId));
        auto head = utils::getImage(box::headImage(army->figure));
        head->setContentSize({50, 50});
        utils::addAt(*row, std::move(head), {50, kArmyRow.height / 2});
        utils::addAt(*row, utils::getOutlinedText(army->name, 24), {96, kArmyRow.height / 2}, anchor::kLeft);
        Layout& added = list.pushBack(std::move(row));
        rows->emplace_back(added);
        utils::onClick(added, [self, rows, &added, key, armyId, name = army->name] {
            // All rows turn red first, the clicked one among them, so its green has to come
            // afterwards.
            for (const auto& other : *rows)
                if (other) static_cast<Layout&>(*other).setBackgroundColor(kRowRed);
            added.setBackgroundColor(kRowGreen);
            self->node().params[key] = armyId;
            cclog("select army %s id %d", name, armyId);
        });
    }
}

// The parameters are in the graph already; only the type is still to be written, and that must
// happen before `editor.save()` stores the graph. If the group is gone or nothing is selected, the
// old type stays.
void TiledEdit::save() {
    const auto group = typeGroup_.lock();
    const auto selected = group ? group->getValue() : std::vector<std::string>{};
    if (!selected.empty()) node().type = selected.front().substr(9);
    MapEditScene& editor = *MapEditSceneInstance();
    dialog_->close();
    editor.save();
    editor.reloadScene();
}

void TiledEdit::close() {
    // Puts back the whole node, which also drops the default parameters added while kinds were
    // being looked at.
    node() = tiledCfgCopy_;
    dialog_->close();
}

}  // namespace morvex::mapedit
