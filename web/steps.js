// The arithmetic step by step beside the terminal, as tables of the numbers the running program
// hands over (console/page_data.hpp), never recomputed here:
//  - sumorder: each order's steps, what each added, what it kept and what the chopping cut off,
//    and the difference of the two sums traced to the steps that cut it off;
//  - unitround: each pass of the probe, 10^-k and 1 + 10^-k as doubles, beside the facts of
//    binary arithmetic that make the decimal answer;
//  - gaussinv: every row operation of the elimination in a step viewer, [A | I] as stored in
//    single precision after the chosen step.
// Each table saves as a CSV file (RFC 4180: a header line, commas, dot decimals, CRLF line
// ends), its values written as C's %.17g writes them (gaussinv's floats as %.9g), so that a
// file reads back to the same numbers and equals what a C program prints with that format.

import { captionedFigure, saveCsv } from './plot.js';
import { headedTable } from './tables.js';

export const csvDigits = 17;

// ---- numbers as C's printf writes them (the step views' files and the exports, exports.js)

// printf rounds the double's exact value, a tie to the even digit; JavaScript's toFixed and
// toExponential take a tie away from zero. A float widened to double has a short exact decimal
// (2^-14 is 6.103515625e-05), so ties are not rare: the digits come from the exact value.
function exactDecimal(value) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, Math.abs(value));
  const bits = view.getBigUint64(0);
  const biased = Number(bits >> 52n);
  const fraction = bits & ((1n << 52n) - 1n);
  const mantissa = biased === 0 ? fraction : fraction | (1n << 52n);
  const exponent = Math.max(biased, 1) - 1075;
  if (exponent >= 0) return { digits: mantissa << BigInt(exponent), power: 0 };
  return { digits: mantissa * 5n ** BigInt(-exponent), power: exponent };
}

// The exact value in whole units of 10^place, a tie to even.
function roundedUnits({ digits, power }, place) {
  const shift = place - power;
  if (shift <= 0) return digits * 10n ** BigInt(-shift);
  const unit = 10n ** BigInt(shift);
  const quotient = digits / unit;
  const twice = (digits % unit) * 2n;
  return twice > unit || (twice === unit && quotient % 2n === 1n) ? quotient + 1n : quotient;
}

export const isNegative = (value) => value < 0 || Object.is(value, -0);

// The sign bit of the double at `index` of the handed values, as the program stored it. A NaN's
// sign is seen only there: engines that keep their values in NaN boxes (Firefox's, WebKit's)
// read every NaN of a typed array as the same one. Little-endian doubles (WebAssembly's
// order): the sign is the top bit of the last byte.
// A view of each buffer's bytes is made once: a file of gaussinv's steps reads 90 000 signs.
const bytesOfBuffer = new WeakMap();

export function negativeAt(values, index) {
  let bytes = bytesOfBuffer.get(values.buffer);
  if (!bytes) {
    bytes = new Uint8Array(values.buffer);
    bytesOfBuffer.set(values.buffer, bytes);
  }
  const size = Float64Array.BYTES_PER_ELEMENT;
  return (bytes[values.byteOffset + index * size + size - 1] & 0x80) !== 0;
}

// The program's words for what is not a number (console::non_finite_text).
export function nonFiniteText(value, negative) {
  return `${negative ? '-' : '+'}${Number.isNaN(value) ? 'NAN' : 'INF'}`;
}

// printf's inf, -inf, nan and -nan, for the files a program reading C's formats would write.
function cNonFinite(value, negative) {
  return `${negative ? '-' : ''}${Number.isNaN(value) ? 'nan' : 'inf'}`;
}

// The formatters below take the sign apart from the value, for a NaN read from the handed
// values (negativeAt); of any other value they see it themselves.

// %.Nf
export function fixedText(value, decimals, negative = isNegative(value)) {
  if (!Number.isFinite(value)) return nonFiniteText(value, negative);
  const units = roundedUnits(exactDecimal(value), -decimals).toString().padStart(decimals + 1, '0');
  const whole = units.slice(0, units.length - decimals);
  const text = decimals > 0 ? `${whole}.${units.slice(-decimals)}` : whole;
  return (negative ? '-' : '') + text;
}

