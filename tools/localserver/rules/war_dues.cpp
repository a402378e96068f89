/*
 * Pays guild cities and player salaries at most once per local day, however often it is called.
 * The world remembers the last day its cities paid, and each lord remembers his own salary day, so
 * the two run independently. A first sight of either only starts the count.
 */
#include "localserver/rules/war_dues.h"

#include <fmt/format.h>

#include "localserver/rules/cities.h"
#include "localserver/rules/holdings.h"
#include "localserver/world/society.h"

namespace localserver {
namespace {

bool isPlayer(const Lord& lord) {
    return !isServerPlayed(lord);
}

// Ids and amounts are joined as "id,amount" with semicolons between: {3, 500} and {7, 2} give
// "3,500;7,2", and no awards give an empty text.
std::string rewardText(const std::vector<tables::Award>& awards) {
    std::string text;
    for (const tables::Award& award : awards) {
        if (!text.empty()) text += ";";
        text += fmt::format("{},{}", award.id, award.amount);
    }
    return text;
}

void payGuildCities(const tables::Config& cfg, World& world, Millis now) {
    for (const CityHold& hold : world.society().cities()) {
        const tables::CityRow* city = cfg.city.find(hold.cityid());
        // A city missing from the table, a county, or an owner who is no guild pays nothing.
        Guild* guild = city && !isCounty(*city) ? findGuild(world, hold.ownerid()) : nullptr;
        if (!guild) continue;
        const int funds = guildFundsOf(*city);
        const int supplies = guildSuppliesOf(*city);
        addStock(*guild, funds, supplies, supplies, supplies);
        const std::string content =
            fmt::format("本帮占领的{}今日产出帮派资金{}，木材、铁矿、石料各{}，均已存入帮派仓库。", city->cityName,
                        funds, supplies);
        for (const GuildMember& member : guild->members()) {
            Lord* lord = findRole(world, member.roleid());
            if (lord && isPlayer(*lord)) sendMail(*lord, now, "城池产出", content);
        }
    }
}

void paySalary(const tables::Config& cfg, Lord& lord, int today, Millis now) {
    WarLord& war = *lord.mutable_war();
    // A new lord's first salary comes at his first midnight.
    const bool isDue = war.has_salaryday() && war.salaryday() < today;
    // The day is noted even when nothing is due, which starts a new lord's count. From day 10 to
    // day 13 he gets one salary, not three.
    war.set_salaryday(today);
    if (!isDue) return;
    // A lord without a post is paid as one of post 1.
    const tables::PositionRow* post = cfg.positions.find(std::max(1, cfg.getPost(lord.role().token())));
    if (!post || post->award.empty()) return;
    sendMail(lord, now, "官职俸禄", fmt::format("主公官居{}，今日俸禄已送到，请查收。", post->name),
             rewardText(post->award));
}

}  // namespace

void payDailyDues(const tables::Config& cfg, World& world, Millis now, Millis utcOffset) {
    const int today = localDayOf(now, utcOffset);
    WarWorld& war = *world.mutable_war();
    // A world counts its first day from when it is first seen; its cities pay at the next midnight.
    if (war.has_paidday() && war.paidday() < today) payGuildCities(cfg, world, now);
    if (!war.has_paidday() || war.paidday() < today) war.set_paidday(today);
    for (Lord& lord : *world.mutable_lords()) {
        if (isPlayer(lord)) paySalary(cfg, lord, today, now);
    }
}

}  // namespace localserver
