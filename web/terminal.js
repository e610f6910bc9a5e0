// terminal <-> program: the bytes typed into xterm.js wait here until the running program takes
// them (console/terminal_web.cpp calls pending, takeByte and waitForByte, and keyWaiting around
// each key wait), and the bytes the program writes go to xterm.js and to the session's
// transcript. Everything else, echo and line editing included, is the program's console
// library's business, as at a real terminal.
//
// A link lives as long as its run. Once closed (another run took the terminal) it drops what the
// program writes or wrote and xterm.js was not yet given, and never resumes a wait, so a program
// left behind stays suspended where it was until the page lets it go.

// xterm.js refuses, with an exception, what is written while 50 MB wait to be drawn; a program
// writes faster than that (a 35 x 35 gaussinv dialogue, 33 MB in a second, or two of them one
// after the other). The link hands it this much at a time and keeps the rest until it is drawn.
const screenBacklog = 4 * 1024 * 1024;

// keyWait(true) is called when the program starts waiting for its closing key, keyWait(false)
// once it takes a byte again.
export function createTerminalLink(terminal, transcript, keyWait = () => {}) {
  const encoder = new TextEncoder();
  // What the program wrote and xterm.js has not been given yet, from `firstUnsent` on.
  let unsent = [];
  let firstUnsent = 0;
  let drawing = 0;
  let drawnWaits = [];
  // What was typed and not yet taken, a piece per keyboard event: a large paste is kept as it
  // came rather than copied again for every key typed after it.
  const typed = [];
  let next = 0;
  let waiting = 0;
  let wakeProgram = null;
  let wakeTimer = null;
  let waitsForever = false;
  let closed = false;
  let waitsForKey = false;
  // Any key wait, the closing one or gaussinv's after a refused dimension: a key wait takes one
  // key and drops whatever else was typed.
  let atKeyWait = false;
  // A link's answers, typed up to `replayed`, and what the keyboard sent meanwhile, typed after
  // them.
  let replaying = '';
  let replayed = 0;
  const heldKeys = [];

  function draw(bytes) {
    drawing += bytes.length;
    terminal.write(bytes, () => {
      drawing -= bytes.length;
      while (!closed && firstUnsent < unsent.length && drawing < screenBacklog) {
        draw(unsent[firstUnsent++]);
      }
      if (firstUnsent === unsent.length) {
        unsent = [];
        firstUnsent = 0;
      }
      settleIfDrawn();
    });
  }

  function settleIfDrawn() {
    if (drawing > 0 || firstUnsent < unsent.length) return;
    const waits = drawnWaits;
    drawnWaits = [];
    for (const resolve of waits) resolve();
  }

  function push(text) {
    if (text.length === 0) return;
    const bytes = encoder.encode(text);
    typed.push(bytes);
    waiting += bytes.length;
  }

  // The answers are typed as a student types them: the rest of a line each time the program
  // waits for a line, one key when it waits for a key. Typed in one go, the first key wait would
  // take its key and drop every answer after it, and every answer would be echoed after the
  // first prompt instead of after its own.
  function typeNextAnswer() {
    if (replayed === replaying.length) {
      for (const text of heldKeys.splice(0)) push(text);
      return;
    }
    const lineEnd = replaying.indexOf('\n', replayed);
    const end = atKeyWait ? replayed + (replaying.codePointAt(replayed) > 0xffff ? 2 : 1)
      : (lineEnd < 0 ? replaying.length : lineEnd + 1);
    push(replaying.slice(replayed, end).replace(/\n/g, '\r'));
    replayed = end;
  }

  function wake(byteArrived) {
    if (wakeProgram === null) return;
    const resolve = wakeProgram;
    wakeProgram = null;
    waitsForever = false;
    clearTimeout(wakeTimer);
    resolve(byteArrived);
  }

  return {
    get closed() {
      return closed;
    },
    close() {
      closed = true;
      wakeProgram = null;
      clearTimeout(wakeTimer);
      typed.length = 0;
      waiting = 0;
      replaying = '';
      replayed = 0;
      heldKeys.length = 0;
      unsent = [];
      firstUnsent = 0;
      drawnWaits = [];
    },
    // Resolves once xterm.js has drawn everything the program wrote so far.
    drawn() {
      return new Promise((resolve) => {
        drawnWaits.push(resolve);
        settleIfDrawn();
      });
    },
    // The key wait the program is in: null (none: it computes or waits for a line), 'key' or
    // 'closing key'.
    get keyWaitKind() {
      if (!atKeyWait) return null;
      return waitsForKey ? 'closing key' : 'key';
    },
    // Types a link's answers (Enter as a line feed) as the program asks for them.
    replay(answers) {
      if (closed) return;
      replaying = answers;
      replayed = 0;
      if (waitsForever && waiting === 0) {
        typeNextAnswer();
        if (waiting > 0) wake(true);
      }
    },
    // Called by the page for what the keyboard sends (a paste arrives as one string).
    type(text) {
      if (closed || text.length === 0) return;
      if (replayed < replaying.length || heldKeys.length > 0) {
        heldKeys.push(text);
        return;
      }
      push(text);
      wake(true);
    },
    // The rest are called by the program.
    write(bytes) {
      if (closed) return;
      transcript.add(bytes);
      if (drawing < screenBacklog && firstUnsent === unsent.length) draw(bytes);
      else unsent.push(bytes);
    },
    pending() {
      return waiting;
    },
    closingKeyWait() {
      if (closed) return;
      waitsForKey = true;
      keyWait(true);
    },
    keyWaiting(waits) {
      atKeyWait = waits;
    },
    takeByte() {
      if (waitsForKey) {
        waitsForKey = false;
        keyWait(false);
      }
      const byte = typed[0][next++];
      waiting--;
      if (next === typed[0].length) {
        typed.shift();
        next = 0;
      }
      return byte;
    },
    // Resolves true once a byte is there, false after the time given (none: no limit). A
    // closed link's wait never resolves.
    waitForByte(milliseconds) {
      if (closed) return new Promise(() => {});
      // A wait with a time limit is the key decoder's look for the rest of an escape sequence,
      // never a question: no answer is typed into it.
      if (waiting === 0 && milliseconds < 0) typeNextAnswer();
      if (waiting > 0) return Promise.resolve(true);
      return new Promise((resolve) => {
        wakeProgram = resolve;
        waitsForever = milliseconds < 0;
        if (milliseconds >= 0) wakeTimer = setTimeout(() => wake(false), milliseconds);
      });
    },
  };
}
