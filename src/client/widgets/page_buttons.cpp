/*
 * Shows each arrow by page index: of three pages, the first has only the next arrow and the last
 * only the previous one.
 */
#include "client/widgets/page_buttons.h"

namespace morvex {

using namespace engine;

void updatePageBtn(Node& previous, Node& next, PageView& pages) {
    previous.setVisible(pages.currentPage() > 0);
    next.setVisible(pages.currentPage() < pages.pageCount() - 1);
    // The arrows are held weakly, since they may go before the view does.
    pages.setTurnListener([previous = Weak<Node>(previous), next = Weak<Node>(next), &pages] {
        if (previous && next) updatePageBtn(*previous, *next, pages);
    });
}

}  // namespace morvex
