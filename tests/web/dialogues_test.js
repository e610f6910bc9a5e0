// Each program's dialogues typed key by key into the page and into the Linux program through a
// pseudo-terminal: the page must leave the same screen (rows and cursor, on the page's 80 x 25
// terminal) and end with the same exit status. All cases run in one page, each started from
// the chooser, so switching programs without a reload is exercised throughout.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');

const {
  startPrompt, accuracyPrompt, peakseekClosing, sumorderPrompts, sumorderClosing,
  dimensionPrompt, refusal, unitroundScreen,
} = web.texts;

const answer = (wait, text) => ({ wait, input: [text + '\r'] });
const key = (wait, pressed) => ({ wait, input: [pressed], key: true });
const named = (name) => ({ key: name });

// A gaussinv dialogue: the dimension, each element typed at its prompt, the closing key.
function matrixEntry(elements, lastText) {
  const n = Math.round(Math.sqrt(elements.length));
  const steps = [answer(dimensionPrompt, String(n))];
  elements.forEach((element, k) => {
    const i = Math.floor(k / n) + 1;
    const j = (k % n) + 1;
    steps.push(answer(`a${i} ${j} = `, element));
  });
  steps.push(key(lastText, 'x'));
  return steps;
}

// A 35 x 35 matrix with a strong diagonal, pasted in one go as rows of numbers.
function pastedLargestMatrix() {
  const n = 35;
  const lines = [];
  for (let i = 0; i < n; i++) {
    const row = [];
    for (let j = 0; j < n; j++) row.push(i === j ? '40' : String(((i * 7 + j * 3) % 11) - 5));
    lines.push(row.join(' '));
  }
  return [answer(dimensionPrompt, String(n)),
    { wait: 'a1 1 = ', input: [{ paste: lines.join('\n') + '\n' }] },
    // The Linux side looks for a step's text in all it has read each time, which after the
    // 33 MB of this dialogue takes minutes; its key wait's raw mode marks the same moment.
    { ...key('Macierz odwrotna', 'x'), linuxWait: '' }];
}

// Starts of every magnitude with accuracies 3 to 15, the same on every run.
function randomStarts(count, seed) {
  const next = web.generator(seed);
  const cases = [];
  for (let k = 0; k < count; k++) {
    const exponent = Math.floor(next() * 601) - 300;
    const sign = next() < 0.5 ? '-' : '';
    const start = `${sign}${(1 + next() * 9).toFixed(6)}e${exponent}`;
    const accuracy = 3 + Math.floor(next() * 13);
    cases.push({ name: `peakseek_random_start_${start}_accuracy_${accuracy}`, program: 'peakseek',
      steps: [answer(startPrompt, `${start} ${accuracy}`), key(peakseekClosing, 'a')] });
  }
  return cases;
}

const tenMegabytes = 10 * 1024 * 1024;

// A megabyte of characters of every kind a paste can bring: escape sequences, controls,
// surrogates without their pair (sent as the replacement character's bytes) and letters of
// every plane. The keys that end the program or stop its output (^C, ^\\, ^S) and the end of
// input (^D) are left out, and so is the line feed, which the two sides' pastes turn into
// different line ends.
function randomCharacters(count, seed) {
  const next = web.generator(seed);
  const left = new Set(['\x03', '\x1c', '\x13', '\x04', '\n']);
  let text = '';
  while (text.length < count) {
    const kind = next();
    let piece;
    if (kind < 0.05) piece = '\x1b[' + Math.floor(next() * 100) + ';' + Math.floor(next() * 9) + 'm';
    else if (kind < 0.15) piece = String.fromCharCode(Math.floor(next() * 32));
    else if (kind < 0.25) piece = String.fromCharCode(0xd800 + Math.floor(next() * 0x800));
    else if (kind < 0.35) piece = String.fromCodePoint(Math.floor(next() * 0x10000) + 0x10000);
    else piece = String.fromCharCode(32 + Math.floor(next() * 0x3000));
    if (!left.has(piece)) text += piece;
  }
  return text;
}

