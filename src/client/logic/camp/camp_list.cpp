/*
 * Shows one chapter of the campaign as a page of stage buttons and opens the dialog of a tapped
 * stage. The constructor starts from the role's records and asks for fresh ones; onInitCamp stores
 * the reply and draws the first page. Each redraw rebuilds the whole page from campData and
 * pageIndex, so locks, stars and arrows follow from those two. CampPre sends the same request
 * after a fight, a sweep or a reset, and its reply refreshes this page too.
 */
#include "client/logic/camp/camp_list.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/logic/camp/camp_pre.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/director.h"
#include "engine/graphics/texture_cache.h"
#include "engine/ui/layout_reader.h"
#include "proto/camp.pb.h"

namespace morvex {

using namespace engine;
using tables::CampRow;

namespace {

constexpr double kStageDialogDelay = 0.5;
constexpr double kStarScale = 1.3;
/// The stars stand this far to the right of their row's middle.
constexpr double kStarRowLean = 2;

// The level is checked at the tap and not when the page is drawn, so a lord who has levelled up
// since needs no redraw. A stage with openLevel 20 gives a tip at level 19 and opens at 20. The
// record is null for a stage that has none.
void openStage(const CampRow& stage, const CampRecord* record) {
    if (stage.openLevel > game().role->level) return tips(fmt::format("关卡{}级开启", stage.openLevel));
    show<CampPre>(stage, record);
}

// Gives the step guide the buttons of four particular stages. A redraw creates new buttons, so the
// anchors are set again each time.
void publishAnchor(int campId, Node& button) {
    switch (campId) {
        case 100101: anchors().Btn_First_Camp = button; break;
        case 100102: anchors().Btn_Second_Camp = button; break;
        case 100103: anchors().Btn_Third_Camp = button; break;
        case 100104: anchors().Btn_Fourth_Camp = button; break;
    }
}

}  // namespace

CampList::CampList(std::optional<int> page)
    : Screen("CampList"),
      root_(addPanel("GUI/camp_list.ExportJson")),
      pageIndex(page),
      campData(game().role->campData) {
    setTag(1);
    hostFights();
    auto& closeButton = root_.find<Widget>("Button_close");
    anchors().Btn_Camp_close = closeButton;
    utils::onClick(closeButton, [this] { close(); });
    utils::onClick(root_.find<Widget>("Button_previous"), [this] { turnPage(-1); });
    utils::onClick(root_.find<Widget>("Button_next"), [this] { turnPage(1); });
    dispatcher().on(this, &CampList::onInitCamp);
    sendAndWait(protocol::InitCampRequest());
    preloadMap();
    game().finishGuideStep(GuideFinish::CampListOpened);
    // CampPre does not tell this page when it closes, so the page keeps checking whether one is
    // open and shows or hides its title and close button to match.
    schedule(0, [this] { showChrome(!findScreen<CampPre>()); });
}

// A stage's dialog brings a title and a close button of its own; the page's would show twice above it.
void CampList::showChrome(bool shown) {
    root_.find("Button_close").setVisible(shown);
    // The title belongs to the chapter layout that drawPage loads, so it may not be there before
    // the first reply.
    if (Node* title = root_.find("Panel_page").tryFind("Image_title")) title->setVisible(shown);
}

void CampList::openPreDialog(int campId) {
    if (const CampRow* stage = findRow(cfg().camp, campId)) openStage(*stage, game().role->findCampRecord(campId));
    showChrome(!findScreen<CampPre>());
}

void CampList::close() {
    // A page already taken down has no parent, and a second call must not finish the guide step or
    // change viewName again.
    if (!parent()) return;
    game().finishGuideStep(GuideFinish::CampListClosed);
    Screen::close();
    screens::reloadTaskPanel();
    game().viewName = screens::isTaskPanelOpen() ? "TaskPanel" : "HUDLayer";
}

void CampList::onInitCamp(const Reply<protocol::InitCampResponse>& reply) {
    if (!succeeded(reply)) return;
    curCampId = tables::clampedInt(reply->curcampid());
    // This replaces the whole vector, so pointers from recordOf do not survive a reply.
    campData = std::vector<CampRecord>(reply->campdata().begin(), reply->campdata().end());
    drawPage();
}

const CampRecord* CampList::recordOf(int campId) const {
    const auto found = std::ranges::find(campData, campId, &CampRecord::id);
    return found == campData.end() ? nullptr : &*found;
}

// Counts chapters up to the first with a main-line stage that has no record; other stages do not
// hold the lord back. If chapter 1 is complete and chapter 2 lacks one such record, the result is
// 2. With nothing missing it is the last chapter.
int CampList::furthestOpenChapter() const {
    const auto blocksTheWay = [this](const CampRow* stage) { return stage->isMainLine() && !recordOf(stage->id); };
    int chapter = 0;
    for (const int mapId : cfg().getMapList()) {
        ++chapter;
        if (std::ranges::any_of(*cfg().getCampList(mapId), blocksTheWay)) break;
    }
    return chapter;
}

// A requested page counts if it has stages, whether or not the lord has got that far; otherwise
// the furthest open chapter is shown.
int CampList::chapterToShow() const {
    return pageIndex && cfg().getCampList(tables::mapIdOf(*pageIndex)) ? *pageIndex : furthestOpenChapter();
}

/// The painting takes longer than a frame to decode, so that is done while the reply is on its way.
void CampList::preloadMap() {
    director().textures().loadAsync(*this, fmt::format("camp/map_{}.png", tables::mapIdOf(chapterToShow())),
                                    [](bool) {});
}

void CampList::turnPage(int by) {
    *pageIndex += by;
    drawPage();
}

void CampList::drawPage() {
    // The chapter really shown is written back, because turnPage counts from it and the arrows
    // below are set by it.
    pageIndex = chapterToShow();
    const int mapId = tables::mapIdOf(*pageIndex);
    const tables::Config::Stages& stages = *cfg().getCampList(mapId);

    Node& host = root_.find("Panel_page");
    host.removeAllChildren();
    Node& page = host.addChild(loadLayout(fmt::format("GUI/map_{}.ExportJson", mapId)));
    const utils::TextOptions title{
        .content = stages.front()->mapName, .fontSize = 32, .outLineColor = color::black, .outLineSize = 2};
    utils::addCentered(page.find("Image_title"), utils::getTextWidget(title));
    for (const CampRow* stage : stages) drawStage(page, *stage);

    root_.find("Button_previous").setVisible(*pageIndex > 1);
    root_.find("Button_next").setVisible(*pageIndex < furthestOpenChapter());
}

void CampList::drawStage(Node& page, const CampRow& stage) {
    auto& button = page.find<Widget>(fmt::format("Button_{}", stage.id));
    // The anchor is set before the guide resumes, so that the guide finds the new button and not
    // the one of the page just removed.
    publishAnchor(stage.id, button);
    screens::ResumeStepGuide();

    // A requireBattle of 0 means that no other stage has to come first.
    const bool isLocked = stage.requireBattle != 0 && !recordOf(stage.requireBattle);
    if (stage.head > 0) {
        auto& portrait =
            utils::addCentered(button, utils::getImage(fmt::format("figure/headround/{}.png", stage.head)));
        // Grey, as the castles of locked stages are.
        if (isLocked) portrait.setBright(false);
    }
    if (isLocked) {
        button.setBright(false);
        // Returning here leaves a locked stage with no stars and only this tip as its answer to a
        // tap.
        return utils::onClick(button, [] { tips("关卡尚未开启"); });
    }
    if (const CampRecord* record = recordOf(stage.id); record && record->star > 0) {
        const Vec2 foot{button.contentSize().width / 2, 8};
        // The lean grows with the scale: 2 times 1.3 puts the row 2.6 to the left, which brings
        // the stars themselves to the button's middle.
        utils::addAt(button, box::getStarRow(record->star), foot - Vec2{kStarRowLean * kStarScale, 0})
            .setScale(kStarScale);
    }
    // The record is looked up at the tap, since a reply may have replaced campData after the page
    // was drawn. The stage is held by reference to its table row.
    utils::onClick(button, [this, &stage] {
        openStage(stage, recordOf(stage.id));
        showChrome(!findScreen<CampPre>());
    });
}

void screens::openCampList(std::optional<int> chapter) {
    show<CampList>(chapter);
}

void screens::openCampStage(int campId) {
    const CampRow* stage = findRow(cfg().camp, campId);
    if (!stage) return;
    CampList& list = show<CampList>(stage->chapter());
    // openPreDialog does not check for locks, so that is done here, against the role's records
    // because the page's own request has just gone out. A locked stage leaves only its chapter
    // open.
    if (stage->requireBattle == 0 || game().role->findCampRecord(stage->requireBattle))
        list.scheduleOnce(kStageDialogDelay, [&list, campId] { list.openPreDialog(campId); });
}

}  // namespace morvex
