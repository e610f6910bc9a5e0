// The session's transcript: the bytes the programs wrote, every run after a form feed, of which
// the page keeps the latest `limit` bytes (a 35 x 35 gaussinv dialogue alone writes 33 MB:
// a whole session's would grow without end). Offsets count every byte ever added, so a reader
// can follow the transcript as it grows and is cut. Each run is remembered by its program, where
// its bytes begin, and its exit status once it has one, for the saved text's headers.

const transcriptRunStart = 0x0c;

export function createTranscript(limit) {
  // Writes are copied into chunks of this size: a dialogue typed key by key brings thousands of
  // writes of a few bytes, each of which would otherwise be an object of its own.
  const chunkSize = 64 * 1024;
  const chunks = [];
  let chunkFill = 0;
  let firstOffset = 0;
  let end = 0;
  // { name, offset, status }: offset is that of the run's first byte, after its form feed.
  const runs = [];

  function append(bytes) {
    let from = 0;
    while (from < bytes.length) {
      if (chunks.length === 0 || chunkFill === chunkSize) {
        chunks.push(new Uint8Array(chunkSize));
        chunkFill = 0;
      }
      const count = Math.min(chunkSize - chunkFill, bytes.length - from);
      chunks[chunks.length - 1].set(bytes.subarray(from, from + count), chunkFill);
      chunkFill += count;
      from += count;
    }
    end += bytes.length;
    while (end - firstOffset - chunkSize >= limit) {
      chunks.shift();
      firstOffset += chunkSize;
    }
    // Of the runs begun before the first byte kept, the last one still owns the kept text.
    while (runs.length > 1 && runs[1].offset <= firstOffset) runs.shift();
  }

  function bytesBetween(offset, last) {
    const from = Math.max(offset, firstOffset) - firstOffset;
    const kept = new Uint8Array(Math.max(0, last - firstOffset - from));
    let at = 0;
    chunks.forEach((chunk, index) => {
      const chunkStart = index * chunkSize;
      const used = Math.min(index === chunks.length - 1 ? chunkFill : chunkSize,
        last - firstOffset - chunkStart);
      const first = Math.max(0, from - chunkStart);
      if (first >= used) return;
      kept.set(chunk.subarray(first, used), at);
      at += used - first;
    });
    return kept;
  }

  return {
    limit,
    // The offset just past the last byte added, and that of the first byte still kept.
    get end() {
      return end;
    },
    get start() {
      return firstOffset;
    },
    add(bytes) {
      append(bytes);
    },
    startRun(name) {
      if (end > 0) append(Uint8Array.of(transcriptRunStart));
      runs.push({ name, offset: end, status: undefined });
    },
    // How the run ended, in the page's words: "kod wyjścia: 0", "kod wyjścia: przerwany".
    endRun(status) {
      if (runs.length > 0) runs[runs.length - 1].status = status;
    },
    // The runs that own kept bytes, each with the offsets of its bytes.
    get runs() {
      return runs.map((run, index) => ({ name: run.name, status: run.status,
        from: Math.max(run.offset, firstOffset),
        to: index + 1 < runs.length ? runs[index + 1].offset : end }));
    },
    // The bytes kept from `offset` on (from the first one kept, if that is later).
    bytesSince(offset) {
      return bytesBetween(offset, end);
    },
    bytesBetween,
  };
}

