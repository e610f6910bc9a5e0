// The pictures beside the terminal, against the text the same run printed: peakseek's points
// are the table's rows (count, order, position within a pixel), its halved steps are the ones
// the table shows and its notes come where a curve would be nonsense; gaussinv's residual map is
// zero where the single-precision inverse is exact and, for a Hilbert matrix, its largest
// element is the residual the Linux build forms; a saved picture is a valid SVG file.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const web = require('./support.js');

const shared = web.sharedPage();
const pixel = 1;

// The table's rows as printed: number, x, f'(x), f(x) and the sign column.
function printedRows(text) {
  const row = /^ (\d+)\. +(\S+)\t *(\S+)\t *(\S+) \t(\S+)$/gm;
  return [...text.matchAll(row)].map(([, index, x, df, f, sign]) => ({
    index: Number(index), x: Number(x), df: Number(df), f: Number(f), sign,
  }));
}

const printedFinite = (row) => [row.x, row.df, row.f].every(Number.isFinite) &&
  (row.sign === '+' || row.sign === '-');

// Halved as the table shows it: |f'| did not drop below the row before.
function halvedInTable(rows) {
  return rows.filter((row, k) => k > 0 && !(Math.abs(rows[k - 1].df) > Math.abs(row.df)))
    .map((row) => row.index);
}

// The points of a plot area, each with its value mapped back through the area's own scales.
async function plottedPoints(page, selector) {
  return page.$$eval(selector, (points) => points.map((point) => {
    const area = point.closest('.plot-area');
    const numbers = (name) => area.dataset[name].split(' ').map(Number);
    const box = point.tagName === 'circle'
      ? [Number(point.getAttribute('cx')), Number(point.getAttribute('cy'))]
      : [point.getBBox().x + point.getBBox().width / 2, null];
    return { row: Number(point.dataset.row), halved: point.classList.contains('halved'),
      cx: box[0], cy: box[1], xDomain: numbers('xDomain'), xRange: numbers('xRange'),
      yDomain: numbers('yDomain'), yRange: numbers('yRange') };
  }));
}

function pixelOf(value, domain, range) {
  return range[0] + ((value - domain[0]) / (domain[1] - domain[0])) * (range[1] - range[0]);
}

async function notesOf(page, figure) {
  return page.$$eval(`#${figure} .picture-note`, (notes) => notes.map((note) => note.textContent));
}

const searchCases = [
  { name: 'documented start', input: '0\n6', curveNote: null },
  { name: 'a halved step', input: '-2\n8', curveNote: null, halved: [1] },
  { name: 'tolerance missed', input: '0\n20', curveNote: null },
  // The tolerance met at the Newton point, but not at the midpoint the halving reports.
  { name: 'a halved first step whose midpoint misses the tolerance', input: '-2.99164\n0',
    curveNote: null, halved: [1] },
  { name: 'a Newton point beyond the double range', input: '-0.1697\n6',
    curveNote: /^Pominięto wiersz nr 1: wartości nieskończone/ },
  { name: 'no finite row', input: '-1000\n6', curveNote: /Żaden wiersz tabeli/, noCurve: true },
  { name: 'start 1e300', input: '1e300\n6', curveNote: /daleko od zera/, noCurve: true },
  { name: 'steps spread over many periods', input: '-0.1696\n6', curveNote: /szerszym niż/,
    noCurve: true },
];

for (const c of searchCases) {
  test(`peakseek, ${c.name}: the pictures show the table's rows`, async () => {
    const { page } = shared;
    const text = await web.pasteRun(page, 'peakseek', c.input + '\nx');
    const rows = printedRows(text);
    const finite = rows.filter(printedFinite);
    assert.ok(rows.length > 0, text);
    const halved = halvedInTable(rows);
    if (c.halved) assert.deepEqual(halved, c.halved);

    const notes = (await notesOf(page, 'search-curve')).join('\n');
    if (c.curveNote) assert.match(notes, c.curveNote);
    else assert.equal(notes, '');
    const onCurve = await plottedPoints(page, '#search-curve circle.row-point');
    if (c.noCurve) {
      assert.equal(onCurve.length, 0);
    } else {
      assert.deepEqual(onCurve.map((point) => point.row), finite.map((row) => row.index));
      onCurve.forEach((point, k) => {
        const x = pixelOf(finite[k].x, point.xDomain, point.xRange);
        const y = pixelOf(finite[k].f, point.yDomain, point.yRange);
        assert.ok(Math.abs(point.cx - x) <= pixel, `row ${point.row}: x at ${point.cx}, not ${x}`);
        assert.ok(Math.abs(point.cy - y) <= pixel, `row ${point.row}: f at ${point.cy}, not ${y}`);
      });
      assert.deepEqual(onCurve.filter((point) => point.halved).map((point) => point.row),
        halved.filter((index) => finite.some((row) => row.index === index)));
      const found = /Znaleziono ekstremum/.test(text);
      const last = finite[finite.length - 1];
      const expected = !found ? 'nie znaleziono' : last.sign === '+' ? 'minimum' : 'maksimum';
      assert.equal(await page.$eval('#search-curve .last-point', (label) => label.textContent),
        expected);
    }

    // Against the index, always: k across, log10 |f'| up, f' = 0 on the bottom edge.
    const convergence = await plottedPoints(page, '#search-convergence .slope-point');
    assert.deepEqual(convergence.map((point) => point.row), finite.map((row) => row.index));
    convergence.forEach((point, k) => {
      const x = pixelOf(finite[k].index, point.xDomain, point.xRange);
      assert.ok(Math.abs(point.cx - x) <= pixel, `row ${point.row}: k at ${point.cx}, not ${x}`);
      if (finite[k].df !== 0) {
        const y = pixelOf(Math.log10(Math.abs(finite[k].df)), point.yDomain, point.yRange);
        assert.ok(Math.abs(point.cy - y) <= pixel, `row ${point.row}: |f'| at ${point.cy}`);
      }
    });
    assert.deepEqual(convergence.filter((point) => point.halved).map((point) => point.row),
      halved.filter((index) => finite.some((row) => row.index === index)));
    assert.equal(await page.$$eval('#search-convergence line.tolerance', (lines) => lines.length),
      1);
  });
}

