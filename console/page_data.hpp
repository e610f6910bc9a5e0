// Values a program hands to the page it runs in, for the pictures drawn beside the terminal.
// They travel beside the printed text, never through it: the dialogue and its transcript are the
// same on every platform, and only the web build's page takes the values.
#pragma once

#include <span>
#include <string_view>

namespace console {

// Hands the values to the page under a name its pictures know them by. Does nothing where no
// page is around the program (Linux, Windows).
void hand_to_page(std::string_view name, std::span<const double> values);

// True only where a page takes the values: a program asks before it records anything that only
// the page would show, so that the console programs spend no time on it.
bool page_takes_values();

}  // namespace console
