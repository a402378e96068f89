// Props, equipment, kits, and how they are made and found.
#pragma once

#include "tables/row.h"

namespace tables {

/// A prop's `type`.
enum class PropKind {
    kPlain = 1,
    kMachinePart = 7,
    kPropScrap = 8,
    kSoul = 9,
    kCraftMaterial = 10,
    kExperiencePill = 12,
    kEquipScrap = 14,
    kEquipScroll = 15,
    kScrollScrap = 16,
    kGiftPack = 17,
    kRandomGiftPack = 18,
};

/// `var` is added to the attribute with the code `property`; 0 is no bonus.
struct Bonus {
    int property = 0;
    double var = 0;
};

/// A bonus whose property is this plus n raises the level of the skill in slot n, counted from 0.
inline constexpr int kFirstSkillBonus = 1000;

/// A row with the numbered fields `property` and `var`.
struct BonusRow : Row {
    using Row::Row;

protected:
    template <std::size_t N>
    std::array<Bonus, N> readBonuses() const {
        std::array<Bonus, N> bonuses;
        for (std::size_t i = 0; i < N; ++i) {
            bonuses[i] = {readInt(numbered("property", i + 1), 0), readNumber(numbered("var", i + 1), 0)};
        }
        return bonuses;
    }
};

/// What props, equipment and kits have in common.
struct ItemRow : BonusRow {
    using BonusRow::BonusRow;
    std::string name = readText("name");
    int icon = readInt("icon");    // "icon/item/<icon>.png"
    int price = readInt("price");  // silver for selling one

    /// The quality grade, 1 to 5, which a prop's row calls `colour`.
    int grade = readInt("quality", readInt("colour", 1));
};

struct PropRow : ItemRow {
    using ItemRow::ItemRow;
    PropKind type = readEnum<PropKind>("type");
    int colour = readInt("colour");
    bool bind = readFlag("bind", true);
    std::string description = readText("description");
    std::vector<Award> award = readAwards("award");  // of a gift pack: all it holds, or what it draws one from
};

struct EquipRow : ItemRow {
    using ItemRow::ItemRow;
    int part = readInt("part");  // 1 weapon, 2 cap, 3 clothes, 4 shoes, 5 ornament, 6 treasure
    int quality = readInt("quality");
    int useLevel = readInt("useLevel");
    int equipLevel = readInt("equipLevel");
    int job =
        readInt("job");  // 0 anyone, 1 to 3 that type of general, 4 types 1 and 2, 5 types 1 and 3, 6 types 2 and 3
    std::array<Bonus, 6> bonuses = readBonuses<6>();

    bool fitsType(int generalType) const {
        return job == 0 || (job <= 3 ? job == generalType : job + generalType != 7);
    }
};

struct KitRow : ItemRow {
    using ItemRow::ItemRow;
    int type = readInt("type");  // the kind, which decides the slots it fits
    int level = readInt("level");
    int quality = readInt("quality");
    int playerLevel = readInt("playerLevel");
    std::string desc = readText("desc");
    int stoneCompose = readInt("stoneCompose", 0);  // the lower kit, two of which make this one
    std::array<Bonus, 1> bonuses = readBonuses<1>();
};

/// A kit bag at one set level, keyed by (bag - 1) * 5 + level. A bonus property of 1000 + n raises skill n + 1.
struct KitsMeterRow : BonusRow {
    using BonusRow::BonusRow;
    int type = readInt("type");  // the bag: 1 to 3 serve that type of general, 4 everyone
    std::array<int, 6> conditions = readNumbered<6>("conditions");  // the kit kind of each slot
    std::array<Bonus, 5> bonuses = readBonuses<5>();
};

/// A recipe. Materials are used from the first on; 0 is none.
struct EquipMakeRow : Row {
    using Row::Row;
    int equipId = readInt("equipId");  // the product, a prop or a piece of equipment
    std::array<int, 3> items = readNumbered<3>("item");
    std::array<int, 3> nums = readNumbered<3>("num");
};

/// An unseal level of an equipment part.
struct EquipStrengthenRow : Row {
    using Row::Row;
    double addProperty = readNumber("addProperty");  // the share of the equipment's bonuses that is added
    int money = readInt("money");
    int num = readInt("num");  // stones
};

struct AttributeRow : Row {
    using Row::Row;
    std::string name = readText("name");
};

struct AccessRow : Row {
    using Row::Row;
    int item = readInt("item");
    std::vector<int> access = readIds("access");  // ways to get it: 1 to 4 name a screen, anything else a stage
};

}  // namespace tables
