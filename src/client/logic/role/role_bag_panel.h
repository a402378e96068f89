// The second tab of the generals screen: every piece of equipment in the bag, judged against the chosen general.
#pragma once

#include "client/logic/role/general_panel.h"

namespace protocol {
class ItemEquipResponse;
class ItemUnEquipResponse;
class SellEquipResponse;
class SellGemResponse;
class SellPropResponse;
}  // namespace protocol

namespace tables {
struct EquipRow;
}

namespace morvex {

class RoleBagPanel : public GeneralTabPanel {
public:
    /// The texts of an equipment's `job`, 0 to 6.
    static const char* jobText(int job);

    RoleBagPanel(const General* general, GeneralPanel& parent);

    /// Takes the piece off the general.
    void unEquip(int cfgId);

    double maxHeight() const override { return maxHeight_; }
    void scrollTo(double percent) override;
    void closeTab() override;

private:
    void fillGrid();
    void addShownRows();
    void addRow(size_t row);
    bool canWear(const tables::EquipRow& piece) const;
    /// The cell of the weapon that the guide points at, if the general can wear one.
    std::optional<size_t> findFittingWeapon() const;
    void onItemTapped(const Item& item);
    void savePercent();
    void equip(int cfgId);
    void sell(const Item& item);
    template <class Body>
    void onChanged(const Reply<Body>& reply);

    std::optional<General> general_;
    GeneralPanel& parent_;
    engine::ScrollView& grid_;
    double maxHeight_ = 0;
    std::vector<std::pair<Item, const tables::EquipRow*>> entries_;
    size_t rows_ = 0;
    std::vector<bool> builtRows_;
    std::optional<size_t> fittingWeapon_;
};

}  // namespace morvex
