// The teacher's sets without a browser (web/generate.js, web/setkey.js): the seeded generator,
// a link's options and their Polish notes, the exact shares, the exact test for an inverse with
// short decimals, the results read from printed text and the key's two CSV files. The programs
// themselves are stood in for by a function, as buildSet takes any runner.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  buildSet, determinant, drawsPerVariant, readSetLink, seededRandom, SetError, setLink,
  shareCount,
} from '../../../web/generate.js';
import {
  keyCsv, keyParts, keyPolishCsv, keyVariants, parseResult, savedFileName,
} from '../../../web/setkey.js';
import { gaussinvSet, peakseekSet, sumorderSet, unitroundSet } from './set-fixtures.mjs';
import {
  binarySumorder, decimalUnits, exactInverse, fakePeakseek, floatGaussinv, handSums, matrixUnits,
} from './set-standins.mjs';

const draws = (seed, count) => {
  const random = seededRandom(seed);
  return Array.from({ length: count }, () => random.next());
};

test('the generator: a seed gives its own sequence, the same every time', () => {
  // The first words for the seed "numlab", as docs/web.md states the generator: a change of the
  // hash or of sfc32 would make every set made so far a different one.
  assert.deepEqual(draws('numlab', 3), [3968654500, 1755735391, 3081114028]);
  const seeds = ['numlab', 'numlab ', 'Numlab', 'zażółć', 'zaz\u0307olc', 'x'.repeat(200), ''];
  const firsts = new Set(seeds.map((seed) => draws(seed, 2).join()));
  assert.equal(firsts.size, seeds.length, 'every seed its own sequence');
  const random = seededRandom('below');
  const seen = new Set();
  for (let i = 0; i < 1000; i++) {
    const value = random.between(-3, 3);
    assert.ok(Number.isInteger(value) && value >= -3 && value <= 3, String(value));
    seen.add(value);
  }
  assert.deepEqual([...seen].sort(), [-1, -2, -3, 0, 1, 2, 3], 'both ends are drawn');
});

test('a share is exactly floor(count * share / 100 + 1/2) variants', () => {
  const cases = [[16, 25, 4], [1, 50, 1], [3, 50, 2], [5, 10, 1], [4, 10, 0], [7, 10, 1],
    [200, 50, 100], [200, 0, 0], [199, 33, 66], [13, 50, 7]];
  for (const [count, share, expected] of cases) {
    assert.equal(shareCount(count, share), expected, `${count} × ${share} %`);
  }
});

// [matrix in units, determinant]
const matrices = [
  [[[4, 7], [2, 6]], 10n],
  [[[1, 2], [3, 4]], -2n],
  [[[1, 2], [2, 4]], 0n],
  [[[-5, 8], [5, -8]], 0n],
  [[[0, 1], [1, 0]], -1n],
  [[[2, 1, 0], [0, 2, 1], [0, 0, 5]], 20n],
  [[[0, 0, 1], [0, 1, 0], [7, 0, 0]], -7n],
  [[[0, 2, 1], [0, 1, 3], [4, 0, 0]], 20n],
];

test('the determinant is exact', () => {
  for (const [matrix, det] of matrices) {
    assert.equal(determinant(matrix), det, JSON.stringify(matrix));
  }
});

