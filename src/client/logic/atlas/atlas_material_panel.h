// The collection book's dialog of one siege machine: its level, what it is and where it is made, and beside it its
// health, attack, armour and skills.
#pragma once

#include "client/widgets/dialog.h"

namespace tables {
struct MaterialRow;
}

namespace morvex {

class AtlasPanel;

class AtlasMaterialPanel : public Dialog {
public:
    AtlasMaterialPanel(const tables::MaterialRow& row, AtlasPanel& book);

    bool isAttrOut() const { return isAttr; }

private:
    void updateInfo(const tables::MaterialRow& row);
    void openAttr(const tables::MaterialRow& row);
    void fillAttr(engine::Widget& panel, const tables::MaterialRow& row);

    engine::Weak<AtlasPanel> parent;
    bool isAttr = false;
    engine::Weak<engine::Widget> _attrPanel;
    engine::Weak<Dialog> skillCard_;
};

}  // namespace morvex
