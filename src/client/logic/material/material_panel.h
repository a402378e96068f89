// The armory: its level, the siege machines it makes, and those the lord owns and may recycle.
#pragma once

#include "client/net/reply.h"
#include "client/widgets/dialog.h"
#include "client/widgets/screen.h"
#include "client/widgets/tab_pairs.h"
#include "engine/ui/scroll_view.h"

namespace protocol {
class ArmoryUpResponse;
class MakeMaterialResponse;
class RecycleMaterialResponse;
}  // namespace protocol

namespace tables {
struct MaterialRow;
}

namespace morvex {

class MaterialPanel : public Screen {
public:
    enum class Tab { Armory = 1, Owned = 2 };

    /// Of each machine line, the machine that the armory's highest level up to `level` unlocks, in the order in
    /// which the lines first appear.
    static std::vector<int> makeableMachines(int level);
    /// Of each machine type, the first machine beyond the armory's level whose line it cannot make yet; 0 for none.
    static std::array<int, 3> lockedPreviews(int level);

    MaterialPanel();

    void close() override;
    Tab index() const { return tabs_.current().value_or(Tab::Armory); }

private:
    void selectTab(Tab tab);
    void fillTab();
    void addMachine(engine::Node& content, int id, engine::Vec2 centre, bool locked);
    void createMakeDialog(int id);
    void createRecycleDialog(int id);
    void createSellDialog(int id);
    void showMachine(engine::Node& root, const tables::MaterialRow& machine);
    /// The machine just made, in its picture and name, until a tap.
    static void showMade(const tables::MaterialRow& machine);
    template <class Body>
    void onChanged(const Reply<Body>& reply);

    engine::Widget& root_;
    engine::ScrollView& list_;
    TabPairs<Tab> tabs_;
    engine::Weak<Dialog> dialog;
    int cfgId = 0;
};

}  // namespace morvex
