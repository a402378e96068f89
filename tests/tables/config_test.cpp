/*
 * Checks how configuration tables are read, indexed and searched, and then whether the pack's own
 * tables agree with each other. The ConfigTest cases mostly replace a few tables with small JSON
 * texts, and whatever they do not replace still comes from the pack. The PackTablesTest cases
 * share the one configuration that packTables loads, so they must leave it unchanged. Many of
 * their checks lean on `at`, which throws for a missing row and so fails the test without an
 * expectation of its own.
 */
#include "tests/support/tables.h"

namespace tables {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;
using testkit::tablesWith;

// Keeps the order of the rows, so the index tests can compare order as well as content.
template <class Rows>
std::vector<int> idsOf(const Rows& rows) {
    std::vector<int> ids;
    for (const Row* row : rows) ids.push_back(row->id);
    return ids;
}

TEST(ConfigTest, BrokenTableNamesFileRowAndField) {
    // Each text stands in for the whole of cfg_camp_exp, and the message need only be a part of
    // the error. The second text lacks its last brace, so it fails as JSON before any row is read.
    // The keys "1" and "01" are different texts but the same id, which makes the later one a
    // duplicate.
    const std::pair<std::string, std::string> cases[] = {
        {"", "cfg/cfg_camp_exp.json: "},
        {R"({"1": {"award1": ""})", "cfg/cfg_camp_exp.json: "},
        {"[]", "cfg/cfg_camp_exp.json: not a JSON object"},
        {"null", "cfg/cfg_camp_exp.json: not a JSON object"},
        {R"({"1": 5})", "row 1: not a JSON object"},
        {R"({"one": {}})", "row one: the key is not an id"},
        {R"({"1": {}, "01": {}})", "row 01: the key is used twice"},
        {R"({"7": {"award2": "1,2;3"}})", "cfg/cfg_camp_exp.json, row 7, field award2: not a list of ids with amounts"},
        {R"({"7": {"award1": ["1,2"]}})", "row 7, field award1: not a text"},
    };
    for (const auto& [text, message] : cases) {
        // The init capture makes a plain reference to the structured binding, which a lambda could
        // not capture by name before C++20.
        EXPECT_THAT(([&text = text] {
                        tablesWith({{"cfg_camp_exp", text}});
                    }),
                    ThrowsMessage<TableError>(HasSubstr(message)));
    }
    // Each value becomes the playerExp of row 3, beside a valid generalExp, so the error has to
    // name playerExp. A null counts as missing, and 1e12 is refused although it is whole, because
    // it does not fit a 32-bit int.
    const std::pair<std::string, std::string> numbers[] = {{"null", "missing"},
                                                           {"1.5", "not a whole number"},
                                                           {"1e12", "not a whole number"},
                                                           {R"("12x")", "not a number"},
                                                           {"true", "not a number"}};
    for (const auto& [value, problem] : numbers) {
        const std::string text = R"({"3": {"generalExp": 1, "playerExp": )" + value + "}}";
        EXPECT_THAT(
            [&] {
                tablesWith({{"cfg_exp", text}});
            },
            ThrowsMessage<TableError>(HasSubstr("row 3, field playerExp: " + problem)));
    }
    EXPECT_THAT([] { testkit::packTables().general.at(999); },
                ThrowsMessage<TableError>(HasSubstr("cfg_general has no row 999")));
}

TEST(ConfigTest, FieldsAreReadLenientlyAndOnlyOnce) {
    // Numbers and texts stand in for each other here: the name 7 is read as "7" and the icon "12"
    // as 12, while 5.0 passes as a whole number. The unknown nested field is passed over, bind
    // gets its value without being given, and the empty parts of the award list are dropped.
    const auto cfg = tablesWith({{"cfg_prop", R"({"10001": {"name": 7, "extra": {"price": [{"a": 1}]}, "icon": "12",
        "price": 5.0, "type": 12, "colour": 3, "description": "", "award": "1,500;;10023,2;"}})"}});
    // This reader throws when called, so the second load must return without reading. The values
    // below are still those of the first.
    cfg->load([](const std::string&) -> std::string { throw std::logic_error("read again"); });

    const PropRow& row = cfg->prop.at(10001);
    EXPECT_EQ(row.name, "7");
    EXPECT_EQ(row.icon, 12);
    EXPECT_EQ(row.price, 5);
    EXPECT_EQ(row.grade, 3);
    EXPECT_TRUE(row.bind);
    EXPECT_THAT(row.award, ElementsAre(Award{1, 500}, Award{10023, 2}));
}

TEST(ConfigTest, IndexesAreOrderedWhateverTheFileOrder) {
    // The chapter is the stage id without its last two digits: 100201 belongs to map 1002.
    const auto stage = [](int id) {
        return fmt::format(R"("{}": {{"mapId": {}, "mapName": "", "battleName": "", "battleType": 1, "energy": 6}})",
                           id, id / 100);
    };
    const auto chest = [](int id, int group) {
        // All chests share the key "x", so this table must take its ids from the id field and
        // accept a repeated key, unlike cfg_camp_exp.
        return fmt::format(R"("x": {{"id": {}, "itemAwardId": {}, "type": 1, "itemId": 0, "amount": 1, "rate": 1}})",
                           id, group);
    };
    const auto step = [](int id, int guide, int number) {
        return fmt::format(
            R"("{}": {{"guideId": {}, "step": {}, "conditionPid1": 104, "conditionPid2": 0, "reference": 1}})", id,
            guide, number);
    };
    const auto cfg = tablesWith({
        {"cfg_camp", "{" + stage(100201) + "," + stage(100102) + "," + stage(100101) + "}"},
        {"cfg_item_chest", "{" + chest(9, 5) + "," + chest(1, 3) + "," + chest(4, 5) + "}"},
        {"cfg_guide", "{" + step(1, 7, 2) + "," + step(2, 7, 1) + "," + step(3, 8, 1) + "}"},
        {"cfg_city",
         R"({"200101": {"areaId": 2001, "areaName": "", "cityName": "", "cityClass": 1, "cityLocation": 1}})"},
    });

    EXPECT_THAT(cfg->getMapList(), ElementsAre(1001, 1002));
    EXPECT_THAT(idsOf(*cfg->getCampList(1001)), ElementsAre(100101, 100102));
    EXPECT_EQ(cfg->getCampList(1003), nullptr);
    // The groups come in the order asked for, with the chests of each sorted by id: 5 gives 4 and
    // 9, then 3 gives 1. Group 8 has no chests and "x" is no number, and both are skipped without
    // an error.
    EXPECT_THAT(idsOf(cfg->getItemChestList("5;8;x;3")), ElementsAre(4, 9, 1));
    EXPECT_THAT(cfg->getItemChestList(""), IsEmpty());
    // The size counts guides, not steps: guide 7 has two steps and guide 8 has one. Within a guide
    // the key is the step number, so step 1 of guide 7 is row 2, although row 1 comes first in the
    // file.
    EXPECT_EQ(cfg->getGuideCondInfo(104)->size(), 2u);
    EXPECT_EQ(cfg->getGuideCondInfo(104)->at(7).at(1)->id, 2);
    EXPECT_EQ(cfg->getGuideCondInfo(105), nullptr);
    EXPECT_EQ(cfg->getGangCitys(2001)->at(200101), cfg->city.find(200101));
    EXPECT_EQ(cfg->getGangCitys(2002), nullptr);
}

TEST(ConfigTest, ScannedLookups) {
    const auto cfg = tablesWith({
        {"cfg_equip_make", R"({"a": {"equipId": 20001}, "b": {"equipId": 20001, "item1": 10001, "item2": 10002},
                               "c": {"equipId": 20002, "item1": 10002, "item3": 10003}})"},
        {"cfg_access", R"({"a": {"item": 10001, "access": "1"}, "b": {"item": 10001, "access": "2;100101"}})"},
    });
    // The recipe without materials does not hide the second one for 20001, which has two. For
    // 20002 the count is 3 although item2 is left out, so a gap does not lower it.
    EXPECT_EQ(cfg->getMadeMaterialsCount(20001), 2);
    EXPECT_EQ(cfg->getMadeMaterialsCount(20002), 3);
    EXPECT_EQ(cfg->getMadeMaterialsCount(20003), 0);
    // 10002 is item2 of one recipe and item1 of another, and the product comes from the latter.
    // 10003 appears only as item3 and has no product.
    EXPECT_EQ(cfg->getScrapProduct(10002), 20002);
    EXPECT_EQ(cfg->getScrapProduct(10003), std::nullopt);
    // Two rows name this item, and the ways of the later one replace those of the earlier instead
    // of joining them.
    EXPECT_THAT(cfg->getWayList(10001), ElementsAre(2, 100101));
    EXPECT_THAT(cfg->getWayList(10002), IsEmpty());

