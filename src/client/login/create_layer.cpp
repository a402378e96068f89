/*
 * Shows three generals on a turning carousel, describes the one in the centre in upright text, and
 * sends the chosen figure and name to the server. A finger's travel goes through onDrag to the
 * carousel, whose centre then decides chosenGeneral; the description, the voice and the request to
 * create the role read it from there. Pictures and figures are loaded asynchronously and join the
 * screen when they arrive. A suggested name takes the same late path, as a reply through the
 * dispatcher.
 */
#include "client/login/create_layer.h"

#include <fmt/core.h>

#include <string_view>

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/net/dispatcher.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/panel.h"
#include "client/widgets/touch.h"
#include "engine/animation/armature.h"
#include "engine/animation/rig_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/utf8.h"
#include "engine/director.h"
#include "engine/graphics/texture_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/text_field.h"
#include "proto/session.pb.h"

namespace morvex {

using namespace engine;

namespace {

/// In the order of the pedestals.
constexpr std::array generalList = {1004, 1018, 1011};
// This general is shown with type 2, whatever type its table row holds.
constexpr int kAlwaysAgile = 1018;
constexpr int kAgility = 2;

constexpr char kPainting[] = "login/stage.png";
constexpr double kFigureFoot = 120;
/// Keeps the tallest plume below the name.
constexpr double kFigureScale = 0.88;
constexpr int kFontSize = 30;
constexpr int kBehindAll = -1;

struct TypeLines {
    const char* role;
    const char* strength;
};

/// Of the types 1 to 3.
constexpr std::array<TypeLines, 3> kTypeLines = {{
    {"坦克、控制", "坚韧耐战、生存能力强"},
    {"战士、伤害输出", "偏重物攻、吸血能力强"},
    {"法师 ，群体输出", "偏重法伤 ，团队控制"},
}};

/// Upright text sets its punctuation in the upper right of the character's square.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kUprightForms = {{
    {"，", "︐"},
    {"、", "︑"},
    {"。", "︒"},
    {"：", "︓"},
    {"；", "︔"},
    {"！", "︕"},
    {"？", "︖"},
}};

// Works on code points rather than bytes, so a Chinese character of several bytes stays whole.
// Spaces are dropped, and the flat punctuation marks listed above are swapped for their upright
// forms: "坦克、控制" becomes five lines, the third of them "︑".
std::string oneCharacterALine(const std::string& text) {
    std::string lines;
    for (const char32_t code : engine::utf8::decode(text)) {
        std::string character = engine::utf8::encode(std::u32string(1, code));
        if (character == " ") continue;
        for (const auto& [flat, upright] : kUprightForms) {
            if (character == flat) character = upright;
        }
        // The break goes before each character but the first, so the column has no empty line at
        // its end.
        if (!lines.empty()) lines += '\n';
        lines += character;
    }
    return lines;
}

/// `inset` is how far the column's top right corner lies inside the panel's.
Label& addColumn(Node& panel, const std::string& text, Size size, Vec2 inset) {
    auto label =
        utils::getLabelWidget({.content = oneCharacterALine(text), .fontSize = kFontSize, .outLineColor = kBlack});
    label->setContentSize(size);
    const Vec2 corner{panel.contentSize().width, panel.contentSize().height};
    return utils::addAt(panel, std::move(label), corner - inset, anchor::kTopRight);
}

void addLine(Node& panel, const std::string& text, Vec2 inset) {
    addColumn(panel, text, {32, utils::getLimitLengthText(text, kFontSize, 40)}, inset);
}

/// Its element, its name, and what it is good at, written downwards.
void fillRoleInfo(Node& info, const tables::GeneralRow& general) {
    // The panel is filled again after each drag; without this the new columns would lie over the
    // old ones.
    info.removeAllChildren();
    const int type = general.id == kAlwaysAgile ? kAgility : static_cast<int>(general.type);
    utils::addAt(info, box::getElementIcon(std::to_string(type)), {info.contentSize().width / 2, 380}, anchor::kBottom)
        .setScale(1.5);
    addColumn(info, general.name, {35, 120}, {20, 160}).setTextColor(color::yellow);
    // Types count from 1 and the array from 0, so type 2 reads entry 1. A type outside 1 to 3
    // makes at() throw.
    const TypeLines& lines = kTypeLines.at(type - 1);
    addLine(info, lines.role, {20, 260});
    addLine(info, lines.strength, {70, 160});
}

}  // namespace