// [link, note expected] for links that must generate nothing.
const badLinks = [
  ['set=sumorder&count=0&seed=a', /Liczba wariantów \(count=\).*od 1 do 200.*„0”/],
  ['set=sumorder&count=201&seed=a', /„201”/],
  ['set=sumorder&count=-1&seed=a', /„-1”/],
  ['set=sumorder&count=abc&seed=a', /„abc”/],
  ['set=sumorder&count=2.5&seed=a', /„2.5”/],
  ['set=sumorder&seed=a', /count=\) musi być podana/],
  ['set=gaussinv&count=3&seed=a&dimension=1', /Wymiar macierzy.*od 2 do 6.*„1”/],
  ['set=gaussinv&count=3&seed=a&dimension=36', /„36”/],
  ['set=gaussinv&count=3&seed=a&singular=80', /osobliwych.*od 0 do 50.*„80”/],
  ['set=gaussinv&count=3&seed=a&short=yes', /przyjmuje 0 albo 1/],
  ['set=gaussinv&count=3&seed=a&from=5&to=6', /za wąski/],
  ['set=gaussinv&count=3&seed=a&from=0.5', /całkowitą.*„0.5”/],
  ['set=sumorder&count=3&seed=', /Ziarno \(seed=\) nie może być puste/],
  ['set=sumorder&count=3&seed=%20%20', /nie może być puste/],
  ['set=sumorder&count=3&seed=' + 'x'.repeat(1024 * 1024), /najwyżej 200 znaków; podane ma 1048576/],
  ['set=sumorder&count=3&seed=a&decimals=5', /miejsc po kropce.*od 2 do 4/],
  ['set=sumorder&count=3&seed=a&equal=51', /równych sumach.*„51”/],
  ['set=peakseek&count=3&seed=a&from=1&to=-1', /pusty/],
  ['set=peakseek&count=3&seed=a&from=0.5&to=0.5', /pusty/],
  ['set=sumorder&count=3&seed=' + 'x'.repeat(201), /najwyżej 200 znaków; podane ma 201/],
  // Options each accepted alone that no variant can meet: refused before anything runs.
  ['set=sumorder&count=3&seed=a&decimals=1', /decimals=.*od 2 do 4.*„1”/],
  ['set=gaussinv&count=3&seed=a&short=1&from=5&to=9', /short=1.*from=, to=/],
  ['set=gaussinv&count=3&seed=a&dimension=6&from=-1&to=1&singular=10', /singular=/],
  ['set=peakseek&count=3&seed=a&from=0.0001', /najwyżej 3 miejscami.*„0.0001”/],
  ['set=gaussinv&count=3&seed=a&decimal=1&from=-0.25', /najwyżej 1 miejscem po kropce.*„-0.25”/],
  ['set=peakseek&count=3&seed=a&accuracy=16', /Dokładność.*od 1 do 15/],
  ['set=peakseek&count=3&seed=a&to=1e3', /„1e3”/],
  ['set=Peakseek&count=3&seed=a', /set=\) musi być jednym z: peakseek/],
  ['count=3&seed=a', /set=\)/],
  ['set=%3Cb%3Ex&count=3&seed=a', /„<b>x”/],
];

test('bad options and link parameters get a Polish note and no request', () => {
  for (const [link, note] of badLinks) {
    const { request, notes } = readSetLink(link);
    assert.equal(request, null, link.slice(0, 80));
    assert.match(notes.join(' '), note, link.slice(0, 80));
    assert.ok(notes.every((text) => text.length < 400), 'a note quotes a value cut short');
  }
});

test('a link\'s options: defaults, markup as a seed, and the link that regenerates the set', () => {
  const { request } = readSetLink('set=gaussinv&count=16&seed=S&dimension=3&short=1&singular=25');
  assert.deepEqual(request.shownOptions,
    { dimension: 3, from: '-9', to: '9', decimal: 0, short: 1, singular: 25 });
  assert.deepEqual(readSetLink('set=sumorder&count=2&seed=S&binary=1').request.shownOptions,
    { decimals: 2, equal: 0, binary: 1 });
  const peakseek = readSetLink('set=peakseek&count=20&seed=S&from=-0.5&to=0.25').request;
  assert.deepEqual(peakseek.shownOptions, { accuracy: 6, from: '-0.5', to: '0.25' });
  assert.deepEqual(peakseek.options, { accuracy: 6, from: -500, to: 250 });
  const hostile = '<img src=x onerror=alert(1)>&"\'';
  const marked = readSetLink(new URLSearchParams({ set: 'sumorder', count: '2', seed: hostile,
    name: '<script>alert(1)</script>' })).request;
  assert.equal(marked.seed, hostile);
  assert.equal(readSetLink(setLink(marked)).request.seed, hostile);
  assert.deepEqual(readSetLink(setLink(marked)).request, marked);
  for (const link of ['set=gaussinv&count=7&seed=a%20b&dimension=4&decimal=1&from=-2.5&to=3',
    'set=unitround&count=1&seed=u', 'set=sumorder&count=200&seed=z&decimals=3&equal=50']) {
    const { request: read } = readSetLink(link);
    assert.deepEqual(readSetLink(setLink(read)).request, read, link);
  }
  const thousandths = readSetLink('set=peakseek&count=2&seed=x&from=-0.05&to=0.005').request;
  assert.deepEqual(thousandths.shownOptions, { accuracy: 6, from: '-0.05', to: '0.005' });
  assert.match(setLink(thousandths), /&from=-0\.05&to=0\.005$/);
  assert.equal(readSetLink('set=sumorder&count=2&seed=' + 'x'.repeat(200)).request.seed.length,
    200);
  assert.equal(readSetLink('set=unitround&seed=u&count=abc').request.count, 1,
    'unitround has one fixed question whatever the count');
});