// The mantissa's digits and the exponent of %.Ne, for a finite value.
function exponentParts(value, decimals) {
  if (value === 0) return { digits: '0'.repeat(decimals + 1), exponent: 0 };
  const exact = exactDecimal(value);
  let exponent = exact.digits.toString().length - 1 + exact.power;
  let units = roundedUnits(exact, exponent - decimals);
  // 9.99...95 rounds up to 10.00...0: one digit more, one exponent up.
  if (units === 10n ** BigInt(decimals + 1)) {
    units /= 10n;
    exponent += 1;
  }
  return { digits: units.toString(), exponent };
}

const exponentSuffix = (exponent) =>
  `e${exponent < 0 ? '-' : '+'}${String(Math.abs(exponent)).padStart(2, '0')}`;

// %.Ne
export function exponentText(value, decimals, negative = isNegative(value)) {
  if (!Number.isFinite(value)) return nonFiniteText(value, negative);
  const { digits, exponent } = exponentParts(value, decimals);
  const mantissa = decimals > 0 ? `${digits[0]}.${digits.slice(1)}` : digits;
  return (negative ? '-' : '') + mantissa + exponentSuffix(exponent);
}

// A finite value's first `significant` digits with the point where it stands, never in
// exponent form (%.Nf with N chosen for that many digits); `exponent` is its exponent once
// rounded to them, where the caller has it.
function positionalText(value, significant,
  exponent = exponentParts(value, significant - 1).exponent) {
  return fixedText(value, Math.max(0, significant - 1 - exponent));
}

const trailingZerosDropped = (text) =>
  (text.includes('.') ? text.replace(/\.?0+$/, '') : text);

// %.Ng: the exponent form below 1e-4 and from 10^N up, trailing zeros and point dropped.
export function generalText(value, significant, negative = isNegative(value)) {
  if (!Number.isFinite(value)) return cNonFinite(value, negative);
  const { exponent } = exponentParts(value, significant - 1);
  if (exponent < -4 || exponent >= significant) {
    const [mantissa, suffix] = exponentText(value, significant - 1).split('e');
    return `${trailingZerosDropped(mantissa)}e${suffix}`;
  }
  return trailingZerosDropped(positionalText(value, significant, exponent));
}

// %.17g, for the files of the double-precision steps.
const seventeenDigits = (value) => generalText(value, csvDigits);

export function csvText(header, rows) {
  return [header, ...rows].map((fields) => fields.join(',') + '\r\n').join('');
}

// A table with a caption, column headers and a row header in the first column of each row.
function stepTable(caption, headers, rows) {
  const table = headedTable(caption, headers);
  table.className = 'steps';
  const body = table.createTBody();
  for (const cells of rows) {
    const row = body.insertRow();
    cells.forEach((content, index) => {
      const cell = document.createElement(index === 0 ? 'th' : 'td');
      if (index === 0) cell.scope = 'row';
      if (content instanceof Node) cell.appendChild(content);
      else cell.textContent = content;
      row.appendChild(cell);
    });
  }
  return table;
}

// A view in the pictures' column: a heading, tables and notes, and the CSV save button.
// csv is the file's text, or a function that makes it when the button is pressed.
function addStepView(container, { id, heading, parts, exportName, fileName, csv }) {
  const figure = captionedFigure({ id, className: 'step-view', heading, parts });
  const buttons = document.createElement('p');
  buttons.className = 'picture-save';
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.export = exportName;
  button.textContent = 'Zapisz CSV';
  button.addEventListener('click', () => saveCsv(typeof csv === 'function' ? csv() : csv,
    fileName));
  buttons.appendChild(button);
  figure.appendChild(buttons);
  container.appendChild(figure);
  return figure;
}

// ---- sumorder

const orderNames = ['od pierwszej do ostatniej', 'od ostatniej do pierwszej'];
export const stepsPerOrder = 4;

// The values of sumorder/chop_steps_page.hpp.
export function decodeSumSteps(values) {
  const headerLength = 3;
  const stepLength = 6;
  const [difference, droppedForward, droppedBackward] = values;
  const orders = [0, 1].map((order) => Array.from({ length: stepsPerOrder }, (_, index) => {
    const first = headerLength + (order * stepsPerOrder + index) * stepLength;
    const [added, scale, scaledSum, keptUnits, kept, dropped] =
      values.slice(first, first + stepLength);
    return { step: index + 1, added, scale, scaledSum, keptUnits, kept, dropped };
  }));
  return { difference, dropped: [droppedForward, droppedBackward], orders };
}

const placesOf = (scale) => String(scale).length - 1;

