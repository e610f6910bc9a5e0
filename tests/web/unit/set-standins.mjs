// Stand-ins for the programs that the set tests hand to buildSet, and the tests' own exact
// arithmetic to judge what the generator made: nothing here comes from web/.

// ---- exact fractions in BigInt

const gcd = (a, b) => (b === 0n ? a : gcd(b, a % b));
const absolute = (value) => (value < 0n ? -value : value);

function fraction(numerator, denominator = 1n) {
  const sign = denominator < 0n ? -1n : 1n;
  const divisor = gcd(absolute(numerator), absolute(denominator)) || 1n;
  return [sign * numerator / divisor, sign * denominator / divisor];
}
const minus = ([a, b], [c, d]) => fraction(a * d - c * b, b * d);
const times = ([a, b], [c, d]) => fraction(a * c, b * d);
const over = ([a, b], [c, d]) => fraction(a * d, b * c);

// The exact inverse by Gauss-Jordan elimination on fractions, or null for a singular matrix.
export function exactInverse(matrix) {
  const n = matrix.length;
  const rows = matrix.map((row, i) => [...row.map((value) => fraction(BigInt(value))),
    ...row.map((_, j) => fraction(i === j ? 1n : 0n))]);
  for (let column = 0; column < n; column++) {
    const pivot = rows.findIndex((row, i) => i >= column && row[column][0] !== 0n);
    if (pivot < 0) return null;
    [rows[column], rows[pivot]] = [rows[pivot], rows[column]];
    const lead = rows[column][column];
    rows[column] = rows[column].map((value) => over(value, lead));
    rows.forEach((row, i) => {
      if (i === column) return;
      const factor = row[column];
      rows[i] = row.map((value, j) => minus(value, times(factor, rows[column][j])));
    });
  }
  return rows.map((row) => row.slice(n));
}

// A variant's matrix in integer units (tenths where a cell has a point).
export function matrixUnits(cells, tenths) {
  return cells.map((row) => row.map((cell) => {
    const [whole, part = '0'] = cell.replace('-', '').split('.');
    const units = BigInt(whole) * (tenths ? 10n : 1n) + (tenths ? BigInt(part) : 0n);
    return Number(cell.startsWith('-') ? -units : units);
  }));
}

// ---- gaussinv in single precision, as the program eliminates: the pivot row divided first,
// then the column cleared from every other row, the product of two floats kept exact and only
// the difference stored as a float. An
// exactly singular matrix such as [[-5, 8], [5, -8]] then keeps a pivot of float noise and gets
// an "inverse" of huge numbers, as the program prints one.

const float = Math.fround;

export function floatGaussinv(program, answers) {
  const [dimension, ...cells] = answers.split('\n').slice(0, -1);
  const n = Number(dimension);
  const values = cells.map(Number);
  const rows = Array.from({ length: n }, (_, i) => [...values.slice(i * n, i * n + n).map(float),
    ...Array.from({ length: n }, (_, j) => (i === j ? 1 : 0))]);
  const table = (matrix) => matrix.map((row) => '|' + row.map((value) =>
    value.toFixed(2).padStart(10)).join('|') + '|').join('\n');
  const input = 'Macierz wejsciowa\n' + table(rows.map((row) => row.slice(0, n))) + '\n\n';
  for (let p = 0; p < n; p++) {
    const found = rows.findIndex((row, i) => i >= p && row[p] !== 0);
    if (found < 0) {
      return input + 'Wyznacznik danej macierzy jest rowny 0\n' +
        'Macierz nie posiada macierzy do niej odwrotnej\n';
    }
    [rows[p], rows[found]] = [rows[found], rows[p]];
    const pivot = rows[p][p];
    rows[p] = rows[p].map((value) => float(value / pivot));
    rows.forEach((row, r) => {
      if (r === p) return;
      const factor = row[p];
      rows[r] = row.map((value, k) => float(value - factor * rows[p][k]));
    });
  }
  return input + 'Macierz odwrotna\n' + table(rows.map((row) => row.slice(n))) + '\n';
}

// ---- sumorder: exact decimal chopping, in units of 10^-4

const placeUnit = (places) => 10n ** BigInt(4 - places);

export function decimalUnits(text) {
  const [whole, part = ''] = text.replace('-', '').split('.');
  const units = BigInt(whole) * 10000n + BigInt(part.padEnd(4, '0'));
  return text.startsWith('-') ? -units : units;
}

function chopped(numbers, places) {
  return numbers.reduce((sum, number, i) => {
    const before = sum + number;
    return before - (before % placeUnit(places[i]));
  }, 0n);
}

// { forward, backward, difference } in units of 10^-4, as a student chops by hand.
export function handSums(numberTexts) {
  const numbers = numberTexts.map(decimalUnits);
  const forward = chopped(numbers, [3, 3, 2, 1]);
  const backward = chopped([...numbers].reverse(), [1, 2, 3, 3]);
  return { forward, backward, difference: forward - backward };
}

// %g's six significant digits, trailing zeros dropped.
const printedG = (value) => String(Number(value.toPrecision(6)));

// Stands in for sumorder, chopping JavaScript's doubles as the program chops its own: a step
// whose exact sum is a whole number of units may keep one unit less (0.29 * 1000 is
// 289.99999999999997), which the generator must notice from the steps handed over, also where
// a later cut hides it from the printed sums. Hands the steps over as the program does
// (sumorder/chop_steps_page.cpp): a header of three values, then per step the number added, the
// scale, the scaled sum, the units kept, the value kept and what was cut off.
export function binarySumorder(program, answers) {
  const numbers = answers.split('\n').slice(0, 4).map(Number);
  const chop = (values, places) => {
    let sum = 0;
    return values.map((value, i) => {
      const scale = 10 ** places[i];
      const scaled = (sum + value) * scale;
      const units = Math.floor(scaled);
      sum = units / scale;
      return { value, scale, scaled, units, kept: sum };
    });
  };
  const forwardSteps = chop(numbers, [3, 3, 2, 1]);
  const backwardSteps = chop([...numbers].reverse(), [1, 2, 3, 3]);
  const forward = forwardSteps.at(-1).kept;
  const backward = backwardSteps.at(-1).kept;
  const steps = [...forwardSteps, ...backwardSteps].flatMap((step) =>
    [step.value, step.scale, step.scaled, step.units, step.kept, 0]);
  return {
    printed: `Wynik dodawania liczb od pierwszej do ostatniej to: ${printedG(forward)}\n` +
      `Wynik dodawania liczb od ostatniej do pierwszej to: ${printedG(backward)}\n` +
      `Blad w dodawaniu wynosi: ${printedG(forward - backward)}`,
    handed: { 'sumorder-steps': [forward - backward, 0, 0, ...steps] },
  };
}

// ---- peakseek: the start's thousandths decide the table's rows (9 to 13), the kind of the
// last row and the point found, so that the conditions can be seen.

export function fakePeakseek(program, answers) {
  const start = Math.round(Number(answers.split('\n')[0]) * 1000);
  const rows = 9 + (((start % 5) + 5) % 5);
  const kind = Math.floor(Math.abs(start) / 5) % 2 === 0 ? '+' : '-';
  const point = (Math.round(start / 7) / 100).toFixed(2);
  const table = Array.from({ length: rows }, (_, i) =>
    ` ${i}.  0.0\t 0.0\t 0.0 \t${i === rows - 1 ? kind : '+'}`).join('\n');
  return "Nr   x                   f'(x)                   f(x)         f''(x)\n" + table +
    `\nZnaleziono ekstremum w punkcie: ${point}\n`;
}