const readmeSession = `sin (2*PI*n1*x) + (-1)^h1 * cos (2*PI*n2*x) + e^(-h2*x)
n1 = 3, n2 = 1, h1 = 1, h2 = 1
Okresl punkt inicjalizujacy: 0
Okresl dokladnosc (10^(-x)): 6


Nr   x                   f'(x)                   f(x)         f''(x)
 0.  0.0000000000e+00\t 1.7849556000e+01\t 0.000e+00 \t+
 1. -4.4096480936e-01\t-1.2166328520e+01\t 1.589e+00 \t+
 2. -3.9804199810e-01\t 1.2380298964e+00\t 1.352e+00 \t+
 3. -4.0212154401e-01\t-1.6608343331e-02\t 1.349e+00 \t+
 4. -4.0206818988e-01\t-2.3823877576e-06\t 1.349e+00 \t+
 5. -4.0206818223e-01\t-3.4720056691e-14\t 1.349e+00 \t-
Znaleziono ekstremum w punkcie: -0.402068

Nacisnij dowolny klawisz aby kontynuowac...`;

const table = (rows) => ['-'.repeat(23), ...rows.flatMap((row) =>
  ['|' + row.map((cell) => cell.padStart(10)).join('|') + '|', '-'.repeat(23)])].join('\r\n');

test('results are read from what the program printed', () => {
  assert.deepEqual(parseResult('peakseek', readmeSession),
    { result: { rows: '6', point: '-0.402068' }, kind: '-' });
  const lost = readmeSession.replace(/Znaleziono[^\n]*/, 'Nie znaleziono ekstremum z zadana ' +
    'dokladnoscia, ostatni punkt: 3.1');
  assert.deepEqual(parseResult('peakseek', lost).result, { rows: '6', point: 'none' });
  assert.equal(parseResult('peakseek', 'Okresl punkt inicjalizujacy: '), null);
  const sums = '\x1b[H\x1b[2JPodaj liczbe 0-1 :  0.5\r\nWynik dodawania liczb od pierwszej do ' +
    'ostatniej to: 137.1\r\nWynik dodawania liczb od ostatniej do pierwszej to: 137.09\r\n' +
    'Blad w dodawaniu wynosi: 0.01';
  assert.deepEqual(parseResult('sumorder', sums).result,
    { first_to_last: '137.1', last_to_first: '137.09', difference: '0.01' });
  // Entry redraws the table so far under the same heading before each element: the last one
  // is the matrix typed.
  const entry = `\x1b[H\x1b[2JMacierz wejsciowa\r\n${table([['4.00', ''], ['', '']])}\r\n` +
    `\x1b[H\x1b[2JMacierz wejsciowa\r\n${table([['4.00', '7.00'], ['2.00', '6.00']])}\r\n\r\n` +
    `Macierz odwrotna\r\n${table([['0.60', '-0.70'], ['-0.20', '0.40']])}\r\n`;
  assert.deepEqual(parseResult('gaussinv', entry).result, { singular: false,
    input: [['4.00', '7.00'], ['2.00', '6.00']], inverse: [['0.60', '-0.70'], ['-0.20', '0.40']] });
  const singular = `\x1b[H\x1b[2JMacierz wejsciowa\n${table([['1.00', '2.00'], ['2.00', '4.00']])}` +
    '\n\nWyznacznik danej macierzy jest rowny 0\nMacierz nie posiada macierzy do niej odwrotnej\n';
  assert.deepEqual(parseResult('gaussinv', singular).result,
    { singular: true, input: [['1.00', '2.00'], ['2.00', '4.00']], inverse: null });
  // At a terminal the report's screen is cleared first: the table has no heading there, and an
  // earlier screen's table (entry's last redraw, in a transcript) must not be taken for it.
  const atTerminal = `Macierz wejsciowa\n${table([['9.00', '9.00'], ['9.00', '']])}\n\x1b[H\x1b[2J` +
    `${table([['1.00', '2.00'], ['2.00', '4.00']])}\n\nWyznacznik danej macierzy jest rowny 0\n` +
    'Macierz nie posiada macierzy do niej odwrotnej\n';
  assert.deepEqual(parseResult('gaussinv', atTerminal).result,
    { singular: true, input: [['1.00', '2.00'], ['2.00', '4.00']], inverse: null });
  assert.deepEqual(parseResult('unitround', '\x1b[2JMacheps wynosi 10e-17').result,
    { epsilon: '10e-17' });
});

