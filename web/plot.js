// Plain SVG for the pictures beside the terminal: elements, linear scales, readable ticks, axes,
// and saving a picture as an SVG or PNG file. Every attribute a picture needs is on its own
// elements (no style sheet), so a saved file looks as the page shows it.

const svgNamespace = 'http://www.w3.org/2000/svg';

export function svgElement(parent, name, attributes = {}, text = null) {
  const element = document.createElementNS(svgNamespace, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== null) element.textContent = text;
  if (parent) parent.appendChild(element);
  return element;
}

export function createSvg(width, height, title) {
  const svg = svgElement(null, 'svg', {
    xmlns: svgNamespace, width, height, viewBox: `0 0 ${width} ${height}`,
    'font-family': 'sans-serif', 'font-size': 11, role: 'img',
  });
  svgElement(svg, 'title', {}, title);
  svgElement(svg, 'rect', { x: 0, y: 0, width, height, fill: '#fff' });
  return svg;
}

// The picture's text alternative says what it shows, not only what it is.
export function describeSvg(svg, text) {
  svg.querySelector('title').textContent += '. ' + text;
}

// Maps [from, to] onto the pixels [start, end]; an empty range is widened around its value.
export function linearScale(from, to, start, end) {
  let low = from;
  let high = to;
  if (!(high > low)) {
    const half = Math.abs(low) > 0 ? Math.abs(low) * 1e-6 : 1;
    low -= half;
    high += half;
  }
  const map = (value) => start + ((value - low) / (high - low)) * (end - start);
  map.domain = [low, high];
  map.range = [start, end];
  return map;
}

// Round tick values (1, 2 or 5 times a power of ten apart), about `wanted` of them.
export function niceTicks(low, high, wanted = 6) {
  const rough = (high - low) / wanted;
  if (!(rough > 0) || !Number.isFinite(rough)) return [low];
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 5, 10].map((factor) => factor * power).find((s) => s >= rough);
  const ticks = [];
  for (let value = Math.ceil(low / step) * step; value <= high + step * 1e-9; value += step) {
    ticks.push(Math.abs(value) < step * 1e-9 ? 0 : value);
  }
  return ticks;
}

// A tick value in at most six significant digits, without the float noise of the steps.
export function tickText(value) {
  if (value === 0) return '0';
  const magnitude = Math.abs(value);
  // Three significant digits at most, without trailing zeros: "4e-5" fits a narrow panel where
  // "4.00e-5" would run into its neighbour.
  if (magnitude >= 1e6 || magnitude < 1e-4) {
    return Number(value.toExponential(2)).toExponential().replace('e+', 'e');
  }
  return String(Number(value.toPrecision(6)));
}

const axisColour = '#000';
const gridColour = '#ddd';
// A label's drawn width, estimated before it is drawn: the widest sans-serif digits and signs
// take at most this much of the font size each, and labels keep this gap between them.
export const characterWidth = 0.62;
const labelGap = 0.5;

// The box a label will take, for labels that must not overprint one another; anchored at its
// start (x, baseline y) unless `anchor` says 'end' or 'middle'.
export function labelBox(x, y, text, fontSize, anchor = 'start') {
  const width = text.length * fontSize * characterWidth;
  const left = anchor === 'end' ? x - width : anchor === 'middle' ? x - width / 2 : x;
  return { left, right: left + width, top: y - fontSize, bottom: y };
}

export function boxesOverlap(a, b, gap = 0) {
  return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap &&
    b.top < a.bottom + gap;
}

function fontSizeOf(element) {
  return Number(element.closest('[font-size]').getAttribute('font-size'));
}

