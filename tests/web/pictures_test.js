// The pictures beside the terminal, against the text the same run printed: peakseek's points
// are the table's rows (count, order, position within a pixel of where the axes' labels put
// their printed values), its halved steps are the ones the table shows, the ring and its label
// stand at the point the result line reports, and its notes come where a curve would be
// nonsense; gaussinv's residual map is zero where the single-precision inverse is exact and, for
// a Hilbert matrix, its largest element is the residual the Linux build forms; a saved picture
// is a valid SVG file.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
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

// The labelled ticks of a figure's axes, as a reader sees them: each label's value and its mark's
// position (x for a bottom axis, y for a left one). Both x axes of the curve share one scale,
// named after the axis title, which gives the offset the labels count from ("x − 1000000").
async function axisTicks(page, figure) {
  const axes = await page.$$eval(`#${figure} g.axis`, (groups) => groups.map((axis) => ({
    name: axis.dataset.axis,
    ticks: [...axis.querySelectorAll('line.tick')].map((mark, index) => {
      const vertical = mark.getAttribute('x1') === mark.getAttribute('x2');
      return { label: axis.querySelectorAll('text.tick-label')[index].textContent,
        position: Number(mark.getAttribute(vertical ? 'x1' : 'y1')) };
    }),
  })));
  const byName = {};
  for (const { name, ticks } of axes) {
    // A closer look's axes carry its number; "x + 2.054" counts from -2.054.
    const [, bare, zoom] = /^(.*?)((?: \(zbliżenie \d+\))?)$/.exec(name);
    const offset = /^x ([−+]) (.+)$/.exec(bare);
    const key = (offset ? 'x' : bare) + zoom;
    const shift = offset ? Number(offset[2]) * (offset[1] === '+' ? -1 : 1) : 0;
    const value = (label) => key === '|f′(x_k)|' ? Number(/^1e(-?\d+)$/.exec(label)[1])
      : Number(label) + shift;
    byName[key] = [...(byName[key] ?? []), ...ticks.filter((tick) => tick.label !== '')
      .map((tick) => ({ label: tick.label, value: value(tick.label), position: tick.position }))];
  }
  return byName;
}

// Which axes label each plot area: x across and the area's own values up; a closer look has
// its own.
const areaAxes = (name) => {
  const zoom = /^zoom-(\d+)$/.exec(name);
  if (zoom) return [`x (zbliżenie ${zoom[1]})`, `f′(x) (zbliżenie ${zoom[1]})`];
  return { 'curve-f': ['x', 'f(x)'], 'curve-df': ['x', 'f′(x)'],
    convergence: ['k', '|f′(x_k)|'] }[name];
};

// The scales a plot area states (data-*) put every tick label's value on its mark: the stated
// scales, which the points are checked against, are the ones the axes show.
async function checkStatedScales(page, figure) {
  const ticks = await axisTicks(page, figure);
  const areas = await page.$$eval(`#${figure} .plot-area`, (groups) => groups.map((area) => ({
    name: [...area.classList].find((name) => name !== 'plot-area' && name !== 'zoom'),
    x: [area.dataset.xDomain, area.dataset.xRange].map((text) => text.split(' ').map(Number)),
    y: [area.dataset.yDomain, area.dataset.yRange].map((text) => text.split(' ').map(Number)),
  })));
  assert.ok(areas.length > 0);
  for (const area of areas) {
    for (const [axis, [domain, range]] of [[areaAxes(area.name)[0], area.x],
      [areaAxes(area.name)[1], area.y]]) {
      const labelled = ticks[axis] ?? [];
      assert.ok(labelled.length >= 2, `${area.name}: ${axis} has ${labelled.length} labels`);
      for (const tick of labelled) {
        const at = pixelOf(tick.value, domain, range);
        assert.ok(Math.abs(at - tick.position) <= 0.5,
          `${area.name}: ${axis} label ${tick.label} marked at ${tick.position}, not ${at}`);
      }
    }
  }
}

