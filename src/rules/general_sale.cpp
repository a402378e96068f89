#include "rules/general_sale.h"

namespace rules {

int salePrice(int star) {
    switch (star) {
        case 2: return 600;
        case 3: return 1500;
        default: return 300;
    }
}

int saleSouls(int star) {
    switch (star) {
        case 1: return 7;
        case 2: return 18;
        case 3: return 30;
        default: return 50;
    }
}

}  // namespace rules
