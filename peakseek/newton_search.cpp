#include "newton_search.hpp"

#include <algorithm>
#include <cmath>

#include "extended.hpp"
#include "test_function.hpp"

namespace peakseek {
namespace {

using ext::Extended;
using ext::store_double;

// Every exponent beyond this bound already stores as 0 (from 324 up) or as +infinity (from
// -309 down), so clamping changes no tolerance; it keeps -INT_MIN and absurd powers away.
constexpr int tolerance_exponent_bound = 400;

TableRow evaluate_row(double x, const TestFunction& function) {
    return TableRow{
        .x = x,
        .df = store_double(eval_df(x, function)),
        .f = store_double(eval_f(x, function)),
        .d2f = store_double(eval_d2f(x, function)),
    };
}

bool is_finite(const TableRow& row) {
    return std::isfinite(row.x) && std::isfinite(row.df) && std::isfinite(row.f) &&
           std::isfinite(row.d2f);
}

// Only the new point is stored: f''(x) stays unrounded, and the quotient and the difference
// keep the 64-bit significand. The tangent it used is kept for row index's next step.
double newton_point(double x, const TestFunction& function, IterationTable& table, int index) {
    const double slope = store_double(eval_df(x, function));
    const Extended curvature = eval_d2f(x, function);
    table.start_df[index] = slope;
    table.start_d2f[index] = store_double(curvature);
    return store_double(Extended(x) - Extended(slope) / curvature);
}

double midpoint(double a, double b) {
    return store_double((Extended(a) + Extended(b)) * Extended(0.5));
}

// The tolerance met at the Newton point of a halved step says nothing of the midpoint reported in
// its place, which the table never evaluates. A halved step that meets the tolerance can only be
// the first (the start row's |f'| is never tested; any later step is halved only when |f'| did
// not drop below the previous row's, which failed the test), and there the midpoint of two
// points within the tolerance can lie far outside it when the step is long: from -2.99164 with
// a tolerance of 1, |f'| is 29.6 at the midpoint -2.85597.
SearchEnd end_at_midpoint(double midpoint, double eps, const TestFunction& function) {
    const double slope = store_double(eval_df(midpoint, function));
    return std::fabs(slope) <= eps ? SearchEnd::converged : SearchEnd::midpoint_outside_tolerance;
}

// Appends the row; it starts no step of its own until the safeguard has judged it.
void add_row(IterationTable& table, const TableRow& row) {
    const int index = table.row_count++;
    table.rows[index] = row;
    table.next_start[index] = row.x;
    table.start_df[index] = row.df;
    table.start_d2f[index] = row.d2f;
    table.halved[index] = false;
}

}  // namespace

double tolerance(int exponent) {
    const int bounded = std::clamp(exponent, -tolerance_exponent_bound, tolerance_exponent_bound);
    if (bounded > 0) {
        // The reciprocal of the exact 10^p rounds twice, to 64 bits and then to double, and
        // still gives the double nearest to 10^(-p) for p up to 27.
        return store_double(Extended(1) / ext::power_of_ten(bounded));
    }
    if (bounded < 0) {
        return store_double(ext::power_of_ten(-bounded));
    }
    return 1.0;
}

bool halves_step(const TableRow& previous, const TableRow& newton_row) {
    return !(std::fabs(previous.df) > std::fabs(newton_row.df));
}

void newton_search(double x0, int exponent, IterationTable& table, const TestFunction& function) {
    table.tolerance = tolerance(exponent);
    table.row_count = 0;
    add_row(table, evaluate_row(x0, function));
    table.point = x0;
    if (!is_finite(table.rows[0])) {
        table.end = SearchEnd::not_finite;
        return;
    }
    double x = x0;
    for (int step = 1; step <= max_newton_steps; ++step) {
        const TableRow& previous = table.rows[table.row_count - 1];
        add_row(table,
                evaluate_row(newton_point(x, function, table, table.row_count - 1), function));
        const TableRow& row = table.rows[table.row_count - 1];
        if (!is_finite(row)) {
            // Nothing computed from an infinite or NaN value means anything: stop here.
            table.point = row.x;
            table.end = SearchEnd::not_finite;
            return;
        }
        // Safeguard: a Newton point where |f'| did not drop below the previous row's value is
        // not trusted; the next step starts halfway back. The row still shows the Newton point,
        // and the next comparison is against its |f'|, not the midpoint's (never evaluated).
        const int index = table.row_count - 1;
        table.halved[index] = halves_step(previous, row);
        if (table.halved[index]) {
            table.next_start[index] = midpoint(row.x, x);
        }
        x = table.next_start[index];
        table.point = x;
        if (std::fabs(row.df) <= table.tolerance) {
            table.end = table.halved[index] ? end_at_midpoint(x, table.tolerance, function)
                                            : SearchEnd::converged;
            return;
        }
    }
    table.end = SearchEnd::step_limit_reached;
}

}  // namespace peakseek
