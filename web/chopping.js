// sumorder's sums as a student makes them by hand: exact decimal chopping in BigInt, and the
// program's printed result held against it. The program chops binary doubles: where a step's
// exact sum is a whole number of the kept units, the double it holds may lie just below it, and
// the floor then keeps one unit less (84.27 + 292.53 is 376.8 exactly; as doubles the sum in
// tenths is 3767.9999999999995). Everywhere else the exact sum is at least a hundredth of a unit from a
// whole one, far beyond the doubles' error, so such a step is the only place the two can part.

// Every number and sum in units of 10^-4: the finest a set's numbers have.
const unitPlaces = 4;
const unit = 10n ** BigInt(unitPlaces);

// The places kept after each step: the first number cut, then each addition.
const keptPlaces = [[3, 3, 2, 1], [1, 2, 3, 3]];

// A decimal text ("961.559", "-0.07", "0") in units of 10^-4; null for anything finer or in
// exponent form (a difference of 1.13687e-13 is no decimal a student writes).
function decimalUnits(text) {
  const match = /^([+-]?)(\d+)(?:\.(\d*))?$/.exec(String(text).trim());
  if (match === null || (match[3] ?? '').length > unitPlaces) return null;
  const value = BigInt(match[2]) * unit + BigInt((match[3] ?? '').padEnd(unitPlaces, '0'));
  return match[1] === '-' ? -value : value;
}

// Units back to the shortest decimal text: 9615590n gives "961.559".
function unitsText(units) {
  const sign = units < 0n ? '-' : '';
  const digits = String(units < 0n ? -units : units).padStart(unitPlaces + 1, '0');
  const fraction = digits.slice(-unitPlaces).replace(/0+$/, '');
  return sign + digits.slice(0, -unitPlaces) + (fraction === '' ? '' : '.' + fraction);
}

const placeUnit = (places) => 10n ** BigInt(unitPlaces - places);

// One order's steps on the numbers in the order it adds them, each the partial sum kept.
function orderSteps(numbers, places) {
  const steps = [];
  let sum = 0n;
  numbers.forEach((number, index) => {
    const before = sum + number;
    sum = before - (before % placeUnit(places[index]));
    steps.push({ kept: sum });
  });
  return steps;
}

const ordered = (numbers, order) => (order === 0 ? numbers : [...numbers].reverse());

// Both sums and their difference by exact decimal chopping, in units: { sums, difference }.
export function exactSums(numberTexts) {
  const numbers = numberTexts.map(decimalUnits);
  const sums = [0, 1].map((order) =>
    orderSteps(ordered(numbers, order), keptPlaces[order]).at(-1).kept);
  return { sums, difference: sums[0] - sums[1] };
}

// ---- the program's binary steps, replayed exactly
//
// sumorder/chopped_sum.cpp's arithmetic on the doubles the numbers' texts become: products and
// sums carried with a 64-bit significand, rounded to nearest (a tie to even), then stored as
// doubles with 53 bits. Every value is m * 2^e with m a BigInt, so nothing is rounded but where
// the program rounds. Only what the program printed says whether its sums are the hand's; the
// replay, held to those printed sums, names the step where a departure starts and finds one
// that a later, coarser cut hides from the sums.

const doubleBits = 53;
const extendedBits = 64;

function dyadic(number) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, number);
  const bits = view.getBigUint64(0);
  const biased = Number((bits >> 52n) & 0x7ffn);
  const fraction = bits & ((1n << 52n) - 1n);
  return biased === 0 ? { m: fraction, e: -1074 } : { m: fraction | (1n << 52n), e: biased - 1075 };
}

const bitLength = (m) => m.toString(2).length;

// m * 2^e (m >= 0) to `bits` significant bits, a tie to even; `sticky` when something nonzero
// lies below m's last bit.
function rounded({ m, e }, bits, sticky = false) {
  const extra = bitLength(m) - bits;
  if (m === 0n || extra <= 0) return { m, e };
  const shift = BigInt(extra);
  const kept = m >> shift;
  const rest = m - (kept << shift);
  const half = 1n << (shift - 1n);
  const up = rest > half || (rest === half && (sticky || (kept & 1n) === 1n));
  return { m: up ? kept + 1n : kept, e: e + extra };
}

const times = (a, b) => ({ m: a.m * b.m, e: a.e + b.e });
function plus(a, b) {
  const e = Math.min(a.e, b.e);
  return { m: (a.m << BigInt(a.e - e)) + (b.m << BigInt(b.e - e)), e };
}
const integer = (n) => ({ m: BigInt(n), e: 0 });
function floor({ m, e }) {
  return e >= 0 ? m << BigInt(e) : m >> BigInt(-e);
}

// kept_units / scale with a 64-bit significand, then stored as a double.
function quotient(units, scale) {
  const shift = extendedBits + 8;
  const numerator = units << BigInt(shift);
  const q = numerator / BigInt(scale);
  const sticky = q * BigInt(scale) !== numerator;
  return rounded(rounded({ m: q, e: -shift }, extendedBits, sticky), doubleBits);
}

