// The teacher's sets: a link's options read and checked, a seeded generator, the candidates a
// variant is drawn from and the loop that keeps a candidate only once the program's printed
// result meets the set's conditions. Pure: the program runs behind the `runVariant` function
// the caller hands in (the page's WebAssembly, or the Linux program in a test).
//
// The generator: the seed's UTF-8 bytes hashed by cyrb128 into four 32-bit words, the state of
// sfc32 (Chris Doty-Humphrey's small fast counting generator). Only 32-bit integer operations
// (Math.imul, >>>, ^) and products below 2^53 are used, so every engine draws the same numbers.

import { counted } from './plural.js';
import { departures, departureText, exactSums, programSteps } from './chopping.js';
import { parseResult } from './setkey.js';

const programs = ['peakseek', 'sumorder', 'gaussinv', 'unitround'];
const limits = {
  count: [1, 200],
  dimension: [2, 6],
  share: [0, 50],
  accuracy: [1, 15],
  // With one decimal no cut drops a digit, and the two orders' sums always agree.
  decimals: [2, 4],
  // Start points and matrix entries: wide enough for any lesson, small enough to type.
  start: [-100, 100],
  entry: [-99, 99],
};
const seedLength = 200;
const nameLength = 80;
// peakseek's start points are drawn in thousandths, its conditions ask for the extremum within
// this many table rows.
const startScale = 1000;
const mostRows = 12;
// Draws per variant before the set is given up as impossible under its options.
export const drawsPerVariant = 200;
// Candidates a draw may build before one has the variant's kind and fits the range: only the
// JavaScript builds them, and the program runs on the one kept.
const buildsPerDraw = 1000;

// ---- the seeded generator

function utf8(text) {
  return new TextEncoder().encode(text);
}

// cyrb128 (bryc's), over bytes rather than UTF-16 units, so that the seed's text decides the state
// however the engine holds strings.
function cyrb128(bytes) {
  let h1 = 1779033703;
  let h2 = 3144134277;
  let h3 = 1013904242;
  let h4 = 2773480762;
  for (const k of bytes) {
    h1 = h2 ^ Math.imul(h1 ^ k, 597399067);
    h2 = h3 ^ Math.imul(h2 ^ k, 2869860233);
    h3 = h4 ^ Math.imul(h3 ^ k, 951274213);
    h4 = h1 ^ Math.imul(h4 ^ k, 2716044179);
  }
  h1 = Math.imul(h3 ^ (h1 >>> 18), 597399067);
  h2 = Math.imul(h4 ^ (h2 >>> 22), 2869860233);
  h3 = Math.imul(h1 ^ (h3 >>> 17), 951274213);
  h4 = Math.imul(h2 ^ (h4 >>> 19), 2716044179);
  h1 ^= h2 ^ h3 ^ h4;
  h2 ^= h1;
  h3 ^= h1;
  h4 ^= h1;
  return [h1 >>> 0, h2 >>> 0, h3 >>> 0, h4 >>> 0];
}

// sfc32: next() gives a 32-bit unsigned integer, below(n) an integer in [0, n) for n up to
// 2^21 (the product stays exact), between(a, b) one in [a, b].
export function seededRandom(seedText) {
  let [a, b, c, d] = cyrb128(utf8(seedText));
  const next = () => {
    const t = (((a + b) | 0) + d) | 0;
    d = (d + 1) | 0;
    a = b ^ (b >>> 9);
    b = (c + (c << 3)) | 0;
    c = (c << 21) | (c >>> 11);
    c = (c + t) | 0;
    return t >>> 0;
  };
  // The first draws of sfc32 from a fresh state mix poorly.
  for (let i = 0; i < 15; i++) next();
  const below = (n) => Math.floor((next() * n) / 2 ** 32);
  return { next, below, between: (low, high) => low + below(high - low + 1) };
}

// A new seed for the form: eight letters and digits, drawn from the browser's own randomness.
export function freshSeed(randomWords) {
  const letters = 'abcdefghijkmnpqrstuvwxyz23456789';
  return [...randomWords].slice(0, 8).map((word) => letters[word % letters.length]).join('');
}

// ---- a link's options

// The integers of variant numbers chosen for a share: exactly floor(count * share / 100 + 1/2).
export function shareCount(count, share) {
  return Math.floor((2 * count * share + 100) / 200);
}

const integerText = /^[+-]?\d{1,6}$/;