// What the screen showed, as plain text: control sequences dropped, a backspace erasing the
// character before it on its line, tabs as the blanks they showed, a cleared screen as a form
// feed, blanks at the ends of lines dropped. Each line is worked on alone, so the cost grows
// with the text and not with the text times its backspaces.
export function screenText(text) {
  const clearSequence = '\x1b[H\x1b[2J';
  const lines = text
    .replace(/\x1b\[H\x1b\[2J|\x1b\[[0-?]*[ -/]*[@-~]|\x1b[@-_]|\r/g,
      (dropped) => (dropped === clearSequence ? '\f' : ''))
    .split(/(?<=[\n\f])/);
  return lines.map((line) => {
    const ended = line.endsWith('\n');
    const body = ended ? line.slice(0, -1) : line;
    const shown = /[\b\t]/.test(body) ? lineAsShown(body) : body;
    return ended ? withoutTrailingBlanks(shown) + '\n' : shown;
  }).join('');
}

// By hand: a regular expression for blanks at the end would try every blank of a long run.
function withoutTrailingBlanks(line) {
  let end = line.length;
  while (end > 0 && line[end - 1] === ' ') end--;
  return line.slice(0, end);
}

// A tab moves to the next multiple of eight columns, as on the terminal; a backspace at the
// start of a line stays there.
function lineAsShown(line) {
  const tabStop = 8;
  const shown = [];
  for (const character of line) {
    if (character === '\b') {
      shown.pop();
    } else if (character === '\t') {
      const blanks = tabStop - (shown.length % tabStop);
      for (let k = 0; k < blanks; k++) shown.push(' ');
    } else {
      shown.push(character);
    }
  }
  return shown.join('');
}

// The saved transcript: each run under a line naming its program and its exit status, runs
// apart by form feeds, the file ending with a line end. When the start of the session was cut,
// the text begins at the first whole line kept, under a line saying so. `openState` is how the
// last run stands if it has not ended (by default, running).
export function transcriptText(transcript, openState) {
  const runs = transcript.runs;
  const pieces = [];
  if (runs.length === 0 || runs[0].from > transcript.start) {
    pieces.push({ from: transcript.start, to: runs.length > 0 ? runs[0].from : transcript.end });
  }
  for (let index = 0; index < runs.length; index++) {
    pieces.push({ ...runs[index],
      header: runHeader(runs[index], index + 1 < runs.length, openState) });
  }
  const decoder = new TextDecoder();
  const texts = pieces.map((piece, index) => {
    let text = decoder.decode(transcript.bytesBetween(piece.from, piece.to));
    if (index + 1 < pieces.length) text = text.replace(/\f$/, '');
    if (index === 0 && transcript.start > 0) {
      const firstLine = text.search(/[\n\f]/) + 1;
      text = firstLine > 0 ? text.slice(firstLine) : '';
    }
    const shown = screenText(text.endsWith('\n') || text === '' ? text : text + '\n');
    return (piece.header === undefined ? '' : piece.header + '\n') + shown;
  });
  const text = texts.join('\f');
  if (transcript.start === 0) return text;
  const mebibyte = 1024 * 1024;
  return '[Początek sesji pominięty: zapis zachowuje ostatnie ' + transcript.limit / mebibyte +
    ' MiB tego, co pokazał terminal.]\n' + text;
}

// "=== peakseek, kod wyjścia: 0 ===": a run without a status was saved while it ran (or waited
// for its closing key, as openState says), or was left for the next one.
function runHeader(run, followed, openState = 'działa') {
  let state = run.status;
  if (state === undefined) state = followed ? 'przerwany przez następny program' : openState;
  return '=== ' + run.name + ', ' + state + ' ===';
}

// What a printed page shows of the dialogue: the last run under its header, from its last
// cleared screen on, as the terminal holds it with its scrollback. gaussinv redraws its table
// for every element typed (1,225 screens for a 35 x 35 matrix), which would print as
// thousands of pages; its last screen holds both tables.
export function printedRunText(transcript, openState) {
  const runs = transcript.runs;
  if (runs.length === 0) return '';
  const run = runs[runs.length - 1];
  const text = screenText(new TextDecoder().decode(transcript.bytesBetween(run.from, run.to)));
  const lastScreen = text.slice(text.lastIndexOf('\f') + 1);
  const ended = lastScreen.endsWith('\n') ? '' : '\n';
  return runHeader(run, false, openState) + '\n' + lastScreen + ended;
}
