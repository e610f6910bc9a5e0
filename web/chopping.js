// sumorder's sums as a student makes them by hand: exact decimal chopping in BigInt, and the
// program's own steps and printed result held against it. The program chops binary doubles:
// where a step's exact sum is a whole number of the kept units, the double it holds may lie just
// below it, and the floor then keeps one unit less (84.27 + 292.53 is 376.8 exactly; as doubles
// the sum in tenths is 3767.9999999999995). What it kept is what it hands over, never worked
// out here again.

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

// Each order's partial sums by exact decimal chopping, in units.
function exactSteps(numberTexts) {
  const numbers = numberTexts.map(decimalUnits);
  return [0, 1].map((order) =>
    orderSteps(ordered(numbers, order), keptPlaces[order]).map((step) => step.kept));
}

// Both sums and their difference by exact decimal chopping, in units: { sums, difference }.
export function exactSums(numberTexts) {
  const sums = exactSteps(numberTexts).map((kept) => kept.at(-1));
  return { sums, difference: sums[0] - sums[1] };
}

// ---- the program's own steps
//
// What sumorder hands over for the page's step view (sumorder/chop_steps_page.cpp): its
// difference and each order's dropped total, then for every step of the forward order and then
// of the backward one what it added, its scale (10^places), the scaled sum, the units it kept,
// the value kept and what the cut dropped. Only the scale and the units kept are read here.
const headerValues = 3;
const stepValues = 6;
const scaleAt = 1;
const keptUnitsAt = 3;
const stepsPerOrder = 4;

// Each order's kept partial sums in units of 10^-4, as the program kept them; null without the
// values (a runner that hands nothing over).
export function programSteps(values) {
  if (!values || values.length < headerValues + 2 * stepsPerOrder * stepValues) return null;
  return [0, 1].map((order) => Array.from({ length: stepsPerOrder }, (_, step) => {
    const at = headerValues + (order * stepsPerOrder + step) * stepValues;
    return BigInt(values[at + keptUnitsAt]) * (unit / BigInt(values[at + scaleAt]));
  }));
}

// The program's result held against exact chopping: null when every step of both orders is
// kept as exact chopping keeps it and the printed difference is the hand's, else where each
// order first departs, { order, step, program, exact } (texts of the partial sums; step null
// when the program's steps are not known, and order null when only the printed difference
// departs). `steps` are the program's own (programSteps), or null: then the printed sums alone
// are judged.
export function departures(numberTexts, result, steps) {
  const hand = exactSteps(numberTexts);
  const exactSum = (order) => hand[order].at(-1);
  const difference = decimalUnits(result.difference);
  const found = [];
  if (steps) {
    for (const order of [0, 1]) {
      const step = hand[order].findIndex((kept, i) => steps[order][i] !== kept);
      if (step < 0) continue;
      found.push({ order, step: step + 1, program: unitsText(steps[order][step]),
        exact: unitsText(hand[order][step]) });
    }
  } else {
    const forward = decimalUnits(result.first_to_last);
    const programSums = [forward, forward !== null && difference !== null ? forward - difference
      : null];
    for (const order of [0, 1]) {
      if (programSums[order] !== exactSum(order)) found.push({ order, step: null });
    }
  }
  // Every step the hand's, and still a difference no hand writes (1e-13 for 0).
  if (found.length === 0 && difference !== exactSum(0) - exactSum(1)) {
    found.push({ order: null, step: null });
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