// The digits the chopping cut off: the scaled sum's fraction in seventeen significant digits,
// as %.17g rounds them (a tie to even), never in exponent form, trailing zeros dropped. The
// scaled sums stay below 2^21, where doubles are 2^-32 (2.3e-10) apart, so seventeen digits
// give them at least ten decimals: a double just under a whole number keeps its nines.
const cutDigits = (step) =>
  (positionalText(step.scaledSum, csvDigits).split('.')[1] ?? '').replace(/0+$/, '');

// What a step cut off, in the sum's units: its struck digits behind its kept places, so that
// the column says what the struck digits say. The program's own value, the cut-off units over
// the scale rounded to double again, would end in other digits past the fifteenth.
function droppedText(step) {
  const cut = cutDigits(step);
  return cut === '' ? '0' : `0.${'0'.repeat(placesOf(step.scale))}${cut}`;
}

const decimalsOf = (text) => (text.split('.')[1] ?? '').length;

// A value as %.Nf writes it at the given decimals, trailing zeros dropped: the same exact
// digits as the tables, never JavaScript's ties away from zero nor its exponent form.
const amountText = (value, decimals) => trailingZerosDropped(fixedText(value, decimals));

// The scaled value as the floor saw it, with the point put back: the kept digits, then the
// digits the chopping cut off, struck through.
function choppedDigits(step) {
  const places = placesOf(step.scale);
  const digits = String(step.keptUnits).padStart(places + 1, '0');
  const kept = places > 0 ? `${digits.slice(0, -places)}.${digits.slice(-places)}` : digits;
  const cut = cutDigits(step);
  const span = document.createElement('span');
  span.className = 'chopped';
  span.append(kept);
  if (cut !== '') {
    const struck = document.createElement('del');
    struck.textContent = cut;
    struck.title = 'obcięte';
    span.append(struck);
  }
  return span;
}

// Step 1 adds nothing: it cuts the number the order starts with.
const stepWords = (step) => (step.step > 1 ? `+ ${step.added}` : String(step.added));

function orderTable(steps, order) {
  const rows = steps.map((step) => [String(step.step), stepWords(step), choppedDigits(step),
    String(placesOf(step.scale)), amountText(step.kept, placesOf(step.scale)),
    droppedText(step)]);
  const table = stepTable(`Kolejność ${order + 1}: ${orderNames[order]}`,
    ['Krok', 'Liczba', 'Przed obcięciem', 'Miejsc', 'Zachowano', 'Obcięto'], rows);
  table.dataset.order = order + 1;
  return table;
}

const sumStepsLegend = 'Krok 1 obcina liczbę, od której kolejność zaczyna; kroki 2–4 dodają ' +
  'następną liczbę i obcinają sumę do podanej liczby miejsc po przecinku. Skreślone cyfry ' +
  'to te, które obcięto (sumę przed obcięciem program trzyma jako liczbę double).';

// Which steps cut off most, largest first: where the order lost its digits.
function lossText(steps) {
  const losing = steps.filter((step) => step.dropped > 0)
    .sort((a, b) => b.dropped - a.dropped);
  if (losing.length === 0) return 'żaden krok nic nie obciął';
  return losing.map((step) => `krok ${step.step}: ${droppedText(step)}`).join(', ');
}

// An order's total cut off: the exact sum of what its rows say, so that the sentence adds up
// to the column (the program's own total, a sum of doubles, ends in other digits).
function totalDroppedText(steps) {
  const texts = steps.map(droppedText);
  const decimals = Math.max(...texts.map(decimalsOf));
  const unitsOf = (text) =>
    BigInt(text.replace('.', '') + '0'.repeat(decimals - decimalsOf(text)));
  const units = texts.reduce((sum, text) => sum + unitsOf(text), 0n);
  const digits = units.toString().padStart(decimals + 1, '0');
  const whole = digits.slice(0, digits.length - decimals);
  return trailingZerosDropped(decimals > 0 ? `${whole}.${digits.slice(-decimals)}` : whole);
}