// One step: the scaled sum rounded to 64 bits and then to a double, floored.
function binaryStep(carried, next, scale) {
  const sum = rounded(plus(carried, times(next, integer(scale))), extendedBits);
  const units = floor(rounded(sum, doubleBits));
  return { units, kept: quotient(units, scale) };
}

// Each order's kept units step by step, as the program keeps them.
function binaryOrders(numbers) {
  const [first, second, third, fourth] = numbers.map((text) => dyadic(Number(text)));
  const scaleOf = (places) => 10 ** places;
  const run = (inOrder, places) => {
    const steps = [binaryStep(integer(0), inOrder[0], scaleOf(places[0]))];
    for (let i = 1; i < inOrder.length; i++) {
      const before = steps[i - 1];
      // The first step's units carry on whole (as tenths widened to hundredths backwards);
      // later ones carry the partial sum's double times the new scale.
      const carried = i === 1 ? times(integer(before.units),
        integer(scaleOf(places[1]) / scaleOf(places[0])))
        : times(before.kept, integer(scaleOf(places[i])));
      steps.push(binaryStep(carried, inOrder[i], scaleOf(places[i])));
    }
    return steps.map((step, i) => step.units * placeUnit(places[i]));
  };
  return [run([first, second, third, fourth], keptPlaces[0]),
    run([fourth, third, second, first], keptPlaces[1])];
}

// The program's printed result held against exact chopping: null when every step of both
// orders is kept as exact chopping keeps it, else where each order first departs,
// { order, step, program, exact } (texts of the partial sums; step null when the replay does
// not give the printed sums, and order null when only the printed difference departs).
export function departures(numberTexts, result) {
  const numbers = numberTexts.map(decimalUnits);
  const exactSteps = [0, 1].map((order) =>
    orderSteps(ordered(numbers, order), keptPlaces[order]).map((step) => step.kept));
  const exact = { sums: exactSteps.map((steps) => steps.at(-1)) };
  exact.difference = exact.sums[0] - exact.sums[1];
  const forward = decimalUnits(result.first_to_last);
  const difference = decimalUnits(result.difference);
  const printedAgrees = forward === exact.sums[0] && difference === exact.difference;
  const binary = binaryOrders(numberTexts);
  const replayAgrees = forward !== null && difference !== null &&
    binary[0].at(-1) === forward && binary[1].at(-1) === forward - difference;
  if (!replayAgrees) {
    if (printedAgrees) return null;
    const programSums = [forward, forward !== null && difference !== null ? forward - difference
      : null];
    const orders = [0, 1].filter((order) => programSums[order] !== exact.sums[order]);
    return orders.length === 0 ? [{ order: null, step: null }]
      : orders.map((order) => ({ order, step: null }));
  }
  const found = [];
  for (const order of [0, 1]) {
    const step = exactSteps[order].findIndex((kept, i) => binary[order][i] !== kept);
    if (step < 0) continue;
    found.push({ order, step: step + 1, program: unitsText(binary[order][step]),
      exact: unitsText(exactSteps[order][step]) });
  }
  return found.length === 0 ? null : found;
}

const orderNames = ['od pierwszej do ostatniej', 'od ostatniej do pierwszej'];

// A departure as the key, the card and the question state it.
export function departureText(found) {
  return found.map(({ order, step, program, exact }) => {
    if (order === null) return 'różnica sum wypisana przez program nie jest dziesiętna';
    if (step === null) return `suma ${orderNames[order]}: inna niż z obcinania dziesiętnego`;
    return `suma ${orderNames[order]}, krok ${step}: program zachował ${program}, ` +
      `obcinanie dziesiętne daje ${exact}`;
  }).join('; ');
}

// The rules a student needs to reach the program's sums by hand.
export const choppingRules = 'Obcinanie odrzuca cyfry za zachowanymi miejscami po kropce, bez ' +
  'zaokrąglania. Od pierwszej do ostatniej: pierwszą liczbę obetnij do 3 miejsc po kropce, po ' +
  'dodaniu drugiej zachowaj 3 miejsca, po dodaniu trzeciej 2, po dodaniu czwartej 1. Od ' +
  'ostatniej do pierwszej: czwartą liczbę obetnij do 1 miejsca, po dodaniu trzeciej zachowaj ' +
  '2 miejsca, po dodaniu drugiej 3, po dodaniu pierwszej 3. Błąd to suma pierwsza minus ' +
  'druga. Program wypisuje liczby z sześcioma cyframi znaczącymi, więc sumę 1000 lub większą ' +
  'pokazuje zaokrągloną.';

// The departure as the card and the question tell it, so that a student can reach the key.
export function departureNote(departure) {
  return 'Uwaga: program liczy na liczbach dwójkowych, a te nie oddają dokładnie ułamków ' +
    `dziesiętnych, więc obcina tu inaczej niż na papierze: ${departure}.`;
}
