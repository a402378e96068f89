/*
 * Opens the VIP panel for lords with chosen VIP levels and paid totals and compares its page,
 * header and arrows with fixed values. openAt sets both numbers in the role before it opens the
 * panel, and a test that opens it again closes it first. What the player would see is then read
 * back from the widgets.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/vip/vip_panel.h"
#include "client/screens.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "tests/support/city_driver.h"

namespace morvex {
namespace {

using localserver::Context;

struct VipTest : testing::Test, testkit::CityDriver {
    // Neither number is derived from the other here, so the caller has to give a total that fits
    // the level, as 500 fits VIP 3.
    void openAt(int vip, int pay) {
        push([&](Context& context) {
            context.role().set_vip(vip);
            context.role().set_pay(pay);
        });
        screens::openVipPanel();
        wait(0.6);
    }
    int page() { return find<engine::PageView>().currentPage(); }
    /// The level that an arrow leads to, read from its digits; nothing while it is hidden.
    std::optional<int> arrowLevel(const std::string& arrow) {
        const engine::Node* button = tryFind(arrow);
        if (!button) return std::nullopt;
        std::string digits;
        for (const engine::Node* child : button->children()) {
            if (child->name() != "Label_level") continue;
            for (const engine::Node* digit : child->children()) {
                const std::string& image = dynamic_cast<const engine::ImageView*>(digit)->image();
                // Takes the one character after the slash of the image's name, so "folder/4.png"
                // gives 4, and two images for 1 and 4 join to 14. Each child of the label has to
                // be an ImageView.
                digits += image.substr(image.find('/') + 1, 1);
            }
        }
        // An arrow that is shown without digits makes stoi throw, so it fails the test and is not
        // mistaken for a hidden one.
        return std::stoi(digits);
    }
};

TEST(VipRules, AShortTextDoesNotScroll) {
    EXPECT_EQ(VipPanel::scrollHeightOf(8), 320);
    // Ten gives 50 for each, while eight gives 320 and not 400, so the height is not simply
    // proportional.
    EXPECT_EQ(VipPanel::scrollHeightOf(10), 500);
}

TEST_F(VipTest, OpensOnTheLordsPageWithTheWayToTheNextLevel) {
    // The next level's total is 1000, so 500 are left and the bar stands at half. Paid and left
    // are equal here; the header test below tells them apart.
    openAt(3, 500);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(find<engine::Label>("Label_gold").text(), "再充500");
    EXPECT_EQ(find<engine::Label>("Label_level").text(), "4级");
    EXPECT_EQ(find<engine::LoadingBar>("ProgressBar_vip").percent(), 50);
    EXPECT_EQ(arrowLevel("Button_left"), 2);
    EXPECT_EQ(arrowLevel("Button_right"), 4);
    screenshot("vip_3");
    tap("Button_close");

    // Level 0 is the first page, so there is no arrow to the left.
    openAt(0, 0);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(arrowLevel("Button_left"), std::nullopt);
    EXPECT_EQ(arrowLevel("Button_right"), 1);
    tap("Button_close");

    // Level 15 is the last: with no next total to reach, the money panel is gone, the bar is full
    // and no arrow leads on.
    openAt(15, 200000);
    EXPECT_EQ(page(), 15);
    EXPECT_EQ(tryFind("Panel_money"), nullptr);
    EXPECT_EQ(find<engine::LoadingBar>("ProgressBar_vip").percent(), 100);
    EXPECT_EQ(arrowLevel("Button_left"), 14);
    EXPECT_EQ(arrowLevel("Button_right"), std::nullopt);
    screenshot("vip_15");
}

TEST_F(VipTest, TheHeaderCountsWhatIsLeftToTheNextLevelsTotal) {
    struct Case {
        int vip, pay;
        std::string left, next;
        double percent;
    };
    // The next levels' totals are 60, 1000 and 10000; the paid totals are unlike what is left, so that the one for
    // the other, or this level's total for the next one's, fails.
    for (const Case& row :
         {Case{0, 15, "再充45", "1级", 25}, Case{3, 800, "再充200", "4级", 80}, Case{8, 7000, "再充3000", "9级", 70}}) {
        SCOPED_TRACE(row.vip);
        openAt(row.vip, row.pay);
        EXPECT_EQ(find<engine::Label>("Label_gold").text(), row.left);
        EXPECT_EQ(find<engine::Label>("Label_level").text(), row.next);
        // The share is that of the whole total, not of the way from this level to the next: 15 /
        // 60 = 25%, 800 / 1000 = 80%, 7000 / 10000 = 70%.
        EXPECT_DOUBLE_EQ(find<engine::LoadingBar>("ProgressBar_vip").percent(), row.percent);
        tap("Button_close");
    }
}

TEST_F(VipTest, ArrowsAndSwipesLeafThroughEveryPage) {
    openAt(5, 2500);
    for (int expected = 6; expected <= 15; ++expected) {
        tap("Button_right");
        // The page needs time to finish turning before the next tap or check.
        wait(0.5);
        EXPECT_EQ(page(), expected);
    }
    for (int expected = 14; expected >= 5; --expected) {
        tap("Button_left");
        wait(0.5);
    }
    // Ten steps back from 15 have to end at 5, so a single lost tap shows here even though the
    // pages between are not checked.
    EXPECT_EQ(page(), 5);
    // A drag to the left leads to the next page, as the right arrow does.
    drag({900, 250}, {300, 250});
    wait(0.5);
    EXPECT_EQ(page(), 6);
    EXPECT_EQ(arrowLevel("Button_left"), 5);
    EXPECT_EQ(arrowLevel("Button_right"), 7);
    EXPECT_TRUE(shows("每日可购买体力"));
}

}  // namespace
}  // namespace morvex