function traceNotes({ difference, orders }) {
  const last = orders.map((steps) => steps[stepsPerOrder - 1]);
  const [forward, backward] = last.map((step) => amountText(step.kept, placesOf(step.scale)));
  const places = Math.max(...last.map((step) => placesOf(step.scale)));
  const totals = orders.map(totalDroppedText);
  const notes = [`Błąd kolejności: ${forward} − ${backward} = ` +
    `${amountText(difference, places)}.`];
  orders.forEach((steps, order) => {
    notes.push(`Kolejność ${order + 1} obcięła łącznie ${totals[order]} ` +
      `(${lossText(steps)}).`);
  });
  notes.push(difference === 0 ? 'Obie kolejności obcięły tyle samo: sumy są równe.'
    : `Każda suma to dokładna suma liczb bez tego, co obcięła, więc różnica sum to ` +
      `${totals[1]} − ${totals[0]}: to, co obcięła kolejność 2, ` +
      'mniej to, co obcięła kolejność 1 (z dokładnością do zapisu liczb w systemie dwójkowym).');
  return notes;
}

function sumStepsCsv(orders) {
  const rows = orders.flatMap((steps, order) => steps.map((step) =>
    [order + 1, step.step, seventeenDigits(step.added), seventeenDigits(step.kept)]));
  return csvText(['order', 'step', 'added', 'kept'], rows);
}

export function showSumSteps(container, values) {
  const sums = decodeSumSteps(values);
  const figure = addStepView(container, {
    id: 'sumorder-steps', heading: 'Obcinanie krok po kroku',
    parts: [sumStepsLegend, ...sums.orders.map(orderTable), ...traceNotes(sums)],
    exportName: 'sumorder-steps', fileName: 'sumorder-kroki.csv', csv: sumStepsCsv(sums.orders),
  });
  figure.dataset.difference = sums.difference;
}

// ---- unitround

// The values of unitround/epsilon_probe.hpp.
function decodeProbes(values) {
  const headerLength = 4;
  const probeLength = 4;
  const [epsilon, spacing, toNearest, count] = values;
  const probes = Array.from({ length: count }, (_, index) => {
    const first = headerLength + index * probeLength;
    const [k, quotient, sum, equalsOne] = values.slice(first, first + probeLength);
    return { k, quotient, sum, equalsOne: equalsOne === 1 };
  });
  return { epsilon, spacing, toNearest: toNearest === 1, probes };
}

const powerOfTwo = (value) => `2^${Math.log2(value)}`.replace('-', '−');

function binaryFacts({ epsilon, spacing, toNearest, probes }) {
  const facts = [
    `Epsilon maszynowy liczby double: ${powerOfTwo(epsilon)} ≈ ${seventeenDigits(epsilon)}.`,
    `Odstęp między 1 a następną liczbą double: ${powerOfTwo(spacing)} ≈ ` +
      `${seventeenDigits(spacing)}; połowa odstępu to ${powerOfTwo(spacing / 2)}.`,
    toNearest ? 'Zaokrąglanie do najbliższej, remis do parzystej: 1 + x daje 1, gdy x nie ' +
      `przekracza połowy odstępu, ${powerOfTwo(spacing / 2)} ≈ ${seventeenDigits(spacing / 2)}.`
      : 'Arytmetyka nie zaokrągla do najbliższej: próby nie muszą skończyć się jak w IEEE 754.',
  ];
  const last = probes[probes.length - 1];
  const before = probes[probes.length - 2];
  if (last && last.equalsOne && before) {
    facts.push(`Dlatego 10^−${before.k} jeszcze zmienia sumę (${seventeenDigits(before.sum)}), ` +
      `a 10^−${last.k} już nie: program wypisuje 10e-${last.k + 1}, czyli 10^−${last.k}.`);
  }
  return facts;
}

function probeCsv(probes) {
  return csvText(['k', 'quotient', 'sum', 'equals_one'], probes.map((probe) =>
    [probe.k, seventeenDigits(probe.quotient), seventeenDigits(probe.sum),
      probe.equalsOne ? 1 : 0]));
}

export function showProbeSteps(container, values) {
  const probe = decodeProbes(values);
  const table = stepTable('Próby: 10^−k i 1 + 10^−k zaokrąglone do double',
    ['k', '10^−k', '1 + 10^−k', 'Suma równa 1'],
    probe.probes.map((row) => [String(row.k), seventeenDigits(row.quotient),
      seventeenDigits(row.sum), row.equalsOne ? 'tak' : 'nie']));
  const facts = document.createElement('ul');
  facts.className = 'binary-facts';
  for (const text of binaryFacts(probe)) {
    const item = document.createElement('li');
    item.textContent = text;
    facts.appendChild(item);
  }
  addStepView(container, { id: 'unitround-steps', heading: 'Epsilon maszynowy krok po kroku',
    parts: [table, facts], exportName: 'unitround-steps', fileName: 'unitround-proby.csv',
    csv: probeCsv(probe.probes) });
}