test('the key\'s CSV files: the printed values, CR LF, a Polish spreadsheet\'s commas', () => {
  const peakseek = { program: 'peakseek', variants: [
    { number: 1, answers: '0.125\n6\n', result: { rows: '5', point: '-0.402068' } },
    { number: 2, answers: '-1\n6\n', result: { rows: '13', point: 'none' } }] };
  assert.equal(keyCsv(peakseek), 'variant,answers,rows,point\r\n' +
    '1,0.125\\n6\\n,5,-0.402068\r\n2,\'-1\\n6\\n,13,none\r\n');
  assert.equal(keyPolishCsv(peakseek), 'variant;answers;rows;point\r\n' +
    '1;0.125\\n6\\n;5;-0,402068\r\n2;\'-1\\n6\\n;13;none\r\n');
  // Asymmetric matrices: a row taken for a column shows.
  const gaussinv = { program: 'gaussinv', variants: [
    { number: 1, answers: '2\n1\n2\n3\n6\n', result: { singular: true,
      input: [['1.00', '2.00'], ['3.00', '6.00']], inverse: null } },
    { number: 2, answers: '2\n1\n0\n4\n2\n', result: { singular: false,
      input: [['1.00', '0.00'], ['4.00', '2.00']],
      inverse: [['1.00', '0.00'], ['-2.00', '0.50']] } }] };
  const lines = keyPolishCsv(gaussinv).split('\r\n');
  assert.equal(lines[0], 'variant;answers;matrix;row;column;value');
  assert.equal(lines[3], '1;2\\n1\\n2\\n3\\n6\\n;input;2;1;3,00');
  assert.equal(lines[5], '1;2\\n1\\n2\\n3\\n6\\n;singular;;;');
  assert.equal(lines[12], '2;2\\n1\\n0\\n4\\n2\\n;inverse;2;1;-2,00');
  assert.equal(lines.length, 15);
  // Row and column as the matrix has them: the fixture's matrices are not symmetric.
  const [asymmetric] = gaussinvSet.variants;
  const cells = keyCsv({ program: 'gaussinv', variants: [asymmetric] }).split('\r\n').slice(1, -1)
    .map((line) => line.split(',').slice(2));
  assert.deepEqual(cells.filter(([matrix]) => matrix === 'inverse').slice(0, 4),
    [['inverse', '1', '1', '1.00'], ['inverse', '1', '2', '-2.00'], ['inverse', '1', '3', '0.00'],
      ['inverse', '2', '1', '0.00']]);
  for (const [matrix, row, column, value] of cells) {
    assert.equal(value, asymmetric.result[matrix][row - 1][column - 1],
      `${matrix} ${row} ${column}`);
  }
  assert.equal(keyCsv({ program: 'sumorder', variants: [{ number: 1, answers: 'a,"b"\n',
    result: { first_to_last: '1.1', last_to_first: '1.1', difference: '0' }, departure: '' }] }),
  'variant,answers,first_to_last,last_to_first,difference,departure\r\n' +
    '1,"a,""b""\\n",1.1,1.1,0,\r\n');
});

// [program, name, seed, the key's file name]: the program, the name given, the seed, each safe.
const fileNames = [
  ['gaussinv', 'Zestaw gaussinv', 'abc', 'set-key-gaussinv-abc.csv'],
  ['sumorder', 'Grupa A, wtorek', 'żółw', 'set-key-sumorder-Grupa-A-wtorek-żółw.csv'],
  ['peakseek', 'Zestaw gaussinv', 'a/b\\c:d*e?f"g<h>i|j',
    'set-key-peakseek-Zestaw-gaussinv-a-b-c-d-e-f-g-h-i-j.csv'],
  ['unitround', '../../etc', ' .x. ', 'set-key-unitround-etc-x.csv'],
  ['sumorder', 'Zestaw sumorder', '<>', 'set-key-sumorder.csv'],
  ['gaussinv', 'n'.repeat(80), 's'.repeat(200),
    `set-key-gaussinv-${'n'.repeat(40)}-${'s'.repeat(40)}.csv`],
  ['peakseek', 'Zestaw peakseek', 'x\u0000\u001b[31m\n', 'set-key-peakseek-x-31m.csv'],
];

