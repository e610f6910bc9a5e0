// A console program has no page around it: the values go nowhere.
#include "page_data.hpp"

namespace console {

void hand_to_page(std::string_view /*name*/, std::span<const double> /*values*/) {}

bool page_takes_values() {
    return false;
}

}  // namespace console
