// The arithmetic step by step beside the terminal, as tables of the numbers the running program
// hands over (console/page_data.hpp), never recomputed here:
//  - sumorder: each order's steps, what each added, what it kept and what the chopping cut off,
//    and the difference of the two sums traced to the steps that cut it off;
//  - unitround: each pass of the probe, 10^-k and 1 + 10^-k as doubles, beside the facts of
//    binary arithmetic that make the decimal answer.
// Each table saves as a CSV file (RFC 4180: a header line, commas, dot decimals, CRLF line
// ends), its values written as C's %.17g writes them, so that a file reads back to the same
// doubles and equals what a C program prints with that format.
'use strict';

const csvDigits = 17;

// %.17g: 17 significant digits, trailing zeros and a trailing point dropped, the exponent form
// (at least two exponent digits) below 1e-4 and from 1e17 up. JavaScript's digits are exact
// here; only a tie at the 18th digit (ties away from zero, C to even) could differ.
function seventeenDigits(value) {
  if (value === 0) return Object.is(value, -0) ? '-0' : '0';
  if (!Number.isFinite(value)) return String(value);
  const [mantissa, exponentText] = value.toExponential(csvDigits - 1).split('e');
  const exponent = Number(exponentText);
  const trimmed = (text) => (text.includes('.') ? text.replace(/\.?0+$/, '') : text);
  if (exponent < -4 || exponent >= csvDigits) {
    const digits = String(Math.abs(exponent)).padStart(2, '0');
    return `${trimmed(mantissa)}e${exponent < 0 ? '-' : '+'}${digits}`;
  }
  return trimmed(value.toFixed(csvDigits - 1 - exponent));
}

function csvText(header, rows) {
  return [header, ...rows].map((fields) => fields.join(',') + '\r\n').join('');
}

function saveCsv(text, name) {
  download(new Blob([text], { type: 'text/csv;charset=utf-8' }), name);
}

// A table with a caption, column headers and a row header in the first column of each row.
function stepTable(caption, headers, rows) {
  const table = document.createElement('table');
  table.className = 'steps';
  table.createCaption().textContent = caption;
  const headRow = table.createTHead().insertRow();
  for (const text of headers) {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.textContent = text;
    headRow.appendChild(cell);
  }
  const body = table.createTBody();
  for (const cells of rows) {
    const row = body.insertRow();
    cells.forEach((content, index) => {
      const cell = document.createElement(index === 0 ? 'th' : 'td');
      if (index === 0) cell.scope = 'row';
      if (content instanceof Node) cell.appendChild(content);
      else cell.textContent = content;
      row.appendChild(cell);
    });
  }
  return table;
}

// A view in the pictures' column: a heading, tables and notes, and the CSV save button.
function addStepView(container, { id, heading, parts, exportName, fileName, csv }) {
  const figure = document.createElement('figure');
  figure.id = id;
  figure.className = 'step-view';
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
  const buttons = document.createElement('p');
  buttons.className = 'picture-save';
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.export = exportName;
  button.textContent = 'Zapisz CSV';
  button.addEventListener('click', () => saveCsv(csv, fileName));
  buttons.appendChild(button);
  figure.appendChild(buttons);
  container.appendChild(figure);
  return figure;
}

// ---- sumorder

const orderNames = ['od pierwszej do ostatniej', 'od ostatniej do pierwszej'];
const stepsPerOrder = 4;

// The values of sumorder/chop_steps_page.hpp.
function decodeSumSteps(values) {
  const headerLength = 3;
  const stepLength = 6;
  const [difference, droppedForward, droppedBackward] = values;
  const orders = [0, 1].map((order) => Array.from({ length: stepsPerOrder }, (_, index) => {
    const first = headerLength + (order * stepsPerOrder + index) * stepLength;
    const [added, scale, scaledSum, keptUnits, kept, dropped] =
      values.slice(first, first + stepLength);
    return { step: index + 1, added, scale, scaledSum, keptUnits, kept, dropped };
  }));
  return { difference, dropped: [droppedForward, droppedBackward], orders };
}

// A value in ten digits, for the tables and sentences: the sums need seven, and the float noise
// of a difference of two sums (about 1e-13) would only hide the decimal the program meant.
const shortText = (value) => String(Number(value.toPrecision(10)));

const placesOf = (scale) => String(scale).length - 1;

// The scaled value as the floor saw it, with the point put back: the kept digits, then the
// digits the chopping cut off, struck through.
function choppedDigits(step) {
  const places = placesOf(step.scale);
  // The scaled sums stay below 2^21, where doubles are 2^-32 (2.3e-10) apart, and seventeen
  // digits give them at least ten decimals: a double just under a whole number keeps its nines.
  const fraction = step.scaledSum.toPrecision(csvDigits).split('.')[1] ?? '';
  const digits = String(step.keptUnits).padStart(places + 1, '0');
  const kept = places > 0 ? `${digits.slice(0, -places)}.${digits.slice(-places)}` : digits;
  const cut = fraction.replace(/0+$/, '');
  const span = document.createElement('span');
  span.className = 'chopped';
  span.append(kept);
  if (cut !== '') {
    const struck = document.createElement('del');
    struck.textContent = cut;
    struck.title = 'obcięte';
    span.append(struck);
  }
  return span;
}

// Step 1 adds nothing: it cuts the number the order starts with.
const stepWords = (step) => (step.step > 1 ? `+ ${step.added}` : String(step.added));

function orderTable(steps, order) {
  const rows = steps.map((step) => [String(step.step), stepWords(step), choppedDigits(step),
    String(placesOf(step.scale)), shortText(step.kept),
    step.dropped === 0 ? '0' : shortText(step.dropped)]);
  const table = stepTable(`Kolejność ${order + 1}: ${orderNames[order]}`,
    ['Krok', 'Liczba', 'Przed obcięciem', 'Miejsc', 'Zachowano', 'Obcięto'], rows);
  table.dataset.order = order + 1;
  return table;
}