test('a saved file\'s name tells the set: program, name where given, seed, safe for a file', () => {
  for (const [program, name, seed, expected] of fileNames) {
    assert.equal(savedFileName({ program, name, seed }, 'set-key', 'csv'), expected, seed);
  }
  assert.equal(savedFileName({ program: 'gaussinv', name: 'Zestaw gaussinv', seed: 'S' },
    'set-moodle', 'xml'), 'set-moodle-gaussinv-S.xml');
});

// The key of COUNT variants of SIZE cells each, cut into parts: each part's variants, as first
// and last number.
function cutKey(count, size) {
  const blocks = Array.from({ length: count }, (_, i) => ({ number: i + 1, size }));
  return keyParts(blocks).map((part) => `${part[0].number}-${part.at(-1).number}`);
}

test('the key drawn in parts of whole variants, of some 400 cells each', () => {
  const cases = [
    { count: 200, size: 2, tables: ['1-200'] },
    { count: 401, size: 1, tables: ['1-400', '401-401'] },
    // 6 x 6: the matrix and its inverse.
    { count: 14, size: 72, tables: ['1-6', '7-12', '13-14'] },
    { count: 3, size: 2451, tables: ['1-1', '2-2', '3-3'] },
  ];
  for (const { count, size, tables } of cases) {
    assert.deepEqual(cutKey(count, size), tables, `${count} variants of ${size} cells`);
  }
});

// The key on the page: a block per variant in Polish, its matrices as grids row by row (the
// fixtures' matrices are not symmetric, so a grid drawn transposed shows).
test('the key a teacher reads: each variant\'s inputs, matrices and results, in Polish', () => {
  const [invertible, singular] = keyVariants(gaussinvSet);
  assert.deepEqual(invertible, { number: 1, inputs: [],
    matrices: [
      { caption: 'Macierz A', cells: [['1', '2', '0'], ['0', '1', '0'], ['2', '0', '4']] },
      { caption: 'Odwrotna A⁻¹', cells: [['1.00', '-2.00', '0.00'],
        ['0.00', '1.00', '0.00'], ['-0.50', '1.00', '0.25']] }],
    results: [], size: 18 });
  assert.deepEqual(singular.matrices, [{ caption: 'Macierz A', cells: [['1', '2'], ['2', '4']] }]);
  assert.deepEqual(singular.results, [['Odwrotna A⁻¹', 'brak (wyznacznik 0)']]);
  const [sums] = keyVariants(sumorderSet);
  assert.deepEqual([sums.inputs, sums.results], [
    [['Liczba 1', '0.1234'], ['Liczba 2', '3.4567'], ['Liczba 3', '56.7891'],
      ['Liczba 4', '901.2345']],
    [['Suma od pierwszej do ostatniej', '961.5'], ['Suma od ostatniej do pierwszej', '961.559'],
      ['Błąd (pierwsza − druga)', '-0.059']]]);
  assert.deepEqual(keyVariants(peakseekSet).map((block) => block.results), [
    [['Wiersze tabeli', '6'], ['Ekstremum w punkcie', '-0.402068']],
    [['Wiersze tabeli', '5'], ['Ekstremum w punkcie', '0.730666']],
    [['Wiersze tabeli', '30'], ['Ekstremum w punkcie', 'nie znaleziono']],
    [['Wiersze tabeli', '7'], ['Ekstremum w punkcie', '1.0921']]]);
  assert.deepEqual(keyVariants(peakseekSet)[0].inputs,
    [['Punkt inicjalizujący', '0'], ['Dokładność', '10^(-6)']]);
  // 10e-17 is 10 · 10^-17.
  assert.deepEqual(keyVariants(unitroundSet)[0].results,
    [['Epsilon (wypisany)', '10e-17'], ['Czyli', '10^-16']]);
});