function matrixInput(matrix) {
  return `${matrix.length}\n${matrix.map((row) => row.join(' ')).join('\n')}\nx`;
}

async function residualMap(page, matrix) {
  await web.pasteRun(page, 'gaussinv', matrixInput(matrix));
  return page.evaluate(() => {
    const figure = document.getElementById('residual-map');
    return {
      largest: Number(figure.dataset.largest), row: Number(figure.dataset.largestRow),
      column: Number(figure.dataset.largestColumn),
      cells: [...figure.querySelectorAll('rect.cell')].map((cell) => Number(cell.dataset.value)),
      notes: [...figure.querySelectorAll('.picture-note')].map((note) => note.textContent),
    };
  });
}

// Matrices whose inverse single precision holds exactly, and an elimination that never rounds.
const exactCases = [
  { name: 'a permutation', matrix: [[0, 0, 1, 0], [1, 0, 0, 0], [0, 0, 0, 1], [0, 1, 0, 0]] },
  { name: 'a diagonal of powers of two', matrix: [[2, 0, 0], [0, 0.25, 0], [0, 0, 8]] },
  // Determinant 1; the inverse is [[-24, 18, 5], [20, -15, -4], [-5, 4, 1]].
  { name: 'an integer matrix of determinant 1', matrix: [[1, 2, 3], [0, 1, 4], [5, 6, 0]] },
];

for (const c of exactCases) {
  test(`gaussinv, ${c.name}: the residual map is zero everywhere`, async () => {
    const map = await residualMap(shared.page, c.matrix);
    assert.equal(map.cells.length, c.matrix.length ** 2);
    assert.ok(map.cells.every((value) => value === 0), map.cells.join(' '));
    assert.equal(map.largest, 0);
    assert.match(map.notes[0], /Wszystkie elementy są równe 0/);
  });
}

test('gaussinv, a 6 x 6 Hilbert matrix: the largest residual is the Linux build\'s', async () => {
  const n = 6;
  const hilbert = Array.from({ length: n }, (_, i) => Array.from({ length: n },
    (__, j) => (1 / (i + j + 1)).toPrecision(9)));
  const map = await residualMap(shared.page, hilbert);
  const native = spawnSync(process.env.NUMLAB_NATIVE_RESIDUAL,
    { input: `${n} ${hilbert.flat().join(' ')}`, encoding: 'utf8' });
  assert.equal(native.status, 0, native.stderr);
  const [, value, row, column] = native.stdout.trim().split(' ');
  assert.ok(Number(value) > 0);
  assert.equal(map.largest, Number(value));
  assert.deepEqual([map.row, map.column], [Number(row), Number(column)]);
  assert.equal(Math.max(...map.cells), map.largest);
  assert.match(map.notes[0], new RegExp(`w wierszu ${row}, kolumnie ${column}`));
});

test('gaussinv without an inverse: a note instead of the map', async () => {
  const map = await residualMap(shared.page, [[1, 2], [2, 4]]);
  assert.equal(map.cells.length, 0);
  assert.match(map.notes[0], /nie ma odwrotnej/);
});

async function savedFile(page, button, name) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'numlab-pictures-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click(button);
  const file = path.join(downloads, name);
  // The browser writes the file under another name and renames it once it is whole.
  const deadline = Date.now() + 60000;
  while (!fs.existsSync(file) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  const bytes = fs.readFileSync(file);
  fs.rmSync(downloads, { recursive: true, force: true });
  return bytes;
}

test('a picture saved as SVG is valid SVG with every point, and as PNG a PNG', async () => {
  const { page } = shared;
  await web.pasteRun(page, 'peakseek', '-2\n8\nx');
  const svg = (await savedFile(page, '#search-curve .picture-save button:nth-child(1)',
    'peakseek-wykres.svg')).toString('utf8');
  const parsed = await page.evaluate((text) => {
    const document = new DOMParser().parseFromString(text, 'image/svg+xml');
    const root = document.documentElement;
    return { errors: document.getElementsByTagName('parsererror').length, name: root.localName,
      namespace: root.namespaceURI, points: root.querySelectorAll('circle.row-point').length };
  }, svg);
  assert.deepEqual(parsed, { errors: 0, name: 'svg', namespace: 'http://www.w3.org/2000/svg',
    points: 7 });
  const png = await savedFile(page, '#search-curve .picture-save button:nth-child(2)',
    'peakseek-wykres.png');
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
});
