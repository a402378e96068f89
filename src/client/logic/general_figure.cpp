/*
 * Draws the square card and switches it between its free and its selected look. A card made from a
 * member goes through the config constructor, so both kinds are built by the same code, and only
 * afterwards keeps the member. Figures come from one of two tables, chosen by whether the unit is
 * a machine, with a default head for an unknown id. The card keeps raw pointers to the children it
 * owns, and statusChange() recolours them.
 */
#include "client/logic/general_figure.h"

#include "client/base/cfg.h"
#include "client/icons/box.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"

namespace morvex {

using namespace engine;
using utils::addAt;
using utils::addCentered;
using utils::getImage;

namespace {

constexpr Color kGreyed{99, 99, 99};
/// Inside the frame's rim.
constexpr double kFooterLift = 6;

/// Logs an id without a row, unless `quiet`.
int figureOf(int cfgId, bool isMachine, bool quiet = false) {
    // Generic because the two tables hold different row types; findRow() is the lookup that logs a
    // miss, find() the silent one.
    const auto rowOf = [&](const auto& table) { return quiet ? table.find(cfgId) : findRow(table, cfgId); };
    if (isMachine) {
        const tables::MaterialRow* machine = rowOf(cfg().material);
        return machine ? machine->figure : box::kDefaultHead;
    }
    const tables::GeneralRow* general = rowOf(cfg().general);
    return general ? general->icon : box::kDefaultHead;
}

int figureOf(const General& member, bool quiet = false) {
    return figureOf(member.cfgGeneralId, member.type == tables::UnitType::kMachine, quiet);
}

}  // namespace

std::unique_ptr<Widget> getCardCaption(const std::string& text, int fontSize, Color color) {
    auto label = utils::getOutlinedText(text, fontSize, color);
    // The label is measured before it is moved into the plate, and the extra 8 leaves 4 on either
    // side. The 2.0 keeps the height a floating value, as an int would be a narrowing conversion
    // inside the braces.
    auto plate = std::make_unique<Layout>(Size{label->contentSize().width + 8, fontSize + 2.0});
    plate->setBackgroundColor(color::black, 165);
    addCentered(*plate, std::move(label));
    return plate;
}

// A stored entry without a quality is drawn as quality 1; a missing level is passed on as missing,
// which leaves the level label out.
CardConfig cardConfigOf(const TeamEntry& entry) {
    return {figureOf(entry.cfgId, entry.type == TeamEntry::kStoredMachine), entry.quality.value_or(1), entry.level};
}

GeneralFigure::GeneralFigure(const General& member, bool isHire)
    : GeneralFigure(CardConfig{figureOf(member), member.star, member.level}) {
    general = member;
    if (isHire) addHirePrice(hirePriceOf(member));
}

// Asks for the faces quietly, because a missing row is logged anyway when the card itself is made.
void GeneralFigure::prefetch(const std::vector<General>& members) {
    std::vector<std::string> faces;
    for (const General& member : members) faces.push_back(box::headImage(figureOf(member, true)));
    director().spriteFrames().prefetch(faces);
}

GeneralFigure::GeneralFigure(const CardConfig& config) {
    auto frame = getImage(box::getGeneralBox(config.quality));
    const Size size = frame->contentSize();
    setContentSize(size);
    setTouchEnabled(true);
    _outbox = &addCentered(*this, std::move(frame));
    _figure = &addCentered(*this, getImage(box::headImage(config.figureId)));
    // The level and the stars stand on a shade at the card's foot, not on the face.
    addAt(*this, getImage("public/card_footer.png"), {size.width / 2, kFooterLift}, anchor::kBottom);
    _seletedMark = &addAt(*this, getImage("UI/mark_sign.png"), {size.width - 10, size.height - 10}, anchor::kTopRight);
    _seletedMark->setVisible(false);
    _star = &addChild(box::getStarRow(config.quality), 10);
    if (const tables::GeneralRow* row = cfg().general.find(config.figureId))
        _attr = &box::addBadge(*this, config.quality, row->type);
    if (config.level)
        addAt(*this, utils::getOutlinedText(fmt::format("LV{}", *config.level), 18), {9, 27}, anchor::kBottomLeft);
}

// The price stands at a negative y, below the card and outside its content size, so a layout has
// to leave room for it. A helper of power 1200 shows *6000.
void GeneralFigure::addHirePrice(std::int64_t silver) {
    addAt(*this, box::getIcon(tables::kSilver), {18, -16}).setScale(0.3);
    addAt(*this, utils::getOutlinedText(fmt::format("*{}", silver), 20), {36, -16}, anchor::kLeft);
}

// With (true, false, 2) the card turns grey, stops taking taps, shows the mark and a green 2队.
// With `hideMark` it is just as selected, yet isMarked() returns false.
void GeneralFigure::statusChange(bool selected, bool hideMark, std::optional<int> teamNo) {
    _seletedMark->setVisible(selected && !hideMark);
    enable(!selected);
    for (Node* part : {_figure, _outbox, _star, _attr}) {
        if (part) part->setColor(selected ? kGreyed : kWhite);
    }
    // The old team label goes on deselection or when a new number replaces it, so labels do not
    // pile up. Selecting again without a number keeps the one that is there.
    if (team && (!selected || teamNo)) team->removeFromParent();
    if (!selected || !teamNo) return;
    const Color tone = teamNo == 1 ? color::yellow : teamNo == 2 ? color::green : color::blue;
    auto label = utils::getTextWidget({.content = fmt::format("{}队", *teamNo), .fontColor = tone, .shadow = true});
    team = addAt(*this, std::move(label), {contentSize().width - 10, contentSize().height - 8}, anchor::kTopRight);
}

}  // namespace morvex
