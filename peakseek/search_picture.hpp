// The search as numbers for the page's pictures (console/page_data.hpp): the curve of f with the
// table's points on it and the convergence of |f'|.
#pragma once

#include "newton_search.hpp"

namespace peakseek {

// Hands the table's own doubles under the name "peakseek", in this order: the tolerance, how
// the search ended (0 converged, 1 step limit, 2 not finite, 3 a midpoint outside the
// tolerance), the point it stopped at and the
// number of rows; then for each row x, f'(x), f(x), f''(x), 1 if the safeguard halved the step
// to it (0 otherwise), the point the next step starts from, and f'(x) and f''(x) there: the
// tangent whose zero the next row's x is.
void hand_search_to_page(const IterationTable& table);

}  // namespace peakseek