// A bottom axis's labels, those that would run into the one before left out, so that a narrow
// panel shows "-0.40212" and "-0.40208" apart rather than "-0.40212-0.4021-0.40208". Where that
// leaves one label, the first and the last, if they stand apart: a scale needs two.
function readableLabels(positions, labels, fontSize) {
  const boxes = labels.map((label, index) => labelBox(positions[index], 0, label, fontSize,
    'middle'));
  const apart = (a, b) => !boxesOverlap(boxes[a], boxes[b], labelGap * fontSize);
  const kept = [];
  labels.forEach((label, index) => {
    if (label !== '' && (kept.length === 0 || apart(kept.at(-1), index))) kept.push(index);
  });
  const labelled = labels.flatMap((label, index) => (label === '' ? [] : [index]));
  if (kept.length < 2 && labelled.length >= 2 && apart(labelled[0], labelled.at(-1))) {
    kept.splice(0, kept.length, labelled[0], labelled.at(-1));
  }
  return labels.map((label, index) => (kept.includes(index) ? label : ''));
}

// A left axis with ticks, labels and light grid lines across the plot area. Each axis is a group
// named after what it measures, each tick a mark and its label, so that a reader (or a test) can
// check the labels against the marks' positions.
export function leftAxis(svg, scale, ticks, labels, area, name) {
  const axis = svgElement(svg, 'g', { class: 'axis', 'data-axis': name });
  svgElement(axis, 'line', { x1: area.left, y1: area.top, x2: area.left, y2: area.bottom,
    stroke: axisColour });
  ticks.forEach((tick, index) => {
    const y = scale(tick);
    svgElement(axis, 'line', { x1: area.left, y1: y, x2: area.right, y2: y, stroke: gridColour });
    svgElement(axis, 'line', { class: 'tick', x1: area.left - 4, y1: y, x2: area.left, y2: y,
      stroke: axisColour });
    svgElement(axis, 'text', { class: 'tick-label', x: area.left - 6, y: y + 4,
      'text-anchor': 'end' }, labels[index]);
  });
  return axis;
}

export function bottomAxis(svg, scale, ticks, labels, area, name) {
  const axis = svgElement(svg, 'g', { class: 'axis', 'data-axis': name });
  svgElement(axis, 'line', { x1: area.left, y1: area.bottom, x2: area.right, y2: area.bottom,
    stroke: axisColour });
  const shown = readableLabels(ticks.map(scale), labels, fontSizeOf(axis));
  ticks.forEach((tick, index) => {
    const x = scale(tick);
    svgElement(axis, 'line', { x1: x, y1: area.top, x2: x, y2: area.bottom, stroke: gridColour });
    svgElement(axis, 'line', { class: 'tick', x1: x, y1: area.bottom, x2: x, y2: area.bottom + 4,
      stroke: axisColour });
    svgElement(axis, 'text', { class: 'tick-label', x, y: area.bottom + 16,
      'text-anchor': 'middle' }, shown[index]);
  });
  return axis;
}

// The plot area and its scales, as attributes a reader (or a test) can map values back with.
export function markArea(svg, area, xScale, yScale) {
  return svgElement(svg, 'g', {
    class: 'plot-area',
    'data-x-domain': xScale.domain.join(' '), 'data-x-range': xScale.range.join(' '),
    'data-y-domain': yScale.domain.join(' '), 'data-y-range': yScale.range.join(' '),
    'clip-path': `url(#${area.clip})`,
  });
}

export function clipTo(svg, area) {
  const clip = svgElement(svg, 'clipPath', { id: area.clip });
  svgElement(clip, 'rect', { x: area.left, y: area.top, width: area.right - area.left,
    height: area.bottom - area.top });
}

// A polyline through the points, broken wherever a value is not finite.
export function pathThrough(points) {
  let path = '';
  let drawing = false;
  for (const [x, y] of points) {
    if (!Number.isFinite(x) || !Number.isFinite(y)) {
      drawing = false;
      continue;
    }
    path += `${drawing ? 'L' : 'M'}${x.toFixed(2)},${y.toFixed(2)}`;
    drawing = true;
  }
  return path;
}