// The members are set in the order of their declaration: stage_ has to come first, since the
// others are looked up in it or built on it. The body relies on the carousel standing already,
// because addGenerals and refreshRoleInfo ask it for its pedestals and its centre.
CreateLayer::CreateLayer()
    : Screen("CreateLayer"),
      stage_(*utils::addCentered(*this, Panel::createByJson("GUI/createRole.ExportJson")).root),
      info_(stage_.find("Panel_role_info")),
      scrollView(stage_.find<Widget>("scrollView")),
      labelName(stage_.find<TextField>("labelName")),
      carousel_(stage_) {
    // The painting takes longer than a frame to decode, so it comes a little after the rest.
    director().textures().loadAsync(*this, kPainting, [this](bool loaded) {
        // The painting is added after the other children, so it needs a lower order to lie beneath
        // them.
        if (loaded) utils::addCentered(stage_, utils::getImage(kPainting)).setZOrder(kBehindAll);
    });
    scrollView.setTouchCallback([this](TouchPhase phase, const Touch& touch) { onDrag(phase, touch); });
    addGenerals();
    utils::onClick(stage_.find<Widget>("Button_random"), [this] { randomRoleName(); });
    utils::onClick(stage_.find<Widget>("Button_create"), [this] { createRole(); });
    // The handler is registered before randomRoleName sends the first request below.
    dispatcher().on(this, &CreateLayer::randomCallBack);
    refreshRoleInfo();
    randomRoleName();
    playVoice();
}

// Builds a tree that is meant for painting, not for play: one filled copy of the description panel
// and one named pedestal for each general. The panel in the layout itself stays unfilled, so each
// copy starts from the same state. It goes through fillRoleInfo like the live screen, so a change
// there reaches both.
std::unique_ptr<Node> CreateLayer::fixedTexts() {
    auto texts = loadLayout("GUI/createRole.ExportJson");
    const Node& info = texts->find("Panel_role_info");
    const auto pedestal = loadLayout(Carousel::kPedestalLayout);
    for (const int id : generalList) {
        const tables::GeneralRow& general = cfg().general.at(id);
        fillRoleInfo(texts->addChild(clone(info)), general);
        texts->addChild(clone(*pedestal)).find<Label>("Label_general").setText(general.name);
    }
    return texts;
}

/// The figures' sheets are read on the side, so that the pedestals and their names stand at once.
void CreateLayer::addGenerals() {
    for (int number = 1; number <= Carousel::kPedestals; ++number) {
        const tables::GeneralRow& general = cfg().general.at(generalList[number - 1]);
        Node& pedestal = carousel_.pedestal(number);
        const std::string model = std::to_string(general.icon);
        // The callback can run after this pass of the loop has ended, so it keeps its own copy of
        // the model name. If the sheet fails to load, the pedestal stands with its name but
        // without a figure.
        director().rigs().loadAsync(pedestal, Armature::fileOf(model), [&pedestal, model](bool loaded) {
            if (!loaded) return;
            auto& figure = pedestal.add<Armature>(model);
            figure.setPosition({pedestal.contentSize().width / 2, kFigureFoot});
            figure.setScale(kFigureScale);
            figure.playWithIndex(0);
        });
        pedestal.find<Label>("Label_general").setText(general.name);
    }
}

// Moves count only while the finger is over scrollView, but the end of the touch counts anywhere,
// so the carousel is not left between two slots. A cancelled touch also snaps and refreshes the
// text; it just leaves the sounds as they are.
void CreateLayer::onDrag(TouchPhase phase, const Touch& touch) {
    if (phase == TouchPhase::Began) return;
    if (phase == TouchPhase::Moved) {
        if (scrollView.hitTest(touch.location)) carousel_.drag(touch.travel().x);
        return;
    }
    carousel_.release(touch.travel().x);
    // This has to follow release, which may have put another general in the centre.
    refreshRoleInfo();
    if (phase == TouchPhase::Cancelled) return;
    director().audio().stopAllEffects();
    playVoice();
}

// The centre counts from 1: with pedestal 2 in the middle this reads generalList[1], which is
// 1018.
const tables::GeneralRow& CreateLayer::chosenGeneral() const {
    return cfg().general.at(generalList[carousel_.centre() - 1]);
}

// Sounds are named by the general's id, whereas the figures and the request in createRole use its
// icon.
void CreateLayer::playVoice() const {
    director().audio().playEffect(fmt::format("music/sound/{}.ogg", chosenGeneral().id));
}

void CreateLayer::refreshRoleInfo() {
    fillRoleInfo(info_, chosenGeneral());
}

void CreateLayer::randomRoleName() {
    game().send(protocol::RandomRoleNameRequest());
}

void CreateLayer::randomCallBack(const Reply<protocol::RandomRoleNameResponse>& reply) {
    // After a failed reply the field keeps the text it had.
    if (succeeded(reply)) labelName.setText(reply->name());
}

void CreateLayer::createRole() {
    protocol::RoleCreateRequest request;
    request.set_passport(game().passport);
    request.set_name(labelName.text());
    request.set_figure(chosenGeneral().icon);
    game().send(request);
}

}  // namespace morvex
