// What a person sees on the terminal: the bytes a program wrote, rendered by libvterm. Wine's
// console draws with escape sequences of its own (cursor moves for blanks, erasing to the end
// of a line, hiding the cursor while it draws), so the Windows and the Linux programs can only
// be compared on the screen they leave, not on their bytes.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace wine_testing {

struct Screen {
    std::string text;  // the rows, each without its trailing blanks, up to the last non-blank one
    int cursor_row;
    int cursor_column;
    bool operator==(const Screen&) const = default;
};

void PrintTo(const Screen& screen, std::ostream* os);

// The screen of the test's pseudo-terminal after these bytes, starting from a blank one.
Screen render_screen(std::string_view bytes);
// The same on a screen of another size.
Screen render_screen(std::string_view bytes, int rows, int columns);

// The characters written, in order, without control sequences and carriage returns; blanks
// drawn as cursor moves are missing. Enough to follow a dialogue on either side.
std::string written_text(std::string_view bytes);

}  // namespace wine_testing
