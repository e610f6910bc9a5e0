// The session's transcript (web/transcript.js): the saved text as the screen showed it, each
// run under its header, and the limit that keeps the last bytes only.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createTranscript, transcriptText } from '../../../web/transcript.js';

// The saved text from the bytes a program wrote, as the screen showed them.
const savedTexts = [
  { name: 'backspace erases the character before it', written: '17\b \b\b \b0\r\n',
    saved: '0\n' },
  { name: 'backspace at the start of a line keeps the line end', written: 'ab\r\n\bc\r\n',
    saved: 'ab\nc\n' },
  { name: 'a tab shows as blanks to the next multiple of eight', written: 'ab\tc\r\n',
    saved: 'ab      c\n' },
  { name: 'a backspace after a tab takes one of its blanks', written: '\t\bx\r\n',
    saved: '       x\n' },
  { name: 'a cleared screen is a form feed; the text ends with a line end',
    written: 'a\r\n\x1b[H\x1b[2Jb', saved: 'a\n\fb\n' },
  { name: 'control sequences are dropped', written: '\x1b[1mx\x1b[0m\x1bM\r\n', saved: 'x\n' },
  { name: 'blanks at the end of a line are dropped, elsewhere kept',
    written: 'a  \r\n  b \fc  ', saved: 'a\n  b \fc\n' },
  { name: 'a character of several bytes split between writes', written: ['\xc3', '\xb3\r\n'],
    saved: 'ó\n' },
];

test('the saved transcript shows what the screen showed', () => {
  for (const text of savedTexts) {
    const kept = createTranscript(1024);
    const pieces = Array.isArray(text.written) ? text.written : [text.written];
    for (const piece of pieces) {
      kept.add(Uint8Array.from(piece, (character) => character.charCodeAt(0)));
    }
    assert.equal(transcriptText(kept), text.saved, text.name);
  }
});

// Runs as the page records them: [name, bytes written, how it ended] (no end: it was left for
// the next run, or still runs when saved).
const savedRuns = [
  { name: 'each run under its header, apart by form feeds, the last one still running',
    runs: [['peakseek', 'a\r\nb', 'kod wyjścia: 0'], ['sumorder', 'x\r\n'],
      ['gaussinv', '', 'kod wyjścia: przerwany'], ['unitround', 'u']],
    saved: '=== peakseek, kod wyjścia: 0 ===\na\nb\n' +
      '\f=== sumorder, przerwany przez następny program ===\nx\n' +
      '\f=== gaussinv, kod wyjścia: przerwany ===\n' +
      '\f=== unitround, działa ===\nu\n' },
  { name: 'a program that never ran', runs: [['peakseek', '', 'nie działa']],
    saved: '=== peakseek, nie działa ===\n' },
  { name: 'the run that owns the first byte kept keeps its header under the note',
    limit: 64 * 1024, runs: [['sumorder', 'stary\r\n'.repeat(20000), 'kod wyjścia: 0'],
      ['gaussinv', 'nowy\r\n', 'kod wyjścia: 1']],
    savedEnd: 'stary\n\f=== gaussinv, kod wyjścia: 1 ===\nnowy\n',
    savedStart: '[Początek sesji pominięty: zapis zachowuje ostatnie 0.0625 MiB tego, co ' +
      'pokazał terminal.]\n=== sumorder, kod wyjścia: 0 ===\nstary\n' },
];

test('the saved transcript names each run and how it ended', () => {
  for (const saved of savedRuns) {
    const kept = createTranscript(saved.limit || 1024 * 1024);
    for (const [name, written, status] of saved.runs) {
      kept.startRun(name);
      kept.add(new TextEncoder().encode(written));
      if (status) kept.endRun(status);
    }
    const text = transcriptText(kept);
    if (saved.saved) assert.equal(text, saved.saved, saved.name);
    if (saved.savedStart) assert.ok(text.startsWith(saved.savedStart), saved.name);
    if (saved.savedEnd) assert.ok(text.endsWith(saved.savedEnd), saved.name);
  }
});

test('a transcript longer than its limit keeps its last whole lines under a note', () => {
  const saved = (() => {
    const limit = 64 * 1024;
    const kept = createTranscript(limit);
    const line = (k) => `wiersz ${k}\r\n`;
    for (let k = 0; k < 20000; k++) {
      kept.add(new TextEncoder().encode(line(k)));
    }
    return { text: transcriptText(kept), start: kept.start, end: kept.end };
  })();
  const lines = saved.text.split('\n');
  assert.equal(lines[0], '[Początek sesji pominięty: zapis zachowuje ostatnie 0.0625 MiB tego, ' +
    'co pokazał terminal.]');
  assert.match(lines[1], /^wiersz \d+$/);
  const first = Number(lines[1].split(' ')[1]);
  assert.deepEqual(lines.slice(1, -1), Array.from({ length: 20000 - first },
    (unused, k) => `wiersz ${first + k}`));
  assert.ok(saved.end - saved.start >= 64 * 1024 && saved.end - saved.start < 2 * 64 * 1024);
});
