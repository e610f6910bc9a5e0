// The Windows console side of the console support.
//
// Nothing here writes escape sequences: the screen is cleared through the console's own
// buffer functions, in the colours the program started with.
//
// Keys are read from the console's input buffer (CONIN$), never from standard input: numbers
// typed ahead and buffered for the dialogue must neither end the wait nor be eaten by it. Only
// while a key is awaited are line input, echo and processed input off (so that Ctrl+C is a key,
// not a signal) and virtual terminal input off (so that keys come as key events, not as escape
// sequences). The previous mode is restored on return and, through a console control handler,
// on Ctrl+Break and when the window is closed; that handler also turns a Ctrl+C event during
// the wait into the key Ctrl+C.
#include <windows.h>

#include <cfenv>

#include "console.hpp"
#include "console_key_event.hpp"
#include "terminal.hpp"

namespace console {
namespace {

// The colours of the screen when the program started, for clearing it; grey on black where
// standard output is no console.
constexpr WORD default_attributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
WORD starting_attributes = default_attributes;

// What the control handler must put back, set before the handler is installed.
HANDLE waiting_input = INVALID_HANDLE_VALUE;
DWORD saved_input_mode = 0;

constexpr DWORD modes_off_during_wait = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                        ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                                        ENABLE_WINDOW_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;

// Runs before the program's own code: the arithmetic's environment, and the colours.
struct Startup {
    Startup() {
        // Windows itself starts x87 code with a 53-bit significand; the programs' intermediates
        // need all 64 bits, rounded to nearest.
        std::fesetenv(FE_PC64_ENV);
        std::fesetround(FE_TONEAREST);
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
            starting_attributes = info.wAttributes;
        }
    }
};
const Startup startup;

// Ctrl+C as the key event a console without processed input reports for it.
INPUT_RECORD ctrl_c_key_event() {
    constexpr WORD vk_c = 'C';
    constexpr WORD c_scan_code = 46;
    constexpr WCHAR ctrl_c_character = 3;
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = TRUE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = vk_c;
    record.Event.KeyEvent.wVirtualScanCode = c_scan_code;
    record.Event.KeyEvent.uChar.UnicodeChar = ctrl_c_character;
    record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    return record;
}

// Called on its own thread. With processed input off a real console reports Ctrl+C as a key,
// but a console fed by a Unix terminal (wine's) may still raise the event: it becomes the key
// it stands for. Ctrl+Break, the window's closing, logoff and shutdown end the process through
// the default handler (FALSE), after the input mode is put back.
BOOL WINAPI on_console_event(DWORD event) {
    if (event == CTRL_C_EVENT) {
        const INPUT_RECORD record = ctrl_c_key_event();
        DWORD written = 0;
        WriteConsoleInputW(waiting_input, &record, 1, &written);
        return TRUE;
    }
    SetConsoleMode(waiting_input, saved_input_mode);
    return FALSE;
}

// Reads console events until a key press decodes to a code; other events are dropped.
bool read_key_events(HANDLE input, DecodedKey& key) {
    for (;;) {
        INPUT_RECORD record;
        DWORD count = 0;
        if (!ReadConsoleInputW(input, &record, 1, &count)) {
            return false;
        }
        if (count != 1 || record.EventType != KEY_EVENT) {
            continue;
        }
        const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
        key = decode_console_key(
            {event.bKeyDown != FALSE, event.wVirtualKeyCode, event.wVirtualScanCode,
             static_cast<unsigned>(event.uChar.UnicodeChar), event.dwControlKeyState});
        if (key.status == KeyStatus::key) {
            return true;
        }
    }
}

// The wait takes one key press. Whatever else the console holds, the rest of a pasted block of
// answers say, is dropped: left there, it would reach the shell once the program has ended.
void discard_pending_input(HANDLE input) {
    FlushConsoleInputBuffer(input);
}

}  // namespace

bool output_is_terminal() {
    static const bool is_console = [] {
        DWORD mode = 0;
        return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
    }();
    return is_console;
}

void clear_screen() {
    if (!output_is_terminal()) {
        return;
    }
    flush_output();
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) {
        return;
    }
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD top_left{0, 0};
    DWORD written = 0;
    FillConsoleOutputCharacterW(output, L' ', cells, top_left, &written);
    FillConsoleOutputAttribute(output, starting_attributes, cells, top_left, &written);
    SetConsoleTextAttribute(output, starting_attributes);
    SetConsoleCursorPosition(output, top_left);
}

void tell_key_terminal(std::string_view line) {
    if (output_is_terminal()) {
        return;
    }
    const HANDLE output =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteConsoleA(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    WriteConsoleA(output, "\r\n", 2, &written, nullptr);
    CloseHandle(output);
}

bool read_key_press(DecodedKey& key) {
    const HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) {
        CloseHandle(input);
        return false;
    }
    waiting_input = input;
    saved_input_mode = mode;
    SetConsoleCtrlHandler(on_console_event, TRUE);
    SetConsoleMode(input, mode & ~modes_off_during_wait);
    const bool got_key = read_key_events(input, key);
    if (got_key) {
        discard_pending_input(input);
    }
    SetConsoleMode(input, mode);
    SetConsoleCtrlHandler(on_console_event, FALSE);
    waiting_input = INVALID_HANDLE_VALUE;
    CloseHandle(input);
    return got_key;
}

}  // namespace console
