/*
 * Shows the generals on a ring: asks for the list, draws each entry on its widget, loads the
 * figures one by one and turns the ring with the finger. The constructor registers the reply
 * handlers before initUI sends the first request, and onNetCallback rebuilds the widgets for each
 * list that arrives. Entry i of generalList belongs to ring widget i + 1, while lights_ and
 * befriendButtons_ share the list's index from 0. The dialog and the fights use the same list and
 * change favour and master in it, so a pointer into it must not outlive the next reply.
 */
#include "client/logic/recruit/general_wymj_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/animation/armature.h"
#include "engine/animation/rig_cache.h"
#include "engine/core/utf8.h"
#include "engine/director.h"
#include "engine/scene/sprite.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Size kDragAreaSize{1280, 500};
constexpr double kDragAreaBottom = 120;
constexpr int kRingZ = 1;
constexpr int kDragAreaZ = 2;
constexpr int kControlsZ = 3;

// What each ring widget holds, from its bottom centre upwards.
// The stone's top lies where the general stands, and the "结交" button below it.
constexpr double kStoneBottom = 96;
constexpr double kLightHeight = 160;
constexpr Size kLightSize{500, 150};
constexpr double kFigureHeight = 175;
constexpr double kMasterGap = 5;
constexpr double kBefriendHeight = 46;
constexpr Vec2 kNamePlate{462, 470};
constexpr Color kOrangeRed{255, 96, 40};
// These three order the children within one ring widget and are independent of kRingZ, kDragAreaZ
// and kControlsZ, which order the children of the screen.
constexpr int kLightZ = 0;
constexpr int kFigureZ = 1;
constexpr int kLabelsZ = 2;
constexpr char kListSound[] = "music/sound/1020.ogg";

std::unique_ptr<Sprite> makeLight() {
    auto light = std::make_unique<Sprite>("public/nothing.png");
    const Size patch = light->contentSize();
    // Stretches the small picture to the size of the light, so that the shader has that area to
    // paint: a patch of 10 by 10 would be scaled by 50 and 15. The picture must have a size other
    // than zero.
    light->setScale(Vec2{kLightSize.width / patch.width, kLightSize.height / patch.height});
    light->setShader("home/mix_texture.vsh", "home/mix_texture.fsh", "u_texture1", "home/5.png");
    return light;
}

/// One character a line, in a column.
std::unique_ptr<Label> verticalName(const std::string& name) {
    std::u32string column;
    // Works on decoded characters, since a Chinese character takes several bytes in UTF-8 and a
    // break between bytes would spoil it. The break goes before each character but the first, so
    // "ABC" becomes three lines with no empty one at the end.
    for (const char32_t character : utf8::decode(name)) {
        if (!column.empty()) column += U'\n';
        column += character;
    }
    auto label = utils::getTextWidget({.content = utf8::encode(column),
                                       .fontSize = 30,
                                       .fontColor = color::yellow,
                                       .outLineColor = kBlack,
                                       .outLineSize = 1});
    label->setName("Label_generalName");
    return label;
}

}  // namespace

GeneralWYMJPanel::GeneralWYMJPanel()
    : Screen("GeneralWYMJPanel"),
      root_(addPanel("GUI/hire_general_main.ExportJson")),
      ring_(addChild(std::make_unique<Node>(), kRingZ)) {
    hostFights();
    dispatcher().on(this, &GeneralWYMJPanel::onNetCallback);
    dispatcher().on(this, &GeneralWYMJPanel::onFightNetCallback);
    dispatcher().on(this, &GeneralWYMJPanel::onSolutionNetCallback);
    dispatcher().on(this, &GeneralWYMJPanel::onSolutionResultNetCallback);
    dispatcher().on(this, &GeneralWYMJPanel::onSwornCallback);
    initUI();
    // A layout without this button is accepted; the screen then simply has no such handler.
    if (auto* back = root_.tryFind<Widget>("Button_back_0")) utils::onClick(*back, [this] { backButtonClicked(); });
    game().finishGuideStep(GuideFinish::UniqueGeneralsOpened);
}

void GeneralWYMJPanel::initUI() {
    auto& platform = utils::addAt(*this, std::make_unique<Button>("recruit/btn_2.png"), {1196, 84});
    platform.setName("Button_platform");
    platform.setZOrder(kControlsZ);
    utils::onClick(platform, [this] {
        close();
        screens::openGeneralRecruitPanel();
    });
    addDragArea();
    sendAndWait(protocol::ZMWYMJUIRequest());
}

void GeneralWYMJPanel::addDragArea() {
    auto area = std::make_unique<Layout>();
    area->setContentSize(kDragAreaSize);
    area->setName("Panel_drag");
    area->setTouchEnabled(true);
    area->setTouchCallback([this](TouchPhase phase, const Touch& touch) { onDrag(phase, touch); });
    scrollView = &utils::addAt(*this, std::move(area), {0, kDragAreaBottom}, anchor::kBottomLeft);
    scrollView->setZOrder(kDragAreaZ);
}