export function download(blob, name) {
  const anchor = document.createElement('a');
  anchor.href = URL.createObjectURL(blob);
  anchor.download = name;
  document.body.appendChild(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(anchor.href), 0);
}

function svgText(svg) {
  return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(svg);
}

// A saved picture stands alone: above the drawing, its heading and the run's inputs, which
// the page shows around the picture and a file would lose.
const savedLineHeight = 16;

function standaloneSvg(svg, lines) {
  const copy = svg.cloneNode(true);
  const band = lines.length * savedLineHeight + savedLineHeight / 2;
  const width = Number(svg.getAttribute('width'));
  const height = Number(svg.getAttribute('height')) + band;
  Object.entries({ height, viewBox: `0 0 ${width} ${height}` })
    .forEach(([key, value]) => copy.setAttribute(key, String(value)));
  const drawing = svgElement(null, 'g', { transform: `translate(0 ${band})` });
  for (const child of [...copy.childNodes]) {
    if (child.localName !== 'title' && child.localName !== 'desc') drawing.appendChild(child);
  }
  svgElement(copy, 'rect', { x: 0, y: 0, width, height, fill: '#fff' });
  lines.forEach((line, index) => svgElement(copy, 'text', { x: 8,
    y: (index + 1) * savedLineHeight, 'font-size': index === 0 ? 13 : 11,
    'font-weight': index === 0 ? 'bold' : 'normal' }, line));
  copy.appendChild(drawing);
  return copy;
}

function saveSvg(svg, name, lines) {
  const saved = standaloneSvg(svg, lines);
  download(new Blob([svgText(saved)], { type: 'image/svg+xml;charset=utf-8' }), name + '.svg');
}

// Twice the size on screen, for print. A data address keeps the canvas untainted under file://.
function savePng(shown, name, lines) {
  const svg = standaloneSvg(shown, lines);
  const scale = 2;
  const image = new Image();
  image.onload = () => {
    const canvas = document.createElement('canvas');
    canvas.width = Number(svg.getAttribute('width')) * scale;
    canvas.height = Number(svg.getAttribute('height')) * scale;
    const context = canvas.getContext('2d');
    context.scale(scale, scale);
    context.drawImage(image, 0, 0);
    canvas.toBlob((blob) => download(blob, name + '.png'), 'image/png');
  };
  image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svgText(svg));
}

// A CSV file's text saved under its name.
export function saveCsv(text, name) {
  download(new Blob([text], { type: 'text/csv;charset=utf-8' }), name);
}

// A figure for the pictures' column under its heading, with its parts: elements as they are,
// texts as notes. The pictures, the step views and the exports' views are all made by it.
export function captionedFigure({ id, className, heading, parts }) {
  const figure = document.createElement('figure');
  figure.id = id;
  if (className) figure.className = className;
  const caption = document.createElement('figcaption');
  caption.textContent = heading;
  figure.appendChild(caption);
  for (const part of parts) {
    if (part instanceof Node) {
      figure.appendChild(part);
      continue;
    }
    const line = document.createElement('p');
    line.className = 'picture-note';
    line.textContent = part;
    figure.appendChild(line);
  }
  return figure;
}

// A picture in the page: a heading, the notes (one line each) and, unless there is nothing to
// draw, the SVG with its two save buttons; `inputs` is the line that says which run it shows.
export function addFigure(container, { id, heading, notes, svg, fileName, inputs }) {
  const figure = captionedFigure({ id, heading, parts: notes });
  if (svg) {
    figure.appendChild(svg);
    const buttons = document.createElement('p');
    buttons.className = 'picture-save';
    for (const [label, save] of [['Zapisz SVG', saveSvg], ['Zapisz PNG', savePng]]) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.addEventListener('click', () => save(svg, fileName, [heading, inputs]));
      buttons.appendChild(button);
    }
    figure.appendChild(buttons);
  }
  container.appendChild(figure);
  return figure;
}