// The text of the curve's picture as drawn (its boxes from the browser's layout): no two tick
// labels of an axis and no two row numbers overprint one another, every row number is whole
// inside its plot area, and a tick where the axis's values cross zero reads 0, never the
// rounding of an offset's subtraction (-5.55e-17).
async function checkReadableText(page, figure) {
  const drawn = await page.$$eval(`#${figure} svg`, (svgs) => {
    const box = (text) => {
      const { x, y, width, height } = text.getBBox();
      return { text: text.textContent, left: x, right: x + width, top: y, bottom: y + height };
    };
    return svgs.map((svg) => ({
      axes: [...svg.querySelectorAll('g.axis')].map((axis) => ({ name: axis.dataset.axis,
        labels: [...axis.querySelectorAll('text.tick-label')].filter((text) => text.textContent)
          .map(box) })),
      areas: [...svg.querySelectorAll('.plot-area')].map((area) => ({
        x: area.dataset.xRange.split(' ').map(Number).sort((a, b) => a - b),
        y: area.dataset.yRange.split(' ').map(Number).sort((a, b) => a - b),
        labels: [...area.querySelectorAll(':scope > text:not(.last-point)')].map(box) })),
    }));
  });
  const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
    b.bottom <= a.top;
  const overprinted = (boxes) => boxes.flatMap((a, i) => boxes.slice(i + 1)
    .filter((b) => !apart(a, b)).map((b) => `${a.text} on ${b.text}`));
  for (const svg of drawn) {
    for (const axis of svg.axes) {
      assert.deepEqual(overprinted(axis.labels), [], axis.name);
    }
    for (const area of svg.areas) {
      assert.deepEqual(overprinted(area.labels), [], 'row numbers');
      const outside = area.labels.filter((label) => label.left < area.x[0] ||
        label.right > area.x[1] || label.top < area.y[0] || label.bottom > area.y[1]);
      assert.deepEqual(outside.map((label) => label.text), [], 'row numbers clipped');
    }
  }
  const ticks = await axisTicks(page, figure);
  for (const [name, labelled] of Object.entries(ticks)) {
    const values = labelled.map((tick) => tick.value).sort((a, b) => a - b);
    const step = Math.min(...values.slice(1).map((value, k) => value - values[k]));
    for (const tick of labelled) {
      if (Math.abs(tick.value) < step * 1e-6) assert.equal(tick.label, '0', name);
    }
  }
}

// f at pixel x along the curve's polyline.
function curveAt(path, x) {
  const points = [...path.matchAll(/[ML](-?[\d.]+),(-?[\d.]+)/g)].map(([, px, py]) =>
    [Number(px), Number(py)]);
  const k = points.findIndex(([px], index) => index > 0 && px >= x);
  const [[x0, y0], [x1, y1]] = [points[k - 1], points[k]];
  return y0 + ((x - x0) / (x1 - x0)) * (y1 - y0);
}

async function reportedMark(page) {
  return page.$eval('#search-curve .curve-f', (area) => {
    const ring = area.querySelector('circle.reported-point');
    const label = area.querySelector('.last-point');
    const box = label && label.getBBox();
    return {
      ring: ring && { cx: Number(ring.getAttribute('cx')), cy: Number(ring.getAttribute('cy')),
        r: Number(ring.getAttribute('r')) },
      label: label && { text: label.textContent, x: Number(label.getAttribute('x')),
        top: box.y, bottom: box.y + box.height, left: box.x, right: box.x + box.width },
      curve: area.querySelector('path').getAttribute('d'),
      x: [area.dataset.xDomain, area.dataset.xRange].map((text) => text.split(' ').map(Number)),
      y: [area.dataset.yDomain, area.dataset.yRange].map((text) => text.split(' ').map(Number)),
    };
  });
}