    // From here on the expected values rest on the pack's tables, since only the recipes and the
    // access ways were replaced.
    EXPECT_EQ(cfg->getArmoryByMaterial(2002), 4);
    EXPECT_EQ(cfg->getArmoryByMaterial(0), std::nullopt);
    EXPECT_EQ(cfg->getKitsConditionList(2), cfg->kitsMeter.at(6).conditions);
    EXPECT_EQ(cfg->getKitsConditionList(5), std::nullopt);
    EXPECT_TRUE(cfg->isGeneralInUnique(1021));
    EXPECT_FALSE(cfg->isGeneralInUnique(1018));
    EXPECT_FALSE(cfg->isGeneralInUnique(1999));
    EXPECT_EQ(cfg->getItemCfg(10023)->name, "扫荡券");
    EXPECT_EQ(cfg->getItemCfg(20111), cfg->equip.find(20111));
    EXPECT_EQ(cfg->getItemCfg(30000), cfg->kits.find(30000));
    // Ids that belong to no item table give null, negative ones too; nothing is thrown, unlike
    // with `at`.
    for (const int id : {2, 1018, 19999, 40000, -10023}) EXPECT_EQ(cfg->getItemCfg(id), nullptr) << id;
}

TEST(ConfigTest, CostOfDeclaringWarOnACounty) {
    // Fills in just the type and the produce. The cost function is static, so no tables need
    // loading.
    const auto cost = [](int type, std::vector<Award> produce) {
        CityRow county;
        county.type = type;
        county.adware = std::move(produce);
        return Config::getGangPersonalCityCost(county);
    };
    EXPECT_DOUBLE_EQ(cost(1, {{2, 10}, {1, 1000}}), 300);
    EXPECT_DOUBLE_EQ(cost(1001, {{1001, 2}}), 2400);
    EXPECT_DOUBLE_EQ(cost(4, {{1, 1000}}), 0);
}

