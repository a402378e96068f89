/*
 * Keeps a lord's two monthly sign-in lists and pays their rewards. The saved SignMonth holds the
 * days signed, while the role's signcount and signexcount hold today's claims. The length of a
 * list picks the next reward row, so a missed day delays a reward instead of losing it.
 * describeSignIn only reads; signIn is what starts a new month's lists.
 */
#include "localserver/rules/sign_in.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/tasks.h"

namespace localserver {
namespace {

struct MonthlyRow {
    tables::Award award;
    int vip;
};

/// Ten rows that the month repeats; a VIP level above 0 gives lords of that level the row twice.
constexpr std::array<MonthlyRow, 10> kMonthly = {{
    {{tables::kSilver, 5000}, 0},
    {{10010, 3}, 1},
    {{tables::kIngots, 20}, 0},
    {{10023, 5}, 2},
    {{10011, 2}, 0},
    {{tables::kSilver, 10000}, 3},
    {{10001, 5}, 0},
    {{10012, 1}, 4},
    {{10009, 2}, 0},
    {{tables::kIngots, 50}, 5},
}};

// A recharge sign-in gives both awards of its row, and the rows repeat after five.
constexpr std::array<std::array<tables::Award, 2>, 5> kRecharge = {{
    {{{tables::kIngots, 50}, {10012, 1}}},
    {{{tables::kSilver, 20000}, {10023, 10}}},
    {{{tables::kIngots, 80}, {10013, 1}}},
    {{{10018, 2}, {10004, 1}}},
    {{{tables::kIngots, 100}, {10016, 1}}},
}};

// March 2025 gives 202503; with the year in the key, the same month a year later counts as a new
// one.
int monthKey(LocalDate date) {
    return date.year * 100 + date.month;
}

// Clears both lists when the month has changed, so call it before counting days to choose a
// reward.
SignMonth& monthOf(Lord& lord, LocalDate today) {
    SignMonth& month = *lord.mutable_services()->mutable_signins();
    if (month.month() != monthKey(today)) {
        month.Clear();
        month.set_month(monthKey(today));
    }
    return month;
}

// The lord is constant here, so last month's lists are not cleared but read as empty.
std::vector<int> signedDays(const Lord& lord, int tab, LocalDate today) {
    const SignMonth& month = lord.services().signins();
    if (month.month() != monthKey(today)) return {};
    const auto& days = tab == kMonthlySign ? month.monthly() : month.recharge();
    return {days.begin(), days.end()};
}

// These counts carry no date, so they must already have been reset for the new day when a sign-in
// is described or made.
int claimsToday(const Lord& lord, int tab) {
    return tab == kMonthlySign ? lord.role().signcount() : lord.role().signexcount();
}

void requireTab(int tab) {
    require(tab == kMonthlySign || tab == kRechargeSign, "REQUEST_PARAM_INVALID");
}

}  // namespace

LocalDate localDateOf(Millis now, Millis utcOffset) {
    using namespace std::chrono;
    // The offset is added before rounding down to days, so the date changes at local midnight.
    const year_month_day date{floor<days>(sys_time<milliseconds>(milliseconds(now + utcOffset)))};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

int daysInMonth(int year, int month) {
    using namespace std::chrono;
    const year_month_day_last last{std::chrono::year(year) / std::chrono::month(month) / std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

void describeSignIn(const Lord& lord, int tab, Millis now, Millis utcOffset, protocol::SignInInitResponse& shown) {
    requireTab(tab);
    const LocalDate today = localDateOf(now, utcOffset);
    shown.set_count(claimsToday(lord, tab));
    for (const int day : signedDays(lord, tab, today)) shown.add_signday(day);
    // One row for each day of the month; the monthly tab's eleventh row is its first again.
    for (int row = 0; row < daysInMonth(today.year, today.month); ++row) {
        protocol::SignAwardData& award = *shown.add_awarddata();
        if (tab == kMonthlySign) {
            const MonthlyRow& monthly = kMonthly[row % kMonthly.size()];
            award.set_cfgid1(monthly.award.id);
            award.set_amount1(monthly.award.amount);
            award.set_vip(monthly.vip);
        } else {
            const auto& pair = kRecharge[row % kRecharge.size()];
            award.set_cfgid1(pair[0].id);
            award.set_amount1(pair[0].amount);
            award.set_cfgid2(pair[1].id);
            award.set_amount2(pair[1].amount);
        }
    }
}

void signIn(const tables::Config& cfg, Lord& lord, int tab, Millis now, Millis utcOffset) {
    requireTab(tab);
    const LocalDate today = localDateOf(now, utcOffset);
    SignMonth& month = monthOf(lord, today);
    auto& days = *(tab == kMonthlySign ? month.mutable_monthly() : month.mutable_recharge());
    const int claims = claimsToday(lord, tab);
    protocol::RoleData& role = *lord.mutable_role();
    if (tab == kRechargeSign) {
        // Asked before the payment, so a second try is told that he has signed in, whether or not
        // he has paid.
        require(claims == 0, "SIGN_IN_ALREADY");
        require(payToday(lord) > 0, "PAY_NOT_TODAY");
        const auto& pair = kRecharge[days.size() % kRecharge.size()];
        grant(cfg, lord, std::vector<tables::Award>(pair.begin(), pair.end()));
        // Days are stored from 0: signing in on the 5th adds 4.
        days.Add(today.day - 1);
        role.set_signexcount(1);
        return;
    }
    if (claims == 0) {
        // The row is chosen before today is added. A third sign-in of the month, even on the 20th,
        // finds two days listed and takes row 2, the 20 ingots.
        grant(cfg, lord, kMonthly[days.size() % kMonthly.size()].award);
        days.Add(today.day - 1);
        role.set_signcount(1);
        return;
    }
    // The VIP double of today's row, once.
    const MonthlyRow& row = kMonthly[(days.size() - 1) % kMonthly.size()];
    // A row without a VIP level, or a third claim, counts as signed in already; only a lord whose
    // level is too low gets the VIP refusal.
    require(claims == 1 && row.vip > 0, "SIGN_IN_ALREADY");
    require(role.vip() >= row.vip, "VIP_LEVEL_NOT_EOUNGH");
    grant(cfg, lord, row.award);
    role.set_signcount(2);
}

}  // namespace localserver
