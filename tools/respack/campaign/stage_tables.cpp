// Each stage becomes its row, three armies with their leaders and their pay, and a drop group.
#include <fmt/format.h>

#include "respack/campaign/campaign_tables.h"
#include "respack/campaign/chapters.h"

namespace respack {
namespace {

constexpr int kRounds = 3;
constexpr int kSkillSlots = 4;
/// As with a lord's generals, slot n opens at n times this level.
constexpr int kLevelsPerSkill = 15;

/// A value of a stage that climbs from the first to the second number of `range` along the chapter.
int along(const Json& range, const Stage& stage) {
    // Rounds to the nearest whole number, halves upwards for positive values: from 10 to 20 at
    // progress 0.25 gives 12.5 and so 13.
    return static_cast<int>(
        std::lround(std::lerp(range.at(0).get<double>(), range.at(1).get<double>(), stage.progress)));
}

// Gathers all rows in memory and writes them at the end. The turns at the pools and the count of
// stages per item run on from chapter to chapter, so one object must take all chapters, in order.
class StageTables {
public:
    explicit StageTables(Sources& sources)
        : rules_(sources.readJson("campaign/rules.json")), generals_(sources.readJson("tables/cfg_general.json")) {
        // The rows kept by hand go in first: soldiers are looked up among them, and a generated
        // row that repeats one of their ids is caught. A table without such a file starts empty.
        for (const std::string_view name : kCampaignTables) {
            const std::string file = fmt::format("tables/{}.json", name);
            tables_[std::string(name)] = sources.exists(file) ? sources.readJson(file) : Json::object();
        }
    }

    void addChapter(const Chapter& chapter) {
        const auto pills = [&](int count) { return fmt::format("{},{}", chapter.source.at("pill").get<int>(), count); };
        addRow("cfg_camp_exp", chapter.number, {{"award1", pills(1)}, {"award2", pills(2)}});
        for (const Stage& stage : chapter.stages) within(stage.name, [&] { addStage(chapter, stage); });
    }

    void write(Workshop& workshop) const {
        for (const auto& [name, table] : tables_) workshop.write("cfg/" + name + ".json", table.dump());
    }

private:
    void addRow(const std::string& table, int id, Json row) {
        // Also replaces the id that a captain or a common boss brings along from the soldier's row
        // he was copied from.
        row["id"] = id;
        // emplace leaves an existing row alone and reports it, so a clash stops the run instead of
        // losing a row.
        if (!tables_.at(table).emplace(std::to_string(id), std::move(row)).second)
            throw std::runtime_error(fmt::format("{} has a row {} already", table, id));
    }

    const Json& kindOf(const Stage& stage) const { return rules_.at("kinds").at(stage.type - 1); }

    void addStage(const Chapter& chapter, const Stage& stage) {
        // Fractions are dropped: chapter 3 with a factor of 1.5 asks for 13, not 13.5.
        const int energy = static_cast<int>((6 + chapter.number) * kindOf(stage).at("energy").get<double>());
        std::vector<int> armies;
        for (int round = 1; round <= kRounds; ++round) armies.push_back(addArmy(chapter, stage, round, energy));
        addDrops(chapter, stage);
        // For stage 100203 the lists name armies 1002031 to 1002033, and the first award is looked
        // up under "3", its place in the chapter; without an entry it is empty.
        addRow("cfg_camp", stage.id,
               {{"mapId", chapter.mapId()},
                {"mapName", chapter.source.at("name")},
                {"battleName", stage.name},
                {"description", stage.description},
                {"battleType", stage.type},
                {"head", stage.hasGeneral() ? stage.boss : 0},
                {"requireBattle", stage.prerequisite},
                {"openLevel", chapter.source.at("openLevel")},
                {"energy", energy},
                {"battleList", fmt::format("{}", fmt::join(armies, ";"))},
                {"battleList1", fmt::format("{}", fmt::join(armies, ","))},
                {"battleList2", fmt::format("{}", fmt::join(armies, ","))},
                {"battlefield", stage.battlefield},
                {"firstAward", chapter.source.at("firstAwards").value(std::to_string(stage.id % 100), "")}});
    }

    /// The army, its leader and its pay share one id.
    int addArmy(const Chapter& chapter, const Stage& stage, int round, int energy) {
        const int id = stage.id * 10 + round;
        const int level = along(chapter.source.at("foeLevels"), stage) + kindOf(stage).at("levels").get<int>();
        const Json& troops = chapter.source.at("troops");
        // The troops rotate with stage, round and place, so neighbouring armies start with
        // different soldiers. Place 0 is the captain's kind, and the followers count from 1,
        // beginning again when there are more of them than kinds.
        const auto troop = [&](int place) { return troops.at((stage.id + round + place) % troops.size()).get<int>(); };
        const int count = along(chapter.source.at("followers"), stage);
        std::vector<std::string> members;
        for (int place = 1; place <= count; ++place) members.push_back(fmt::format("{},{}", troop(place), level));

        // Only the last round is led by the stage's boss.
        Json leader = round == kRounds ? bossOf(stage, level) : captainOf(troop(0));
        // The same drop group for all three leaders; addDrops writes its rows under this stage id.
        leader["itemChest"] = std::to_string(stage.id);
        addRow("cfg_army", id,
               {{"name", leader.at("name")},
                {"figure", leader.at("figure")},
                {"count", count},
                {"npcIds", fmt::format("{}", fmt::join(members, ";"))},
                {"bossId", fmt::format("{},{}", id, level)},
                {"attributeChest", id}});
        // Comes after the army's row, which still reads the leader's name and figure before he is
        // moved away.
        addRow("cfg_monster", id, std::move(leader));

        // A point of stamina teaches a general about as much as keeps him level with his lord, who grows along the
        // chapter.
        const int lordLevel = along(chapter.source.at("payLevels"), stage);
        // Energy 13, a lord of level 20 and round 2 give 13 * 30 * 2 = 780 money and 13 * 28 * 2 /
        // 4 = 182 experience. Dividing last drops a fraction only once.
        addRow(
            "cfg_attribute_chest", id,
            {{"moneyVar1", energy * (10 + lordLevel) * round}, {"petExpVar1", energy * (lordLevel + 8) * round / 4}});
        return id;
    }

