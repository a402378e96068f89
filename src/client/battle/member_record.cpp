/*
 * Turns the line-up of a battle message into records that the battle can build its units from.
 * Each side's members are sorted, matched with their table rows, checked and given a starting
 * place; summons are read along with their master. Members with no row, no model or unusable
 * attributes are logged and left out, while smaller defects such as missing hit points are mended.
 * The check for real numbers has to come before the attributes are read, because the comparisons
 * and clamps there rely on it.
 */
#include "client/battle/member_record.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "proto/battle_data.pb.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using protocol::BattleMemberData;

/// Column and row of each slot, in grid cells behind the side's edge of the field.
constexpr std::array<Vec2, 5> startGrid = {{{0, 22}, {8, 15}, {16, 20}, {24, 24}, {32, 17.5}}};
// The generaltype whose cfgid is looked up among the generals; for other values it belongs to the
// material table.
constexpr int kGeneral = 1;
constexpr double kUsualActionPeriod = 2;
/// Far beyond any real attribute, and far below what overflows in a formula.
constexpr double kLargestAttribute = 1e12;

// Walks through the message by reflection, so a newly added attribute is checked too. GetDouble
// demands that each field is a singular double; a field of another type would break this.
bool hasOnlyRealNumbers(const protocol::AttributeData& data) {
    const auto* fields = data.GetDescriptor();
    for (int i = 0; i < fields->field_count(); ++i) {
        // Written as a negated "at most", because comparisons with NaN are false: "greater than"
        // would let NaN through, while this form rejects it along with infinity.
        if (!(std::abs(data.GetReflection()->GetDouble(data, fields->field(i))) <= kLargestAttribute)) return false;
    }
    return true;
}

// Mends values that the battle divides by or uses as a duration. hp is put right before curHp,
// since std::clamp needs a lower bound that is not above the upper one.
Attributes readAttributes(const BattleMemberData& member) {
    Attributes attr = toAttributes(member.attributedata());
    if (attr.hp <= 0) {
        cclog("battle member %d has no hit points", member.cfgid());
        attr.hp = 1;
    }
    if (attr.atkSpeed <= 0) {
        cclog("battle member %d has no action period", member.cfgid());
        attr.atkSpeed = kUsualActionPeriod;
    }
    attr.curHp = std::clamp(attr.curHp, 0.0, attr.hp);
    attr.curMp = std::clamp(attr.curMp, 0.0, kPowerFull);
    return attr;
}

// A skill that is not learned or not in the table becomes an empty entry instead of an error.
SkillEntry readSkill(const protocol::SkillData& skill) {
    if (skill.skilllevel() <= 0) return {};
    const int id = tables::clampedInt(skill.cfgskillid());
    if (cfg().skill.find(id)) return {id, tables::clampedInt(skill.skilllevel()), skill.isactive()};
    cclog("battle skill %d has no row", skill.cfgskillid());
    return {};
}

/// What a member's row adds to its record.
struct Build {
    int type;
    int icon;
    int range;
};

// Monsters, generals and other units live in separate tables. Without a row the result is empty,
// and readMember then leaves the member out.
std::optional<Build> buildOf(const BattleMemberData& member, bool isMonster) {
    if (isMonster) {
        const tables::MonsterRow* row = cfg().monster.find(tables::clampedInt(member.cfgid()));
        return row ? std::optional(Build{row->type, row->figure, row->att_distance}) : std::nullopt;
    }
    const int cfgId = tables::clampedInt(member.cfgid());
    const tables::UnitRow* row = cfg().general.find(cfgId);
    if (member.generaltype() != kGeneral) row = cfg().material.find(cfgId);
    return row ? std::optional(Build{row->type, row->icon, row->att_distance}) : std::nullopt;
}

std::optional<MemberRecord> readMember(const BattleMemberData& member, std::optional<Build> build) {
    if (!build || !cfg().height.find(build->icon) || !hasOnlyRealNumbers(member.attributedata())) {
        cclog("battle member %d is left out: it has no row, no model or broken attributes", member.cfgid());
        return {};
    }
    MemberRecord record{.id = member.id(),
                        .cfgId = tables::clampedInt(member.cfgid()),
                        .icon = build->icon,
                        .name = member.name(),
                        .level = tables::clampedInt(member.level()),
                        .type = build->type,
                        .range = static_cast<double>(build->range),
                        .cast = member.cast(),
                        .attr = readAttributes(member)};
    // An absent star stays unset, which is not the same as 0: buildHead fills it in later from the
    // general's row.
    if (member.has_star()) record.star = tables::clampedInt(member.star());
    // Empty entries are added as well, so the skills after them keep their places in the list.
    for (const protocol::SkillData& skill : member.skilldata()) record.skillData.push_back(readSkill(skill));
    const auto& usedSkill = member.passthroughdata().usedskill();
    record.usedSkill.assign(usedSkill.begin(), usedSkill.end());
    return record;
}

// Type and figure come from the message, range and casting order from the monster's row. With no
// row, readMember is called without a build, so that it logs the loss and returns nothing.
std::optional<MemberRecord> readSummon(const BattleMemberData& summon) {
    const tables::MonsterRow* row = cfg().monster.find(tables::clampedInt(summon.cfgid()));
    if (!row) return readMember(summon, {});
    const Build build{tables::clampedInt(summon.generaltype()), tables::clampedInt(summon.figure()), row->att_distance};
    auto record = readMember(summon, build);
    if (record) record->cast = row->cast;
    return record;
}

// Both sides begin outside the screen, mirrored. A cell with x = 8 puts an attacker 8 grid widths
// left of the field and a defender as far beyond its right edge. at() demands a slot below five.
Vec2 startOf(Side side, size_t slot) {
    const Vec2 cell = startGrid.at(slot);
    const double behind = cell.x * MAP_GRID_WIDTH;
    return {side == SIDE_ATTACK ? -behind : engine::kDesignSize.width + behind, cell.y * MAP_GRID_HEIGHT};
}

}  // namespace

std::vector<MemberRecord> readLineUp(const LineUp& members, Side side, Type type) {
    std::vector<const BattleMemberData*> sorted(members.pointer_begin(), members.pointer_end());
    // Stable, so members with the same sort value keep the order of the message.
    std::ranges::stable_sort(sorted, {}, &BattleMemberData::sort);

    std::vector<MemberRecord> records;
    for (const BattleMemberData* member : sorted) {
        // Counts the records kept, not the members seen: if the second of six is left out, the
        // sixth still gets the last place.
        if (records.size() == startGrid.size()) {
            cclog("a line-up of %d is cut to its first five", members.size());
            break;
        }
        auto record = readMember(*member, buildOf(*member, side == SIDE_DEFEND && type == BATTLE_TYPE_PVE));
        if (!record) continue;
        for (const BattleMemberData& entry : member->derivative()) {
            if (auto summon = readSummon(entry)) record->derivative.push_back(std::move(*summon));
        }
        record->side = side;
        // Locations count from 1 and slots from 0. Both are taken from the size before the record
        // is added, so members left out leave no gap.
        record->location = static_cast<int>(records.size()) + 1;
        record->position = startOf(side, records.size());
        records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace morvex
