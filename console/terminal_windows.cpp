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
// the wait into the key Ctrl+C. As on POSIX, the wait gives no key (-1) when the mode cannot
// be switched, put back, or guarded by the handler.
#include <windows.h>

#include "console.hpp"
#include "console_key_event.hpp"
#include "terminal.hpp"

namespace console {
namespace {

// The colours of the screen when the program started, for clearing it; grey on black where
// standard output is no console.
constexpr WORD default_attributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
WORD starting_attributes = default_attributes;

// What the control handler works on. The handler runs on a thread of its own, and one that
// has already started may still run after the wait removed it; so the handler and the wait
// touch this state only while holding wait_lock, the handler does nothing once input is
// INVALID_HANDLE_VALUE, and the wait closes the handle only after setting that.
struct WaitState {
    HANDLE input;      // the console input the wait reads, INVALID_HANDLE_VALUE outside a wait
    DWORD saved_mode;  // its mode before the wait
    bool reading;      // a Ctrl+C now is a key for the wait, not one typed after it
};
SRWLOCK wait_lock = SRWLOCK_INIT;
WaitState wait_state{INVALID_HANDLE_VALUE, 0, false};

class WaitStateLock {
  public:
    WaitStateLock() { AcquireSRWLockExclusive(&wait_lock); }
    ~WaitStateLock() { ReleaseSRWLockExclusive(&wait_lock); }
    WaitStateLock(const WaitStateLock&) = delete;
    WaitStateLock& operator=(const WaitStateLock&) = delete;
};

void share_with_handler(const WaitState& state) {
    const WaitStateLock lock;
    wait_state = state;
}

constexpr DWORD modes_off_during_wait = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                        ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                                        ENABLE_WINDOW_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;

// Runs before the program's own code: the colours to clear the screen in.
struct Startup {
    Startup() {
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
// the default handler (FALSE), after the input mode is put back. Outside a wait every event
// goes on to the default handler, as if this one were not there; a Ctrl+C that comes while
// the wait is ending is dropped rather than left in the input buffer for the next program.
BOOL WINAPI on_console_event(DWORD event) {
    const WaitStateLock lock;
    if (wait_state.input == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    if (event == CTRL_C_EVENT) {
        if (wait_state.reading) {
            const INPUT_RECORD record = ctrl_c_key_event();
            DWORD written = 0;
            WriteConsoleInputW(wait_state.input, &record, 1, &written);
        }
        return TRUE;
    }
    SetConsoleMode(wait_state.input, wait_state.saved_mode);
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

// Ends the handler's part first, so that no Ctrl+C key is written after the last read, then
// puts the mode back while the handler can still do so on Ctrl+Break or a closing window.
bool leave_raw_mode(HANDLE input, DWORD mode) {
    share_with_handler({input, mode, false});
    const bool restored = SetConsoleMode(input, mode) != FALSE;
    share_with_handler({INVALID_HANDLE_VALUE, 0, false});
    SetConsoleCtrlHandler(on_console_event, FALSE);
    return restored;
}

bool enter_raw_mode(HANDLE input, DWORD mode) {
    share_with_handler({input, mode, true});
    if (!SetConsoleCtrlHandler(on_console_event, TRUE)) {
        share_with_handler({INVALID_HANDLE_VALUE, 0, false});
        return false;
    }
    if (!SetConsoleMode(input, mode & ~modes_off_during_wait)) {
        leave_raw_mode(input, mode);
        return false;
    }
    return true;
}

bool wait_in_raw_mode(HANDLE input, DecodedKey& key) {
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode) || !enter_raw_mode(input, mode)) {
        return false;
    }
    const bool got_key = read_key_events(input, key);
    if (got_key) {
        discard_pending_input(input);
    }
    // A console left in raw mode is a console that failed, whatever key came.
    return leave_raw_mode(input, mode) && got_key;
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
    const bool got_key = wait_in_raw_mode(input, key);
    CloseHandle(input);
    return got_key;
}

}  // namespace console