// The ring and the label stand at the point the result line reports (six significant digits),
// on the curve, with the label just above or below the ring and inside the plot.
async function checkReportedPoint(page, text, rows) {
  const mark = await reportedMark(page);
  if (!printedFinite(rows[rows.length - 1])) {
    // The search stopped on a row the curve leaves out: nothing to ring.
    assert.deepEqual([mark.ring, mark.label], [null, null]);
    return;
  }
  const printed = /(?:w punkcie|ostatni punkt): (\S+)/.exec(text)[1];
  const reported = Number(printed);
  const [[xLow, xHigh], [left, right]] = mark.x;
  const value = xLow + ((mark.ring.cx - left) / (right - left)) * (xHigh - xLow);
  const digit = 10 ** (Math.floor(Math.log10(Math.abs(reported))) - 5);
  const onePixel = (xHigh - xLow) / (right - left);
  assert.ok(Math.abs(value - reported) <= digit / 2 + onePixel,
    `the ring at x = ${value}, the result line says ${printed}`);
  assert.ok(Math.abs(mark.ring.cy - curveAt(mark.curve, mark.ring.cx)) <= 1.5,
    `the ring at y = ${mark.ring.cy}, off the curve`);

  const found = /Znaleziono ekstremum/.test(text);
  const last = rows[rows.length - 1];
  assert.equal(mark.label.text, !found ? 'nie znaleziono' : last.sign === '+' ? 'minimum'
    : 'maksimum');
  assert.ok(Math.abs(mark.label.x - mark.ring.cx) <= pixel, `label at x = ${mark.label.x}`);
  const gap = mark.label.top >= mark.ring.cy ? mark.label.top - (mark.ring.cy + mark.ring.r)
    : mark.ring.cy - mark.ring.r - mark.label.bottom;
  assert.ok(gap >= 0 && gap <= 10, `label ${gap} px from the ring`);
  const [, [bottom, top]] = mark.y;
  assert.ok(mark.label.left >= left && mark.label.right <= right && mark.label.top >= top &&
    mark.label.bottom <= bottom, `label outside the plot: ${JSON.stringify(mark.label)}`);
}

async function notesOf(page, figure) {
  return page.$$eval(`#${figure} .picture-note`, (notes) => notes.map((note) => note.textContent));
}

// The lines, crosses and points of every plot area of the curve's f', each with the area's
// stated scales and its f' curve.
async function slopeMarks(page) {
  return page.$$eval('#search-curve .curve-df, #search-curve .zoom', (areas) => areas.map((area) => {
    const numbers = (name) => area.dataset[name].split(' ').map(Number);
    const at = (element, name) => Number(element.getAttribute(name));
    const marks = (selector) => [...area.querySelectorAll(selector)].map((mark) => ({
      row: Number(mark.dataset.row), halved: mark.classList.contains('halved'),
      x: Number(mark.dataset.x), df: Number(mark.dataset.df), d2f: Number(mark.dataset.d2f),
      zero: Number(mark.dataset.zero),
      ends: ['x1', 'y1', 'x2', 'y2', 'cx', 'cy'].map((name) => at(mark, name)) }));
    return { rows: area.dataset.rows, xDomain: numbers('xDomain'), xRange: numbers('xRange'),
      yDomain: numbers('yDomain'), yRange: numbers('yRange'),
      curve: area.querySelector('path').getAttribute('d'), tangents: marks('line.tangent'),
      crossed: marks('path.rejected').map((mark) => mark.row),
      halvings: marks('line.halving').map((mark) => mark.row),
      points: marks('circle.slope-point') };
  }));
}

// Where a printed value puts a mark, to a pixel and half the printed last digit (eleven
// significant digits, which a closer look near 10^6 can resolve).
function assertAtPrinted(actual, value, domain, range, what) {
  const expected = pixelOf(value, domain, range);
  const digit = value === 0 ? 0 : 10 ** (Math.floor(Math.log10(Math.abs(value))) - 10);
  const slack = pixel + (digit / 2) * Math.abs((range[1] - range[0]) / (domain[1] - domain[0]));
  assert.ok(Math.abs(actual - expected) <= slack, `${what}: ${actual}, not ${expected}`);
}

