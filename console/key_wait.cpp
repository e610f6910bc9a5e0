#include "console.hpp"
#include "terminal.hpp"

namespace console {
namespace {

// A PC code owed to the caller after a 0 for a function, cursor or editing key.
int owed_code = -1;

// Redirected, the dialogues show nothing on the terminal, which stays blank until a key is
// pressed, as if the program hung.
constexpr std::string_view closing_key_note = "Nacisnij dowolny klawisz aby zakonczyc program";

}  // namespace

int wait_for_key() {
    flush_output();
    if (owed_code >= 0) {
        const int code = owed_code;
        owed_code = -1;
        return code;
    }
    DecodedKey key{};
    if (!read_key_press(key)) {
        return -1;
    }
    if (key.code == 0) {
        owed_code = key.extended_code;
    }
    return key.code;
}

int wait_for_closing_key() {
    flush_output();
    if (owed_code < 0) {
        tell_key_terminal(closing_key_note);
    }
    return wait_for_key();
}

}  // namespace console