// A bounded integer option: its value, or a Polish note naming it.
function integerOption(params, key, label, [low, high], fallback, notes) {
  if (!params.has(key)) return fallback;
  const text = params.get(key).trim();
  const value = integerText.test(text) ? Number(text) : NaN;
  if (Number.isNaN(value) || value < low || value > high) {
    notes.push(`${label} (${key}=) musi być liczbą całkowitą od ${low} do ${high}; podano ` +
      `„${shown(text)}”.`);
    return null;
  }
  return value;
}

const placesText = (places) =>
  counted(places, { one: 'miejscem', few: 'miejscami', many: 'miejscami' });

// A start point's bound in thousandths, or an entry's bound in tenths: read from the text's
// digits, never through a binary fraction.
function scaledOption(params, key, label, [low, high], scale, fallback, notes) {
  if (!params.has(key)) return fallback;
  const text = params.get(key).trim();
  const places = String(scale).length - 1;
  const pattern = places === 0 ? integerText : new RegExp(`^[+-]?\\d{1,6}(\\.\\d{1,${places}})?$`);
  let value = NaN;
  if (pattern.test(text)) {
    const [whole, part = ''] = text.replace(/^[+-]/, '').split('.');
    value = (Number(whole) * scale + Number(part.padEnd(places, '0') || '0')) *
      (text.startsWith('-') ? -1 : 1);
  }
  if (Number.isNaN(value) || value < low * scale || value > high * scale) {
    notes.push(`${label} (${key}=) musi być liczbą od ${low} do ${high}` +
      (places > 0 ? `, z co najwyżej ${placesText(places)} po kropce` : ', całkowitą') +
      `; podano „${shown(text)}”.`);
    return null;
  }
  return value;
}

// Text from a link is shown, cut, in a note (as text, never as markup).
const shownLength = 40;
function shown(text) {
  return text.length > shownLength ? text.slice(0, shownLength) + '…' : text;
}

function flagOption(params, key, label, notes) {
  if (!params.has(key)) return false;
  const text = params.get(key).trim();
  if (text === '1') return true;
  if (text === '0') return false;
  notes.push(`${label} (${key}=) przyjmuje 0 albo 1; podano „${shown(text)}”.`);
  return null;
}

function readSeed(params, notes) {
  const seed = params.get('seed') ?? '';
  if (seed.trim() === '') {
    notes.push('Ziarno (seed=) nie może być puste: wpisz dowolny tekst albo weź nowe ziarno.');
    return null;
  }
  if (seed.length > seedLength) {
    notes.push(`Ziarno (seed=) może mieć najwyżej ${seedLength} znaków; podane ma ` +
      `${seed.length}.`);
    return null;
  }
  return seed;
}

function readName(params, program, notes) {
  const name = (params.get('name') ?? '').trim();
  if (name.length > nameLength) {
    notes.push(`Nazwa zestawu (name=) może mieć najwyżej ${nameLength} znaków.`);
    return null;
  }
  return name === '' ? `Zestaw ${program}` : name;
}

function gaussinvOptions(params, notes) {
  const decimal = flagOption(params, 'decimal', 'Elementy z jednym miejscem po kropce', notes);
  const scale = decimal ? 10 : 1;
  const options = {
    dimension: integerOption(params, 'dimension', 'Wymiar macierzy', limits.dimension, 3, notes),
    from: scaledOption(params, 'from', 'Najmniejszy element', limits.entry, scale, -9 * scale,
      notes),
    to: scaledOption(params, 'to', 'Największy element', limits.entry, scale, 9 * scale, notes),
    decimal,
    short: flagOption(params, 'short', 'Odwrotna o krótkich ułamkach', notes),
    singular: integerOption(params, 'singular', 'Udział macierzy osobliwych w procentach',
      limits.share, 0, notes),
  };
  if (options.from !== null && options.to !== null && options.to - options.from < 2 * scale) {
    notes.push('Przedział elementów (from=, to=) jest za wąski: największy element musi być ' +
      'większy od najmniejszego co najmniej o 2.');
  }
  return options;
}

function peakseekOptions(params, notes) {
  const options = {
    accuracy: integerOption(params, 'accuracy', 'Dokładność', limits.accuracy, 6, notes),
    from: scaledOption(params, 'from', 'Początek przedziału punktów startowych', limits.start,
      startScale, -startScale, notes),
    to: scaledOption(params, 'to', 'Koniec przedziału punktów startowych', limits.start,
      startScale, startScale, notes),
  };
  if (options.from !== null && options.to !== null && options.to <= options.from) {
    notes.push('Przedział punktów startowych (from=, to=) jest pusty: koniec musi być większy ' +
      'od początku.');
  }
  return options;
}