// ---- gaussinv

const floatDigits = 9;

// The values of gaussinv/elimination_steps.hpp: N and the number of steps, then per step its
// operation code, pivot, row, other row and number (0-based, -1 for none), and the rows it
// kept, 2N values each. A step's values stay in the handed array: the viewer and the file read
// them there, and a NaN's sign from its bits.
const eliminationOperations = ['start', 'swap', 'divide', 'eliminate', 'singular'];
const eliminationHeaderLength = 5;

function decodeElimination(values) {
  const [n, count] = values;
  const width = 2 * n;
  const steps = [];
  let at = 2;
  for (let index = 0; index < count; index++) {
    const [code, pivot, row, other, number] = values.subarray(at, at + eliminationHeaderLength);
    const operation = eliminationOperations[code];
    let rows = [row];
    if (operation === 'start') rows = Array.from({ length: n }, (_, r) => r);
    if (operation === 'swap') rows = [row, other];
    const first = at + eliminationHeaderLength;
    steps.push({ index, operation, pivot, row, other, number, rows, first, numberAt: at + 4 });
    at = first + rows.length * width;
  }
  markIdleSteps(values, n, steps);
  // A float has at most 24 significant bits, so a tie at the 10th digit is real: 32000.03125
  // is a float, and %.9g writes it 32000.0312 (generalText rounds the exact value, a tie to even).
  const text = (index) => generalText(values[index], floatDigits, negativeAt(values, index));
  return { n, width, steps, values, text };
}

// The same stored value: a NaN equals a NaN of the same sign, and 0 is not −0.
const sameStored = (values, a, b) =>
  Object.is(values[a], values[b]) && negativeAt(values, a) === negativeAt(values, b);

// An elimination whose factor is 0 (the row already had 0 under the pivot) adds zeros: the row
// comes out as it was, unless the pivot row held an infinity (0 × inf is NaN). Such a step is
// marked idle, so the viewer says it changed nothing rather than "+ (−0) ×".
function markIdleSteps(values, n, steps) {
  const width = 2 * n;
  // Where each element of [A | I] stands in the values before the step at hand.
  const where = new Int32Array(n * width);
  for (const step of steps) {
    const first = step.first;
    step.idle = step.operation === 'eliminate' && step.number === 0 &&
      Array.from({ length: width }, (_, k) => k)
        .every((k) => sameStored(values, where[step.row * width + k], first + k));
    applyStep(where, step, width);
  }
}

function eliminationCsv({ width, steps, text }) {
  const header = ['step', 'operation', 'pivot', 'row',
    ...Array.from({ length: width }, (_, k) => `c${k + 1}`)];
  const rows = [];
  for (const step of steps) {
    step.rows.forEach((row, position) => {
      const first = step.first + position * width;
      rows.push([step.index, step.operation, step.pivot >= 0 ? step.pivot + 1 : '', row + 1,
        ...Array.from({ length: width }, (_, k) => text(first + k))]);
    });
  }
  return csvText(header, rows);
}

// Where each element of [A | I] stands in the handed values after a step: a step copies the
// rows it kept over the matrix. Snapshots every checkpointEvery steps bound the replay of any
// one step to that many row copies (a 35 x 35 matrix: 39 snapshots of 2,450 indices).
const checkpointEvery = 32;

function applyStep(state, step, width) {
  step.rows.forEach((row, position) => {
    const first = step.first + position * width;
    for (let k = 0; k < width; k++) state[row * width + k] = first + k;
  });
}

function elementPositions({ n, width, steps }) {
  const state = new Int32Array(n * width);
  const checkpoints = [];
  steps.forEach((step, index) => {
    applyStep(state, step, width);
    if (index % checkpointEvery === 0) checkpoints.push(state.slice());
  });
  return (index) => {
    const from = Math.floor(index / checkpointEvery);
    const positions = checkpoints[from].slice();
    for (let s = from * checkpointEvery + 1; s <= index; s++) applyStep(positions, steps[s], width);
    return positions;
  };
}

const minusSign = (text) => text.replace(/^-/, '−');

