// The two sign-ins of a month: a reward a day, taken in order of the sign-ins, with a second claim for VIP lords on
// some rows, and a recharge sign-in on the days on which he has paid.
#pragma once

#include "localserver/options.h"
#include "proto/sign_in.pb.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

enum SignTab { kMonthlySign = 1, kRechargeSign = 2 };

struct LocalDate {
    int year;
    int month;
    int day;
};
LocalDate localDateOf(Millis now, Millis utcOffset);
int daysInMonth(int year, int month);

/// The tab as he sees it today: his claims today, the days signed this month and the rows of rewards.
void describeSignIn(const Lord& lord, int tab, Millis now, Millis utcOffset, protocol::SignInInitResponse& shown);
/// Signs him in on the tab, or takes the VIP double of today's row, and gives its reward.
void signIn(const tables::Config& cfg, Lord& lord, int tab, Millis now, Millis utcOffset);

}  // namespace localserver