function sumorderOptions(params, notes) {
  return {
    decimals: integerOption(params, 'decimals', 'Liczba miejsc po kropce', limits.decimals, 2,
      notes),
    equal: integerOption(params, 'equal', 'Udział zestawów o równych sumach w procentach',
      limits.share, 0, notes),
    binary: flagOption(params, 'binary', 'Także warianty, w których program liczący na ' +
      'liczbach dwójkowych obcina inaczej niż dziesiętnie', notes),
  };
}

const optionReaders = {
  gaussinv: gaussinvOptions, peakseek: peakseekOptions, sumorder: sumorderOptions,
  unitround: () => ({}),
};

// The options as the link gives them, back to text: what the set object's `options` and its
// link hold (bounds in the units typed, not the scaled integers).
function optionTexts(program, options) {
  const scaledText = (value, scale) => {
    const sign = value < 0 ? '-' : '';
    const whole = Math.floor(Math.abs(value) / scale);
    const part = Math.abs(value) % scale;
    if (part === 0) return sign + whole;
    return sign + whole + '.' + String(part).padStart(String(scale).length - 1, '0')
      .replace(/0+$/, '');
  };
  if (program === 'gaussinv') {
    const scale = options.decimal ? 10 : 1;
    return { dimension: options.dimension, from: scaledText(options.from, scale),
      to: scaledText(options.to, scale), decimal: options.decimal ? 1 : 0,
      short: options.short ? 1 : 0, singular: options.singular };
  }
  if (program === 'peakseek') {
    return { accuracy: options.accuracy, from: scaledText(options.from, startScale),
      to: scaledText(options.to, startScale) };
  }
  if (program === 'sumorder') {
    return { decimals: options.decimals, equal: options.equal, binary: options.binary ? 1 : 0 };
  }
  return { ...options };
}

// Reads a set's link (URLSearchParams or its text): { request, notes }. With any note the
// request is null: nothing is generated from a value that was not accepted.
export function readSetLink(query) {
  const params = typeof query === 'string' ? new URLSearchParams(query) : query;
  const notes = [];
  const program = params.get('set');
  if (!programs.includes(program)) {
    notes.push(`Program zestawu (set=) musi być jednym z: ${programs.join(', ')}; podano ` +
      `„${shown(program ?? '')}”.`);
    return { request: null, notes };
  }
  // unitround has no input: its set is one fixed question.
  const count = program === 'unitround' ? 1
    : integerOption(params, 'count', 'Liczba wariantów', limits.count, 0, notes);
  if (count === 0) {
    notes.push(`Liczba wariantów (count=) musi być podana: od ${limits.count[0]} do ` +
      `${limits.count[1]}.`);
  }
  const seed = readSeed(params, notes);
  const name = readName(params, program, notes);
  const options = optionReaders[program](params, notes);
  if (notes.length === 0) unmetOptions(program, options, notes);
  if (notes.length > 0) return { request: null, notes };
  return {
    request: { program, count, seed, name, options, shownOptions: optionTexts(program, options) },
    notes,
  };
}

// The query string that regenerates a set.
export function setLink(request) {
  const params = new URLSearchParams({ set: request.program, count: String(request.count),
    seed: request.seed });
  if (request.name !== `Zestaw ${request.program}`) params.set('name', request.name);
  for (const [key, value] of Object.entries(request.shownOptions)) params.set(key, String(value));
  return params.toString();
}

// ---- candidates

function decimalText(units, scale) {
  const sign = units < 0 ? '-' : '';
  const digits = String(Math.abs(units)).padStart(String(scale).length, '0');
  const cut = digits.length - (String(scale).length - 1);
  return scale === 1 ? sign + digits.replace(/^0+(?=\d)/, '')
    : sign + digits.slice(0, cut) + '.' + digits.slice(cut);
}

function peakseekCandidate(random, options) {
  const start = decimalText(random.between(options.from, options.to), startScale);
  return { answers: `${start}\n${options.accuracy}\n`,
    inputs: { peakseek: { accuracy: String(options.accuracy), start } } };
}

// sumorder's four ranges; a number is drawn strictly inside its range, in units of the last
// decimal place.
const sumRanges = [[0, 1], [1, 10], [10, 100], [100, 1000]];
// The same ranges as the cards and the question bank write them.
export const sumorderRanges = sumRanges.map(([from, to]) => `${from}–${to}`);

