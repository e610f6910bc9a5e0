/*
 * Checks the text of a printed matrix from the single cell outwards, then the removal of negative
 * zeros. A float becomes a cell of at least ten characters, cells are joined by bars into a row
 * line held in a caller's RowLine, and a dash line of matching width forms the border. The tests
 * pin these widths together, so a change to the cell width has to reach the dash line and the room
 * in RowLine too. Formatting keeps the sign of a negative zero; apply_zero_treatment is a separate
 * step that changes the value itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "matrix_table.hpp"

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float largest = std::numeric_limits<float>::max();
const float not_a_number = std::numeric_limits<float>::quiet_NaN();

struct CellCase {
    const char* name;
    float value;
    std::string_view expected;
};

// Ten characters is a minimum, not a limit: 1234567.00 fills it with no blank left, and
// 12345678.00 takes eleven rather than lose a digit. Infinities and NaNs are padded alike and show
// their sign, plus included.
const CellCase cell_cases[] = {
    {"one", 1.0f, "      1.00"},
    {"negative", -2.5f, "     -2.50"},
    {"positive zero", 0.0f, "      0.00"},
    {"negative zero keeps its sign", -0.0f, "     -0.00"},
    {"small negative keeps its sign", -0.004f, "     -0.00"},
    {"tie to even below", 0.125f, "      0.12"},
    {"tie to even above", 0.375f, "      0.38"},
    {"negative tie", -0.125f, "     -0.12"},
    // 0.005f is 0.00499999988..., so the exact binary value decides, not the decimal literal.
    {"binary value just below a tie", 0.005f, "      0.00"},
    {"binary value just above a tie", 0.025f, "      0.03"},
    {"fills the cell exactly", 1234567.0f, "1234567.00"},
    {"wider than the cell", 12345678.0f, "12345678.00"},
    {"largest float", largest, "340282346638528859811704183484516925440.00"},
    {"lowest float", -largest, "-340282346638528859811704183484516925440.00"},
    {"plus infinity", infinity, "      +INF"},
    {"minus infinity", -infinity, "      -INF"},
    {"not a number", not_a_number, "      +NAN"},
    {"negative not a number", -not_a_number, "      -NAN"},
};

TEST(GaussinvFormatCell, FixedTwoDecimalsRightAligned) {
    for (const auto& c : cell_cases) {
        EXPECT_EQ(gaussinv::format_cell(c.value).view(), c.expected) << c.name;
    }
}

struct RowCase {
    const char* name;
    std::vector<float> cells;
    std::string_view expected;
};

const RowCase row_cases[] = {
    {"one cell", {8.0f}, "|      8.00|"},
    {"a wide cell pushes the bars after it", {12345678.0f, 1.0f}, "|12345678.00|      1.00|"},
};

TEST(GaussinvFormatRowLine, BarsAroundEveryCell) {
    for (const auto& c : row_cases) {
        gaussinv::RowLine line;
        gaussinv::format_row_line(c.cells, line);
        EXPECT_EQ(line.view(), c.expected) << c.name;
    }
}

TEST(GaussinvFormatRowLine, WidestRowIsWrittenWhole) {
    // The lowest float gives the longest cell: a minus sign, 39 digits, the point and two
    // decimals, 43 characters. With its bar that is 44 per column, plus the opening bar, and
    // RowLine must hold it all.
    const std::vector<float> widest(gaussinv::max_dimension, -largest);
    gaussinv::RowLine line;
    gaussinv::format_row_line(widest, line);
    std::string expected = "|";
    for (int column = 0; column < gaussinv::max_dimension; ++column) {
        expected += "-340282346638528859811704183484516925440.00|";
    }
    EXPECT_EQ(line.view(), expected);
}

// A count beyond the largest table is the caller's mistake, stopped where it is made. The
// assertions are compiled in the asan preset's build and in debug builds.
TEST(GaussinvTableDeathTest, CountBeyondTheLargestTableIsStopped) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out";
#else
    const std::vector<float> too_many(gaussinv::max_dimension + 1, 1.0F);
    gaussinv::RowLine line;
    // The second argument is a pattern sought in the error output of the dying process, so the
    // text of the failed assertion has to mention max_dimension.
    EXPECT_DEATH(gaussinv::format_row_line(too_many, line), "max_dimension");
    EXPECT_DEATH(static_cast<void>(gaussinv::dash_line(gaussinv::max_dimension + 1)),
                 "max_dimension");
#endif
}

// The borders meet the bars: for every size, the dash line spans the row line of ordinary
// cells up to its last bar, and is dashes only.
TEST(GaussinvDashLine, SpansTheRowLineOfOrdinaryCellsUpToItsLastBar) {
    // Each ordinary cell adds ten characters and a bar: two columns give a row line of 23
    // characters and 22 dashes. Zero columns is included, where the dash line must be empty and
    // the row line a lone bar.
    for (int columns = 0; columns <= gaussinv::max_dimension; ++columns) {
        SCOPED_TRACE(columns);
        const std::vector<float> cells(static_cast<std::size_t>(columns), -2.5f);
        gaussinv::RowLine line;
        gaussinv::format_row_line(cells, line);
        const std::string_view dashes = gaussinv::dash_line(columns);
        EXPECT_EQ(dashes.size() + 1, line.view().size());
        // An empty view gives npos as well, so the pass with zero columns holds.
        EXPECT_EQ(dashes.find_first_not_of('-'), std::string_view::npos);
        EXPECT_EQ(line.view().find_last_of('|'), dashes.size());
    }
}

TEST(GaussinvZeroTreatment, TurnsNegativeZeroPositiveAndKeepsOtherValues) {
    float negative_zero = -0.0f;
    gaussinv::apply_zero_treatment(negative_zero);
    EXPECT_EQ(negative_zero, 0.0f);
    // The comparison above holds for either zero, since -0.0f == 0.0f; only the sign bit shows
    // that the treatment took effect.
    EXPECT_FALSE(std::signbit(negative_zero));

    // The negative value nearest to zero: it would print as -0.00 too, yet the treatment must
    // leave it alone because it goes by the value, not by the rounded text.
    float tiny = -std::numeric_limits<float>::denorm_min();
    gaussinv::apply_zero_treatment(tiny);
    EXPECT_EQ(tiny, -std::numeric_limits<float>::denorm_min());
}

}  // namespace
