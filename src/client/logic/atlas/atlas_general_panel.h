// The collection book's dialog of one general, owned or not: his souls against what the next star or his recruiting
// asks, the star-up and the recruiting themselves, and beside it his attributes or the ways to get his souls.
#pragma once

#include <optional>

#include "client/model/general.h"
#include "client/net/reply.h"
#include "client/widgets/dialog.h"

namespace protocol {
class GeneralConvertResponse;
class GeneralStarUpResponse;
}  // namespace protocol

namespace tables {
struct GeneralRow;
}

namespace morvex {

class AtlasPanel;

class AtlasGeneralPanel : public Dialog {
public:
    AtlasGeneralPanel(const tables::GeneralRow& row, AtlasPanel& book);

    bool isAttrOut() const { return isAttr; }
    bool isWayOut() const { return isWay; }

private:
    void updateInfo(const tables::GeneralRow& row);
    void showProgress(const std::string& title, std::int64_t have, int need, bool topStar);
    void openAttr(const tables::GeneralRow& row);
    void openWay(const tables::GeneralRow& row);
    void fillAttr(engine::Widget& panel, const tables::GeneralRow& row);
    void starUp(const General& owned, const std::string& cost);
    void rebuild();
    void onNetCallback(const Reply<protocol::GeneralStarUpResponse>& reply);
    void onConvertCallback(const Reply<protocol::GeneralConvertResponse>& reply);

    engine::Weak<AtlasPanel> parent;
    const tables::GeneralRow& config;
    /// The general as he was when his star-up was asked for.
    std::optional<General> general;
    bool isAttr = false;
    bool isWay = false;
    engine::Weak<engine::Widget> _attrPanel;
    engine::Weak<engine::Widget> _wayPanel;
};

}  // namespace morvex
