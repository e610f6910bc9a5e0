// terminal <-> program: the bytes typed into xterm.js wait here until the running program takes
// them (console/terminal_web.cpp calls pending, takeByte and waitForByte), and the bytes the
// program writes go to xterm.js and to the session's transcript. Everything else, echo and
// line editing included, is the program's console library's business, as at a real terminal.
'use strict';

function createTerminalLink(terminal, transcript) {
  const encoder = new TextEncoder();
  let typed = new Uint8Array(0);
  let next = 0;
  let wakeProgram = null;
  let wakeTimer = null;

  function wake(byteArrived) {
    if (wakeProgram === null) return;
    const resolve = wakeProgram;
    wakeProgram = null;
    clearTimeout(wakeTimer);
    resolve(byteArrived);
  }

  return {
    // Called by the page for what the keyboard sends (a paste arrives as one string).
    type(text) {
      const bytes = encoder.encode(text);
      const joined = new Uint8Array(typed.length - next + bytes.length);
      joined.set(typed.subarray(next));
      joined.set(bytes, typed.length - next);
      typed = joined;
      next = 0;
      wake(true);
    },
    // The rest are called by the program.
    write(bytes) {
      terminal.write(bytes);
      transcript.push(bytes);
    },
    pending() {
      return typed.length - next;
    },
    takeByte() {
      return typed[next++];
    },
    // Resolves true once a byte is there, false after the time given (none: no limit).
    waitForByte(milliseconds) {
      if (next < typed.length) return Promise.resolve(true);
      return new Promise((resolve) => {
        wakeProgram = resolve;
        if (milliseconds >= 0) wakeTimer = setTimeout(() => wake(false), milliseconds);
      });
    },
  };
}
