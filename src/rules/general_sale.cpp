#include "rules/general_sale.h"

namespace rules {

int salePrice(int star) {
    switch (star) {
        case 2: return 600;
        case 3: return 1500;
        default: return 300;
    }
}
}  // namespace rules
