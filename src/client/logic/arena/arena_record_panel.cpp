/*
 * Builds a list screen from the records it is handed. The constructor loads the layout, wires the
 * close button and has createScrollView() push one row of equal size per record, in the order of
 * the vector, so the caller decides which fight stands on top. The mode reaches recordRow(), where
 * it decides only whether the points are drawn. Neither records nor mode are kept in members, so
 * the list stays as it was built.
 */
#include "client/logic/arena/arena_record_panel.h"

#include <fmt/format.h>

#include "client/icons/box.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/list_view.h"

namespace morvex {

using namespace engine;
using utils::addAt;
using utils::getImage;

namespace {

constexpr Size kRowSize{720, 140};

std::unique_ptr<Widget> recordRow(const protocol::ArenaRecordData& record, ArenaRecordPanel::Mode mode) {
    auto row = std::make_unique<Widget>();
    row->setContentSize(kRowSize);
    row->setTouchEnabled(true);
    addAt(*row, utils::getLayoutWidget({720, 120}, "UI/bg_inner2.png"), {360, 70});
    addAt(*row, getImage(record.result() ? "UI/mark_win.png" : "UI/mark_lose.png"), {10, 128}, anchor::kTopLeft);
    if (mode == ArenaRecordPanel::Mode::Ranking) {
        addAt(*row, utils::getText("积分：", 22, color::brown), {110, 90});
        // The sign comes from the result, not from the number, so change() has to be a magnitude:
        // 12 reads +12 after a win and -12 after a loss.
        addAt(*row,
              utils::getOutlinedText(fmt::format("{}{}", record.result() ? "+" : "-", record.change()), 26,
                                     record.result() ? color::green : color::red),
              {110, 52});
    }
    auto& frame = addAt(*row, getImage("UI/box_120Yellow.png"), {250, 70});
    // The double keeps 110 / 120 from being an integer division, which would scale the frame to 0.
    frame.setScale(110.0 / 120);
    utils::addCentered(frame, getImage(box::headImage(record.figure())));
    auto& bar = addAt(*row, utils::getLayoutWidget({320, 40}, "UI/bg_inner3.png"), {330, 100}, anchor::kLeft);
    addAt(bar, utils::getOutlinedText(record.name(), 24), {16, 20}, anchor::kLeft);
    addAt(*row, utils::getText(fmt::format("等级：{}", record.level()), 22, color::brown), {336, 50}, anchor::kLeft);
    addAt(*row, utils::getText(record.time() + "之前", 22, color::red), {500, 50}, anchor::kLeft);
    auto& replay = addAt(*row, getImage("UI/btn_video.png"), {660, 70});
    replay.setName("Button_video");
    utils::onClick(replay, [] { tips("敬请期待"); });
    return row;
}

}  // namespace

ArenaRecordPanel::ArenaRecordPanel(const std::vector<protocol::ArenaRecordData>& records, Mode mode)
    : Screen("ArenaRecordPanel") {
    Widget& root = addPanel("GUI/arena_record.ExportJson");
    utils::onClick(root.find<Widget>("Button_close"), [this] { close(); });
    createScrollView(records, mode);
}

void ArenaRecordPanel::createScrollView(const std::vector<protocol::ArenaRecordData>& records, Mode mode) {
    auto& list = find<ListView>("ListView_list");
    for (const protocol::ArenaRecordData& record : records) list.pushBack(recordRow(record, mode));
    // Laid out once, after the last row is in.
    list.arrange();
}

}  // namespace morvex
