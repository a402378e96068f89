// The one goods screen behind the six shops: a grid of goods, a purchase a request, and a refresh for a fee.
#pragma once

#include <vector>

#include "client/net/reply.h"
#include "client/screens.h"
#include "client/widgets/dialog.h"
#include "client/widgets/screen.h"
#include "proto/shop.pb.h"

namespace engine {
class ScrollView;
}

namespace morvex {

class ShopPanel : public Screen {
public:
    explicit ShopPanel(screens::ShopType shopType);

    /// Draws the grid again from the last goods received.
    void refresh();
    /// Asks for a new assortment, for the shop's fee.
    void refreshItem();
    void close() override;

    /// "明日" and the hour for the hours of tomorrow, which count from 24.
    static std::string refreshTimeText(std::int64_t coolDown);
    /// Where the grid stands, 0 at its top and 100 at its bottom; 0 when it does not scroll.
    static double scrollPercent(double innerY, double maxHeight);
    /// What a locked slot asks for, or nothing where no slot is locked.
    static std::string lockText(screens::ShopType shopType, int slot);

private:
    void createCenterPanel();
    void drawPoints();
    void drawSlot(engine::Node& frame, const protocol::GoodsData& goods, int slot);
    void openCard(const protocol::GoodsData& goods, int slot);
    void buy(int slot);
    void storeGoods(const google::protobuf::RepeatedPtrField<protocol::GoodsData>& goods);

    void onNetCallback(const Reply<protocol::OpenShopResponse>& reply);
    void onBuyGoodsCallback(const Reply<protocol::BuyGoodsResponse>& reply);
    void onRefreshGoodsCallback(const Reply<protocol::RefreshGoodsResponse>& reply);

    screens::ShopType shopType;
    engine::Widget& root_;
    engine::Node& centerPanel;
    std::vector<protocol::GoodsData> itemList;
    std::int64_t coolDown = 0;
    engine::Weak<engine::ScrollView> scrollPanel;
    double maxHeight = 0;
    double percent = 0;
    engine::Weak<Dialog> card_;
};

}  // namespace morvex
