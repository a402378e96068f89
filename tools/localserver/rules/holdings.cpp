/*
 * Keeps a lord's currencies, bag, roster and mail behind one set of calls keyed by id. `amountOf`
 * and `setAmount` send an id to a field of the role data, to the guild contribution or to the bag,
 * and `grant` and `spend` build on them. Units take their own path through `addUnit`, which turns
 * a second copy of a general into souls by calling `grant` again. Experience goes through
 * `riseInLevel`, shared by lords and generals, and new things take their ids from `nextId`.
 */
#include "localserver/rules/holdings.h"

#include "localserver/rules/refusal.h"

namespace localserver {
namespace {

using protocol::RoleData;

// The ceiling that `cappedSum` puts on whatever is gained; the excess is lost.
constexpr int kMostOfAnything = 999'999'999;
constexpr int kStaminaPerLevelUp = 20;
// Souls for a general he already has, indexed by star less one: a three-star general brings 30.
constexpr std::array kSoulsOfStar = {7, 18, 30, 60, 120};

/// A currency that is a plain field of the snapshot.
struct Purse {
    // The getter and setter are member pointers, so that a new currency of this sort needs only a
    // row in `kPurses`. `lack` is the refusal code when he holds too little.
    int id;
    std::int64_t (RoleData::*get)() const;
    void (RoleData::*set)(std::int64_t);
    const char* lack;
};

constexpr Purse kPurses[] = {
    {tables::kSilver, &RoleData::copper, &RoleData::set_copper, "COPPER_NOT_ENOUGH"},
    {tables::kIngots, &RoleData::gold, &RoleData::set_gold, "GOLD_NOT_ENOUGH"},
    {tables::kWarMerit, &RoleData::prestige, &RoleData::set_prestige, "PRESTIGE_NOT_ENOUGH"},
    {tables::kExperience, &RoleData::exp, &RoleData::set_exp, "LEVEL_NOT_REACH"},
    {tables::kStamina, &RoleData::physical, &RoleData::set_physical, "PHYSICAL_NOT_ENOUGH"},
    {tables::kPoints, &RoleData::integral, &RoleData::set_integral, "INTEGRAL_NOT_ENOUGH"},
};

const Purse* findPurse(int id) {
    const Purse* purse = std::ranges::find(kPurses, id, &Purse::id);
    return purse == std::end(kPurses) ? nullptr : purse;
}

const char* lackOf(int id) {
    if (const Purse* purse = findPurse(id)) return purse->lack;
    return id == tables::kGuildContribution ? "GANG_CONTRIBUTION_NOT_ENOUGH" : "ITEM_AMOUNT_NOT_ENOUGH";
}

// Holding 999,999,000 and gaining 5,000 leaves 999,999,999.
std::int64_t cappedSum(std::int64_t held, std::int64_t gain) {
    return std::min<std::int64_t>(held + gain, kMostOfAnything);
}

// The bag keeps no empty stacks: an amount of 0 removes the entry, and 0 of an item he lacks adds
// none. A stack keeps its id while its amount changes.
void setItemAmount(Lord& lord, int cfgId, std::int64_t amount) {
    auto& items = *lord.mutable_role()->mutable_bagdata()->mutable_items();
    const auto held = std::ranges::find(items, cfgId, &protocol::ItemData::cfgid);
    if (held != items.end()) {
        held->set_amount(amount);
        if (amount == 0) items.erase(held);
    } else if (amount > 0) {
        protocol::ItemData& item = *items.Add();
        item.set_id(nextId(lord));
        item.set_type(static_cast<int>(tables::itemTypeOf(cfgId)));
        item.set_cfgid(cfgId);
        item.set_amount(amount);
    }
}

void setAmount(Lord& lord, int id, std::int64_t amount) {
    // Purses are tried first, then the contribution; any other id lands in the bag, so callers
    // must have checked that it is known.
    if (const Purse* purse = findPurse(id)) return (lord.mutable_role()->*purse->set)(amount);
    if (id == tables::kGuildContribution) return lord.set_contribution(static_cast<int>(amount));
    setItemAmount(lord, id, amount);
}

/// Whether experience that only equals the next level's need already raises the level.
enum class AtTheNeed { Rises, Stays };

/// Turns the experience of a lord or a general into levels, up to `cap`. Returns how many.
template <class Learner>
std::int64_t riseInLevel(const tables::Config& cfg, Learner& learner, int tables::ExpRow::*need, int cap,
                         AtTheNeed atTheNeed) {
    const std::int64_t before = learner.level();
    const auto nextNeed = [&] {
        // The row of the next level holds the need for reaching it. At the top level there is no
        // next row, and the need is 0.
        return learner.level() < tables::kTopLevel ? cfg.exp.at(learner.level() + 1).*need : 0;
    };
    const auto rises = [&] {
        return atTheNeed == AtTheNeed::Rises ? learner.exp() >= nextNeed() : learner.exp() > nextNeed();
    };
    // With needs of 100 and then 150, 260 experience pays for the first level, leaves 160, pays
    // for the second and leaves 10.
    while (learner.level() < cap && rises()) {
        // Must come before the level is raised, because `nextNeed` reads the current level.
        learner.set_exp(learner.exp() - nextNeed());
        learner.set_level(learner.level() + 1);
    }
    // Has an effect only where the cap stopped the climb: the bar stays full at the next need, and
    // at the top level it drops to 0.
    learner.set_exp(std::min<std::int64_t>(learner.exp(), nextNeed()));
    return learner.level() - before;
}

}  // namespace

int nextId(Lord& lord) {
    // The counter only rises, so an id is not given twice, even after its thing is gone. `addLord`
    // sets where it starts.
    lord.set_lastid(lord.lastid() + 1);
    return lord.lastid();
}

std::int64_t amountOf(const Lord& lord, int id) {
    if (const Purse* purse = findPurse(id)) return (lord.role().*purse->get)();
    if (id == tables::kGuildContribution) return lord.contribution();
    const auto& items = lord.role().bagdata().items();
    const auto held = std::ranges::find(items, id, &protocol::ItemData::cfgid);
    return held == items.end() ? 0 : held->amount();
}

void grant(const tables::Config& cfg, Lord& lord, tables::Award award) {
    require(award.amount >= 0, "NUM_WRONG");
    if (tables::isUnit(award.id)) {
        // One at a time, because the first copy changes what the next one does: three of a general
        // he lacks give the general and two lots of souls.
        for (std::int64_t i = 0; i < award.amount; ++i) addUnit(cfg, lord, award.id);
        return;
    }
    // Checked before anything is written, so that an unknown id cannot become an item in the bag.
    require(findPurse(award.id) || award.id == tables::kGuildContribution || cfg.getItemCfg(award.id),
            "CONFIGURE_ERROR");
    setAmount(lord, award.id, cappedSum(amountOf(lord, award.id), award.amount));
    if (award.id == tables::kExperience) {
        // The experience is already in his purse here and is turned into levels. Two levels bring
        // 40 stamina, which may lift him above his stamina cap, since `grant` heeds only the
        // general ceiling.
        const std::int64_t levels =
            riseInLevel(cfg, *lord.mutable_role(), &tables::ExpRow::playerExp, tables::kTopLevel, AtTheNeed::Rises);
        grant(cfg, lord, {tables::kStamina, levels * kStaminaPerLevelUp});
    }
}

void grant(const tables::Config& cfg, Lord& lord, const std::vector<tables::Award>& awards) {
    for (const tables::Award award : awards) grant(cfg, lord, award);
}

void spend(Lord& lord, tables::Award cost) {
    // A negative cost would otherwise pass the next check and add to what he holds.
    require(cost.amount >= 0, "NUM_WRONG");
    const std::int64_t held = amountOf(lord, cost.id);
    require(held >= cost.amount, lackOf(cost.id));
    setAmount(lord, cost.id, held - cost.amount);
}

protocol::GeneralData* addUnit(const tables::Config& cfg, Lord& lord, int cfgId) {
    auto& roster = *lord.mutable_role()->mutable_generalsdata();
    const tables::MaterialRow* machine = cfg.material.find(cfgId);
    const tables::GeneralRow* general = machine ? nullptr : &cfg.general.at(cfgId);
    // Only generals are unique in the roster; machines of one kind may stand there many times
    // over.
    if (general && std::ranges::count(roster, cfgId, &protocol::GeneralData::cfgid) > 0) {
        grant(cfg, lord, {general->upItem, kSoulsOfStar.at(general->star - 1)});
        return nullptr;
    }
    protocol::GeneralData& unit = *roster.Add();
    unit.set_id(nextId(lord));
    unit.set_cfgid(cfgId);
    unit.set_type(static_cast<int>(general ? tables::UnitType::kGeneral : tables::UnitType::kMachine));
    unit.set_name(general ? general->name : machine->name);
    unit.set_level(general ? 1 : machine->level);
    // Two machine levels share a star: levels 1 and 2 give one star, level 5 gives three.
    unit.set_star(general ? general->star : (machine->level + 1) / 2);
    return &unit;
}

const protocol::GeneralData* findUnit(const Lord& lord, int unitId) {
    const auto& roster = lord.role().generalsdata();
    const auto found = std::ranges::find(roster, unitId, &protocol::GeneralData::id);
    return found == roster.end() ? nullptr : &*found;
}

const protocol::GeneralData& unitOf(const Lord& lord, int unitId) {
    const protocol::GeneralData* unit = findUnit(lord, unitId);
    require(unit, "GENERAL_NOT_FOUND");
    return *unit;
}

protocol::GeneralData& unitOf(Lord& lord, int unitId) {
    // `std::as_const` picks the const overload; without it the function would call itself forever.
    // The cast is sound because the lord passed in is not const.
    return const_cast<protocol::GeneralData&>(unitOf(std::as_const(lord), unitId));
}

// The cap on his level is the lord's own level or `kFreeGeneralLevel`, whichever is higher.
void grantGeneralExp(const tables::Config& cfg, const Lord& lord, protocol::GeneralData& general, std::int64_t exp) {
    require(exp >= 0, "NUM_WRONG");
    if (general.type() != static_cast<int>(tables::UnitType::kGeneral)) return;
    general.set_exp(cappedSum(general.exp(), exp));
    // As the pills' preview shows it: a general whose experience only equals the need stays at his level.
    riseInLevel(cfg, general, &tables::ExpRow::generalExp,
                std::max(tables::clampedInt(lord.role().level()), tables::kFreeGeneralLevel), AtTheNeed::Stays);
}

// The reward is only stored as text here; nothing is granted by sending.
void sendMail(Lord& lord, Millis now, const std::string& title, const std::string& content, const std::string& reward) {
    protocol::MailData& mail = *lord.mutable_role()->add_maildata();
    mail.set_id(nextId(lord));
    mail.set_type(1);
    mail.set_sendername("系统");
    mail.set_sendtime(now / kSecond);
    mail.set_title(title);
    mail.set_content(content);
    mail.set_reward(reward);
}

}  // namespace localserver