// The operation in words, its numbers as the program stored them.
function eliminationWords(step, elimination, last) {
  const number = minusSign(elimination.text(step.numberAt));
  const column = step.pivot + 1;
  const row = step.row + 1;
  const words = {
    start: () => 'macierz [A | I] tak, jak ją zapisano: A w pojedynczej precyzji, obok I.',
    swap: () => `zamiana wierszy ${row} i ${step.other + 1}: w kolumnie ${column} na przekątnej ` +
      'było dokładnie 0.',
    divide: () => `wiersz ${row} ÷ ${number}: element główny kolumny ${column} staje się 1.`,
    eliminate: () => (step.idle
      ? `wiersz ${row} ma już 0 w kolumnie ${column}: mnożnik wiersza ${column} to 0, ` +
        'krok niczego nie zmienia.'
      : `wiersz ${row} + (${number}) × wiersz ${column}: zero w kolumnie ` +
        `${column} (eliminacja ${step.row > step.pivot ? 'w dół' : 'w górę'}).`),
    singular: () => `w kolumnie ${column} na przekątnej i poniżej same zera: macierz jest ` +
      'osobliwa, kolumnę pominięto.',
  };
  return `Krok ${step.index} z ${last}: ${words[step.operation]()}`;
}

function hiddenText(text) {
  const span = document.createElement('span');
  span.className = 'visually-hidden';
  span.textContent = text;
  return span;
}

// A table of [A | I]'s columns from to to - 1 under their numbers, the right half's first
// marked, with an empty caption and body.
function eliminationTable(n, from, to) {
  const table = document.createElement('table');
  table.className = 'steps elimination';
  table.createCaption();
  const head = table.createTHead().insertRow();
  for (const column of ['Wiersz', ...Array.from({ length: to - from }, (_, k) => from + k + 1)]) {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.textContent = String(column);
    if (column === n + 1) cell.className = 'right-half';
    head.appendChild(cell);
  }
  table.createTBody();
  return table;
}

// One table for every step: only the texts and the marks change.
function matrixTable(n) {
  const width = 2 * n;
  const table = eliminationTable(n, 0, width);
  const body = table.tBodies[0];
  const cells = [];
  const rowHeads = [];
  for (let i = 0; i < n; i++) {
    const row = body.insertRow();
    row.dataset.row = i + 1;
    const rowHead = document.createElement('th');
    rowHead.scope = 'row';
    const mark = document.createElement('span');
    mark.className = 'row-mark';
    rowHead.append(String(i + 1), mark);
    row.appendChild(rowHead);
    rowHeads.push({ row, mark });
    for (let k = 0; k < width; k++) {
      const cell = row.insertCell();
      if (k === n) cell.className = 'right-half';
      cell.append(hiddenText(''), '');
      cells.push(cell);
    }
  }
  return { table, cells, rowHeads };
}

const rowMarks = { changed: ['▸', ' (zmieniony)'], singular: ['✕', ' (bez elementu głównego)'] };

// On paper a viewer cannot be stepped through: the print holds every step of the elimination
// while there are at most printAllSteps of them (a 7 x 7 matrix), else the step shown, and says
// which. Each step's [A | I] is one table where the A4 page's width holds it at the print's
// size, else cut into tables of equal width, one under another, each with the row numbers:
// A and the right half apart first, then narrower blocks. Whether a table fits is measured
// on the page at the print's type size, as the numbers' lengths vary (1 against
// -2.37126551e-05).
const printAllSteps = 50;
const printWidthMillimetres = 180;
const cssPixelsPerMillimetre = 96 / 25.4;

// The blocks of columns, [from, to), that [A | I] is cut into at `parts` per half (0: whole).
function printedBlocks(n, parts) {
  if (parts === 0) return [[0, 2 * n]];
  const size = Math.ceil(n / parts);
  const blocks = [];
  for (const half of [0, n]) {
    for (let from = half; from < half + n; from += size) {
      blocks.push([from, Math.min(half + n, from + size)]);
    }
  }
  return blocks;
}

// One printed table: columns from to to - 1 of [A | I] with the texts given for the matrix.
function printedBlock(n, [from, to], texts, caption) {
  const table = eliminationTable(n, from, to);
  table.caption.textContent = caption;
  const body = table.tBodies[0];
  for (let i = 0; i < n; i++) {
    const row = body.insertRow();
    const rowHead = document.createElement('th');
    rowHead.scope = 'row';
    rowHead.textContent = String(i + 1);
    row.appendChild(rowHead);
    for (let k = from; k < to; k++) {
      const cell = row.insertCell();
      if (k === n) cell.className = 'right-half';
      cell.textContent = texts[i * 2 * n + k];
    }
  }
  return table;
}