// Each step's tangent in an area: from the printed row the step started at (or, after a
// halving, from the midpoint, on the program's f' curve) to the x axis at the next printed x,
// which is where Newton's formula takes the handed f' and f''; a rejected proposal is crossed
// out with an arrow back to the midpoint.
function checkTangents(area, rows, halved) {
  const { xDomain, xRange, yDomain, yRange } = area;
  for (const tangent of area.tangents) {
    const row = rows[tangent.row];
    const start = rows[tangent.row - 1];
    const [x1, y1, x2, y2] = tangent.ends;
    const what = `tangent to row ${tangent.row}`;
    const newton = tangent.x - tangent.df / tangent.d2f;
    assert.ok(Math.abs(tangent.zero - newton) <= 1e-12 * Math.max(1, Math.abs(tangent.x)),
      `${what}: zero ${tangent.zero}, Newton's formula ${newton}`);
    assert.ok(Math.abs(tangent.zero - row.x) <= 1e-10 * Math.abs(row.x) + 1e-300, what);
    assertAtPrinted(x2, row.x, xDomain, xRange, `${what}, zero's x`);
    assertAtPrinted(y2, 0, yDomain, yRange, `${what}, zero's f'`);
    if (halved.includes(start.index)) {
      assert.ok(Math.abs(y1 - curveAt(area.curve, x1)) <= 1.5, `${what} starts off f'`);
    } else {
      assertAtPrinted(x1, start.x, xDomain, xRange, `${what}, start's x`);
      assertAtPrinted(y1, start.df, yDomain, yRange, `${what}, start's f'`);
      assert.equal(tangent.d2f > 0 ? '+' : '-', start.sign, `${what}: slope's sign`);
    }
    assert.equal(tangent.halved, halved.includes(tangent.row), what);
  }
  const halvedTangents = area.tangents.filter((tangent) => tangent.halved).map((t) => t.row);
  assert.deepEqual(area.crossed, halvedTangents);
  assert.deepEqual(area.halvings, halvedTangents);
}

// On the f' plot, one tangent for every step between two finite rows, checked there and in
// every closer look.
async function checkSlopeMarks(page, rows, halved) {
  const [whole, ...zooms] = await slopeMarks(page);
  const steps = rows.filter((row, k) => k > 0 && printedFinite(row) && printedFinite(rows[k - 1]));
  assert.deepEqual(whole.tangents.map((tangent) => tangent.row), steps.map((row) => row.index));
  for (const area of [whole, ...zooms]) checkTangents(area, rows, halved);
  return zooms;
}

const apart = 6;

// The closer looks span the expected rows, show each where the table puts it, and every two
// consecutive rows of the pile-up stand apart in one of them.
async function checkZooms(page, zooms, rows, expected) {
  assert.deepEqual(zooms.map((zoom) => zoom.rows), expected);
  for (const zoom of zooms) {
    for (const point of zoom.points) {
      const [, , , , cx, cy] = point.ends;
      const row = rows[point.row];
      assertAtPrinted(cx, row.x, zoom.xDomain, zoom.xRange, `row ${point.row}'s x`);
      assertAtPrinted(cy, row.df, zoom.yDomain, zoom.yRange, `row ${point.row}'s f'`);
    }
  }
  const piled = expected.length > 0 ? expected[0].split(' ').map(Number) : [];
  for (const index of piled.slice(0, -1)) {
    const distances = zooms.map((zoom) => {
      const [a, b] = [index, index + 1].map((row) => zoom.points.find((p) => p.row === row));
      return a && b ? Math.hypot(a.ends[4] - b.ends[4], a.ends[5] - b.ends[5]) : 0;
    });
    assert.ok(Math.max(...distances) >= apart, `rows ${index} and ${index + 1}: ${distances}`);
  }
  const title = await page.$eval('#search-curve svg title', (element) => element.textContent);
  if (expected.length > 0) {
    const ranges = expected.map((span) => span.replace(/ .* /, ' ').replace(' ', '–'));
    assert.ok(title.includes(`wiersze ${ranges.join(', ')}`), title);
  } else {
    assert.ok(!title.includes('Zbliżenia'), title);
  }
}