TEST(PackTablesTest, LaddersAreComplete) {
    const Config& cfg = testkit::packTables();
    // Starts at 3 because each level is compared with the one below, which leaves the step from 1
    // to 2 unchecked. A gap in either table throws.
    for (int level = 3; level <= kTopLevel; ++level) {
        EXPECT_GT(cfg.exp.at(level).playerExp, cfg.exp.at(level - 1).playerExp);
        EXPECT_GT(cfg.equipStrengthen.at(level).addProperty, cfg.equipStrengthen.at(level - 1).addProperty);
    }
    for (int post = 2; post <= kTopPost; ++post)
        EXPECT_GT(cfg.positions.at(post).require, cfg.positions.at(post - 1).require);
    EXPECT_EQ(cfg.getTopVip(), 15);
    // Vip 1 is compared with vip 0, so the table needs a row 0 as well.
    for (int vip = 1; vip <= cfg.getTopVip(); ++vip) EXPECT_GT(cfg.vip.at(vip).gold, cfg.vip.at(vip - 1).gold);
    std::set<std::string> machineNames, machinePictures;
    for (const MaterialRow& machine : cfg.material) {
        // The book shows every level of a machine that the armory makes as a card of its own name and picture.
        if (cfg.getArmoryByMaterial(machine.id)) {
            EXPECT_TRUE(machineNames.insert(machine.name).second) << machine.name;
            EXPECT_TRUE(machinePictures.insert(machine.picture).second) << machine.picture;
        }
        // The levels of a machine must have consecutive ids: below level 7, the next id has to
        // exist and carry the same feature.
        EXPECT_TRUE(machine.level == 7 || cfg.material.at(machine.id + 1).feature == machine.feature) << machine.id;
        EXPECT_EQ(cfg.getArmoryByMaterial(machine.id).has_value(), machine.id < 2070) << machine.id;
    }
    // Type 1 at level 1 gives 5 + 29994 + 1 = 30000, and type 2 at level 1 gives 30005, so a type
    // has room for five levels before the next begins.
    for (const KitRow& kit : cfg.kits) EXPECT_EQ(kit.id, 5 * kit.type + 29994 + kit.level);
}

