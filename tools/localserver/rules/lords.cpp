/*
 * Creates lords, finds them, brings them up to date and builds the role data sent to the client.
 * `addLord` sets up the id range and the stamina clock before it hands out the first units, goods
 * and mail. `catchUp` settles stamina and the change of day in the stored lord, while `snapshotOf`
 * works on a copy and so leaves him unchanged. Both then pass through the table of features, each
 * of which adds its own part.
 */
#include "localserver/rules/lords.h"

#include "localserver/rules/features.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/units.h"
#include "tables/limits.h"

namespace localserver {
namespace {

/// The client takes smaller ids for opponents that the server plays.
constexpr int kFirstRoleId = 1'000'001;
/// Each lord numbers his things in a range of his own, so that two in one fight never share an id.
constexpr int kIdsPerLord = 100'000;
// The second lord counts from 10,100,000, so his first thing is 10,100,001.
constexpr int kFirstThingId = 10'000'000;
constexpr std::array kFoundingGenerals = {1004, 1018, 1011};
constexpr std::array kCompanions = {1001, 1019};

void regainStamina(Lord& lord, Millis now) {
    // Whole periods only. The last line moves the count on by the points gained, so a started
    // period is not lost: after two and a half periods he gains 2 and keeps the half.
    const Millis points = (now - lord.staminacountedto()) / kStaminaPeriod;
    // Zero or less when grants have filled him to the cap or beyond. The gain is then 0, and what
    // he has above the cap stays.
    const int missing = staminaCap(lord) - lord.role().physical();
    const int gain = static_cast<int>(std::max<Millis>(0, std::min<Millis>(points, missing)));
    lord.mutable_role()->set_physical(lord.role().physical() + gain);
    // Time spent at the cap is not saved up, and a clock that was set back starts the count again.
    const bool restarts = gain >= missing || now < lord.staminacountedto();
    lord.set_staminacountedto(restarts ? now : lord.staminacountedto() + gain * kStaminaPeriod);
}

void beginDay(const tables::Config& cfg, protocol::RoleData& role) {
    role.clear_buyphycount();
    role.clear_buysilvercount();
    role.clear_buypestigecount();
    role.clear_gangcitybattlecount();
    role.clear_signcount();
    role.clear_signexcount();
    role.clear_ispray();
    for (protocol::CampData& record : *role.mutable_campdata()) {
        // A record whose stage is not in the tables keeps its old count.
        if (const tables::CampRow* stage = cfg.camp.find(record.id())) record.set_leftcount(stage->dailyFights());
    }
}

int secondsUntil(Millis time, Millis now) {
    // Whole seconds, rounded down, and at most one day. With 999 ms left this gives 0, and
    // `snapshotOf` then shows the shop as closed.
    return static_cast<int>(std::clamp<Millis>(time - now, 0, kDay) / kSecond);
}

}  // namespace

const Lord* findLord(const World& world, const std::string& passport) {
    const auto found =
        std::ranges::find_if(world.lords(), [&](const Lord& lord) { return lord.role().passport() == passport; });
    return found == world.lords().end() ? nullptr : &*found;
}

Lord* findLord(World& world, const std::string& passport) {
    // The cast is sound because the world passed in is not const; null passes through.
    return const_cast<Lord*>(findLord(std::as_const(world), passport));
}

bool isNameTaken(const World& world, const std::string& name) {
    return std::ranges::any_of(world.lords(), [&](const Lord& lord) { return lord.role().name() == name; });
}

Lord& addLord(const tables::Config& cfg, World& world, const std::string& passport, const std::string& name, int figure,
              Millis now) {
    // All refusals come before the lord is added, so that a failed request leaves the world as it
    // was.
    require(!findLord(world, passport), "ROLE_ALREADY_CREATED");
    require(!isNameTaken(world, name), "ROLE_NAME_EXIST");
    // The client sends a figure, which is matched against the icons of the founding generals; the
    // general found joins him below.
    const auto chosen = std::ranges::find(kFoundingGenerals, figure, [&](int id) { return cfg.general.at(id).icon; });
    require(chosen != kFoundingGenerals.end(), "ROLE_CREATE_FAIELD");

    // Role ids and id ranges follow from the count of lords, so they stay distinct only while
    // lords are appended and never removed.
    const int number = world.lords_size();
    Lord& lord = *world.add_lords();
    // Must be set before the first unit, item or mail, which all draw on `nextId`.
    lord.set_lastid(kFirstThingId + number * kIdsPerLord);
    lord.set_staminacountedto(now);
    protocol::RoleData& role = *lord.mutable_role();
    role.set_roleid(kFirstRoleId + number);
    role.set_passport(passport);
    role.set_name(name);
    role.set_figure(figure);
    role.set_level(1);
    role.set_materiallevel(1);
    role.set_ismusicopen(true);
    role.set_issoundopen(true);
    // One zero for each equipment part, so that the list can be read by part from the start.
    role.mutable_unseallevel()->Resize(tables::kEquipParts, 0);

    addUnit(cfg, lord, *chosen);
    for (const int companion : kCompanions) addUnit(cfg, lord, companion);
    // The cap follows from his level, which therefore has to be set by now.
    grant(cfg, lord, {{tables::kSilver, 10000}, {tables::kIngots, 100}, {tables::kStamina, staminaCap(lord)}});
    sendMail(lord, now, "欢迎主公", "乱世已至，愿主公广纳良将，早成大业。薄礼一份，还请笑纳。", "2,100;10019,1");
    return lord;
}

int staminaCap(const Lord& lord) {
    return tables::staminaCap(lord.role().level());
}

void catchUp(const tables::Config& cfg, Lord& lord, Millis now, Millis utcOffset) {
    regainStamina(lord, now);
    // The number of the local day: with an offset of eight hours, 17:00 UTC already belongs to the
    // next one.
    const int today = static_cast<int>((now + utcOffset) / kDay);
    // A lord without a stored day is new and only gets today's stamp. Any other day, even an
    // earlier one after the clock was set back, starts the counts again; several missed days do so
    // once.
    if (lord.has_day() && today != lord.day()) {
        beginDay(cfg, *lord.mutable_role());
        for (const Feature* feature : kFeatures) feature->beginDay(cfg, lord);
    }
    lord.set_day(today);
}

protocol::RoleData snapshotOf(const tables::Config& cfg, const Lord& lord, Millis now) {
    protocol::RoleData role = lord.role();
    int power = 0;
    for (protocol::GeneralData& unit : *role.mutable_generalsdata()) {
        // Units are described from the stored lord, not from the copy that is being changed, so
        // the order of the roster does not matter.
        unit = describeUnit(cfg, lord, std::move(unit));
        power += unit.power();
    }
    role.set_power(power);
    role.set_shop2cooldown(secondsUntil(lord.shop2closesat(), now));
    role.set_isshop2open(role.shop2cooldown() > 0);
    role.set_shop3cooldown(secondsUntil(lord.shop3closesat(), now));
    role.set_isshop3open(role.shop3cooldown() > 0);
    // Runs last, so that a feature finds power and shop times already filled in.
    for (const Feature* feature : kFeatures) feature->describe(cfg, lord, now, role);
    return role;
}

}  // namespace localserver