    Json captainOf(int soldierId) const {
        Json captain = tables_.at("cfg_monster").at(std::to_string(soldierId));
        captain["name"] = captain.at("name").get<std::string>() + "头目";
        return captain;
    }

    Json bossOf(const Stage& stage, int level) const {
        Json boss = stage.hasGeneral() ? monsterLike(generals_.at(std::to_string(stage.boss)), level)
                                       : tables_.at("cfg_monster").at(std::to_string(stage.boss));
        if (!stage.hasGeneral()) boss.update({{"name", stage.bossName}, {"quality", 2}});
        // Applied last, so that the rules for bosses of his type, counted from 1, win over what
        // his own row says.
        boss.update(rules_.at("bosses").at(boss.at("type").get<int>() - 1));
        return boss;
    }

    static Json monsterLike(const Json& general, int level) {
        Json monster = {{"figure", general.at("icon")}, {"quality", std::max(2, general.at("star").get<int>())}};
        for (const char* field : {"name", "type", "sort", "att_distance", "atkSpeed"})
            monster[field] = general.at(field);
        std::string cast = general.at("cast");
        // Slots count from 0 and the first is open from the start. At level 20 the second is open
        // too, and the others wait for 30 and 45.
        for (int slot = 0; slot < kSkillSlots; ++slot) {
            const std::string field = fmt::format("skill{}", slot + 1);
            if (level >= slot * kLevelsPerSkill) {
                monster[field] = general.at(field);
            } else {
                // A closed slot's turn in the cast order goes to the first skill, so "0123"
                // becomes "0100" at level 20. Without this the order would name skills that the
                // monster lacks.
                std::ranges::replace(cast, static_cast<char>('0' + slot), '0');
            }
        }
        monster["cast"] = cast;
        return monster;
    }

    /// Stages take turns at the items of a pool, so that each can be found somewhere.
    int nextOf(const std::string& pool, const Chapter& chapter, const Stage& stage) {
        // Needs a general as boss, since a soldier's id is not looked up among the generals'
        // souls.
        if (pool == "soul") return generals_.at(std::to_string(stage.boss)).at("upItem");
        const Json& tiers = rules_.at("pools").at(pool);
        // Tiers count from 1, and a chapter beyond the last tier stays at it: tier 5 of a pool
        // with three uses index 2.
        const size_t tier = std::min(chapter.source.at("tier").get<size_t>(), tiers.size()) - 1;
        return tiers[tier].at(turns_[{pool, tier}]++ % tiers[tier].size());
    }

    void addDrops(const Chapter& chapter, const Stage& stage) {
        // Leaves ten ids to a stage. An eleventh drop would take the first id of the stage after
        // it, and addRow would throw.
        int rowId = stage.id * 10;
        for (const Json& entry : kindOf(stage).at("drops")) {
            const int item = nextOf(entry.at(0), chapter, stage);
            addRow("cfg_item_chest", ++rowId,
                   {{"itemAwardId", stage.id},
                    {"type", item / 10000},
                    {"itemId", item},
                    {"amount", 1},
                    {"rate", entry.at(1)}});
            addWay(item, stage.id);
        }
    }

    /// The ways to get an item name the first few stages that drop it.
    void addWay(int item, int stageId) {
        constexpr int kStagesNamed = 3;
        // Counts each drop, so from the fourth on nothing is added.
        if (++stagesOfItem_[item] > kStagesNamed) return;
        // Searched by item, not by key, so that a row kept by hand under another id is extended
        // rather than doubled.
        for (Json& row : tables_.at("cfg_access")) {
            if (row.at("item") != item) continue;
            row["access"] = fmt::format("{};{}", row.at("access").get<std::string>(), stageId);
            return;
        }
        addRow("cfg_access", item, {{"item", item}, {"access", std::to_string(stageId)}});
    }

    Json rules_;
    Json generals_;
    std::map<std::string, Json> tables_;
    std::map<std::pair<std::string, size_t>, size_t> turns_;
    std::map<int, int> stagesOfItem_;
};

}  // namespace

void writeTables(Workshop& workshop, const std::vector<Chapter>& chapters) {
    StageTables tables(workshop);
    for (const Chapter& chapter : chapters) tables.addChapter(chapter);
    // Written only after all chapters have been added, so an error in any stage leaves no table
    // half done.
    tables.write(workshop);
}

}  // namespace respack