const searchCases = [
  // The last four points pile up; each closer look parts one more.
  { name: 'documented start', input: '0\n6', curveNote: null,
    zooms: ['2 3 4 5', '3 4 5', '4 5'] },
  { name: 'a halved step', input: '-2\n8', curveNote: null, halved: [1],
    zooms: ['3 4 5 6', '4 5 6', '5 6'] },
  { name: 'one step', input: '0\n-2', curveNote: null, zooms: [] },
  { name: 'tolerance missed', input: '0\n20', curveNote: null },
  // The tolerance met at the Newton point, but not at the midpoint the halving reports.
  { name: 'a halved first step whose midpoint misses the tolerance', input: '-2.99164\n0',
    curveNote: null, halved: [1] },
  // Converged right after a halved step: the result is the midpoint, which no row shows.
  { name: 'a halved first step whose midpoint meets the tolerance', input: '-3.00088\n-1',
    curveNote: null, halved: [1] },
  // 23 rows, 14 of them within a sixth of the width: their numbers would pile up.
  { name: 'a long search with halved steps, from -3.00088 with accuracy 1', input: '-3.00088\n1',
    curveNote: null },
  { name: 'a start of 10^6, its x axis counted from an offset', input: '1e6\n6', curveNote: null },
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
      await checkReportedPoint(page, text, rows);
      await checkStatedScales(page, 'search-curve');
      await checkReadableText(page, 'search-curve');
      const zooms = await checkSlopeMarks(page, rows, halved);
      if (c.zooms) await checkZooms(page, zooms, rows, c.zooms);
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
    await checkStatedScales(page, 'search-convergence');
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

test('a saved residual map names the matrix\'s dimension in the picture', async () => {
  const { page } = shared;
  await residualMap(page, [[4, 7], [2, 6]]);
  const svg = (await savedFile(page, '#residual-map .picture-save button:nth-child(1)',
    'gaussinv-residuum.svg')).toString('utf8');
  const texts = await page.evaluate((text) => {
    const root = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
    return [...root.children].filter((child) => child.localName === 'text')
      .map((child) => child.textContent);
  }, svg);
  assert.deepEqual(texts, ['Residuum |A·X − I| (A i X w pojedynczej precyzji, iloczyn w ' +
    'podwójnej)', 'gaussinv: macierz 2 × 2']);
});

test('gaussinv without an inverse: a note instead of the map', async () => {
  const map = await residualMap(shared.page, [[1, 2], [2, 4]]);
  assert.equal(map.cells.length, 0);
  assert.match(map.notes[0], /nie ma odwrotnej/);
});

async function savedFile(page, button, name) {
  await web.keepDownloads(page);
  await page.click(button);
  return web.downloaded(page, name);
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
      namespace: root.namespaceURI, points: root.querySelectorAll('circle.row-point').length,
      texts: [...root.children].filter((child) => child.localName === 'text')
        .map((text) => text.textContent) };
  }, svg);
  // The heading and the run's inputs are drawn in the file, above the picture.
  assert.deepEqual(parsed, { errors: 0, name: 'svg', namespace: 'http://www.w3.org/2000/svg',
    points: 7, texts: ['Metoda Newtona na wykresie f i f′',
      'peakseek: punkt startowy x₀ = -2, tolerancja |f′(x)|: 1e-8'] });
  const png = await savedFile(page, '#search-curve .picture-save button:nth-child(2)',
    'peakseek-wykres.png');
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
});