void GeneralWYMJPanel::backButtonClicked() {
    close();
}

void GeneralWYMJPanel::reload() {
    // Without the overlay: the picker closes as a fight begins, and the fight shows no wait.
    game().send(protocol::ZMWYMJUIRequest());
}

// Turning the ring

void GeneralWYMJPanel::onDrag(TouchPhase phase, const Touch& touch) {
    const double dx = touch.travel().x;
    switch (phase) {
        case TouchPhase::Began: return;
        case TouchPhase::Moved:
            // The light and the button belong to the front widget alone, and the front may change
            // during the drag, so they stay hidden until the finger lifts.
            showFrontControls(false);
            if (scrollView->hitTest(touch.location)) ring_.drag(dx);
            return;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            // The ring has to settle first, because showFrontControls and playFrontVoice both ask
            // it which widget is now in front.
            ring_.release(dx);
            showFrontControls(true);
            scrollView->setZOrder(kDragAreaZ);
            // A cancelled touch settles the ring in the same way but plays no voice.
            if (phase == TouchPhase::Ended) playFrontVoice();
            return;
    }
}

void GeneralWYMJPanel::showFrontControls(bool shown) {
    for (int i = 0; i < UniqueRing::kPlaces; ++i) {
        // Ring numbers start at 1 and the arrays at 0: with widget 3 in front, only index 2 is
        // shown. A place without an entry has empty handles and is passed over.
        const bool visible = shown && i + 1 == ring_.front();
        if (lights_[i]) lights_[i]->setVisible(visible);
        if (befriendButtons_[i]) befriendButtons_[i]->setVisible(visible);
    }
}

void GeneralWYMJPanel::playFrontVoice() const {
    const std::size_t front = ring_.front() - 1;
    // The list may be shorter than the ring, and then the front widget can be a bare stone with no
    // voice to play.
    if (front >= generalList.size()) return;
    if (const auto* entry = cfg().dianJiangTai.find(generalList[front].id()))
        playEffect(fmt::format("music/sound/{}.ogg", entry->generalId));
}

// The list

void GeneralWYMJPanel::onNetCallback(const Reply<protocol::ZMWYMJUIResponse>& reply) {
    cclog("error_code %s", reply.errorCode());
    if (!reply) return ShowError(reply.errorCode());
    // Replaces all entries, which ends the validity of pointers and references into the old list;
    // this is why the tap handlers hold entry ids and look them up again.
    generalList.assign(reply->generaldata().begin(), reply->generaldata().end());
    for (int i = 0; i < UniqueRing::kPlaces; ++i) {
        Widget& widget = ring_.widget(i + 1);
        widget.removeAllChildren();
        auto& stone = utils::addAt(widget, utils::getImage("UI/foot_stone_stage.png"),
                                   {UniqueRing::kWidgetSize.width / 2, kStoneBottom}, anchor::kBottom);
        stone.setTouchEnabled(true);
        // Cleared for every place, so that one beyond the end of a shorter list does not keep the
        // handles of its earlier entry.
        lights_[i] = {};
        befriendButtons_[i] = {};
        if (i < std::ssize(generalList)) drawEntry(widget, generalList[i]);
    }
    // Comes after all entries are drawn, because drawEntry leaves each new light and button
    // visible; this call hides those that are not in front.
    showFrontControls(true);
    queueFigures();
    playEffect(kListSound);
}

// The figures come one after another as their pictures are loaded, the front one first, so that the ring opens at
// once and leaves at most one picture loading when it closes.

void GeneralWYMJPanel::queueFigures() {
    // Numbers left over from an earlier list are dropped, so that no figure is queued twice.
    figureQueue_.clear();
    for (int number = 1; number <= std::min<int>(UniqueRing::kPlaces, std::ssize(generalList)); ++number)
        figureQueue_.push_back(number);
    const auto distance = [this](int number) {
        // Steps from the front, counted the shorter way round. With eight places, placeOf values
        // 1, 2, 5 and 8 give 0, 1, 4 and 1. The sort is stable, so of two widgets equally far away
        // the lower number loads first.
        const int place = ring_.placeOf(number) - 1;
        return std::min(place, UniqueRing::kPlaces - place);
    };
    std::ranges::stable_sort(figureQueue_, {}, distance);
    loadNextFigure();
}

