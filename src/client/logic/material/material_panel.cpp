/*
 * Shows the war machines that the armory can make, or those that the player owns, in three
 * sections by type, and opens a dialog to make or recycle the one tapped. Tabs and dialogs read
 * the role's current state and send requests without changing it. The replies to making, recycling
 * and raising the armory meet in onChanged(), which stores the new role, closes or reopens the
 * dialog and fills the tab again. Between request and reply, dialog holds the open make or recycle
 * dialog and cfgId the machine it was opened for.
 */
#include "client/logic/material/material_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/bag/bag.h"
#include "client/lookups.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/text/formats.h"
#include "client/widgets/color.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/director.h"
#include "engine/ui/layout_reader.h"
#include "proto/material.pb.h"
#include "rules/armory.h"

namespace morvex {

using namespace engine;

namespace {

// The last level that lockedPreviews() searches, and the one from which the cost label says that
// the armory is full.
constexpr int kTopArmoryLevel = 22;
// Machines below this level have their next level looked up; at it, the stat labels say that the
// top is reached.
constexpr int kTopMachineLevel = 7;
constexpr const char* kSectionNames[] = {"[攻击器械]", "[防御器械]", "[通用器械]"};
constexpr size_t kColumns = 6;
constexpr double kColumnPitch = 130;
constexpr double kRowPitch = 170;
constexpr double kHeaderHeight = 44;
constexpr double kLeastOwnedHeight = 477;
constexpr double kSkillPitch = 140;
constexpr double kPlateScale = 0.4;
constexpr double kPlusRepeat = 0.05;
constexpr double kMinusRepeat = 0.1;
constexpr Size kMadeCardSize{300, 240};

const tables::MaterialRow* machineRow(int id) {
    // Zero stands for no machine, as in the previews and in cfgId, and gives null without a
    // search.
    return id != 0 ? findRow(cfg().material, id) : nullptr;
}

/// A machine's frame, by its level, around its picture.
box::Icon machineIcon(const tables::MaterialRow& machine) {
    auto icon = utils::getImage(box::getGeneralBox(box::materialGrade(machine.level)));
    icon->setTouchEnabled(true);
    utils::addCentered(*icon, utils::getImage(box::machinePicture(machine)));
    return icon;
}

void setCount(Label& label, std::int64_t owned, int needed) {
    // Red marks a shortage: 4 owned of 5 needed is red, 5 of 5 is white.
    label.setText(std::to_string(owned));
    label.setTextColor(owned < needed ? color::red : color::white);
}

/// Holding the button repeats its step every so often until the finger lifts.
void bindRepeating(Widget& button, double seconds, std::function<void()> step) {
    // Shared by the hold and release handlers, so that lifting the finger cancels the very timer
    // that holding started. It has to outlive this function, which returns long before either
    // runs.
    auto timer = std::make_shared<Timer>();
    utils::onLongClick(button, {.onHold = [&button, timer, seconds, step] { *timer = button.schedule(seconds, step); },
                                .onRelease = [timer] { timer->cancel(); },
                                .onTap = step});
}

}  // namespace

std::vector<int> MaterialPanel::makeableMachines(int level) {
    return rules::makeableMachines(cfg(), level);
}

std::array<int, 3> MaterialPanel::lockedPreviews(int level) {
    // The features of the machines that can be made already. A later machine that shares one of
    // them is no preview, since the player has its line.
    std::vector<int> lines;
    for (const int id : makeableMachines(level)) lines.push_back(cfg().material.at(id).feature);
    std::array<int, 3> previews{};
    // Levels are walked upwards and a filled slot is not overwritten, so each type shows the
    // machine that unlocks soonest. At the top level the loop does not run and all three stay 0,
    // which means no preview.
    for (int armory = level + 1; armory <= kTopArmoryLevel; ++armory) {
        const tables::ArmoryRow* row = cfg().armory.find(armory);
        if (!row) continue;
        for (const int id : row->materialIds) {
            const tables::MaterialRow* machine = machineRow(id);
            // The type less one is the index into the three slots, so any other type must be
            // turned away here.
            if (!machine || machine->type < 1 || machine->type > 3) continue;
            if (previews[machine->type - 1] == 0 && std::ranges::find(lines, machine->feature) == lines.end())
                previews[machine->type - 1] = id;
        }
    }
    return previews;
}

MaterialPanel::MaterialPanel()
    : Screen("MaterialPanel"),
      root_(addPanel("GUI/material.ExportJson")),
      list_(root_.find<ScrollView>("ScrollView_machines")) {
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    for (const auto& [name, tab] : {std::pair{"armory", Tab::Armory}, {"owned", Tab::Owned}}) {
        tabs_.add(tab, root_.find<Widget>(fmt::format("Button_{}_selected", name)),
                  root_.find<Widget>(fmt::format("Button_{}_unselected", name)), [this, tab] { selectTab(tab); });
    }
    utils::onClick(root_.find<Widget>("Button_up"), [] { game().send(protocol::ArmoryUpRequest()); });
    // The first tab is filled from the role as it stands, without waiting for a reply.
    selectTab(Tab::Armory);
    dispatcher().on(this, &MaterialPanel::onChanged<protocol::MakeMaterialResponse>);
    dispatcher().on(this, &MaterialPanel::onChanged<protocol::ArmoryUpResponse>);
    dispatcher().on(this, &MaterialPanel::onChanged<protocol::RecycleMaterialResponse>);
}

void MaterialPanel::close() {
    // A panel that has already left the scene has nothing more to undo, so a repeated call ends
    // here.
    if (!parent()) return;
    dispatcher().un<protocol::MakeMaterialResponse>();
    dispatcher().un<protocol::ArmoryUpResponse>();
    dispatcher().un<protocol::RecycleMaterialResponse>();
    // The dialog is closed along with the panel, as its handlers call back into the panel.
    if (dialog) dialog->close();
    Screen::close();
}

// The tabs

void MaterialPanel::selectTab(Tab tab) {
    tabs_.show(tab);
    // fillTab() goes by index(), so the tab has to be switched before. Scrolling to the top
    // belongs to a change of tab and is not asked for when a reply refreshes the list.
    fillTab();
    list_.scrollToPercentVertical(0);
}

void MaterialPanel::fillTab() {
    const int level = game().role->materialLevel;
    const bool isArmory = index() == Tab::Armory;
    root_.find("Panel_level").setVisible(isArmory);
    root_.find<Label>("Label_level").setText("LV" + std::to_string(level));
    const tables::ArmoryRow* row = cfg().armory.find(level);
    root_.find<Label>("Label_cost")
        .setText(level >= kTopArmoryLevel || !row ? "已满级" : std::to_string(row->achievement));

    std::vector<int> machines;
    std::array<int, 3> previews{};
    if (isArmory) {
        machines = makeableMachines(level);
        previews = lockedPreviews(level);
    } else {
        for (const General* machine : game().role->getAllMaterials()) {
            // Several machines of one kind share a single icon, whose number addMachine() adds.
            // Ids without a row are dropped here because the lookups below count on finding one.
            if (std::ranges::find(machines, machine->cfgGeneralId) == machines.end() &&
                machineRow(machine->cfgGeneralId))
                machines.push_back(machine->cfgGeneralId);
        }
    }
    struct Section {
        std::vector<int> machines;
        int preview = 0;
        // The preview takes a cell like any machine, so it has to be counted when the rows are.
        size_t count() const { return machines.size() + (preview != 0 ? 1 : 0); }
        // Rows are rounded up: seven cells make two rows and a height of 44 + 340 = 384. An empty
        // section still takes the 44 of its header, which then has no text.
        double height() const { return kHeaderHeight + kRowPitch * ((count() + kColumns - 1) / kColumns); }
    };
    std::array<Section, 3> sections;
    for (const int id : machines) {
        const int type = cfg().material.at(id).type;
        if (type >= 1 && type <= 3) sections[type - 1].machines.push_back(id);
    }
    for (int type = 1; type <= 3; ++type) sections[type - 1].preview = previews[type - 1];
    double height = 0;
    for (const Section& section : sections) height += section.height();
    if (!isArmory) height = std::max(height, kLeastOwnedHeight);
    // The inner area is at least as high as the view, so that a short list starts at the top edge
    // and not further down.
    height = std::max(height, list_.contentSize().height);

    list_.removeAllChildren();
    list_.setInnerSize({list_.contentSize().width, height});
    // Heights count from the bottom, so the sections are laid from the full height downwards, each
    // lowering the top for the next.
    double top = height;
    for (size_t type = 0; type < sections.size(); ++type) {
        const Section& section = sections[type];
        auto header = utils::getOutlinedText(section.count() > 0 ? kSectionNames[type] : "", 24, color::yellow);
        utils::addAt(list_, std::move(header), {20, top - kHeaderHeight / 2}, anchor::kLeft);
        for (size_t i = 0; i < section.count(); ++i) {
            // The eighth cell, i = 7, is the second of the second row: its x is 80 + 130 = 210 and
            // its centre lies 44 + 170 + 66 = 280 below the section's top.
            const Vec2 centre{80 + kColumnPitch * (i % kColumns),
                              top - kHeaderHeight - kRowPitch * (i / kColumns) - 66};
            // The preview comes after the machines, so the one index that equals their number is
            // the locked cell.
            const bool locked = i >= section.machines.size();
            addMachine(list_, locked ? section.preview : section.machines[i], centre, locked);
        }
        top -= section.height();
    }
}

void MaterialPanel::addMachine(Node& content, int id, Vec2 centre, bool locked) {
    const tables::MaterialRow& machine = cfg().material.at(id);
    box::Icon icon = machineIcon(machine);
    icon->setName(fmt::format("Machine_{}", id));
    ImageView& shown = utils::addAt(content, std::move(icon), centre);
    auto plate = utils::getImage("UI/bg_black.png");
    plate->setScale(kPlateScale);
    const Vec2 plateAt{centre.x, centre.y - shown.contentSize().height / 2 - 16};
    utils::addAt(content, std::move(plate), plateAt);
    utils::addAt(content, utils::getOutlinedText(machine.name, 20), plateAt);
    if (locked) {
        shown.setColor(color::gray);
        // The picture is a child of the frame, and cascading carries the grey over to it.
        shown.setCascading(true);
        const int level = cfg().getArmoryByMaterial(id).value_or(1);
        // A locked machine gets neither a count nor a dialog; a tap only tells which armory level
        // unlocks it.
        return utils::onClick(shown, [level] { tips(fmt::format("需要军械库{}级解锁", level)); });
    }
    auto count = utils::getOutlinedText(std::to_string(utils::getMaterialCount(id)), 22);
    count->place({8, 6}, anchor::kBottomLeft);
    shown.addChild(std::move(count), 20);
    // This mark looks at the parts alone. The one in the make dialog also asks for enough merit,
    // so a machine can be marked here and its button there not.
    if (index() == Tab::Armory && bag::getItemCount(machine.item1) >= machine.num1) {
        utils::setRedMark(shown, true, {shown.contentSize().width - 8, shown.contentSize().height - 8});
    }
    utils::onClick(shown, [this, id] {
        if (index() == Tab::Armory) return createMakeDialog(id);
        createRecycleDialog(id);
    });
}

// The dialogs

void MaterialPanel::showMachine(Node& root, const tables::MaterialRow& machine) {
    utils::addCentered(root.find("Panel_icon"), machineIcon(machine));
    root.find<Label>("Label_name").setText(machine.name);
    root.find<Label>("Label_level").setText("LV" + std::to_string(machine.level));
    root.find<Label>("Label_description").setText(machine.description);
    // The next level is taken from the row with the following id, which relies on the table
    // numbering the levels of a machine one after another. Null covers both the top level and an
    // id without a row.
    const tables::MaterialRow* next = machine.level < kTopMachineLevel ? machineRow(machine.id + 1) : nullptr;
    // Each stat pairs the stem of its label names with a member of the row: "hp" fills Label_hp
    // from this level and Label_hp_next from the next.
    for (const auto& [name, value] : {std::pair{"hp", &tables::MaterialRow::hp},
                                      {"att", &tables::MaterialRow::att},
                                      {"armor", &tables::MaterialRow::armor}}) {
        root.find<Label>(fmt::format("Label_{}", name)).setText(utils::numberText(machine.*value));
        auto& later = root.find<Label>(fmt::format("Label_{}_next", name));
        later.setText(next ? utils::numberText(next->*value) : "已满级");
        later.setTextColor(next ? color::white : color::green);
    }
    Node& skills = root.find("Panel_skills");
    for (size_t i = 0; i < machine.skill.size(); ++i) {
        box::Icon icon = box::getSkillIcon(machine.skill[i]);
        icon->setScale(0.7);
        utils::addAt(skills, std::move(icon), {50 + kSkillPitch * i, skills.contentSize().height / 2});
    }
}

void MaterialPanel::createMakeDialog(int id) {
    const tables::MaterialRow& machine = cfg().material.at(id);
    auto made = Dialog::createByJson("GUI/material_make.ExportJson", {.clickRemove = false, .mask = kClearMask});
    Node& root = made->root;
    showMachine(root, machine);
    const tables::PropRow* part = findRow(cfg().prop, machine.item1);
    root.find<Label>("Label_part").setText(part ? part->name : "");
    const std::int64_t parts = bag::getItemCount(machine.item1);
    setCount(root.find<Label>("Label_part_count"), parts, machine.num1);
    root.find<Label>("Label_part_need").setText("/" + std::to_string(machine.num1));
    const std::int64_t merit = game().role->prestige;
    setCount(root.find<Label>("Label_merit_count"), merit, machine.achievement);
    root.find<Label>("Label_merit_need").setText("/" + std::to_string(machine.achievement));
    auto& make = root.find<Widget>("Button_make");
    utils::setRedMark(make, parts >= machine.num1 && merit >= machine.achievement,
                      {make.contentSize().width - 8, make.contentSize().height - 8});
    // Sending changes nothing on the screen. The counts move when the reply reaches onChanged(),
    // which opens this dialog anew.
    utils::onClick(make, [id] {
        protocol::MakeMaterialRequest request;
        request.set_cfgmaterialid(id);
        game().send(request);
    });
    Dialog& shown = show(std::move(made));
    // Set after show(), whose result the handler needs. The reference to root still holds after
    // the move, as only the ownership of the dialog passed on.
    utils::onClick(root.find<Widget>("Button_close"), [this, &shown] {
        shown.close();
        dialog = {};
    });
    dialog = shown;
    // Stays set after the dialog is closed, since onChanged() needs it to reopen the dialog and to
    // name the machine that was made.
    cfgId = id;
}

void MaterialPanel::createRecycleDialog(int id) {
    const tables::MaterialRow& machine = cfg().material.at(id);
    auto recycle = Dialog::createByJson("GUI/material_recycle.ExportJson", {.clickRemove = false, .mask = kClearMask});
    Node& root = recycle->root;
    showMachine(root, machine);
    root.find<Label>("Label_return").setText(utils::numberText(rules::recycledMerit(machine.achievement)));
    // The dialog for the number opens over this one, which remains the one held in dialog and is
    // closed by onChanged() after a successful reply.
    utils::onClick(root.find<Widget>("Button_recycle"), [this, id] { createSellDialog(id); });
    Dialog& shown = show(std::move(recycle));
    utils::onClick(root.find<Widget>("Button_close"), [this, &shown] {
        shown.close();
        dialog = {};
    });
    dialog = shown;
    cfgId = id;
}

void MaterialPanel::createSellDialog(int id) {
    const tables::MaterialRow& machine = cfg().material.at(id);
    // May be 0 even for a machine shown in the list; the sell button checks for that before it
    // sends.
    const int most = static_cast<int>(game().role->getMaterialByCfgId(id, true).size());
    auto sell = Dialog::createByJson("GUI/sell_material.ExportJson", {.openAction = DialogOpenAction::EaseInAction,
                                                                      .closeAction = DialogCloseAction::EaseInAction});
    Node& root = sell->root;
    Dialog& shown = show(std::move(sell));
    root.find<Label>("Label_name").setText(machine.name);
    root.find<Label>("Label_most").setText(std::to_string(most));
    // The handlers each copy this pointer and so work on one number, which lives as long as any of
    // them.
    auto number = std::make_shared<int>(1);
    // The merit for one machine is worked out once and multiplied at each redraw: at 50 apiece, 3
    // machines show 150.
    const auto redraw = [&root, number, half = rules::recycledMerit(machine.achievement)] {
        root.find<Label>("Label_number").setText(std::to_string(*number));
        root.find<Label>("Label_merit").setText(utils::numberText(*number * half));
    };
    redraw();
    utils::onClick(root.find<Widget>("Button_max"), [number, most, redraw] {
        *number = most;
        redraw();
    });
    // The number stops at what can be recycled: with 3 of them it goes 1, 2, 3 and stays. With
    // none, plus gives 0, and minus brings it back to 1, so the sell button has to test both
    // values.
    bindRepeating(root.find<Widget>("Button_plus"), kPlusRepeat, [number, most, redraw] {
        *number = std::min(*number + 1, most);
        redraw();
    });
    bindRepeating(root.find<Widget>("Button_minus"), kMinusRepeat, [number, redraw] {
        *number = std::max(*number - 1, 1);
        redraw();
    });
    utils::onClick(root.find<Widget>("Button_close"), [&shown] { shown.close(); });
    utils::onClick(root.find<Widget>("Button_sell"), [&shown, id, number, most] {
        // Closed before the check, so the dialog is gone whether or not a request follows. It is
        // not held in dialog, and onChanged() would not close it.
        shown.close();
        // Machines that all stand guard leave nothing to recycle.
        if (most <= 0 || *number <= 0) return tips("没有可回收的器械");
        protocol::RecycleMaterialRequest request;
        request.set_cfgmaterialid(id);
        request.set_count(*number);
        game().send(request);
    });
}

// Replies

template <class Body>
void MaterialPanel::onChanged(const Reply<Body>& reply) {
    // A failed reply leaves the role, the list and an open dialog as they were.
    if (!succeeded(reply)) return;
    game().takeRole(reply->roledata());
    // Noted before the dialog is closed, because afterwards nothing tells whether one was open.
    const bool hadDialog = static_cast<bool>(dialog);
    if (dialog) dialog->close();
    dialog = {};
    // The make dialog is built again and not updated, so its counts and its mark come from the
    // role just stored. On the other tab the recycle dialog simply stays closed.
    if (hadDialog && index() == Tab::Armory && cfgId != 0) createMakeDialog(cfgId);
    fillTab();
    if constexpr (std::is_same_v<Body, protocol::MakeMaterialResponse>) {
        // Only a reply to making shows the card, and it comes last, after the dialog and the list
        // are up to date.
        if (const tables::MaterialRow* machine = machineRow(cfgId)) showMade(*machine);
    }
}

void MaterialPanel::showMade(const tables::MaterialRow& machine) {
    auto card = utils::getLayoutWidget(kMadeCardSize, "UI/bg_inner7.png");
    const double middle = kMadeCardSize.width / 2;
    utils::addAt(*card, utils::getOutlinedText("制造成功", 28, color::yellow), {middle, kMadeCardSize.height - 30});
    utils::addAt(*card, box::getMaterialIcon(machine.id, false, true), {middle, 120});
    utils::addAt(*card, utils::getOutlinedText(fmt::format("{}  LV{}", machine.name, machine.level), 22), {middle, 36});
    // Ordered on the layer for tips, to stand above the make dialog that onChanged() may just have
    // opened again.
    Dialog& shown = show(Dialog::createByNode(std::move(card), {.mask = kClearMask, .order = ORDER_TIPS_LAYER}));
    shown.setName("Card_made");
}

// The registry

void screens::openMaterialPanel() {
    show<MaterialPanel>();
}

}  // namespace morvex
