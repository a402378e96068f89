/*
 * Keeps the chat alive by composing lines for lords whom the server plays. On each call, talk
 * picks a speaker among those in the game, lets worldLinesOf or guildLinesOf gather what he could
 * say at that moment, and hands the list to say, which drops what the channel already holds and
 * adds one of the rest. The chat in World is the only memory: both the turns of the speakers and
 * the check for repeats are read back from it. Channel 0 is the world, and any other number is a
 * guild's id.
 */
#include "localserver/world/talk.h"

#include <fmt/format.h>

#include "localserver/rules/activities.h"
#include "localserver/rules/chat.h"
#include "localserver/rules/holdings.h"
#include "localserver/world/phrases.h"
#include "localserver/world/society.h"
#include "rules/guild.h"

namespace localserver {
namespace {

constexpr double kWorldLineChance = 0.6;  // about two lines a minute
// Rolled anew for each guild that has a player, so two such guilds may both speak in one step, or
// neither.
constexpr double kGuildLineChance = 0.5;
constexpr int kLevelForGuilds = 25;
constexpr int kRanksThatBoast = 20;
/// A newcomer is welcomed while he is new.
constexpr Millis kWelcomeTime = 10 * kMinute;

// Indexed like guild.levels and guild.durability, so the order must follow the building slots, and
// there must be a name for each of the kBuildings slots.
const char* const kBuildingNames[] = {"聚义厅", "资源库", "藏书楼", "珍宝阁", "军营"};

// "Lately" means as long as the line is still in world.chat(). The whole text is compared, so a
// line whose number has changed, say from level 20 to 21, counts as new.
bool wasSaidLately(const World& world, const std::string& line, int gangId) {
    return std::ranges::any_of(world.chat(), [&](const ChatLine& said) {
        return said.gangid() == gangId && said.message().content() == line;
    });
}

/// The one who spoke last in that channel, so that another has his turn.
std::string lastSpeaker(const World& world, int gangId) {
    for (auto line = world.chat().rbegin(); line != world.chat().rend(); ++line) {
        if (line->gangid() == gangId) return line->message().sender().name();
    }
    return "";
}

// The list is taken by value, so striking out the last speaker leaves the caller's untouched. A
// lord who is alone may speak twice running. An empty list gives null, as for a guild whose mates
// are all away.
const Lord* pickSpeaker(const World& world, Dice& dice, std::vector<const Lord*> lords, int gangId) {
    if (lords.size() > 1) {
        const std::string last = lastSpeaker(world, gangId);
        std::erase_if(lords, [&](const Lord* lord) { return lord->role().name() == last; });
    }
    return lords.empty() ? nullptr : dice.pick(lords);
}

// When every line has been said already, the speaker stays silent; nothing is repeated to fill the
// gap.
void say(World& world, Dice& dice, const Lord& speaker, std::vector<std::string> lines, int gangId) {
    std::erase_if(lines, [&](const std::string& line) { return wasSaidLately(world, line, gangId); });
    if (!lines.empty()) addChatLine(world, dice.pick(lines), speaker.role().name(), gangId);
}

std::string cityName(const tables::Config& cfg, int cityId) {
    const tables::CityRow* city = cfg.city.find(cityId);
    return city ? city->cityName : "";
}

/// His best general by stars, the first of them by level.
const protocol::GeneralData* pride(const Lord& lord) {
    const protocol::GeneralData* best = nullptr;
    for (const protocol::GeneralData& unit : lord.role().generalsdata()) {
        if (unit.type() != static_cast<int>(tables::UnitType::kGeneral)) continue;
        // Stars are compared before levels: five stars at level 30 beat four stars at level 60.
        // The strict comparison keeps the earlier of two equals.
        if (!best || std::pair(unit.star(), unit.level()) > std::pair(best->star(), best->level())) best = &unit;
    }
    return best;
}

std::vector<std::string> worldLinesOf(const tables::Config& cfg, const World& world, const Lord& speaker) {
    std::vector<std::string> lines(kWorldLines.begin(), kWorldLines.end());
    const protocol::RoleData& role = speaker.role();
    if (role.gangid() == 0 && role.level() >= kLevelForGuilds)
        lines.push_back(fmt::format("有没有帮派收人？{}级，天天在线。", role.level()));
    if (role.level() >= 20 && role.level() < 50) lines.push_back(fmt::format("哪位大佬带带，刚到{}级。", role.level()));
    // Only the general whom pride returns is tested, so a five-star one at level 10 yields no line
    // even if a four-star one stands at level 60.
    if (const protocol::GeneralData* best = pride(speaker); best && best->star() >= 4 && best->level() >= 30) {
        const std::string& name = cfg.general.at(best->cfgid()).name;
        lines.push_back(fmt::format("我的{}已经{}星{}级了，谁来比比？", name, best->star(), best->level()));
    }
    if (const Ring* ring = findRing(world, role.roleid()))
        lines.push_back(fmt::format("擂台摆好了，奖池{}万银两，已经守了{}场，欢迎来攻。", ring->money() / 10'000,
                                    ring->killcount()));
    const int rank = rankOf(world, role.roleid());
    if (rank > 0 && rank <= kRanksThatBoast) lines.push_back(fmt::format("竞技场第{}名守着呢，不服来战。", rank));
    // The leader himself is left out, or he would ask for his own line-up.
    if (const Lord* top = lordAtRank(world, 1); top && rank != 1)
        lines.push_back(fmt::format("竞技场第一的{}，阵容能不能分享一下？", top->role().name()));
    for (const CityHold& hold : world.society().cities()) {
        const std::string city = cityName(cfg, hold.cityid());
        if (city.empty()) continue;
        // A hold that nobody challenges has challenger 0, which is also the gangid of a lord
        // without a guild. Without the first test he would declare war on every unchallenged city.
        if (role.gangid() != 0 && hold.challengerid() == role.gangid())
            lines.push_back(fmt::format("我们帮已向{}宣战，今晚谁和我们一起打？", city));
        // The owner is read as a role's id only for class 1; elsewhere the same field is compared
        // with a guild's id.
        if (hold.ownerid() == role.roleid() && cfg.city.at(hold.cityid()).cityClass == 1)
            lines.push_back(fmt::format("{}的{}在我手里，有本事来抢。", cfg.city.at(hold.cityid()).areaName, city));
    }
    return lines;
}

std::vector<std::string> guildLinesOf(const tables::Config& cfg, const World& world, const Guild& guild,
                                      const Lord& speaker, Millis now, Millis utcOffset) {
    std::vector<std::string> lines(kGuildLines.begin(), kGuildLines.end());
    if (const protocol::GeneralData* guard = findUnit(speaker, speaker.guardid())) {
        lines.push_back(fmt::format("军营里我放了{}级的{}驻守，需要的兄弟随便雇。", guard->level(),
                                    cfg.general.at(guard->cfgid()).name));
    }
    if (speaker.guild().prayedon() == dayOf(now, utcOffset)) lines.push_back("今天已经在守护神那里祈过福了。");
    for (int building = 0; building < kBuildings; ++building) {
        const int level = guild.levels(building);
        const int durability = guild.durability(building);
        // Doubling the durability avoids rounding half of an odd top: 2 of 5 counts as below half,
        // while 5 / 2 would round down to 2 and miss it. Exactly half brings no complaint.
        if (level > 0 && durability * 2 < rules::topDurability(level))
            lines.push_back(fmt::format("{}的耐久只剩{}/{}了，谁有材料修一修？", kBuildingNames[building], durability,
                                        rules::topDurability(level)));
    }
    const int hall = guild.levels(0);
    // Rows of cfg.gang run through the levels of one building after another, so past the top level
    // hall + 1 would be the first row of the next building. The level test prevents that.
    if (const tables::GangRow* next = cfg.gang.find(hall + 1); next && hall < kTopBuildingLevel) {
        if (guild.money() >= next->fund) {
            lines.push_back(fmt::format("帮主，资金够了，聚义厅可以升到{}级了。", hall + 1));
        } else {
            lines.push_back(
                fmt::format("聚义厅升{}级还差{}资金，大家多捐一点。", hall + 1, next->fund - guild.money()));
        }
    }
    const int library = guild.levels(kLibrary - 1);
    // The same numbering for a later building: kLibrary counts from 1, hence the minus one, and
    // the final plus one asks for the next level.
    const tables::GangRow* books = cfg.gang.find((kLibrary - 1) * kTopBuildingLevel + library + 1);
    if (books && library < kTopBuildingLevel && guild.wood() < books->wood)
        lines.push_back(fmt::format("谁有多余的木材？藏书楼升级还差{}。", books->wood - guild.wood()));
    if (guild.applications_size() > 0)
        lines.push_back(fmt::format("有{}个人申请入帮，帮主看一下吧。", guild.applications_size()));
    for (const GuildMember& member : guild.members()) {
        const Lord* mate = findRole(world, member.roleid());
        // Comparing pointers works because talk gets its speakers from findRole too. It keeps a
        // newcomer from welcoming himself.
        if (mate && mate != &speaker && member.joinedat() > now - kWelcomeTime)
            lines.push_back(fmt::format("欢迎{}入帮！", mate->role().name()));
    }
    for (const CityHold& hold : world.society().cities()) {
        const std::string city = cityName(cfg, hold.cityid());
        if (city.empty()) continue;
        if (hold.ownerid() == guild.id() && hold.challengerid() != 0) {
            const Guild* challenger = findGuild(world, hold.challengerid());
            if (challenger)
                lines.push_back(fmt::format("{}向我们的{}宣战了，大家准备守城！", challenger->name(), city));
        }
        if (hold.challengerid() == guild.id()) lines.push_back(fmt::format("我们已向{}宣战，今晚一起去打！", city));
        if (hold.ownerid() == speaker.role().roleid() && cfg.city.at(hold.cityid()).cityClass == 1)
            lines.push_back(fmt::format("我占了{}，兄弟们要是路过可以从那儿借道。", city));
    }
    return lines;
}

// The player need not be in the game; being a member is enough.
bool hasPlayer(const World& world, const Guild& guild) {
    return std::ranges::any_of(guild.members(), [&](const GuildMember& member) {
        const Lord* lord = findRole(world, member.roleid());
        return lord && !isServerPlayed(*lord);
    });
}

}  // namespace

void talk(const tables::Config& cfg, World& world, Dice& dice, Millis now, Millis utcOffset) {
    std::vector<const Lord*> lords = serverLords(world);
    std::erase_if(lords, [&](const Lord* lord) { return !isOnline(*lord, now, utcOffset); });
    // With nobody in the game, the dice are not rolled at all.
    if (!lords.empty() && dice.chance(kWorldLineChance)) {
        if (const Lord* speaker = pickSpeaker(world, dice, lords, 0))
            say(world, dice, *speaker, worldLinesOf(cfg, world, *speaker), 0);
    }
    // Only members read a guild's channel, so only guilds with a player hear their mates.
    for (int i = 0; i < world.society().guilds_size(); ++i) {
        const Guild& guild = world.society().guilds(i);
        if (!hasPlayer(world, guild) || !dice.chance(kGuildLineChance)) continue;
        std::vector<const Lord*> mates;
        for (const GuildMember& member : guild.members()) {
            const Lord* lord = findRole(world, member.roleid());
            if (lord && isServerPlayed(*lord) && isOnline(*lord, now, utcOffset)) mates.push_back(lord);
        }
        if (const Lord* speaker = pickSpeaker(world, dice, mates, guild.id()))
            say(world, dice, *speaker, guildLinesOf(cfg, world, guild, *speaker, now, utcOffset), guild.id());
    }
}

// Takes no turns and rolls no dice, so the lord who spoke last may speak again at once.
void tell(World& world, const Lord& speaker, const std::string& line, int gangId) {
    if (!wasSaidLately(world, line, gangId)) addChatLine(world, line, speaker.role().name(), gangId);
}

}  // namespace localserver
