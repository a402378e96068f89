// The collection book: every general, siege machine and piece of equipment of the tables, owned or not, in pages of
// twelve cards, each of which opens the dialog of its kind.
#pragma once

#include "client/widgets/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/page_view.h"

namespace tables {
struct GeneralRow;
}

namespace morvex {

class AtlasPanel : public Screen {
public:
    enum Book { kGenerals = 1, kMachines = 2, kEquipment = 3 };
    static constexpr int kCardsOnAPage = 12;

    AtlasPanel();

    void updateMain(Book book);
    /// With `keepPage` the view stays on the page it shows.
    void updateGeneral(int subTab, bool keepPage = false);
    void updateMaterial(int subTab);
    void updateEquip(int subTab);

    Book book() const { return book_; }
    /// The general whose card the guide points at.
    static constexpr char kAnchorGeneral[] = "廖化";

    /// Where card 1 to 12 of a page stands: the left half's six first, row by row, then the right half's.
    static engine::Vec2 cardPlace(int card);

private:
    void selectBook(Book book);
    void selectSubTab(int subTab);
    /// A card as its page draws it once the page comes near.
    struct Card {
        std::function<std::unique_ptr<engine::Widget>()> icon;
        std::string name;
        std::string title;
        int titleSize = 22;
        std::function<void()> open;
        std::function<void(engine::Widget&)> decorate;
    };
    void beginPages();
    void addCard(Card card);
    void drawPage(int page);
    void drawNearPages();
    void refreshArrows();
    void endPages(bool keepPage, int page);
    void turn(int step);
    static void markGeneral(engine::Widget& card, const tables::GeneralRow& row);

    engine::Widget& mainPanel;
    engine::PageView& pages_;
    Book book_ = kGenerals;
    int subTab_ = 1;
    /// False for a moment after a page turn, while a card's tap opens nothing.
    bool canClick = true;
    std::vector<std::vector<Card>> pageCards_;
};

}  // namespace morvex
