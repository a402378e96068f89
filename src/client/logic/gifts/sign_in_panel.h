// The sign-in panel: this month's calendar and its rows of rewards, on the monthly and the recharge tab.
#pragma once

#include <vector>

#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "client/widgets/tab_pairs.h"
#include "proto/sign_in.pb.h"

namespace morvex {

class SignInPanel : public Screen {
public:
    enum class RowState { Claimed, Claim, GreyedClaim, ToCome };

    SignInPanel();

    /// What row `row` (from 1) shows on a tab, after `signed` sign-ins of the month and `count` claims today.
    static RowState rowState(int tab, int row, int count, int signedDays, int rowVip, int lordVip);
    /// Where the list starts: the fraction that brings the row of the next claim to its top.
    static double scrollFraction(int count, int signedDays, int rows, double listHeight);

    void updateSignIn(const protocol::SignInInitResponse& reply);
    void updateSignInEx(const protocol::SignInInitResponse& reply);
    void updateRedMark();

    int index = 1;

private:
    void selectTab(size_t tab);
    void drawTab(const protocol::SignInInitResponse& reply);
    void drawCalendar(const protocol::SignInInitResponse& reply);
    std::unique_ptr<engine::Widget> rowOf(int row, const protocol::SignAwardData& award, RowState state);
    void onInitCallback(const Reply<protocol::SignInInitResponse>& reply);
    void onSignCallback(const Reply<protocol::SignInResponse>& reply);

    engine::Widget& root_;
    /// The highlighted and the plain button of the monthly tab, then of the recharge tab.
    std::vector<engine::Widget*> tabs;
    TabPairs<size_t> tabPairs_;
};

}  // namespace morvex
