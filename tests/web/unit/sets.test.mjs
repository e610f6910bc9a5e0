// The teacher's sets without a browser (web/generate.js, web/setkey.js): the seeded generator,
// a link's options and their Polish notes, the exact shares, the exact test for an inverse with
// short decimals, the results read from printed text and the key's two CSV files. The programs
// themselves are stood in for by a function, as buildSet takes any runner.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  buildSet, determinant, drawsPerVariant, inverseIsShort, readSetLink, seededRandom, SetError,
  setLink, shareCount,
} from '../../../web/generate.js';
import {
  keyCsv, keyParts, keyPolishCsv, keyVariants, parseResult, savedFileName,
} from '../../../web/setkey.js';
import { gaussinvSet, peakseekSet, sumorderSet, unitroundSet } from './set-fixtures.mjs';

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
  for (let i = 0; i < 1000; i++) {
    const value = random.between(-3, 3);
    assert.ok(Number.isInteger(value) && value >= -3 && value <= 3, String(value));
  }
});

test('a share is exactly floor(count * share / 100 + 1/2) variants', () => {
  const cases = [[16, 25, 4], [1, 50, 1], [3, 50, 2], [5, 10, 1], [4, 10, 0], [7, 10, 1],
    [200, 50, 100], [200, 0, 0], [199, 33, 66], [13, 50, 7]];
  for (const [count, share, expected] of cases) {
    assert.equal(shareCount(count, share), expected, `${count} × ${share} %`);
  }
});

// [matrix in units, scale (10: tenths), determinant, short inverse]
const matrices = [
  [[[4, 7], [2, 6]], 1, 10n, true],
  [[[1, 2], [3, 4]], 1, -2n, true],
  [[[3, 0], [0, 1]], 1, 3n, false],
  [[[1, 2], [2, 4]], 1, 0n, false],
  [[[0, 1], [1, 0]], 1, -1n, true],
  // 0.5 and 0.3 on the diagonal: inverses 2 and 3.333...
  [[[5, 0], [0, 5]], 10, 25n, true],
  [[[3, 0], [0, 3]], 10, 9n, false],
  // det 8 either way: 1/8 = 0.125 needs three places, 4/8 = 0.5 does not.
  [[[8, 0, 0], [0, 1, 0], [0, 0, 1]], 1, 8n, false],
  [[[2, 0, 0], [0, 2, 0], [0, 0, 2]], 1, 8n, true],
  [[[2, 1, 0], [0, 2, 1], [0, 0, 5]], 1, 20n, true],
  [[[0, 0, 1], [0, 1, 0], [7, 0, 0]], 1, -7n, false],
];

test('an inverse with short decimals is judged exactly', () => {
  for (const [matrix, scale, det, short] of matrices) {
    assert.equal(determinant(matrix), det, JSON.stringify(matrix));
    assert.equal(inverseIsShort(matrix, scale), short, JSON.stringify(matrix) + ' / ' + scale);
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
  ['set=sumorder&count=3&seed=a&decimals=5', /miejsc po kropce.*od 1 do 4/],
  ['set=sumorder&count=3&seed=a&equal=51', /równych sumach.*„51”/],
  ['set=peakseek&count=3&seed=a&from=1&to=-1', /pusty/],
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
    'set=unitround&count=1&seed=u', 'set=sumorder&count=200&seed=z&decimals=4&equal=50']) {
    const { request: read } = readSetLink(link);
    assert.deepEqual(readSetLink(setLink(read)).request, read, link);
  }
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
  const gaussinv = { program: 'gaussinv', variants: [
    { number: 1, answers: '2\n1\n2\n2\n4\n', result: { singular: true,
      input: [['1.00', '2.00'], ['2.00', '4.00']], inverse: null } },
    { number: 2, answers: '2\n1\n0\n0\n2\n', result: { singular: false,
      input: [['1.00', '0.00'], ['0.00', '2.00']], inverse: [['1.00', '0.00'], ['0.00', '0.50']] } }] };
  const lines = keyPolishCsv(gaussinv).split('\r\n');
  assert.equal(lines[0], 'variant;answers;matrix;row;column;value');
  assert.equal(lines[4], '1;2\\n1\\n2\\n2\\n4\\n;input;2;2;4,00');
  assert.equal(lines[5], '1;2\\n1\\n2\\n2\\n4\\n;singular;;;');
  assert.equal(lines[13], '2;2\\n1\\n0\\n0\\n2\\n;inverse;2;2;0,50');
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
    result: { first_to_last: '1.1', last_to_first: '1.1', difference: '0' } }] }),
  'variant,answers,first_to_last,last_to_first,difference\r\n1,"a,""b""\\n",1.1,1.1,0\r\n');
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
    const header = ['variant', 'answers', 'first_to_last', 'last_to_first', 'difference'];
    assert.deepEqual(readByPython(keyCsv(sumorder), ','), [header,
      ['1', 'a,"b"\\n1;2\\n', '1.25', '1.26', '-0.01'], ['2', '0.5\\n', '2', '2', '0']]);
    assert.deepEqual(readByPython(keyPolishCsv(sumorder), ';'), [header,
      ['1', 'a,"b"\\n1;2\\n', '1,25', '1,26', '-0,01'], ['2', '0.5\\n', '2', '2', '0']]);
  });