TEST(PackTablesTest, StagesPayMoreAlongTheirChapterAndBeyond) {
    const Config& cfg = testkit::packTables();
    Config::StagePay last;
    for (const int mapId : cfg.getMapList()) {
        for (const CampRow* stage : *cfg.getCampList(mapId)) {
            if (!stage->isMainLine()) continue;
            const Config::StagePay pay = cfg.getCampPay(*stage);
            EXPECT_GE(pay.silver, last.silver) << stage->id;
            EXPECT_GE(pay.generalExp, last.generalExp) << stage->id;
            // Carried over from one chapter to the next, so the first main stage of a chapter is
            // measured against the last one before it. Equal pay passes.
            last = pay;
        }
    }
    // Within a chapter too, not only from one to the next.
    std::vector<const CampRow*> firstChapter = *cfg.getCampList(cfg.getMapList().front());
    // Works on a copy of the list, because the configuration's own is shared with the other tests.
    std::erase_if(firstChapter, [](const CampRow* stage) { return !stage->isMainLine(); });
    // The loop above would accept a chapter that pays the same throughout. Here a first stage
    // paying 100 silver needs a last one paying more than 130.
    EXPECT_GT(cfg.getCampPay(*firstChapter.back()).silver, cfg.getCampPay(*firstChapter.front()).silver * 1.3);
}

TEST(PackTablesTest, EveryReferenceHasItsRow) {
    const Config& cfg = testkit::packTables();
    // Currencies are accepted by id alone, and any other id must lead to a row.
    const auto expectItem = [&](int id) { EXPECT_TRUE(isCurrency(id) || cfg.getItemCfg(id)) << id; };
    for (const GeneralRow& general : cfg.general) {
        EXPECT_EQ(cfg.prop.at(general.upItem).type, PropKind::kSoul);
        for (int part = 1; part <= kEquipParts; ++part) {
            const std::vector<int>& recommended = cfg.rightEquip.at(general.id).parts[part - 1];
            // The first piece recommended for each part must be wearable from level 1. An empty
            // list fails too, since at(0) throws.
            EXPECT_EQ(cfg.equip.at(recommended.at(0)).useLevel, 1);
            for (const int id : recommended) {
                EXPECT_TRUE(cfg.equip.at(id).part == part && cfg.equip.at(id).fitsType(general.type)) << id;
            }
        }
    }
    for (const EquipMakeRow& recipe : cfg.equipMake) {
        expectItem(recipe.equipId);
        std::ranges::for_each(recipe.items, expectItem);
    }
    for (const PropRow& prop : cfg.prop) {
        for (const Award& award : prop.award) expectItem(award.id);
        // The icon of a scrap or a scroll shows its product.
        const int product = cfg.getScrapProduct(prop.id).value_or(0);
        // `at` is called just for its throw. A scrap or scroll that no recipe yields a product for
        // is looked up as 0.
        if (prop.type == PropKind::kEquipScrap || prop.type == PropKind::kEquipScroll) cfg.equip.at(product);
        if (prop.type == PropKind::kPropScrap || prop.type == PropKind::kScrollScrap) cfg.prop.at(product);
    }
    for (const EquipRow& piece : cfg.equip) {
        // Property 0 stands for no bonus and needs no attribute row.
        for (const Bonus& bonus : piece.bonuses) EXPECT_TRUE(!bonus.property || cfg.attribute.find(bonus.property));
    }
    for (const MaterialRow& machine : cfg.material) expectItem(machine.item1);
    for (const AccessRow& ways : cfg.access) {
        expectItem(ways.item);
        // Ways up to 4 are not stages, and anything above must be a stage id: in "2;100101" the 2
        // passes as it is, while 100101 needs its row in the camp table.
        for (const int way : ways.access) EXPECT_TRUE(way <= 4 || cfg.camp.find(way)) << way;
    }
}

}  // namespace
}  // namespace tables