// Starts at most one load and returns; the callback calls it again for the next number. Entries
// without a general or a name plate are skipped in the loop, since no callback would come to carry
// the queue on.
void GeneralWYMJPanel::loadNextFigure() {
    while (!figureQueue_.empty()) {
        const int number = figureQueue_.front();
        figureQueue_.pop_front();
        const auto* row = cfg().dianJiangTai.find(generalList.at(number - 1).id());
        const auto* general = row ? cfg().general.find(row->generalId) : nullptr;
        Widget& widget = ring_.widget(number);
        auto* plate = widget.tryFind<Widget>("Image_namePlate");
        if (!general || !plate) continue;
        // The plate goes with this list, and with it a load that a newer list has made pointless.
        const std::string model = std::to_string(general->icon);
        return director().rigs().loadAsync(*plate, Armature::fileOf(model),
                                           [this, &widget, model, number](bool loaded) {
                                               // A failed load leaves that widget without a figure,
                                               // and the queue still moves on.
                                               if (loaded)
                                                   addFigure(widget, model, generalList.at(number - 1).master().name());
                                               loadNextFigure();
                                           });
    }
}

void GeneralWYMJPanel::addFigure(Widget& widget, const std::string& model, const std::string& masterName) {
    auto& figure = widget.addChild(std::make_unique<Armature>(model), kFigureZ);
    figure.setPosition({UniqueRing::kWidgetSize.width / 2, kFigureHeight});
    figure.playWithIndex(0);
    // The name must be set before drawMaster is called, which finds the figure by it and draws
    // nothing without one.
    figure.setName("Armature_general");
    drawMaster(widget, masterName);
}

void GeneralWYMJPanel::drawEntry(Widget& widget, const protocol::UniqueGeneralEntry& entry) {
    const auto* row = cfg().dianJiangTai.find(entry.id());
    const auto* general = row ? cfg().general.find(row->generalId) : nullptr;
    // The widget keeps only its stone. As it gets no name plate, loadNextFigure passes it over
    // too.
    if (!general) return cclog("the unique generals' entry %d has no general", entry.id());
    const double middle = UniqueRing::kWidgetSize.width / 2;
    // The position is computed from the address, so the argument must be an element of generalList
    // itself; a copy would give a meaningless index. The third element gives 2.
    const std::size_t index = &entry - generalList.data();

    lights_[index] = utils::addAt(widget, makeLight(), {middle, kLightHeight});
    lights_[index]->setZOrder(kLightZ);
    auto& plate = utils::addAt(widget, utils::getImage("UI/bg_text.png"), kNamePlate);
    plate.setName("Image_namePlate");
    plate.setZOrder(kLabelsZ);
    utils::addCentered(plate, verticalName(general->name));
    auto befriend = utils::getButtonWidget(
        {.normalImage = "UI/btn_universal2.png", .text = {.content = "结交", .fontSize = 36, .outLineColor = kBlack}});
    befriend->setName("Button_befriend");
    auto& button = utils::addAt(widget, std::move(befriend), {middle, kBefriendHeight});
    button.setZOrder(kLabelsZ);
    const int entryId = tables::clampedInt(entry.id());
    utils::onClick(button, [this, entryId] {
        // Looks the entry up at the tap, so the dialog opens with the favour and master as they
        // are then.
        if (const auto* shown = entryOf(entryId)) viewButtonClicked(*shown, shown->master());
    });
    befriendButtons_[index] = button;
}

// Can be called repeatedly for one widget: the old label goes first, and an empty name then leaves
// none. It needs the figure, whose height decides where the name stands.
void GeneralWYMJPanel::drawMaster(Widget& widget, const std::string& name) {
    if (Node* old = widget.tryFind<Node>("Label_master")) old->removeFromParent();
    const auto* figure = widget.tryFind<Armature>("Armature_general");
    if (!figure || name.empty()) return;
    auto label = utils::getTextWidget(
        {.content = name, .fontSize = 30, .fontColor = kOrangeRed, .outLineColor = kBlack, .outLineSize = 2});
    label->setName("Label_master");
    // Just above the figure's head: a figure 300 high at scale 0.5 puts the name at 175 + 150 + 5
    // = 330.
    const double top = kFigureHeight + figure->contentSize().height * figure->scale().y + kMasterGap;
    utils::addAt(widget, std::move(label), {UniqueRing::kWidgetSize.width / 2, top}, anchor::kBottom)
        .setZOrder(kLabelsZ);
}

// Gives the first entry with this id, or null if the list has none. The pointer leads into
// generalList, so it should be used at once and not stored.
protocol::UniqueGeneralEntry* GeneralWYMJPanel::entryOf(int entryId) {
    const auto found = std::ranges::find(generalList, entryId, &protocol::UniqueGeneralEntry::id);
    return found == generalList.end() ? nullptr : &*found;
}

void screens::openGeneralWYMJPanel() {
    show<GeneralWYMJPanel>();
}

void screens::reloadGeneralWYMJPanel() {
    // Does nothing when the screen is not open; opening it asks for a list anyway.
    if (GeneralWYMJPanel* panel = findScreen<GeneralWYMJPanel>()) panel->reload();
}

}  // namespace morvex
