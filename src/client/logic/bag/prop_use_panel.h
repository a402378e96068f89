// Feeds the experience pills of one bag entry to the lord's generals: a tap gives one, a hold gives one after another
// while the card previews the level reached, and letting go sends them all in one request.
#pragma once

#include "client/model/general.h"
#include "client/model/records.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "engine/core/scheduler.h"
#include "engine/ui/label.h"
#include "engine/ui/loading_bar.h"

namespace protocol {
class ItemUseResponse;
}

namespace morvex {

class BagPanel;

class PropUsePanel : public Screen {
public:
    /// What one preview step did.
    enum Step { kTaken = 0, kNoPillLeft = 1, kExperienceFull = 2 };

    PropUsePanel(BagPanel& bag, const Item& entry);
    void close() override;

    /// Adds one pill to the preview of a general at `level` with `exp`, under a lord of `lordLevel`.
    struct Preview {
        int level = 1;
        std::int64_t exp = 0;
    };
    static Step updateProgress(Preview& preview, int gain, int lordLevel);

    /// The answer to the dialog's last request, which the bag hands over while it is open.
    void onNetCallback(const Reply<protocol::ItemUseResponse>& reply);

private:
    struct Cell {
        std::int64_t generalId = 0;
        engine::Widget* plate = nullptr;
        engine::Widget* head = nullptr;
        engine::Label* level = nullptr;
        engine::LoadingBar* bar = nullptr;
    };

    void initUI();
    void createGeneralPanel();
    void addCell(engine::Node& grid, const General& general, engine::Vec2 place);
    void bindGestures(engine::Widget& widget, size_t cell);
    void startFeeding(size_t cell);
    void onHold(size_t cell);
    void onRelease();
    void onTap(size_t cell);
    void step();
    void showPreview(const Cell& cell);
    void showTip(const std::string& text);
    void endGesture();
    void send(std::int64_t pills);

    engine::Weak<BagPanel> bag_;
    Item entry_;
    bool gone_ = false;
    int gain_ = 0;
    std::string pillName_;
    std::vector<Cell> cells_;
    /// The gesture: its cell, the preview and the pills taken so far.
    std::optional<size_t> fed_;
    Preview preview_;
    std::int64_t count = 0;
    /// While a request has no answer, no cell takes a gesture.
    bool pending_ = false;
    engine::Timer repeat_;
    engine::Weak<engine::Node> tip_;
};

}  // namespace morvex
