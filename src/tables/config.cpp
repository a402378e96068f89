/*
 * Reads the registered tables one after another, then builds ordered maps from map, area, drop
 * group and guide trigger to pointers into their rows. Lookups by those keys go through the maps,
 * while the others find or scan rows in a single table. Before `load` the maps are empty, and
 * afterwards the rows must stay where they are, because the maps do not own them.
 */
#include "tables/config.h"
#include "tables/limits.h"

#include <algorithm>

namespace tables {
namespace {

constexpr int kUniqueAttribution = 2;

template <class Value>
const Value* findIn(const std::map<int, Value>& index, int key) {
    const auto found = index.find(key);
    return found == index.end() ? nullptr : &found->second;
}

template <class RowType>
void sortById(std::map<int, std::vector<const RowType*>>& index) {
    // The sort is stable, so rows that share an id keep the order in which they were indexed.
    for (auto& [key, rows] : index) std::ranges::stable_sort(rows, {}, &Row::id);
}

// Trims the unused slots at the end of a recipe, where an id of 0 or less means no material: {501,
// 502, 0, 0} gives 2.
int materialCount(const EquipMakeRow& recipe) {
    int count = std::ssize(recipe.items);
    while (count > 0 && recipe.items[count - 1] <= 0) --count;
    return count;
}

}  // namespace

Config::Config() = default;
Config::~Config() = default;

void Config::load(const FileReader& read) {
    if (loaded_) return;
    for (TableBase* table : tables_) table->parse(read(table->fileName()));
    // The indexes store addresses of rows, so they are built only after the last table has been
    // parsed.
    buildIndexes();
    // Set last: if a read or a parse throws, the flag stays false and a later call tries again.
    loaded_ = true;
}

void Config::buildIndexes() {
    for (const CampRow& row : camp) stagesByMap_[row.mapId].push_back(&row);
    sortById(stagesByMap_);
    // Cities are keyed by id within their area, which also gives callers ascending ids without a
    // sort.
    for (const CityRow& row : city) citiesByArea_[row.areaId][row.id] = &row;
    for (const ItemChestRow& row : itemChest) chestGroups_[row.itemAwardId].push_back(&row);
    sortById(chestGroups_);
    for (const GuideRow& row : guide) guidesByTrigger_[row.conditionPid1][row.guideId][row.step] = &row;
}

const Config::Stages* Config::getCampList(int mapId) const {
    return findIn(stagesByMap_, mapId);
}

std::vector<int> Config::getMapList() const {
    std::vector<int> mapIds;
    for (const auto& [mapId, stages] : stagesByMap_) mapIds.push_back(mapId);
    return mapIds;
}

Config::StagePay Config::getCampPay(const CampRow& stage) const {
    constexpr size_t kPayingArmies = 3;
    StagePay pay;
    // Battles past the third add nothing, and a stage with fewer pays for those it has.
    for (size_t round = 0; round < std::min(kPayingArmies, stage.battleList.size()); ++round) {
        const AttributeChestRow& chest = attributeChest.at(army.at(stage.battleList[round]).attributeChest);
        pay.silver += chest.moneyVar1;
        pay.generalExp += chest.petExpVar1;
    }
    return pay;
}

const std::vector<Award>& Config::getSweepAward(const CampRow& stage) const {
    const CampExpRow& awards = campExp.at(stage.chapter());
    return stage.isMainLine() ? awards.award1 : awards.award2;
}

const Config::Cities* Config::getGangCitys(int areaId) const {
    return findIn(citiesByArea_, areaId);
}

std::vector<const ItemChestRow*> Config::getItemChestList(std::string_view groups) const {
    std::vector<const ItemChestRow*> rows;
    for (const std::string_view piece : pieces(groups, ';')) {
        // A piece that is no number or names no group is passed over, while a group named twice
        // gives its rows twice.
        const auto groupId = parseInt(piece);
        const auto* group = groupId ? findIn(chestGroups_, *groupId) : nullptr;
        if (group) rows.insert(rows.end(), group->begin(), group->end());
    }
    return rows;
}

const Config::Guides* Config::getGuideCondInfo(int trigger) const {
    return findIn(guidesByTrigger_, trigger);
}

const ItemRow* Config::getItemCfg(std::int64_t itemId) const {
    // The id is clamped only to choose the table. One beyond `int` lands at an end of the range,
    // where the type is `kNone`, so the result is null.
    switch (itemTypeOf(clampedInt(itemId))) {
        case ItemType::kProp: return prop.find(itemId);
        case ItemType::kEquip: return equip.find(itemId);
        case ItemType::kKit: return kits.find(itemId);
        case ItemType::kNone: break;
    }
    return nullptr;
}

std::optional<std::array<int, 6>> Config::getKitsConditionList(int set) const {
    const auto* row = kitsMeter.findIf([&](const KitsMeterRow& meter) { return meter.type == set; });
    return row ? std::optional(row->conditions) : std::nullopt;
}

std::optional<int> Config::getArmoryByMaterial(int materialId) const {
    // The test for a positive id keeps 0 from matching an empty slot in a level's list.
    const auto* row = armory.findIf([&](const ArmoryRow& level) {
        return materialId > 0 && std::ranges::count(level.materialIds, materialId) > 0;
    });
    return row ? std::optional(row->id) : std::nullopt;
}

bool Config::isGeneralInUnique(int generalId) const {
    // The general's first matching row alone decides; without a row the answer is false.
    const auto* row = dianJiangTai.findIf([&](const DianJiangTaiRow& entry) { return entry.generalId == generalId; });
    return row && row->attribution == kUniqueAttribution;
}

int Config::getMadeMaterialsCount(int productId) const {
    // Rows without materials are passed over here, so a product's count can come from a later row
    // than the one `getEquipMake` returns.
    const auto* row = equipMake.findIf(
        [&](const EquipMakeRow& recipe) { return recipe.equipId == productId && materialCount(recipe) > 0; });
    return row ? materialCount(*row) : 0;
}

const EquipMakeRow* Config::getEquipMake(int productId) const {
    return equipMake.findIf([&](const EquipMakeRow& recipe) { return recipe.equipId == productId; });
}

std::optional<int> Config::getScrapProduct(int itemId) const {
    // Only the first material of a recipe is compared, so an item used in a later slot finds
    // nothing by it.
    const auto* row = equipMake.findIf([&](const EquipMakeRow& recipe) { return recipe.items[0] == itemId; });
    return row ? std::optional(row->equipId) : std::nullopt;
}

std::vector<int> Config::getWayList(int itemId) const {
    std::vector<int> ways;
    // The scan goes on after a match, so with several rows for an item the last one's ways are
    // returned.
    for (const AccessRow& row : access) {
        if (row.item == itemId) ways = row.access;
    }
    return ways;
}

double Config::getGangPersonalCityCost(const CityRow& county) {
    // The price follows the entry whose id equals the county's `type`, wherever it stands in the
    // list; without such an entry the cost is 0.
    const auto produce = std::ranges::find(county.adware, county.type, &Award::id);
    if (produce == county.adware.end()) return 0;
    // Two of an item cost 2 * 4000 * 0.3 = 2400 silver, and 10000 silver costs 3000.
    return produce->amount * (isCurrency(produce->id) ? 1 : kItemWorthInSilver) * kCountyShareOfProduce;
}

int Config::getTopVip() const {
    int top = 0;
    for (const VipRow& row : vip) top = std::max(top, row.id);
    return top;
}

int Config::getPost(std::int64_t tokens) const {
    int post = 0;
    for (int next = 1; next <= kTopPost; ++next) {
        // A post that the tables lack is no step of the ladder.
        const PositionRow* row = positions.find(next);
        if (!row) continue;
        // The climb ends at the first post out of reach, so requirements must rise with the post.
        // If posts 1 and 2 ask for 100 and 300 tokens, 250 tokens earn post 1.
        if (row->require > tokens) break;
        post = next;
    }
    return post;
}

}  // namespace tables