// Pasted blocks far beyond a line's 4095 characters, at a prompt and at the key wait, and
// random characters ended by Ctrl+C. The page must reach each step's text and the status must
// be Linux's; the screens are not compared: how much of a line that overflows Linux echoes
// depends on how the paste reaches it, the rest of a paste is echoed for the shell once the
// program has ended, and an interrupt drops the echo still queued.
const hostilePastes = [
  { name: 'sumorder_10_MB_pasted_at_a_prompt', program: 'sumorder', statusOnly: true,
    steps: [{ wait: sumorderPrompts[0], input: [{ paste: '7'.repeat(tenMegabytes) }, '\r'] },
      answer('Podana liczba z zakresu 0-1 jest nieprawidlowa', '0.125 10 100 1000'),
      key(sumorderClosing + '-0.025', named('F1'))] },
  { name: 'unitround_10_MB_pasted_at_the_key_wait', program: 'unitround', statusOnly: true,
    steps: [{ wait: unitroundScreen, input: [{ paste: 'b' + 'x\r'.repeat(tenMegabytes / 2) }],
      key: true }] },
  { name: 'sumorder_1_MB_of_random_characters_then_ctrl_c', program: 'sumorder', statusOnly: true,
    steps: [{ wait: sumorderPrompts[0],
      input: [{ paste: randomCharacters(1024 * 1024, 5) }, named('Control+c')] }] },
];

const unitroundKeys = ['Enter', 'Escape', 'Backspace', 'Tab', 'Shift+Tab', 'Control+c', 'F1',
  'F5', 'ArrowUp', 'ArrowLeft', 'Home', 'PageDown', 'Insert', 'Delete'];

