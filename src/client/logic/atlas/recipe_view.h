// The crafting tree: a product, its materials with the counts held and needed, the cost and the make button, with a
// breadcrumb of up to four levels down the materials that have recipes of their own.
#pragma once

#include <array>
#include <functional>

#include "engine/ui/widget.h"

namespace morvex {

class RecipeView : public engine::Widget {
public:
    static constexpr int kLevels = 4;

    /// `onNoRecipe` is the host's answer to a tap on a material without a recipe.
    explicit RecipeView(std::function<void(int itemId)> onNoRecipe);

    /// Shows the node at that level of the breadcrumb; the places below keep the path that led here.
    void updateTop(int level, int nodeId);
    /// Draws again the level of the last make request, with the counts of the current lord.
    void redrawMade() { createAttr(index, config); }

    /// The level shown, 1 to 4.
    int topId = 1;

private:
    void createAttr(int level, int nodeId);
    void createMaterial(int itemId, int need, int slot);
    void make(int level, int nodeId);

    std::function<void(int)> onNoRecipe_;
    /// The level and node of the last make request.
    int index = 1;
    int config = 0;
};

/// What making one costs in silver: a piece of equipment by its level, a prop by its price.
int makingCost(int productId);

}  // namespace morvex
