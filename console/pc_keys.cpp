/*
 * Translates keys and modifiers into PC codes, mostly through one table with a row for each key
 * and a column for each modifier. pc_code() goes from key to code, while with_alt() searches the
 * same rows backwards from a code. Characters have no row there: alt_character_code() works theirs
 * out from their place on the keyboard.
 */
#include "pc_keys.hpp"

namespace console {
namespace {

struct PcCodes {
    int plain, shift, ctrl, alt;
};

// In the order of PcKey.
constexpr PcCodes pc_codes[static_cast<int>(PcKey::count)] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
    {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153},   {75, 75, 115, 155},
    {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 160},   {81, 81, 118, 161},
    {82, 82, 146, 162}, {83, 83, 147, 163},
};

}  // namespace

int pc_code(PcKey key, int modifiers) {
    const PcCodes& codes = pc_codes[static_cast<int>(key)];
    // The order of the tests sets the precedence: F1 with Alt and Ctrl (2 + 4 = 6) gives 104, not
    // 94.
    if (modifiers & alt_bit) {
        return codes.alt;
    }
    if (modifiers & ctrl_bit) {
        return codes.ctrl;
    }
    return (modifiers & shift_bit) ? codes.shift : codes.plain;
}

// Alt with a letter gives the letter key's scan code; the keyboard rows are numbered
// consecutively, the digit row from 120 on.
int alt_character_code(unsigned char c) {
    constexpr char top_row[] = "qwertyuiop";
    constexpr char middle_row[] = "asdfghjkl";
    constexpr char bottom_row[] = "zxcvbnm";
    constexpr int top_row_code = 16;
    constexpr int middle_row_code = 30;
    constexpr int bottom_row_code = 44;
    constexpr int digit_one_code = 120;
    constexpr int digit_zero_code = 129;
    constexpr int minus_code = 130;
    constexpr int equals_code = 131;
    if (c >= 'A' && c <= 'Z') {
        c = static_cast<unsigned char>(c - 'A' + 'a');
    }
    const struct {
        const char* letters;
        int first_code;
    } rows[] = {
        {top_row, top_row_code}, {middle_row, middle_row_code}, {bottom_row, bottom_row_code}};
    for (const auto& row : rows) {
        for (int i = 0; row.letters[i] != '\0'; ++i) {
            if (static_cast<unsigned char>(row.letters[i]) == c) {
                // 'd' is at index 2 of the middle row, so it gives 30 + 2 = 32.
                return row.first_code + i;
            }
        }
    }
    if (c >= '1' && c <= '9') {
        return digit_one_code + (c - '1');
    }
    // '0' follows '9' (128) on the keyboard but precedes '1' as a character, so it needs its own
    // case.
    if (c == '0') {
        return digit_zero_code;
    }
    if (c == '-') {
        return minus_code;
    }
    if (c == '=') {
        return equals_code;
    }
    return -1;
}

int with_alt(int code) {
    // Ctrl+F1, 94, is found in the F1 row and becomes 104. Alt codes are not compared, so 104
    // itself comes back unchanged.
    for (const PcCodes& codes : pc_codes) {
        if (codes.plain == code || codes.shift == code || codes.ctrl == code) {
            return codes.alt;
        }
    }
    return code;
}

}  // namespace console