const dialogues = [
  { name: 'peakseek_example_from_zero', program: 'peakseek',
    steps: [answer(startPrompt, '0'), answer(accuracyPrompt, '6'), key(peakseekClosing, 'a')] },
  { name: 'peakseek_one_line_answers_both', program: 'peakseek',
    steps: [answer(startPrompt, '0 -2'), key(peakseekClosing, named('Enter'))] },
  { name: 'peakseek_refused_words_and_decimal_comma_hint', program: 'peakseek',
    steps: [answer(startPrompt, 'abc'), answer(startPrompt, '0,5 7'), answer(startPrompt, '0'),
      answer(accuracyPrompt, '6.5 9'), answer(accuracyPrompt, '3'),
      key(peakseekClosing, named('F1'))] },
  { name: 'peakseek_overflow_from_minus_800', program: 'peakseek',
    steps: [answer(startPrompt, '-800'), answer(accuracyPrompt, '3'),
      key(peakseekClosing, named('ArrowUp'))] },
  { name: 'peakseek_backspace_and_line_kill_edit_the_answer', program: 'peakseek',
    steps: [{ wait: startPrompt, input: ['12', named('Backspace'), named('Backspace'), '0.25\r'] },
      { wait: accuracyPrompt, input: ['99', named('Control+u'), '12\r'] },
      key(peakseekClosing, 'a')] },
  { name: 'peakseek_pasted_answers_and_key', program: 'peakseek',
    steps: [{ wait: startPrompt, input: [{ paste: '0.3\n8\n\n' }] }] },
  { name: 'peakseek_end_of_input_at_the_first_prompt', program: 'peakseek',
    steps: [{ wait: startPrompt, input: [named('Control+d')] }] },
  { name: 'peakseek_end_of_input_after_a_word_without_line_end', program: 'peakseek',
    steps: [{ wait: startPrompt, input: ['5', named('Control+d'), named('Control+d')] }] },
  { name: 'peakseek_ctrl_c_at_a_prompt', program: 'peakseek',
    // Ctrl+C once the 4 is seen, as a person presses it: Linux throws away the echo still
    // queued when the interrupt comes.
    steps: [answer(startPrompt, '0'), { wait: accuracyPrompt, input: ['4'] },
      { wait: '4', input: [named('Control+c')] }] },
  ...randomStarts(6, 17),
  { name: 'sumorder_worked_example', program: 'sumorder',
    steps: [answer(sumorderPrompts[0], '0.1234 1.2345 12.345 123.45'),
      key(sumorderClosing + '0.003', 'a')] },
  { name: 'sumorder_range_loop', program: 'sumorder',
    steps: [answer(sumorderPrompts[0], '5'), answer(sumorderPrompts[1], '0'),
      answer(sumorderPrompts[2], '50'), answer(sumorderPrompts[3], '500'),
      answer(sumorderPrompts[0], '2'), answer(sumorderPrompts[1], '3'),
      answer(sumorderPrompts[0], '0.5'), key(sumorderClosing + '0', named('Enter'))] },
  { name: 'sumorder_decimal_comma_hint', program: 'sumorder',
    steps: [answer(sumorderPrompts[0], '0,5 x'), answer(sumorderPrompts[0], '0.125 10 100 1000'),
      key(sumorderClosing + '-0.025', named('Escape'))] },
  { name: 'sumorder_end_of_input', program: 'sumorder',
    steps: [answer(sumorderPrompts[0], '0.5'), { wait: sumorderPrompts[1],
      input: [named('Control+d')] }] },
  { name: 'gaussinv_inverse_typed_element_by_element', program: 'gaussinv',
    steps: matrixEntry(['4', '7', '2', '6'], '|     -0.20|      0.40|\n----------------------') },
  { name: 'gaussinv_no_inverse', program: 'gaussinv',
    steps: matrixEntry(['1', '2', '2', '4'], 'Macierz nie posiada macierzy do niej odwrotnej') },
  { name: 'gaussinv_wide_cells', program: 'gaussinv',
    steps: matrixEntry(['2', '3', '5', '1', '7', '1', '1', '7', '1'], 'Macierz odwrotna') },
  { name: 'gaussinv_refused_words', program: 'gaussinv',
    steps: [answer(dimensionPrompt, '2.5'), key(refusal, 'k'), answer(dimensionPrompt, '1'),
      answer('a1 1 = ', '1,5'), answer('a1 1 = ', '-.5'),
      key('|     -2.00|\n-----------', named('Enter'))] },
  { name: 'gaussinv_no_data', program: 'gaussinv',
    steps: [answer(dimensionPrompt, '0'), key('Brak danych', 'q')] },
  { name: 'gaussinv_35_by_35_pasted_in_one_go', program: 'gaussinv',
    steps: pastedLargestMatrix() },
  ...unitroundKeys.map((pressed) => ({ name: `unitround_key_${pressed}`, program: 'unitround',
    steps: [key(unitroundScreen, named(pressed))] })),
  { name: 'unitround_key_letter', program: 'unitround', steps: [key(unitroundScreen, 'a')] },
  { name: 'unitround_key_utf8_character', program: 'unitround',
    steps: [key(unitroundScreen, '\u00f3')] },
  ...hostilePastes,
];

const session = web.sharedPage();

for (const dialogue of dialogues) {
  test(dialogue.name, async () => {
    const onLinux = web.runOnLinux(dialogue.program, dialogue.steps);
    await web.startProgram(session.page, dialogue.program);
    const inPage = await web.runInPage(session.page, dialogue.steps);
    assert.equal(inPage.status, onLinux.status);
    if (dialogue.statusOnly) return;
    assert.equal(inPage.screen.text, onLinux.screen.text);
    assert.deepEqual(inPage.screen.cursor, onLinux.screen.cursor);
  });
}

test('the page made no request beyond its own files and threw nothing', async () => {
  const { requests, errors } = await web.pageRecord(session);
  // The programs' WebAssembly is embedded in their scripts and decoded from a data: URL.
  if (requests) assert.deepEqual(requests.filter((url) => !/^(file|data):/.test(url)), []);
  assert.deepEqual(errors, []);
});