function sumorderNumbers(random, options) {
  const scale = 10 ** options.decimals;
  return sumRanges.map(([low, high]) =>
    decimalText(random.between(low * scale + 1, high * scale - 1), scale));
}

// Numbers whose sums by exact chopping are equal (or differ, outside the share): only these
// are run, the program then judged on what it printed.
function sumorderCandidate(random, options, equal) {
  for (let build = 0; build < buildsPerDraw; build++) {
    const numbers = sumorderNumbers(random, options);
    if ((exactSums(numbers).difference === 0n) !== equal) continue;
    return { answers: numbers.map((number) => number + '\n').join(''),
      inputs: { sumorder: { numbers } } };
  }
  return { ok: false };
}

// ---- gaussinv's matrices, in integer units of the entries (tenths with one decimal)

function randomMatrix(random, n, from, to) {
  return Array.from({ length: n }, () => Array.from({ length: n }, () => random.between(from, to)));
}

// Exact determinant by Bareiss's fraction-free elimination, in BigInt.
export function determinant(matrix) {
  const a = matrix.map((row) => row.map(BigInt));
  const n = a.length;
  let sign = 1n;
  let previous = 1n;
  for (let k = 0; k < n - 1; k++) {
    if (a[k][k] === 0n) {
      const swap = a.findIndex((row, i) => i > k && row[k] !== 0n);
      if (swap < 0) return 0n;
      [a[k], a[swap]] = [a[swap], a[k]];
      sign = -sign;
    }
    for (let i = k + 1; i < n; i++) {
      for (let j = k + 1; j < n; j++) {
        a[i][j] = (a[i][j] * a[k][k] - a[i][k] * a[k][j]) / previous;
      }
    }
    previous = a[k][k];
  }
  return sign * a[n - 1][n - 1];
}

// P * L * U * Q with L unit lower triangular and U upper triangular whose diagonal's product
// divides 100 (two factors 2 and two factors 5 at most): det = +-prod(diag U), so the inverse's
// denominators divide 100.
const diagonalFactors = [1, 1, 1, 2, 5];

function shortMatrix(random, n, signs) {
  const used = { 2: 0, 5: 0 };
  return factoredMatrix(random, n, signs, () => {
    let factor = diagonalFactors[random.below(diagonalFactors.length)];
    if (factor > 1 && used[factor]++ >= 2) factor = 1;
    return factor;
  });
}

// A singular matrix the same way, with one zero on U's diagonal and 1 on the rest. A row made
// another's multiple is singular too, but the program's single-precision elimination seldom
// leaves that row exactly zero (one such candidate in seven, for 6 x 6), while these, with
// pivots that are small integers, end in the program's report. With no zero allowed in the
// matrix the zero is never U's first: its first row is the matrix's.
function singularMatrix(random, n, signs) {
  const zero = signs.positive ? 1 + random.below(n - 1) : random.below(n);
  let row = 0;
  return factoredMatrix(random, n, signs, () => (row++ === zero ? 0 : 1));
}

// The factors' entries by the range's signs: any sign where it holds both, none negative where
// it holds no negative (the product of such factors has none), and with no zero in the range
// every entry of the product at least U's first row's: L's first column all ones below its
// diagonal, U's first row at least 1. A range of no positive number takes the mirror image.
function factorSigns(from, to) {
  const negate = to <= 0;
  const lowest = negate ? -to : from;
  return { negate, any: lowest < 0, positive: lowest > 0 };
}

function factoredMatrix(random, n, signs, diagonal) {
  const lowerEntry = (i, j) => {
    if (signs.any) return random.between(-1, 1);
    return signs.positive && j === 0 ? 1 : random.between(0, 1);
  };
  const upperEntry = (i) => {
    if (signs.any) return random.between(-2, 2);
    return random.between(signs.positive && i === 0 ? 1 : 0, 2);
  };
  const lower = Array.from({ length: n }, (_, i) => Array.from({ length: n },
    (_, j) => (i === j ? 1 : j < i ? lowerEntry(i, j) : 0)));
  const upper = Array.from({ length: n }, (_, i) => Array.from({ length: n }, (_, j) => {
    if (j > i) return upperEntry(i);
    if (j < i) return 0;
    const factor = diagonal();
    return signs.any && random.below(2) === 1 ? -factor : factor;
  }));
  const sign = signs.negate ? -1 : 1;
  const product = lower.map((row) => upper[0].map((_, j) =>
    sign * row.reduce((sum, value, k) => sum + value * upper[k][j], 0)));
  const rows = shuffled(random, n);
  const columns = shuffled(random, n);
  return rows.map((i) => columns.map((j) => product[i][j]));
}

