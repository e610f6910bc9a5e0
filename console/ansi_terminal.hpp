// What the two terminal files that speak to an ANSI terminal share: terminal_posix.cpp (a
// Linux or macOS terminal) and terminal_web.cpp (the page's xterm.js).
#pragma once

namespace console {

// ESC [ H, the cursor to the top-left cell, then ESC [ 2 J, the whole screen erased (in the
// current colours, which the programs never change).
inline constexpr char clear_sequence[] = "\x1b[H\x1b[2J";

// How long a lone ESC waits for the rest of a sequence before it counts as the Escape key.
// Terminals send a sequence in one burst; a person cannot type a second key this fast.
inline constexpr int escape_wait_ms = 75;

}  // namespace console
