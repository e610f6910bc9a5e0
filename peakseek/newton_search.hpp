// Newton's method on f' with a step-halving safeguard, filling the iteration table.
#pragma once

#include "test_function.hpp"

namespace peakseek {

// One row of the iteration table; every field is the stored double that gets printed.
struct TableRow {
    double x;
    double df;   // f'(x)
    double f;    // f(x)
    double d2f;  // f''(x); only its sign is printed
};

enum class SearchEnd {
    converged,           // |f'| at a Newton point met the tolerance
    step_limit_reached,  // the last allowed step did not meet it
    // |f'| met it at the Newton point of a halved first step, but not at the midpoint reported
    midpoint_outside_tolerance,
    not_finite,  // a row held an infinite or NaN value
};

inline constexpr int max_newton_steps = 29;
inline constexpr int max_table_rows = max_newton_steps + 1;

// rows[0] describes the start point and rows[n] the point of the n-th Newton step; the index
// is also the number printed in front of the row.
struct IterationTable {
    TableRow rows[max_table_rows];
    // Where the step after row n starts: the row's point, or the midpoint back towards the
    // previous step's start when the safeguard halved the step that led to the row.
    double next_start[max_table_rows];
    // f'(x) and f''(x) at next_start[n], each rounded to double, as the step after row n
    // evaluated them: its tangent, whose zero is the next row's x (the step divides by f''
    // unrounded). A row no step follows keeps its own values.
    double start_df[max_table_rows];
    double start_d2f[max_table_rows];
    bool halved[max_table_rows];
    int row_count;
    double tolerance;  // tolerance(exponent), which |f'| at a Newton point has to meet
    // Where the search stopped: the last Newton point, or the midpoint when the last step was
    // halved. For a non-finite row, the point of that row.
    double point;
    SearchEnd end;
};

// The stored tolerance 10^(-exponent): the double nearest to it for 0 to 27, 0 from 324 up
// (only an exact zero of f' meets it), +infinity from -309 down (any finite f' meets it, so the
// search ends after its first step).
double tolerance(int exponent);

// The safeguard: the step to newton_row is halved unless |f'| dropped below the previous row's.
bool halves_step(const TableRow& previous, const TableRow& newton_row);

// Searches from x0 until |f'| at a Newton point is at most tolerance(exponent), for at most
// max_newton_steps steps, and stops at once at a row that is not finite. A second derivative
// of exactly zero needs no guard of its own: it sends the Newton point to an infinity (or NaN
// when f' is zero too), and that row ends the search. Fills table.
void newton_search(double x0, int exponent, IterationTable& table,
                   const TestFunction& function = laboratory_function);

}  // namespace peakseek