function shuffled(random, n) {
  const order = Array.from({ length: n }, (_, i) => i);
  for (let i = n - 1; i > 0; i--) {
    const j = random.below(i + 1);
    [order[i], order[j]] = [order[j], order[i]];
  }
  return order;
}

const withinRange = (matrix, from, to) => matrix.every((row) =>
  row.every((value) => value >= from && value <= to));

// A matrix of the variant's kind within the range, or null when none of the builds fits. The
// constructions make a singular matrix singular and a short one's determinant divide 100; a
// drawn one must not be singular, which a single-precision program need not notice: [[-5, 8],
// [5, -8]] gets an "inverse" of 13421773.00.
function gaussinvMatrix(random, options, singular) {
  const { dimension: n, from, to } = options;
  const signs = factorSigns(from, to);
  for (let build = 0; build < buildsPerDraw; build++) {
    let matrix;
    if (singular) matrix = singularMatrix(random, n, signs);
    else if (options.short) matrix = shortMatrix(random, n, signs);
    else matrix = randomMatrix(random, n, from, to);
    if (!withinRange(matrix, from, to)) continue;
    if (singular || options.short || determinant(matrix) !== 0n) return matrix;
  }
  return null;
}

function gaussinvCandidate(random, options, singular) {
  const n = options.dimension;
  const scale = options.decimal ? 10 : 1;
  const matrix = gaussinvMatrix(random, options, singular);
  if (matrix === null) return { ok: false };
  const cells = matrix.map((row) => row.map((value) => decimalText(value, scale)));
  return {
    ok: true,
    answers: `${n}\n` + cells.flat().map((cell) => cell + '\n').join(''),
    inputs: { gaussinv: { dimension: String(n), matrix: cells } },
  };
}

// ---- options that cannot be met, found before any program runs

// Builds tried, and how many must have the kind asked for, before a set is begun: a kind built
// less often than this would leave variants to luck.
const probeBuilds = 1000;
const probeHits = 3;

function probed(build) {
  const random = seededRandom('probe');
  let hits = 0;
  for (let i = 0; i < probeBuilds && hits < probeHits; i++) if (build(random)) hits++;
  return hits >= probeHits;
}

function unmetGaussinv(options, notes) {
  const { dimension: n, from, to } = options;
  const signs = factorSigns(from, to);
  const range = '(from=, to=)';
  if (options.singular > 0 &&
      !probed((random) => withinRange(singularMatrix(random, n, signs), from, to))) {
    notes.push(`Macierze osobliwe (singular=) nie mieszczą się w przedziale elementów ${range} ` +
      `przy wymiarze ${n}: poszerz przedział albo ustaw singular=0.`);
  }
  if (options.short && !probed((random) => withinRange(shortMatrix(random, n, signs), from, to))) {
    notes.push(`Macierze o krótkich ułamkach w odwrotnej (short=1) nie mieszczą się w przedziale ` +
      `elementów ${range} przy wymiarze ${n}: poszerz przedział albo ustaw short=0.`);
  }
}

// Notes for options that each check accepts but no construction meets, naming the option.
function unmetOptions(program, options, notes) {
  if (program === 'gaussinv') unmetGaussinv(options, notes);
}

// ---- the conditions, judged on the program's printed result

// peakseek: found within the rows, a point other than the variant before's, and the other kind
// (minimum, maximum) than it, so that a set spreads over the function's extrema.
function peakseekAccepts(parsed, before) {
  const { result, kind } = parsed;
  if (result.point === 'none' || Number(result.rows) > mostRows) return false;
  if (before === null) return true;
  return result.point !== before.result.point && kind !== before.kind;
}

// Equal sums: the program's difference is 0 itself, not two printed sums that look alike (a
// sum of 1000 or more prints rounded to six digits). Unless the set asks for them, only variants
// whose every step the program kept as exact decimal chopping keeps it, so that a student's
// hand reaches the key.
function sumorderAccepts(parsed, equal, numbers, options, steps) {
  const { difference } = parsed.result;
  if ((difference === '0') !== equal) return false;
  const found = departures(numbers, parsed.result, steps);
  if (found !== null && !options.binary) return false;
  return { departure: found === null ? '' : departureText(found) };
}

