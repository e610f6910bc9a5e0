// The pictures a teacher would draw beside the terminal, from the numbers the running program
// hands over (console/page_data.hpp), never from its printed text:
//  - peakseek: the table's points on the curves of f and f' (sampled with the program's own
//    f and f'), and the convergence of |f'(x_k)| on a log scale;
//  - gaussinv: the residual |A X - I| of the single-precision inverse as a heat map.
// The page's words are Polish, like the rest of the page.

import { exportMatrices, exportSearchTable, exportSumResult } from './exports.js';
import {
  addFigure, bottomAxis, boxesOverlap, characterWidth, clipTo, createSvg, describeSvg, labelBox,
  leftAxis, linearScale, markArea, niceTicks, pathThrough, svgElement, tickText,
} from './plot.js';
import { showElimination, showProbeSteps, showSumSteps } from './steps.js';

const pictureWidth = 560;
// sin(6 pi x), the fastest term of f.
const period = 1 / 3;
const samplesPerPeriod = 40;
const minimumSamples = 600;
// Beyond this many periods the curve is a grey band, not a picture of anything.
const maximumPeriods = 60;
const doubleEpsilon = 2 ** -52;

const pointColour = '#1f4e99';
const halvedColour = '#d95f02';
const curveColour = '#000';
const slopeColour = '#555';

const searchEnds = ['converged', 'stepLimit', 'notFinite', 'midpointOutsideTolerance'];

// The values of search_picture.hpp, row by row.
export function decodeSearch(values) {
  const headerLength = 4;
  const rowLength = 8;
  const [tolerance, end, point, count] = values;
  const rows = [];
  for (let index = 0; index < count; index++) {
    const [x, df, f, d2f, halved, nextStart, startDf, startD2f] =
      values.slice(headerLength + index * rowLength, headerLength + (index + 1) * rowLength);
    rows.push({ index, x, df, f, d2f, halved: halved === 1, nextStart, startDf, startD2f });
  }
  return { tolerance, end: searchEnds[end], point, rows };
}

const rowIsFinite = (row) => [row.x, row.df, row.f, row.d2f].every(Number.isFinite);

function rowsText(rows) {
  const numbers = rows.map((row) => row.index).join(', ');
  return (rows.length === 1 ? 'wiersz nr ' : 'wiersze nr ') + numbers;
}

// Where the curve can show the search: the points and the midpoints the steps went back to,
// with a margin. Null, with the reason, where a curve would be nonsense.
function curveInterval(rows) {
  const xs = rows.flatMap((row) => [row.x, row.nextStart]).filter(Number.isFinite);
  const low = Math.min(...xs);
  const high = Math.max(...xs);
  const margin = Math.max((high - low) * 0.08, period / 4);
  const from = low - margin;
  const to = high + margin;
  const largest = Math.max(Math.abs(from), Math.abs(to));
  if (largest * doubleEpsilon * samplesPerPeriod > period) {
    return { reason: `Punkty leżą tak daleko od zera (|x| do ${largest.toExponential(2)}), że ` +
      'sąsiednie liczby double są dalej od siebie niż 1/20 okresu sin(6πx): wykres f byłby ' +
      'bez sensu; punkty pokazuje wykres zbieżności, względem numeru kroku.' };
  }
  if ((to - from) / period > maximumPeriods) {
    return { reason: `Punkty rozrzucone na przedziale od ${tickText(low)} do ${tickText(high)}, ` +
      `szerszym niż ${maximumPeriods} okresów sin(6πx): wykres f byłby nieczytelny; punkty ` +
      'pokazuje wykres zbieżności, względem numeru kroku.' };
  }
  return { from, to };
}

// f and f' from the program itself, at least samplesPerPeriod samples a period.
function sampleCurves(program, from, to) {
  const count = Math.max(minimumSamples, Math.ceil(((to - from) / period) * samplesPerPeriod));
  const samples = [];
  for (let i = 0; i < count; i++) {
    const x = from + ((to - from) * i) / (count - 1);
    samples.push({ x, f: program._peakseek_f(x), df: program._peakseek_df(x) });
  }
  return samples;
}

function finiteRange(values) {
  const finite = values.filter(Number.isFinite);
  const low = Math.min(...finite);
  const high = Math.max(...finite);
  const pad = (high - low) * 0.06 || 1;
  return [low - pad, high + pad];
}

