/*
 * Turns the raw bytes of a terminal program into something a test can compare. One route plays
 * them through a libvterm terminal of a given size, then reads back the rows and the cursor; the
 * other strips control sequences in a single pass and models no screen. The terminal is set to
 * UTF-8 and its screen reset before the first byte goes in, and rows are read after the last. Each
 * render builds its own terminal, so no state carries over.
 */
#include "screen_model.hpp"

#include <vterm.h>

#include <memory>

#include "pty_session.hpp"

namespace wine_testing {
namespace {

constexpr unsigned char escape = 0x1B;
constexpr unsigned char bell = 0x07;

// Frees the terminal on every way out of render_screen; the screen and state pointers belong to it
// and must not outlive it.
struct VTermDeleter {
    void operator()(VTerm* vt) const { vterm_free(vt); }
};

std::string row_text(VTermScreen* screen, int row, int columns) {
    // Each cell holds at most one character of up to four UTF-8 bytes.
    std::string text(static_cast<std::size_t>(columns) * 4, '\0');
    const VTermRect rect{row, row + 1, 0, columns};
    const std::size_t length = vterm_screen_get_text(screen, text.data(), text.size(), rect);
    text.resize(length);
    // Spaces written at the end of a row look the same as untouched cells, so they are dropped.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Index just past the escape sequence that starts at bytes[start] (an ESC).
std::size_t skip_escape_sequence(std::string_view bytes, std::size_t start) {
    std::size_t i = start + 1;
    if (i >= bytes.size()) {
        return i;
    }
    if (bytes[i] == '[') {  // CSI: parameters and intermediates up to a final byte
        ++i;
        while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) {
            ++i;
        }
        // A cut-off sequence gives an index past the end: for ESC [ 3 the scan stops at 3 and 4 is
        // returned, which ends written_text's loop.
        return i + 1;
    }
    if (bytes[i] == ']') {  // OSC: up to BEL or ESC backslash
        while (i < bytes.size() && bytes[i] != static_cast<char>(bell) &&
               bytes[i] != static_cast<char>(escape)) {
            ++i;
        }
        // ESC takes its backslash with it, hence two; BEL is a single byte.
        return i < bytes.size() && bytes[i] == static_cast<char>(escape) ? i + 2 : i + 1;
    }
    return i + 1;
}

}  // namespace

void PrintTo(const Screen& screen, std::ostream* os) {
    *os << "cursor at row " << screen.cursor_row << ", column " << screen.cursor_column
        << ", screen:\n"
        << screen.text << "\n";
}

Screen render_screen(std::string_view bytes) {
    return render_screen(bytes, testing_support::terminal_rows, testing_support::terminal_columns);
}

Screen render_screen(std::string_view bytes, int rows, int columns) {
    const std::unique_ptr<VTerm, VTermDeleter> vt(vterm_new(rows, columns));
    vterm_set_utf8(vt.get(), 1);
    VTermScreen* screen = vterm_obtain_screen(vt.get());
    vterm_screen_reset(screen, 1);
    // In pieces: the 33 MB of gaussinv's 35 x 35 dialogue in one write crash libvterm 0.3.
    constexpr std::size_t piece = 1 << 16;
    for (std::size_t start = 0; start < bytes.size(); start += piece) {
        const std::string_view part = bytes.substr(start, piece);
        vterm_input_write(vt.get(), part.data(), part.size());
    }
    Screen result{};
    // Blank rows wait here until a later row has text: rows a, blank, b give "a\n\nb\n", while
    // blank rows at the bottom are never added.
    std::string pending_blank_rows;
    for (int row = 0; row < rows; ++row) {
        const std::string text = row_text(screen, row, columns);
        if (text.empty()) {
            pending_blank_rows += '\n';
            continue;
        }
        result.text += pending_blank_rows + text + '\n';
        pending_blank_rows.clear();
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt.get()), &cursor);
    result.cursor_row = cursor.row;
    result.cursor_column = cursor.col;
    return result;
}

std::string written_text(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] == static_cast<char>(escape)) {
            i = skip_escape_sequence(bytes, i);
        } else {
            if (bytes[i] != '\r') {
                text += bytes[i];
            }
            ++i;
        }
    }
    return text;
}

}  // namespace wine_testing