// Laid out unseen in the print's type (its size is set in points, as on paper), as wide as
// its content.
function fitsPrintedPage(table) {
  const probe = document.createElement('div');
  probe.className = 'print-probe';
  probe.appendChild(table);
  document.body.appendChild(probe);
  const fits = table.getBoundingClientRect().width <= printWidthMillimetres * cssPixelsPerMillimetre;
  probe.remove();
  return fits;
}

// One step on paper: its words, then its tables, whole if [A | I] fits, else A and I apart,
// then in narrower blocks; kept on one page where it fits there.
function printedStep(n, texts, words, caption) {
  const tables = (parts) => printedBlocks(n, parts).map((block, index, blocks) =>
    printedBlock(n, block, texts, blocks.length === 1 ? caption
      : `${caption}, kolumny ${block[0] + 1}–${block[1]}`));
  let made = null;
  for (let parts = 0; parts <= n && made === null; parts++) {
    const candidate = tables(parts);
    if (parts === n || candidate.every(fitsPrintedPage)) made = candidate;
  }
  const step = document.createElement('div');
  step.className = 'print-step';
  const line = document.createElement('p');
  line.textContent = words;
  step.append(line, ...made);
  return step;
}

// The printed copies of the viewers on the page, made when the page is printed: kept up to
// date at every step, they would double the cost of a jump. A viewer whose figure is gone is
// dropped when the next one comes or the page is printed.
const printedViewers = new Map();

function syncPrinted() {
  for (const [root, sync] of printedViewers) {
    if (root.isConnected) sync();
    else printedViewers.delete(root);
  }
}

// Node's tests import this file for its digits, where there is no window.
if (typeof window !== 'undefined') window.addEventListener('beforeprint', syncPrinted);

function addPrintedViewer(root, sync) {
  for (const shown of printedViewers.keys()) {
    if (!shown.isConnected) printedViewers.delete(shown);
  }
  printedViewers.set(root, sync);
}

// What the print holds, said before the tables: every step, or the one shown and why.
function printedHeading(all, shown, last, n) {
  return all ? `Na wydruku wszystkie kroki eliminacji, od 0 do ${last}.`
    : `Na wydruku krok pokazany na ekranie, ${shown} z ${last}: wszystkich kroków macierzy ` +
      `${n} × ${n} jest za dużo na papier (drukuje się je wszystkie do ${printAllSteps}).`;
}