// Stands in for sumorder: the sums differ exactly when the first number's last digit is odd.
function fakeSumorder(program, answers) {
  const odd = Number(answers.split('\n')[0].at(-1)) % 2 === 1;
  return `Wynik dodawania liczb od pierwszej do ostatniej to: 1.1\n` +
    `Wynik dodawania liczb od ostatniej do pierwszej to: ${odd ? '1.2' : '1.1'}\n` +
    `Blad w dodawaniu wynosi: ${odd ? '-0.1' : '0'}`;
}

test('a set: the same seed the same set, conditions kept, the share exact', async () => {
  const { request } = readSetLink('set=sumorder&count=40&seed=one&equal=25');
  const progress = [];
  const set = await buildSet(request, fakeSumorder, (done, count) => progress.push(done + '/' + count));
  assert.deepEqual(await buildSet(request, fakeSumorder), set);
  const other = await buildSet(readSetLink('set=sumorder&count=40&seed=two&equal=25').request,
    fakeSumorder);
  assert.notDeepEqual(other.variants.map((v) => v.answers), set.variants.map((v) => v.answers));
  const equal = set.variants.filter((v) => v.result.difference === '0');
  assert.equal(equal.length, 10);
  assert.deepEqual(set.variants.map((v) => v.number), Array.from({ length: 40 }, (_, i) => i + 1));
  assert.equal(progress.length, 40);
  assert.equal(progress.at(-1), '40/40');
  assert.equal(set.link, 'set=sumorder&count=40&seed=one&decimals=2&equal=25');
  for (const variant of set.variants) {
    variant.inputs.sumorder.numbers.forEach((number, i) => {
      assert.ok(Number(number) > 10 ** (i - 1) * (i > 0) && Number(number) < 10 ** (i + 1),
        number);
      assert.match(number, /^\d+\.\d\d$/);
    });
  }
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
    fakeSumorder, () => {}, () => ++asked > 3);
  assert.equal(stopped, null);
});

// ---- gaussinv's candidates over 1,000 variants, judged by exact arithmetic of their own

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
function exactInverse(matrix) {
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

// Stands in for gaussinv: the input and the exact inverse as two-decimal tables, or the report.
function exactGaussinv(program, answers) {
  const [dimension, ...cells] = answers.split('\n').slice(0, -1);
  const n = Number(dimension);
  const tenths = cells.some((cell) => cell.includes('.'));
  const units = cells.map((cell) => Math.round(Number(cell) * (tenths ? 10 : 1)));
  const matrix = Array.from({ length: n }, (_, i) => units.slice(i * n, i * n + n));
  const printed = (rows) => rows.map((row) => '|' + row.map((value) =>
    value.toFixed(2).padStart(10)).join('|') + '|').join('\n');
  const input = 'Macierz wejsciowa\n' + printed(cells.length === 0 ? [] :
    Array.from({ length: n }, (_, i) => cells.slice(i * n, i * n + n).map(Number))) + '\n\n';
  const inverse = exactInverse(matrix);
  if (inverse === null) {
    return input + 'Wyznacznik danej macierzy jest rowny 0\n' +
      'Macierz nie posiada macierzy do niej odwrotnej\n';
  }
  return input + 'Macierz odwrotna\n' + printed(inverse.map((row) =>
    row.map(([a, b]) => (Number(a) / Number(b)) * (tenths ? 10 : 1)))) + '\n';
}

test('1,000 gaussinv variants: short inverses exactly so, the singular share exact, in range',
  async () => {
    const links = [2, 3, 4, 5, 6].map((n, k) => `set=gaussinv&count=200&seed=k${k}` +
      `&dimension=${n}&short=1&singular=${[0, 10, 25, 33, 50][k]}` +
      (k === 2 ? '&decimal=1&from=-2.5&to=2.5' : ''));
    for (const link of links) {
      const { request } = readSetLink(link);
      const set = await buildSet(request, exactGaussinv);
      const scale = request.options.decimal ? 10n : 1n;
      let singular = 0;
      for (const variant of set.variants) {
        const { matrix } = variant.inputs.gaussinv;
        const units = matrix.map((row) => row.map((cell) =>
          Math.round(Number(cell) * Number(scale))));
        assert.ok(units.flat().every((value) => value >= request.options.from &&
          value <= request.options.to), `${link}: variant ${variant.number} in range`);
        if (variant.result.singular) {
          singular++;
          continue;
        }
        const inverse = exactInverse(units);
        assert.ok(inverse.flat().every(([a, b]) => (100n * scale * a) % b === 0n),
          `${link}: variant ${variant.number}'s inverse terminates within two decimals`);
      }
      assert.equal(singular, shareCount(200, request.options.singular), link);
    }
  });

// A newer set asked for while a variant runs: the older set reports nothing more, not even the
// variant that was running.
test('a set stopped while a variant runs reports no progress after it', async () => {
  const progress = [];
  let stop = false;
  const stoppingSumorder = (program, answers) => {
    if (progress.length === 2) stop = true;
    return fakeSumorder(program, answers);
  };
  const set = await buildSet(readSetLink('set=sumorder&count=5&seed=a').request,
    stoppingSumorder, (done, count) => progress.push(done + '/' + count), () => stop);
  assert.deepEqual({ set, progress }, { set: null, progress: ['1/5', '2/5'] });
});