// Ticks of x, relative to a round offset where the values would need too many digits; the
// offset is added back in the label ("x + 0.4"), never written as "x − -0.4".
function xTicks(scale, wanted = 6) {
  const [low, high] = scale.domain;
  const ticks = niceTicks(low, high, wanted);
  const middle = (low + high) / 2;
  const digitsNeeded = Math.abs(middle) / (high - low);
  if (digitsNeeded < 1e4) return { ticks, labels: ticks.map(tickText), label: 'x' };
  const unit = 10 ** Math.ceil(Math.log10(high - low));
  const offset = Number((Math.round(middle / unit) * unit).toPrecision(15));
  const digits = Math.abs(offset).toPrecision(15).replace(/\.?0+$/, '').replace(/\.?0+e/, 'e');
  // The tick at the offset itself differs from it by the rounding of both (-5.55e-17): it is 0.
  const step = ticks.length > 1 ? ticks[1] - ticks[0] : high - low;
  const fromOffset = (tick) => (Math.abs(tick - offset) < step * 1e-6 ? 0 : tick - offset);
  return { ticks, labels: ticks.map((tick) => tickText(fromOffset(tick))),
    label: `x ${offset < 0 ? '+' : '−'} ${digits}` };
}

function arrowMarker(defs, id, colour) {
  const marker = svgElement(defs, 'marker', { id, viewBox: '0 0 10 10', refX: 10, refY: 5,
    markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse' });
  svgElement(marker, 'path', { d: 'M0,0L10,5L0,10z', fill: colour });
}

// Where the last point stands: the table's sign column, or the tolerance missed.
function lastPointLabel(search, last) {
  if (search.end !== 'converged') return 'nie znaleziono';
  return last.d2f > 0 ? 'minimum' : 'maksimum';
}

// The point the result line reports: after a halved last step the midpoint, which no row shows.
// A search that ended on a row with no finite values reports that row's x, left out with a note.
function markReportedPoint(group, search, last, xScale, yScale, program, area) {
  if (search.end === 'notFinite') return;
  const x = xScale(search.point);
  const y = yScale(program._peakseek_f(search.point));
  svgElement(group, 'circle', { class: 'reported-point', 'data-x': search.point, cx: x, cy: y,
    r: 7, fill: 'none', stroke: '#000', 'stroke-width': 1.5 });
  const labelY = y > (area.top + area.bottom) / 2 ? y - 14 : y + 22;
  const label = lastPointLabel(search, last);
  svgElement(group, 'text', { class: 'last-point', x, y: labelY, 'text-anchor': 'middle',
    'font-weight': 'bold', stroke: '#fff', 'stroke-width': 3, 'paint-order': 'stroke' }, label);
}

function drawLegend(svg, items) {
  let x = 64;
  for (const { draw, text } of items) {
    draw(svg, x, 14);
    svgElement(svg, 'text', { x: x + 22, y: 18 }, text);
    x += 22 + text.length * 6 + 12;
  }
}

function drawTangentLegend(svg, y) {
  svgElement(svg, 'line', { x1: 64, y1: y - 4, x2: 82, y2: y - 4, stroke: pointColour });
  svgElement(svg, 'text', { x: 86, y }, 'styczna (nachylenie f″), jej zero: następny x');
  const x = 340;
  svgElement(svg, 'line', { x1: x, y1: y - 4, x2: x + 18, y2: y - 4, stroke: halvedColour,
    'stroke-dasharray': '4 3' });
  svgElement(svg, 'text', { x: x + 22, y }, '× odrzucony, → ◇ pół kroku');
}

function drawPointsOnCurve(group, rows, xScale, yScale, program) {
  const labelled = [];
  rows.forEach((row, position) => {
    const x = xScale(row.x);
    const y = yScale(row.f);
    // A step starts where the previous one left the search: its point, or the midpoint the
    // safeguard went back to.
    if (position > 0) {
      const from = rows[position - 1].nextStart;
      const colour = row.halved ? halvedColour : pointColour;
      svgElement(group, 'line', {
        class: row.halved ? 'step halved' : 'step', 'data-row': row.index,
        x1: xScale(from), y1: yScale(program._peakseek_f(from)), x2: x, y2: y, stroke: colour,
        'stroke-width': 1.5, 'stroke-dasharray': row.halved ? '5 3' : 'none',
        'marker-end': `url(#${row.halved ? 'arrow-halved' : 'arrow-plain'})`,
      });
    }
    if (row.halved) {
      const fMid = program._peakseek_f(row.nextStart);
      svgElement(group, 'line', { x1: x, y1: y, x2: xScale(row.nextStart), y2: yScale(fMid),
        stroke: halvedColour, 'stroke-dasharray': '1 3' });
      svgElement(group, 'rect', { class: 'midpoint', 'data-row': row.index,
        x: xScale(row.nextStart) - 4, y: yScale(fMid) - 4, width: 8, height: 8,
        transform: `rotate(45 ${xScale(row.nextStart)} ${yScale(fMid)})`,
        fill: '#fff', stroke: halvedColour, 'stroke-width': 1.5 });
    }
  });
  rows.forEach((row) => {
    const x = xScale(row.x);
    const y = yScale(row.f);
    svgElement(group, 'circle', { class: row.halved ? 'row-point halved' : 'row-point',
      'data-row': row.index, 'data-x': row.x, cx: x, cy: y, r: 3.5, fill: pointColour,
      stroke: '#fff', 'stroke-width': 1 });
    placeRowLabel(group, labelled, { x, y, text: String(row.index), xScale, yScale });
  });
}

// A row's number beside its point, where it overprints no number placed before (those left
// out belong to points that pile up, the closer looks part them) and stays inside the plot
// area: left of a point at the right edge, under one at the top.
const rowLabelSize = 10;
const labelRoom = 14;

function placeRowLabel(group, placed, { x, y, text, xScale, yScale }) {
  const right = Math.max(...xScale.range);
  const top = Math.min(...yScale.range);
  const width = text.length * rowLabelSize * characterWidth;
  const anchor = x + 5 + width > right ? 'end' : 'start';
  const labelX = anchor === 'end' ? x - 5 : x + 5;
  const labelY = y - labelRoom < top ? y + labelRoom : y - 6;
  const box = labelBox(labelX, labelY, text, rowLabelSize, anchor);
  if (placed.some((other) => boxesOverlap(other, box, 1))) return;
  placed.push(box);
  svgElement(group, 'text', { class: 'row-label', x: labelX, y: labelY,
    'font-size': rowLabelSize, 'text-anchor': anchor }, text);
}

// Each Newton step's tangent on f': from where the step started, with the f' and f'' the
// program evaluated there, down to the x axis at the next row's x, the point it proposed. A
// proposal the safeguard rejected is crossed out, and an arrow goes back to the midpoint the
// next step starts from.
function drawTangents(group, rows, xScale, yScale, program) {
  rows.forEach((row, position) => {
    const start = rows[position - 1];
    if (!start || start.index !== row.index - 1) return;
    const x1 = xScale(start.nextStart);
    const y1 = yScale(start.startDf);
    const x2 = xScale(row.x);
    const y2 = yScale(0);
    const colour = row.halved ? halvedColour : pointColour;
    svgElement(group, 'line', { class: row.halved ? 'tangent halved' : 'tangent',
      'data-row': row.index, 'data-x': start.nextStart, 'data-df': start.startDf,
      'data-d2f': start.startD2f, 'data-zero': row.x, x1, y1, x2, y2, stroke: colour,
      'stroke-width': 1, 'stroke-dasharray': row.halved ? '4 3' : 'none' });
    if (!row.halved) return;
    const cross = 4;
    svgElement(group, 'path', { class: 'rejected', 'data-row': row.index,
      d: `M${x2 - cross},${y2 - cross}L${x2 + cross},${y2 + cross}` +
        `M${x2 - cross},${y2 + cross}L${x2 + cross},${y2 - cross}`,
      stroke: halvedColour, 'stroke-width': 1.5 });
    // After the last row no step evaluated the midpoint: f' there comes from the program.
    const midDf = position < rows.length - 1 ? row.startDf : program._peakseek_df(row.nextStart);
    const mx = xScale(row.nextStart);
    const my = yScale(midDf);
    svgElement(group, 'line', { class: 'halving', 'data-row': row.index,
      'data-x': row.nextStart, x1: x2, y1: y2, x2: mx, y2: my, stroke: halvedColour,
      'stroke-width': 1.5, 'marker-end': 'url(#arrow-halved)' });
    svgElement(group, 'rect', { x: mx - 3.5, y: my - 3.5, width: 7, height: 7,
      transform: `rotate(45 ${mx} ${my})`, fill: '#fff', stroke: halvedColour,
      'stroke-width': 1.5 });
  });
}

function drawSlopePoints(group, rows, xScale, yScale) {
  const labelled = [];
  for (const row of rows) {
    const x = xScale(row.x);
    const y = yScale(row.df);
    svgElement(group, 'circle', { class: 'slope-point', 'data-row': row.index, 'data-x': row.x,
      cx: x, cy: y, r: 3, fill: pointColour });
    placeRowLabel(group, labelled, { x, y, text: String(row.index), xScale, yScale });
  }
}

// Newton's steps shrink quadratically, so the last points pile up on any one scale. Closer
// looks follow one another: each spans the rows that sat within crowdedPixels of the last one
// on the scale before, until the last row stands apart or zoomPanels are drawn.
const crowdedPixels = 8;
const zoomPanels = 3;
const zoomPadding = 0.15;

function crowdedTail(rows, xScale, yScale) {
  const last = rows[rows.length - 1];
  const distance = (row) => Math.hypot(xScale(row.x) - xScale(last.x),
    yScale(row.df) - yScale(last.df));
  let first = rows.length - 1;
  while (first > 0 && distance(rows[first - 1]) < crowdedPixels) first--;
  return rows.slice(first);
}

function paddedRange(values) {
  const low = Math.min(...values);
  const high = Math.max(...values);
  const pad = (high - low) * zoomPadding;
  return [low - pad, high + pad];
}

// The scales of each closer look; none when the last points stand apart already.
function zoomSpans(rows, xScale, yScale, width, height) {
  const spans = [];
  let tail = crowdedTail(rows, xScale, yScale);
  while (tail.length > 1 && spans.length < zoomPanels) {
    const x = linearScale(...paddedRange(tail.map((row) => row.x)), 0, width);
    const y = linearScale(...paddedRange([0, ...tail.map((row) => row.df)]), height, 0);
    spans.push(tail);
    const next = crowdedTail(tail, x, y);
    if (next.length >= tail.length) break;
    tail = next;
  }
  return spans;
}

// Five ticks wanted give at least two in any span; a narrow panel labels every other one of
// more than three.
const zoomTicks = 5;
const sparseLabels = (labels) => labels.map((label, index) =>
  labels.length > 3 && index % 2 === 1 ? '' : label);

const zoomTop = 468;
const zoomHeight = 92;
const zoomLeft = 50;
const zoomGap = 24;

// One closer look: f' from the program, the zero line, the tangents and the points, with its own
// ticks, smaller, three to an axis.
function drawZoom(svg, defs, tail, number, panelWidth, program) {
  const left = (number - 1) * panelWidth + zoomLeft;
  const area = { left, right: left + panelWidth - zoomLeft - zoomGap, top: zoomTop,
    bottom: zoomTop + zoomHeight, clip: `clip-zoom-${number}` };
  clipTo(defs, area);
  const xScale = linearScale(...paddedRange(tail.map((row) => row.x)), area.left, area.right);
  const samples = sampleCurves(program, ...xScale.domain);
  const yScale = linearScale(...paddedRange([0, ...tail.map((row) => row.df)]), area.bottom,
    area.top);
  const small = svgElement(svg, 'g', { 'font-size': 9 });
  const x = xTicks(xScale, zoomTicks);
  const suffix = ` (zbliżenie ${number})`;
  const yTicks = niceTicks(...yScale.domain, zoomTicks);
  leftAxis(small, yScale, yTicks, sparseLabels(yTicks.map(tickText)), area, 'f′(x)' + suffix);
  bottomAxis(small, xScale, x.ticks, x.labels, area, x.label + suffix);
  svgElement(small, 'text', { x: (area.left + area.right) / 2, y: area.bottom + 30,
    'text-anchor': 'middle' }, x.label);
  const group = markArea(svg, area, xScale, yScale);
  group.classList.add('zoom', `zoom-${number}`);
  group.dataset.rows = tail.map((row) => row.index).join(' ');
  drawSlopeCurve(group, { rows: tail, samples, area, xScale, yScale }, program);
}

// f′ with its zero line, each step's tangent and the rows' points, in the main picture and in
// each closer look alike.
function drawSlopeCurve(group, { rows, samples, area, xScale, yScale }, program) {
  svgElement(group, 'line', { x1: area.left, x2: area.right, y1: yScale(0), y2: yScale(0),
    stroke: '#000', 'stroke-width': 0.8 });
  svgElement(group, 'path', { d: pathThrough(samples.map((s) => [xScale(s.x), yScale(s.df)])),
    fill: 'none', stroke: slopeColour, 'stroke-width': 1.2, 'stroke-dasharray': '6 2' });
  drawTangents(group, rows, xScale, yScale, program);
  drawSlopePoints(group, rows, xScale, yScale);
}

function zoomText(spans) {
  const ranges = spans.map((tail) => `${tail[0].index}–${tail[tail.length - 1].index}`);
  return `Zbliżenia f′ i stycznych przy ostatnich punktach: wiersze ${ranges.join(', ')}`;
}

function curvePicture(search, rows, interval, program) {
  const samples = sampleCurves(program, interval.from, interval.to);
  const upper = { left: 64, right: pictureWidth - 12, top: 30, bottom: 240, clip: 'clip-f' };
  const xScale = linearScale(interval.from, interval.to, upper.left, upper.right);
  const lower = { left: 64, right: pictureWidth - 12, top: 264, bottom: 384, clip: 'clip-df' };
  const dfScale = linearScale(...finiteRange([0, ...samples.map((s) => s.df),
    ...rows.flatMap((r) => [r.df, r.startDf])]), lower.bottom, lower.top);
  const panelWidth = (pictureWidth - 4) / zoomPanels;
  const spans = zoomSpans(rows, xScale, dfScale, panelWidth - zoomLeft - zoomGap, zoomHeight);
  const svg = createSvg(pictureWidth, spans.length > 0 ? zoomTop + zoomHeight + 44 : 430,
    'Metoda Newtona na wykresie f(x) = sin(6πx) − cos(2πx) + e^(−x) i f′(x) ze stycznymi' +
    (spans.length > 0 ? '. ' + zoomText(spans) : ''));
  const defs = svgElement(svg, 'defs');
  arrowMarker(defs, 'arrow-plain', pointColour);
  arrowMarker(defs, 'arrow-halved', halvedColour);
  clipTo(defs, upper);
  clipTo(defs, lower);
  const fScale = linearScale(...finiteRange([...samples.map((s) => s.f), ...rows.map((r) => r.f)]),
    upper.bottom, upper.top);
  const x = xTicks(xScale);
  for (const [area, scale, name] of [[upper, fScale, 'f(x)'], [lower, dfScale, 'f′(x)']]) {
    const ticks = niceTicks(...scale.domain, area === upper ? 6 : 4);
    leftAxis(svg, scale, ticks, ticks.map(tickText), area, name);
    bottomAxis(svg, xScale, x.ticks, area === lower ? x.labels : x.ticks.map(() => ''), area,
      x.label);
    svgElement(svg, 'text', { x: 14, y: (area.top + area.bottom) / 2, 'text-anchor': 'middle',
      transform: `rotate(-90 14 ${(area.top + area.bottom) / 2})` }, name);
  }
  svgElement(svg, 'text', { x: (upper.left + upper.right) / 2, y: 420, 'text-anchor': 'middle' },
    x.label);
  const top = markArea(svg, upper, xScale, fScale);
  top.classList.add('curve-f');
  svgElement(top, 'path', { d: pathThrough(samples.map((s) => [xScale(s.x), fScale(s.f)])),
    fill: 'none', stroke: curveColour, 'stroke-width': 1.2 });
  drawPointsOnCurve(top, rows, xScale, fScale, program);
  markReportedPoint(top, search, rows[rows.length - 1], xScale, fScale, program, upper);
  const bottom = markArea(svg, lower, xScale, dfScale);
  bottom.classList.add('curve-df');
  drawSlopeCurve(bottom, { rows, samples, area: lower, xScale, yScale: dfScale }, program);
  drawTangentLegend(svg, lower.top - 8);
  if (spans.length > 0) {
    svgElement(svg, 'text', { x: 64, y: zoomTop - 14 },
      'Bliżej: f′ i styczne przy ostatnich punktach');
  }
  spans.forEach((tail, index) => drawZoom(svg, defs, tail, index + 1, panelWidth, program));
  drawLegend(svg, [
    { text: 'f(x)', draw: (s, lx, ly) => svgElement(s, 'line', { x1: lx, y1: ly, x2: lx + 18,
      y2: ly, stroke: curveColour, 'stroke-width': 1.2 }) },
    { text: 'f′(x)', draw: (s, lx, ly) => svgElement(s, 'line', { x1: lx, y1: ly, x2: lx + 18,
      y2: ly, stroke: slopeColour, 'stroke-dasharray': '6 2' }) },
    { text: 'krok Newtona', draw: (s, lx, ly) => svgElement(s, 'line', { x1: lx, y1: ly,
      x2: lx + 18, y2: ly, stroke: pointColour, 'stroke-width': 1.5,
      'marker-end': 'url(#arrow-plain)' }) },
    { text: 'krok połowiony, ◇ start następnego', draw: (s, lx, ly) => svgElement(s, 'line', {
      x1: lx, y1: ly, x2: lx + 18, y2: ly, stroke: halvedColour, 'stroke-width': 1.5,
      'stroke-dasharray': '5 3', 'marker-end': 'url(#arrow-halved)' }) },
  ]);
  return svg;
}

function toleranceNote(tolerance) {
  if (tolerance === 0) return 'Tolerancja równa 0: spełnia ją tylko f′ równe dokładnie zeru.';
  if (!Number.isFinite(tolerance)) {
    return 'Tolerancja poza zakresem liczb double (nieskończona): spełnia ją każde skończone f′.';
  }
  return null;
}

function convergencePicture(search, rows) {
  const svg = createSvg(pictureWidth, 250, 'Zbieżność: |f′(x_k)| w kolejnych krokach');
  const defs = svgElement(svg, 'defs');
  const area = { left: 64, right: pictureWidth - 12, top: 24, bottom: 206, clip: 'clip-slope' };
  clipTo(defs, area);
  const positive = rows.map((row) => Math.abs(row.df)).filter((value) => value > 0);
  const withTolerance = search.tolerance > 0 && Number.isFinite(search.tolerance)
    ? [...positive, search.tolerance] : positive;
  const decades = withTolerance.length > 0 ? withTolerance.map(Math.log10) : [0];
  // A third of a decade of room keeps the points off the edges.
  const room = 0.3;
  const low = Math.floor(Math.min(...decades) - room);
  const high = Math.ceil(Math.max(...decades) + room);
  const lastIndex = Math.max(search.rows.length - 1, 1);
  const kScale = linearScale(0, lastIndex, area.left + 8, area.right - 8);
  const yScale = linearScale(low, high, area.bottom, area.top);
  const every = Math.ceil((high - low) / 8);
  const decadeTicks = [];
  for (let decade = low; decade <= high; decade += every) decadeTicks.push(decade);
  leftAxis(svg, yScale, decadeTicks, decadeTicks.map((d) => `1e${d}`), area, '|f′(x_k)|');
  const kTicks = niceTicks(0, lastIndex, Math.min(lastIndex, 10)).filter(Number.isInteger);
  bottomAxis(svg, kScale, kTicks, kTicks.map(String), area, 'k');
  svgElement(svg, 'text', { x: (area.left + area.right) / 2, y: 240, 'text-anchor': 'middle' },
    'k (numer wiersza tabeli)');
  svgElement(svg, 'text', { x: 14, y: (area.top + area.bottom) / 2, 'text-anchor': 'middle',
    transform: `rotate(-90 14 ${(area.top + area.bottom) / 2})` }, '|f′(x_k)|');
  const group = markArea(svg, area, kScale, yScale);
  group.classList.add('convergence');
  if (search.tolerance > 0 && Number.isFinite(search.tolerance)) {
    const y = yScale(Math.log10(search.tolerance));
    svgElement(group, 'line', { class: 'tolerance', x1: area.left, x2: area.right, y1: y, y2: y,
      stroke: '#666', 'stroke-dasharray': '8 4', 'stroke-width': 1.2 });
    svgElement(group, 'text', { x: area.right - 4, y: y - 4, 'text-anchor': 'end' },
      `tolerancja ${toleranceText(search.tolerance)}`);
  }
  // An f' of exactly zero has no logarithm: it sits on the bottom edge as a triangle.
  const position = (row) => [kScale(row.index),
    row.df === 0 ? area.bottom - 5 : yScale(Math.log10(Math.abs(row.df)))];
  svgElement(group, 'path', { d: pathThrough(rows.map(position)), fill: 'none',
    stroke: pointColour, 'stroke-width': 1 });
  for (const row of rows) {
    const [cx, cy] = position(row);
    const common = { 'data-row': row.index, 'data-df': row.df, stroke: pointColour,
      'stroke-width': 1.5, fill: row.halved ? '#fff' : pointColour };
    if (row.df === 0) {
      svgElement(group, 'path', { ...common, class: 'slope-point zero-slope',
        d: `M${cx - 5},${cy + 4}L${cx + 5},${cy + 4}L${cx},${cy - 5}z` });
    } else {
      svgElement(group, 'circle', { ...common, class: row.halved ? 'slope-point halved'
        : 'slope-point', cx, cy, r: 3.5 });
    }
  }
  svgElement(svg, 'text', { x: 64, y: 16 },
    '● krok Newtona   ○ krok połowiony   ▲ f′ równe dokładnie 0');
  return svg;
}

// What the curve shows in words, for a screen reader: the point the result line reports.
function searchSummary(search, rows) {
  const last = rows[rows.length - 1];
  if (search.end === 'converged' && last) {
    return `Znalezione ${lastPointLabel(search, last)} w x = ${search.point}`;
  }
  return `Ekstremum nie znalezione; ostatni punkt x = ${search.point}`;
}

// The run's inputs as the program took them: the start point is the table's first x, the
// accuracy the tolerance 10^(-accuracy) it computed.
function searchInputs(search) {
  const start = search.rows.length > 0 ? `x₀ = ${search.rows[0].x}` : 'x₀ nieznany';
  const tolerance = toleranceText(search.tolerance);
  return `peakseek: punkt startowy ${start}, tolerancja |f′(x)|: ${tolerance}`;
}

// 10^(-accuracy) as 1e-6: a power of ten needs one digit.
function toleranceText(tolerance) {
  return Number.isFinite(tolerance) && tolerance > 0
    ? tolerance.toExponential(0).replace('e+', 'e') : String(tolerance);
}

function showSearch(container, values, program) {
  const search = decodeSearch(values);
  const rows = search.rows.filter(rowIsFinite);
  const left = search.rows.filter((row) => !rowIsFinite(row));
  const notes = [];
  if (left.length > 0) {
    notes.push(`Pominięto ${rowsText(left)}: wartości nieskończone lub nieokreślone (INF, NAN) ` +
      'nie mają miejsca na wykresie.');
  }
  const interval = rows.length > 0 ? curveInterval(rows)
    : { reason: 'Żaden wiersz tabeli nie ma skończonych wartości: nie ma czego narysować.' };
  if (interval.reason) notes.push(interval.reason);
  const curve = interval.reason ? null : curvePicture(search, rows, interval, program);
  if (curve) describeSvg(curve, searchSummary(search, rows));
  const inputs = searchInputs(search);
  addFigure(container, { id: 'search-curve', heading: 'Metoda Newtona na wykresie f i f′',
    notes, svg: curve, fileName: 'peakseek-wykres', inputs });
  const toleranceLine = toleranceNote(search.tolerance);
  addFigure(container, { id: 'search-convergence',
    heading: 'Zbieżność |f′(x_k)| (skala logarytmiczna)',
    notes: toleranceLine ? [toleranceLine] : [],
    svg: convergencePicture(search, rows), fileName: 'peakseek-zbieznosc', inputs });
}

// Light to dark in one hue: the order of the shades survives printing in grey.
const heatLight = [222, 235, 247];
const heatDark = [8, 48, 107];
const shownDecades = 8;

function heatColour(fraction) {
  const channel = (index) => Math.round(heatLight[index] +
    (heatDark[index] - heatLight[index]) * fraction);
  return `rgb(${channel(0)},${channel(1)},${channel(2)})`;
}

// The values of residual.hpp.
function decodeResidual(values) {
  const [n, outcome, largest, row, column] = values;
  const cells = [];
  for (let i = 0; i < n; i++) cells.push(Array.from(values.slice(5 + i * n, 5 + (i + 1) * n)));
  return { n, outcome, largest: { value: largest, row, column }, cells };
}

function residualPicture({ n, largest, cells }) {
  const cell = Math.max(8, Math.min(28, Math.floor(420 / n)));
  const left = 40;
  const top = 36;
  const legendLeft = left + n * cell + 24;
  const svg = createSvg(legendLeft + 90, Math.max(top + n * cell + 30, 260),
    'Residuum |A·X − I| odwrotności w pojedynczej precyzji');
  const high = largest.value > 0 ? Math.ceil(Math.log10(largest.value)) : 0;
  const low = high - shownDecades;
  const fraction = (value) => Math.min(1, Math.max(0, (Math.log10(value) - low) / shownDecades));
  const labelEvery = n <= 12 ? 1 : 5;
  const grid = svgElement(svg, 'g', { class: 'heat-map' });
  cells.forEach((rowValues, i) => rowValues.forEach((value, j) => {
    const rect = svgElement(grid, 'rect', { class: 'cell', 'data-row': i + 1,
      'data-column': j + 1, 'data-value': value, x: left + j * cell, y: top + i * cell,
      width: cell, height: cell, fill: value === 0 ? '#fff' : heatColour(fraction(value)),
      stroke: '#bbb', 'stroke-width': 0.5 });
    svgElement(rect, 'title', {}, `(${i + 1}, ${j + 1}): ${value}`);
  }));
  for (let k = 0; k < n; k++) {
    if ((k + 1) % labelEvery !== 0 && k !== 0) continue;
    svgElement(svg, 'text', { x: left + k * cell + cell / 2, y: top - 6, 'text-anchor': 'middle',
      'font-size': 10 }, String(k + 1));
    svgElement(svg, 'text', { x: left - 6, y: top + k * cell + cell / 2 + 4, 'text-anchor': 'end',
      'font-size': 10 }, String(k + 1));
  }
  svgElement(svg, 'text', { x: left, y: 14 }, 'kolumna →   wiersz ↓');
  if (largest.value > 0) {
    svgElement(svg, 'rect', { id: 'largest-cell', x: left + largest.column * cell,
      y: top + largest.row * cell, width: cell, height: cell, fill: 'none', stroke: '#000',
      'stroke-width': 2.5 });
    svgElement(svg, 'rect', { x: left + largest.column * cell + 2,
      y: top + largest.row * cell + 2, width: cell - 4, height: cell - 4, fill: 'none',
      stroke: '#fff', 'stroke-width': 1 });
  }
  const barTop = top;
  const barHeight = 180;
  const steps = 32;
  for (let s = 0; s < steps; s++) {
    svgElement(svg, 'rect', { x: legendLeft, y: barTop + (barHeight * s) / steps, width: 16,
      height: barHeight / steps + 0.5, fill: heatColour(1 - s / steps) });
  }
  for (let d = 0; d <= shownDecades; d += 2) {
    svgElement(svg, 'text', { x: legendLeft + 20, y: barTop + (barHeight * d) / shownDecades + 4 },
      `1e${high - d}`);
  }
  svgElement(svg, 'rect', { x: legendLeft, y: barTop + barHeight + 10, width: 16, height: 12,
    fill: '#fff', stroke: '#bbb' });
  svgElement(svg, 'text', { x: legendLeft + 20, y: barTop + barHeight + 20 }, '0');
  return svg;
}

function showResidual(container, values) {
  const residual = decodeResidual(values);
  const outcomeNotes = {
    1: 'Macierz nie ma odwrotnej: nie ma residuum do pokazania.',
    2: 'Wynik wykracza poza zakres pojedynczej precyzji: residuum nie miałoby sensu.',
  };
  if (residual.outcome !== 0) {
    addFigure(container, { id: 'residual-map', heading: 'Residuum |A·X − I|',
      notes: [outcomeNotes[residual.outcome]], svg: null });
    return;
  }
  const { value, row, column } = residual.largest;
  const note = value === 0 ? 'Wszystkie elementy są równe 0: odwrotność w pojedynczej precyzji ' +
    'daje tu dokładnie macierz jednostkową.'
    : `Największy element: ${value.toExponential(6)} w wierszu ${row + 1}, kolumnie ${column + 1}.`;
  const map = residualPicture(residual);
  describeSvg(map, note);
  const figure = addFigure(container, { id: 'residual-map',
    heading: 'Residuum |A·X − I| (A i X w pojedynczej precyzji, iloczyn w podwójnej)',
    notes: [note], svg: map, fileName: 'gaussinv-residuum',
    inputs: `gaussinv: macierz ${residual.n} × ${residual.n}` });
  Object.assign(figure.dataset, { largest: value, largestRow: row + 1,
    largestColumn: column + 1 });
}

// The page's end of console::hand_to_page: one object for the whole page; clear() when a new
// run starts.
export function createPictures(container) {
  // The step views come from steps.js.
  const shows = { peakseek: showSearch, gaussinv: showResidual,
    'sumorder-steps': showSumSteps, 'unitround-steps': showProbeSteps,
    'gaussinv-steps': showElimination };
  // The tables out come from exports.js, each after the pictures of the same values.
  const tableExports = { peakseek: exportSearchTable, 'gaussinv-matrices': exportMatrices,
    'sumorder-steps': exportSumResult };
  return {
    clear() {
      container.replaceChildren();
    },
    take(name, values, program) {
      for (const show of [shows[name], tableExports[name]]) {
        if (!show) continue;
        // A picture that fails must not end the program, which is waiting in this call.
        try {
          show(container, values, program);
        } catch (error) {
          console.error(error);
          addFigure(container, { id: 'picture-error', heading: 'Wykres',
            notes: ['Nie udało się narysować wykresu: ' + error.message], svg: null });
        }
      }
    },
  };
}