function gaussinvAccepts(parsed, singular) {
  return parsed.result.singular === singular;
}

// ---- the set

// Which variants get the share's special case, variant by variant: each is drawn with the
// share's chance, except where the count so far would stray more than one variant from the
// share of the variants so far. Drawn from the seed alone, so a variant's kind never depends on
// how many variants the set has, and no variant number is special for every seed.
function shareKinds(seed, share, count) {
  const random = seededRandom(`share:${seed}`);
  const kinds = [];
  let chosen = 0;
  for (let number = 1; number <= count; number++) {
    const drawn = random.below(100) < share;
    const mustTake = 100 * chosen < number * share - 100;
    const mayTake = 100 * (chosen + 1) <= number * share + 100;
    const special = mustTake || (mayTake && drawn);
    if (special) chosen++;
    kinds.push(special);
  }
  return kinds;
}

// Each variant draws from a generator of its own, from the seed and its number: a set of more
// variants begins with the same ones.
export function variantRandom(seed, number) {
  return seededRandom(`${number}:${seed}`);
}

export class SetError extends Error {}

function impossible(number, request) {
  return new SetError(`Wariant ${number}: po ${drawsPerVariant} próbach żaden kandydat nie ` +
    'spełnił warunków zestawu. Tych opcji nie da się spełnić dla tylu wariantów: ' +
    (request.program === 'peakseek' ? 'poszerz przedział punktów startowych' : 'zmień opcje') +
    ' albo zmniejsz liczbę wariantów.');
}

// The values each program hands over (console/page_data.hpp) that a set's judgement reads.
export const handedValues = { sumorder: ['sumorder-steps'] };

// Builds the set: every candidate is run by `runVariant(program, answers)`, which resolves to
// what the program printed, or to { printed, handed } with the values it handed over by name
// (sumorder's steps, which show a step that departs from exact chopping even where a later,
// coarser cut hides it from the sums); `progress(done, count)` after each variant; `stopped()`
// true ends the work (another set was asked for). Throws SetError with a Polish note when the options
// cannot be met.
export async function buildSet(request, runVariant, progress = () => {}, stopped = () => false) {
  const { program, count, options } = request;
  const kinds = shareKinds(request.seed, program === 'gaussinv' ? options.singular
    : program === 'sumorder' ? options.equal : 0, count);
  const variants = [];
  let before = null;
  for (let number = 1; number <= count; number++) {
    const random = variantRandom(request.seed, number);
    let accepted = null;
    for (let draw = 0; draw < drawsPerVariant && accepted === null; draw++) {
      if (stopped()) return null;
      accepted = await tryCandidate(program, random, options, kinds[number - 1], before,
        runVariant);
    }
    if (accepted === null) throw impossible(number, request);
    variants.push({ number, answers: accepted.answers, inputs: accepted.inputs,
      result: accepted.parsed.result, ...accepted.marks });
    before = accepted.parsed;
    // The variant's run may have ended after a newer set was asked for: nothing of it shows.
    if (stopped()) return null;
    progress(number, count);
  }
  return { program, name: request.name, seed: request.seed, options: request.shownOptions,
    link: setLink(request), variants };
}

function candidateFor(program, random, options, special) {
  if (program === 'peakseek') return peakseekCandidate(random, options);
  if (program === 'sumorder') return sumorderCandidate(random, options, special);
  if (program === 'gaussinv') return gaussinvCandidate(random, options, special);
  return { answers: '', inputs: { unitround: {} } };
}

async function tryCandidate(program, random, options, special, before, runVariant) {
  const candidate = candidateFor(program, random, options, special);
  if (candidate.ok === false) return null;
  const ran = await runVariant(program, candidate.answers);
  const { printed, handed = {} } = typeof ran === 'string' ? { printed: ran } : ran;
  const parsed = parseResult(program, printed);
  if (parsed === null) return null;
  const accepts = {
    peakseek: () => peakseekAccepts(parsed, before),
    sumorder: () => sumorderAccepts(parsed, special, candidate.inputs.sumorder.numbers, options,
      programSteps(handed['sumorder-steps'])),
    gaussinv: () => gaussinvAccepts(parsed, special),
    unitround: () => true,
  }[program];
  const verdict = accepts();
  if (!verdict) return null;
  return { ...candidate, parsed, marks: verdict === true ? {} : verdict };
}