function eliminationViewer(elimination) {
  const { n, width, steps, text } = elimination;
  const last = steps.length - 1;
  const positionsAt = elementPositions(elimination);
  const root = document.createElement('div');
  root.className = 'step-viewer';
  const controls = document.createElement('p');
  controls.className = 'step-controls';
  const goes = { first: 'Pierwszy', previous: 'Poprzedni', next: 'Następny', last: 'Ostatni' };
  const buttons = Object.entries(goes).map(([go, label]) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.go = go;
    button.textContent = label;
    controls.appendChild(button);
    return button;
  });
  const sliderLabel = document.createElement('label');
  const slider = document.createElement('input');
  Object.assign(slider, { type: 'range', min: 0, max: last, step: 1, value: 0 });
  sliderLabel.append('Krok ', slider);
  controls.appendChild(sliderLabel);
  const status = document.createElement('p');
  status.className = 'step-status';
  status.setAttribute('aria-live', 'polite');
  const { table, cells, rowHeads } = matrixTable(n);
  const scroll = document.createElement('div');
  scroll.className = 'matrix-scroll';
  scroll.tabIndex = 0;
  scroll.setAttribute('role', 'group');
  scroll.setAttribute('aria-label', 'Macierz [A | I] po wybranym kroku');
  scroll.appendChild(table);
  const printRoot = document.createElement('div');
  printRoot.className = 'print-matrix';
  root.append(controls, status, scroll, printRoot);
  // Its buttons, slider and table are used again and again: the page leaves the focus here
  // (page.js gives it back to a running program after a one-shot control).
  root.dataset.keepsFocus = '';
  addPrintedViewer(root, () => {
    const all = last <= printAllSteps;
    const printed = all ? steps.map((step) => step.index) : [current];
    const heading = document.createElement('p');
    heading.className = 'print-steps-heading';
    heading.textContent = printedHeading(all, current, last, n);
    printRoot.replaceChildren(heading);
    for (const index of printed) {
      const positions = positionsAt(index);
      const texts = Array.from(positions, (position) => text(position));
      printRoot.append(printedStep(n, texts, eliminationWords(steps[index], elimination, last),
        `[A | I] po kroku ${index} z ${last}`));
    }
  });

  const shown = new Int32Array(n * width).fill(-1);
  let current = -1;
  let marked = [];

  function clearMarks() {
    for (const element of marked) {
      element.classList.remove('changed', 'singular', 'pivot');
      if (element.matches('td')) element.firstChild.textContent = '';
      else element.querySelector('.row-mark').textContent = '';
    }
    marked = [];
  }

  function markRow(row, kind) {
    const { row: tableRow, mark } = rowHeads[row];
    tableRow.classList.add(kind);
    mark.replaceChildren(rowMarks[kind][0], hiddenText(rowMarks[kind][1]));
    marked.push(tableRow);
  }

  function markPivot(step) {
    if (step.pivot < 0) return;
    const cell = cells[step.pivot * width + step.pivot];
    cell.classList.add('pivot');
    cell.firstChild.textContent = 'element główny: ';
    marked.push(cell);
  }

  function show(index) {
    const target = Math.max(0, Math.min(last, index));
    if (target === current) return;
    const positions = positionsAt(target);
    for (let c = 0; c < positions.length; c++) {
      if (positions[c] === shown[c]) continue;
      shown[c] = positions[c];
      cells[c].lastChild.textContent = text(positions[c]);
    }
    const step = steps[target];
    clearMarks();
    if (step.operation !== 'start') {
      const kind = step.operation === 'singular' ? 'singular' : 'changed';
      if (!step.idle) for (const row of step.rows) markRow(row, kind);
      markPivot(step);
    }
    current = target;
    slider.value = target;
    slider.setAttribute('aria-valuetext', `krok ${target} z ${last}`);
    table.caption.textContent = `[A | I] po kroku ${target} z ${last}`;
    status.textContent = eliminationWords(step, elimination, last);
    root.dataset.step = target;
  }

  const moves = { first: () => 0, previous: () => current - 1, next: () => current + 1,
    last: () => last };
  buttons.forEach((button) => button.addEventListener('click', () =>
    show(moves[button.dataset.go]())));
  slider.addEventListener('input', () => show(Number(slider.value)));
  const keys = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1, PageUp: -10,
    PageDown: 10 };
  root.addEventListener('keydown', (event) => {
    // The slider moves itself on these keys, and says so with its input event.
    if (event.target === slider || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key === 'Home') show(0);
    else if (event.key === 'End') show(last);
    else if (event.key in keys) show(current + keys[event.key]);
    else return;
    event.preventDefault();
  });
  show(0);
  return root;
}

const eliminationLegend = 'Każdy krok to jedna operacja na wierszach w kolejności, w jakiej ' +
  'wykonał ją program: zamiana wierszy (tylko gdy na przekątnej jest dokładnie 0), dzielenie ' +
  'wiersza przez element główny, eliminacja wiersza (najpierw w dół, potem w górę). Liczby to ' +
  'wartości zapisane w pojedynczej precyzji, 9 cyfr znaczących. ▸ oznacza zmieniony wiersz, ' +
  'ramka element główny, ✕ wiersz, w którego kolumnie zabrakło elementu głównego.';

// The keys are for the screen; paper leaves them out.
function eliminationKeys() {
  const line = document.createElement('p');
  line.className = 'picture-note step-keys';
  line.textContent = 'Klawisze w macierzy i przyciskach: strzałki, PageUp, PageDown, Home, End.';
  return line;
}

export function showElimination(container, values) {
  const elimination = decodeElimination(values);
  const singular = elimination.steps.find((step) => step.operation === 'singular');
  const notes = [eliminationLegend];
  if (singular) {
    notes.push(`Macierz osobliwa: w kroku ${singular.index} kolumna ${singular.pivot + 1} nie ` +
      'ma elementu głównego.');
  }
  const figure = addStepView(container, {
    id: 'gaussinv-steps', heading: 'Eliminacja Gaussa-Jordana krok po kroku',
    parts: [...notes, eliminationKeys(), eliminationViewer(elimination)],
    exportName: 'gaussinv-steps',
    fileName: 'gaussinv-kroki.csv', csv: () => eliminationCsv(elimination),
  });
  figure.dataset.steps = elimination.steps.length - 1;
  if (singular) figure.dataset.singularStep = singular.index;
}
