// All configuration tables, the indexes over them and the lookups.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "tables/ids.h"
#include "tables/rows/arena.h"
#include "tables/rows/battle.h"
#include "tables/rows/campaign.h"
#include "tables/rows/generals.h"
#include "tables/rows/guide.h"
#include "tables/rows/guild.h"
#include "tables/rows/items.h"
#include "tables/rows/lord.h"
#include "tables/table.h"

namespace tables {

/// Gives the whole text of a resource such as "cfg/cfg_general.json", or throws.
using FileReader = std::function<std::string(const std::string& name)>;

class Config {
    std::vector<TableBase*> tables_;

public:
    using Stages = std::vector<const CampRow*>;
    using Cities = std::map<int, const CityRow*>;
    /// Guide id to step number to step.
    using Guides = std::map<int, std::map<int, const GuideRow*>>;

    Config();
    ~Config();

    /// Reads every table and builds the indexes; once that has succeeded, a later call does nothing.
    /// Throws a `TableError` that names file, row and field.
    void load(const FileReader& read);

    // In loading order. Nothing reads the rows of `animations` and `ruins`.
    Table<Row> animations{tables_, "animations", Keys::kUnused};
    Table<ArmyRow> army{tables_, "cfg_army"};
    Table<AttributeChestRow> attributeChest{tables_, "cfg_attribute_chest"};
    Table<AttributeRow> attribute{tables_, "cfg_attribute"};
    Table<BuffRow> buff{tables_, "cfg_buff"};
    Table<CampRow> camp{tables_, "cfg_camp"};
    Table<EquipRow> equip{tables_, "cfg_equip"};
    Table<GeneralRow> general{tables_, "cfg_general"};
    Table<ItemChestRow> itemChest{tables_, "cfg_item_chest", Keys::kUnused};
    Table<MonsterRow> monster{tables_, "cfg_monster"};
    Table<PropRow> prop{tables_, "cfg_prop"};
    Table<SkillRow> skill{tables_, "cfg_skill"};
    Table<EquipStrengthenRow> equipStrengthen{tables_, "cfg_equip_strengthen"};
    Table<CityRow> city{tables_, "cfg_city"};
    Table<ArmoryRow> armory{tables_, "cfg_armory"};
    Table<MaterialRow> material{tables_, "cfg_material"};
    Table<DianJiangTaiRow> dianJiangTai{tables_, "cfg_dian_jiang_tai"};
    Table<EquipMakeRow> equipMake{tables_, "cfg_equip_make", Keys::kUnused};
    Table<HeightRow> height{tables_, "cfg_height"};
    Table<KitRow> kits{tables_, "cfg_kits"};
    Table<KitsMeterRow> kitsMeter{tables_, "cfg_kits_meter"};
    Table<ExpRow> exp{tables_, "cfg_exp"};
    Table<GangRow> gang{tables_, "cfg_gang"};
    Table<GangSkillRow> gangSkill{tables_, "cfg_gang_skill"};
    Table<AngelRow> angel{tables_, "cfg_angel"};
    Table<TaskRow> task{tables_, "cfg_task"};
    Table<MultiKillRow> multiKill{tables_, "cfg_multi_kill"};
    Table<AccessRow> access{tables_, "cfg_access", Keys::kUnused};
    Table<CampExpRow> campExp{tables_, "cfg_camp_exp"};
    Table<RightEquipRow> rightEquip{tables_, "cfg_right_equip"};
    Table<HaloRow> halo{tables_, "cfg_halo"};
    Table<VipRow> vip{tables_, "cfg_vip"};
    Table<Row> ruins{tables_, "cfg_ruins", Keys::kUnused};
    Table<PositionRow> positions{tables_, "cfg_positions"};
    Table<GuideRow> guide{tables_, "cfg_guide"};

    /// The stages of a map by ascending id; null for a map without any.
    const Stages* getCampList(int mapId) const;
    /// The maps that have stages, ascending.
    std::vector<int> getMapList() const;
    struct StagePay {
        int silver = 0;
        int generalExp = 0;
    };
    /// What the three armies of a stage pay together.
    StagePay getCampPay(const CampRow& stage) const;
    /// What each sweep of the stage gives beside its drops.
    const std::vector<Award>& getSweepAward(const CampRow& stage) const;
    const std::map<int, Cities>& getGangAreas() const { return citiesByArea_; }
    const Cities* getGangCitys(int areaId) const;
    /// The rows of the drop groups that the text joins by ";": group after group, each by ascending id.
    std::vector<const ItemChestRow*> getItemChestList(std::string_view groups) const;
    const Guides* getGuideCondInfo(int trigger) const;

    /// The row of a prop, a piece of equipment or a kit; null for any other id.
    const ItemRow* getItemCfg(std::int64_t itemId) const;
    /// The kit kinds of a bag's six slots.
    std::optional<std::array<int, 6>> getKitsConditionList(int set) const;
    /// The armory level that unlocks a siege machine.
    std::optional<int> getArmoryByMaterial(int materialId) const;
    bool isGeneralInUnique(int generalId) const;
    /// How many different materials the product's recipe takes; 0 without a recipe.
    int getMadeMaterialsCount(int productId) const;
    const EquipMakeRow* getEquipMake(int productId) const;
    /// What a scrap or a scroll makes.
    std::optional<int> getScrapProduct(int itemId) const;
    std::vector<int> getWayList(int itemId) const;
    /// The cost of declaring war on a county without an owner.
    static double getGangPersonalCityCost(const CityRow& county);
    /// The post, 0 to 26, that so many tokens earn.
    int getPost(std::int64_t tokens) const;
    /// The highest VIP level: the VIP table's last row.
    int getTopVip() const;

private:
    void buildIndexes();

    bool loaded_ = false;
    std::map<int, Stages> stagesByMap_;
    std::map<int, Cities> citiesByArea_;
    std::map<int, std::vector<const ItemChestRow*>> chestGroups_;
    std::map<int, Guides> guidesByTrigger_;
};

}  // namespace tables