const sumStepsLegend = 'Krok 1 obcina liczbę, od której kolejność zaczyna; kroki 2–4 dodają ' +
  'następną liczbę i obcinają sumę do podanej liczby miejsc po przecinku. Skreślone cyfry ' +
  'to te, które obcięto (sumę przed obcięciem program trzyma jako liczbę double).';

// Which steps cut off most, largest first: where the order lost its digits.
function lossText(steps) {
  const losing = steps.filter((step) => step.dropped > 0)
    .sort((a, b) => b.dropped - a.dropped);
  if (losing.length === 0) return 'żaden krok nic nie obciął';
  return losing.map((step) => `krok ${step.step}: ${shortText(step.dropped)}`).join(', ');
}

function traceNotes({ difference, dropped, orders }) {
  const [forward, backward] = orders.map((steps) => steps[stepsPerOrder - 1].kept);
  const notes = [`Błąd kolejności: ${shortText(forward)} − ${shortText(backward)} = ` +
    `${shortText(difference)}.`];
  orders.forEach((steps, order) => {
    notes.push(`Kolejność ${order + 1} obcięła łącznie ${shortText(dropped[order])} ` +
      `(${lossText(steps)}).`);
  });
  notes.push(difference === 0 ? 'Obie kolejności obcięły tyle samo: sumy są równe.'
    : `Każda suma to dokładna suma liczb bez tego, co obcięła, więc różnica sum to ` +
      `${shortText(dropped[1])} − ${shortText(dropped[0])}: to, co obcięła kolejność 2, ` +
      'mniej to, co obcięła kolejność 1 (z dokładnością do zapisu liczb w systemie dwójkowym).');
  return notes;
}

function sumStepsCsv(orders) {
  const rows = orders.flatMap((steps, order) => steps.map((step) =>
    [order + 1, step.step, seventeenDigits(step.added), seventeenDigits(step.kept)]));
  return csvText(['order', 'step', 'added', 'kept'], rows);
}

function showSumSteps(container, values) {
  const sums = decodeSumSteps(values);
  const figure = addStepView(container, {
    id: 'sumorder-steps', heading: 'Obcinanie krok po kroku',
    parts: [sumStepsLegend, ...sums.orders.map(orderTable), ...traceNotes(sums)],
    exportName: 'sumorder-steps', fileName: 'sumorder-kroki.csv', csv: sumStepsCsv(sums.orders),
  });
  figure.dataset.difference = sums.difference;
}

// ---- unitround

// The values of unitround/epsilon_probe.hpp.
function decodeProbes(values) {
  const headerLength = 4;
  const probeLength = 4;
  const [epsilon, spacing, toNearest, count] = values;
  const probes = Array.from({ length: count }, (_, index) => {
    const first = headerLength + index * probeLength;
    const [k, quotient, sum, equalsOne] = values.slice(first, first + probeLength);
    return { k, quotient, sum, equalsOne: equalsOne === 1 };
  });
  return { epsilon, spacing, toNearest: toNearest === 1, probes };
}

const powerOfTwo = (value) => `2^${Math.log2(value)}`.replace('-', '−');

function binaryFacts({ epsilon, spacing, toNearest, probes }) {
  const facts = [
    `Epsilon maszynowy liczby double: ${powerOfTwo(epsilon)} ≈ ${seventeenDigits(epsilon)}.`,
    `Odstęp między 1 a następną liczbą double: ${powerOfTwo(spacing)} ≈ ` +
      `${seventeenDigits(spacing)}; połowa odstępu to ${powerOfTwo(spacing / 2)}.`,
    toNearest ? 'Zaokrąglanie do najbliższej, remis do parzystej: 1 + x daje 1, gdy x nie ' +
      `przekracza połowy odstępu, ${powerOfTwo(spacing / 2)} ≈ ${seventeenDigits(spacing / 2)}.`
      : 'Arytmetyka nie zaokrągla do najbliższej: próby nie muszą skończyć się jak w IEEE 754.',
  ];
  const last = probes[probes.length - 1];
  const before = probes[probes.length - 2];
  if (last && last.equalsOne && before) {
    facts.push(`Dlatego 10^−${before.k} jeszcze zmienia sumę (${seventeenDigits(before.sum)}), ` +
      `a 10^−${last.k} już nie: program wypisuje 10e-${last.k + 1}, czyli 10^−${last.k}.`);
  }
  return facts;
}

function probeCsv(probes) {
  return csvText(['k', 'quotient', 'sum', 'equals_one'], probes.map((probe) =>
    [probe.k, seventeenDigits(probe.quotient), seventeenDigits(probe.sum),
      probe.equalsOne ? 1 : 0]));
}

function showProbeSteps(container, values) {
  const probe = decodeProbes(values);
  const table = stepTable('Próby: 10^−k i 1 + 10^−k zaokrąglone do double',
    ['k', '10^−k', '1 + 10^−k', 'Suma równa 1'],
    probe.probes.map((row) => [String(row.k), seventeenDigits(row.quotient),
      seventeenDigits(row.sum), row.equalsOne ? 'tak' : 'nie']));
  const facts = document.createElement('ul');
  facts.className = 'binary-facts';
  for (const text of binaryFacts(probe)) {
    const item = document.createElement('li');
    item.textContent = text;
    facts.appendChild(item);
  }
  addStepView(container, { id: 'unitround-steps', heading: 'Epsilon maszynowy krok po kroku',
    parts: [table, facts], exportName: 'unitround-steps', fileName: 'unitround-proby.csv',
    csv: probeCsv(probe.probes) });
}