// Python's csv module, as a spreadsheet or a teacher's script reads the key: the rows it finds.
const readByPython = (text, delimiter) => JSON.parse(execFileSync('python3', ['-c',
  'import csv, io, json, sys\n' +
  'rows = list(csv.reader(io.StringIO(sys.stdin.read(), newline=""), delimiter=sys.argv[1]))\n' +
  'print(json.dumps(rows))', delimiter], { input: text }).toString());

// [a field as the program or the answers give it, as a spreadsheet must get it]: a number
// stays a number, anything else that would start a formula becomes text.
const formulaCells = [
  ['-0.402068', '-0.402068'], ['+1e-05', '+1e-05'], ['-0.05', '-0.05'], ['-.5', '-.5'],
  ['-1\\n6\\n', "'-1\\n6\\n"], ['=1+1', "'=1+1"], ['+x', "'+x"], ['@SUM(A1)', "'@SUM(A1)"],
  ['\tx', "'\tx"], ['\rx', "'\rx"], ['-nan', "'-nan"], ['-', "'-"], ['10e-17', '10e-17'],
];

test('a cell a spreadsheet would take for a formula is text in both CSV files', () => {
  for (const [delimiter, save] of [[',', keyCsv], [';', keyPolishCsv]]) {
    const unitround = { program: 'unitround', variants: formulaCells.map(([field], index) =>
      ({ number: index + 1, answers: field, result: { epsilon: field } })) };
    const read = readByPython(save(unitround), delimiter).slice(1);
    assert.deepEqual(read.map((row) => row.slice(1)),
      formulaCells.map(([, text]) => [text, text]), delimiter);
  }
});

test('the key\'s CSV files read back by Python\'s csv module, quotes and commas in the answers',
  () => {
    const sumorder = { program: 'sumorder', variants: [
      { number: 1, answers: 'a,"b"\n1;2\n', result: { first_to_last: '1.25',
        last_to_first: '1.26', difference: '-0.01' } },
      { number: 2, answers: '0.5\n', result: { first_to_last: '2', last_to_first: '2',
        difference: '0' } }] };
    const header = ['variant', 'answers', 'first_to_last', 'last_to_first', 'difference',
      'departure'];
    assert.deepEqual(readByPython(keyCsv(sumorder), ','), [header,
      ['1', 'a,"b"\\n1;2\\n', '1.25', '1.26', '-0.01', ''], ['2', '0.5\\n', '2', '2', '0', '']]);
    assert.deepEqual(readByPython(keyPolishCsv(sumorder), ';'), [header,
      ['1', 'a,"b"\\n1;2\\n', '1,25', '1,26', '-0,01', ''], ['2', '0.5\\n', '2', '2', '0', '']]);
  });

const built = async (link, run) => buildSet(readSetLink(link).request, run);

// Within one variant of the share in every first n variants, n = 1 .. count.
function assertShareKept(specials, share, label) {
  let chosen = 0;
  specials.forEach((special, index) => {
    chosen += special ? 1 : 0;
    assert.ok(Math.abs(100 * chosen - (index + 1) * share) <= 100,
      `${label}: ${chosen} special of the first ${index + 1}`);
  });
}

test('a sumorder set: equal sums exactly 0, every key the hand\'s chopping, the share kept',
  async () => {
    for (const [seed, decimals, equal] of [['b', 2, 50], ['c', 3, 50], ['d', 2, 10],
      ['e', 3, 25], ['f', 4, 50]]) {
      const link = `set=sumorder&count=200&seed=${seed}&decimals=${decimals}&equal=${equal}`;
      const set = await built(link, binarySumorder);
      const specials = set.variants.map((variant) => {
        const { numbers } = variant.inputs.sumorder;
        const hand = handSums(numbers);
        const { first_to_last: forward, difference } = variant.result;
        assert.equal(decimalUnits(forward), hand.forward, `${link}: ${variant.number}`);
        assert.equal(decimalUnits(difference), hand.difference, `${link}: ${variant.number}`);
        assert.equal(variant.departure, '');
        numbers.forEach((number, i) => {
          const units = decimalUnits(number);
          // Strictly inside its range, with the set's decimals.
          assert.ok(units > (i === 0 ? 0n : 10n ** BigInt(i + 3)) && units < 10n ** BigInt(i + 5),
            `${link}: ${number}`);
          assert.match(number, new RegExp(`^\\d+\\.\\d{${decimals}}$`));
        });
        return hand.difference === 0n;
      });
      assertShareKept(specials, equal, link);
    }
  });

test('the binary departures, asked for, are marked in the key with the order and the step',
  async () => {
    const set = await built('set=sumorder&count=120&seed=a&decimals=2&binary=1', binarySumorder);
    const marked = set.variants.filter((variant) => variant.departure !== '');
    assert.ok(marked.length > 0, 'some variant departs');
    let hidden = 0;
    for (const variant of set.variants) {
      const hand = handSums(variant.inputs.sumorder.numbers);
      const agrees = decimalUnits(variant.result.first_to_last) === hand.forward &&
        decimalUnits(variant.result.difference) === hand.difference;
      assert.ok(agrees || variant.departure !== '', `variant ${variant.number} unmarked`);
      if (agrees && variant.departure !== '') hidden++;
    }
    // A step the program kept otherwise, which a later cut hides from the sums, is seen in the
    // steps it handed over.
    assert.ok(hidden > 0, 'no departure hidden from the sums is marked');
    assert.match(marked[0].departure, /^suma od (pierwszej do ostatniej|ostatniej do pierwszej)/);
    assert.match(keyCsv(set), /,"suma od/);
  });

test('variant k is the same whatever the count; the shares within one of their target',
  async () => {
    const cases = [
      ['sumorder', 'decimals=2&equal=25', binarySumorder],
      ['sumorder', 'decimals=3&equal=50', binarySumorder],
      ['gaussinv', 'dimension=3&singular=33', floatGaussinv],
      ['gaussinv', 'dimension=2&short=1&singular=50', floatGaussinv],
      ['peakseek', 'from=-1&to=1', fakePeakseek],
    ];
    for (const [program, options, run] of cases) {
      const fewer = await built(`set=${program}&count=20&seed=late&${options}`, run);
      const more = await built(`set=${program}&count=25&seed=late&${options}`, run);
      assert.deepEqual(more.variants.slice(0, 20), fewer.variants, `${program} ${options}`);
    }
    // The special variants' places change with the seed: no number is special for every seed.
    const places = [];
    for (const seed of ['p1', 'p2', 'p3', 'p4', 'p5', 'p6', 'p7', 'p8', 'p9', 'p10']) {
      const set = await built(`set=gaussinv&count=40&seed=${seed}&dimension=2&singular=50`,
        floatGaussinv);
      const singular = set.variants.map((variant) => exactInverse(matrixUnits(
        variant.inputs.gaussinv.matrix, false)) === null);
      for (const count of [1, 7, 20, 33, 40]) {
        assertShareKept(singular.slice(0, count), 50, `${seed}, ${count} variants`);
      }
      places.push(singular);
    }
    const alwaysSpecial = places[0].filter((_, i) => places.every((singular) => singular[i]));
    assert.equal(alwaysSpecial.length, 0);
  });

// What a seed makes, written out: a change of the generator makes every set's link another set.
test('a seed\'s set, written out', async () => {
  const sums = await built('set=sumorder&count=4&seed=pin&decimals=2&equal=50', binarySumorder);
  assert.deepEqual(sums.variants.map((variant) => variant.answers), [
    '0.34\n1.06\n88.30\n165.37\n', '0.60\n8.07\n36.33\n708.56\n',
    '0.37\n4.00\n92.77\n854.34\n', '0.87\n2.93\n22.70\n183.03\n']);
  const matrices = await built('set=gaussinv&count=3&seed=pin&dimension=2&singular=34',
    floatGaussinv);
  assert.deepEqual(matrices.variants.map((variant) => variant.inputs.gaussinv.matrix), [
    [['-2', '-1'], ['0', '0']], [['8', '-6'], ['-8', '-7']], [['-3', '-3'], ['8', '6']]]);
  const starts = await built('set=peakseek&count=3&seed=pin&from=-1&to=1', fakePeakseek);
  assert.deepEqual(starts.variants.map((variant) => variant.answers),
    ['0.816\n6\n', '0.803\n6\n', '-0.267\n6\n']);
});

test('peakseek: within 12 rows, minimum and maximum alternating, never the point before',
  async () => {
    const set = await built('set=peakseek&count=60&seed=rows&from=-2&to=2', fakePeakseek);
    const rows = set.variants.map((variant) => Number(variant.result.rows));
    assert.ok(rows.every((count) => count <= 12));
    assert.ok(rows.includes(12), 'a variant of 12 rows is kept');
    const kinds = set.variants.map((variant) => parseResult('peakseek',
      fakePeakseek('peakseek', variant.answers)).kind);
    kinds.slice(1).forEach((kind, i) => assert.notEqual(kind, kinds[i], `variant ${i + 2}`));
    set.variants.slice(1).forEach((variant, i) =>
      assert.notEqual(variant.result.point, set.variants[i].result.point));
  });

test('options that cannot be met end in a note after a bounded number of draws', async () => {
  let runs = 0;
  const samePoint = () => {
    runs++;
    return readmeSession;
  };
  const { request } = readSetLink('set=peakseek&count=3&seed=a&from=0.1&to=0.101');
  await assert.rejects(buildSet(request, samePoint), (error) => error instanceof SetError &&
    /Wariant 2: po 200 próbach.*poszerz przedział/.test(error.message));
  assert.equal(runs, 1 + drawsPerVariant);
  let asked = 0;
  const stopped = await buildSet(readSetLink('set=sumorder&count=5&seed=a').request,
    binarySumorder, () => {}, () => ++asked > 3);
  assert.equal(stopped, null);
});

// ---- gaussinv's variants, judged by exact arithmetic of the test's own: every variant outside
// the singular share invertible (a single-precision elimination does not notice [[-5, 8],
// [5, -8]]), every one inside it singular and reported so, short inverses terminating.

test('1,680 gaussinv variants: invertible exactly, singular where reported, short, in range',
  async () => {
    const links = [
      // Narrow ranges make exactly singular draws common, and thirds that float noise hides.
      'dimension=2&short=0&seed=a&from=-3&to=3', 'dimension=3&short=0&seed=a&from=-2&to=3',
      'dimension=2&short=0&seed=a', 'dimension=3&short=0&seed=a&singular=20',
      'dimension=2&short=1&seed=k0', 'dimension=3&short=1&seed=k1&singular=10',
      'dimension=4&short=1&seed=k2&singular=25&decimal=1&from=-2.5&to=2.5',
      'dimension=5&short=1&seed=k3&singular=33', 'dimension=6&short=1&seed=k4&singular=50',
      // No zero nor negative in the range: built there too, not left to luck.
      'dimension=3&short=1&seed=k5&singular=50&from=1&to=9',
      'dimension=3&short=1&seed=k6&from=0&to=9', 'dimension=4&short=0&seed=k7&from=-9&to=-1',
    ].map((options) => `set=gaussinv&count=140&${options}`);
    for (const link of links) {
      const { request } = readSetLink(link);
      const set = await buildSet(request, floatGaussinv);
      const tenths = request.options.decimal;
      const singular = set.variants.map((variant) => {
        const units = matrixUnits(variant.inputs.gaussinv.matrix, tenths);
        const label = `${link}: variant ${variant.number}`;
        assert.ok(units.flat().every((value) => value >= request.options.from &&
          value <= request.options.to), label + ' in range');
        const inverse = exactInverse(units);
        assert.equal(variant.result.singular, inverse === null, label);
        if (inverse !== null && request.options.short) {
          const scale = tenths ? 10n : 1n;
          assert.ok(inverse.flat().every(([a, b]) => (100n * scale * a) % b === 0n),
            label + '\'s inverse terminates within two decimals');
        }
        return inverse === null;
      });
      assertShareKept(singular, request.options.singular, link);
    }
  });

// A newer set asked for while a variant runs: the older set reports nothing more, not even the
// variant that was running.
test('a set stopped while a variant runs reports no progress after it', async () => {
  const progress = [];
  let stop = false;
  const stoppingSumorder = (program, answers) => {
    if (progress.length === 2) stop = true;
    return binarySumorder(program, answers);
  };
  const set = await buildSet(readSetLink('set=sumorder&count=5&seed=a').request,
    stoppingSumorder, (done, count) => progress.push(done + '/' + count), () => stop);
  assert.deepEqual({ set, progress }, { set: null, progress: ['1/5', '2/5'] });
});
