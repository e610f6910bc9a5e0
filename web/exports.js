// Tables out, for a lab report: peakseek's iteration table, gaussinv's matrices and sumorder's
// result, each saved or copied as CSV, as CSV for a Polish spreadsheet, as a LaTeX tabular and
// as a Markdown table (gaussinv's matrices also as grids in both CSVs), from the numbers the
// running program hands over (console/page_data.hpp).
//  - The CSV files hold the full values, so that a spreadsheet computes with the program's own
//    doubles: 17 significant digits, or 9 for gaussinv's single-precision elements, as C's %.17g
//    and %.9g write them. The Polish file has the same digits with decimal commas and semicolons.
//  - LaTeX and Markdown hold the values as the program prints them, digit for digit: a report's
//    table then says what the transcript beside it says, and the full digits are in the CSV.

import { copyText } from './clipboard.js';
import { decodeSearch } from './pictures.js';
import { captionedFigure, download } from './plot.js';
import {
  csvDigits, csvText, decodeSumSteps, exponentText, fixedText, generalText,
  isNegative, negativeAt, nonFiniteText, stepsPerOrder,
} from './steps.js';

// The program's default real format (six significant digits), non-finite values its way.
// sumorder's sums and difference, the only values printed so, are finite: their sign is seen.
const printedReal = (value) => (Number.isFinite(value) ? generalText(value, 6)
  : nonFiniteText(value, isNegative(value)));

// ---- the four formats of one table

// A table: a caption, its column headers and its rows of text cells as the CSV has them (full
// values) and as the program prints them (LaTeX, Markdown); the printed cells of a row start
// with a row header. `heading` and `corner` are for a table that is one of several in a file.
// Cells are plain text; `math` marks the printed cells that are numbers.

function polishCsv(header, rows) {
  const polish = (fields) => fields.map((field) => String(field).replace('.', ','));
  return [header, ...rows].map((fields) => polish(fields).join(';') + '\r\n').join('');
}

function latexEscape(text) {
  const escapes = { '\\': '\\textbackslash{}', '&': '\\&', '%': '\\%', $: '\\$', '#': '\\#',
    _: '\\_', '{': '\\{', '}': '\\}', '~': '\\textasciitilde{}', '^': '\\textasciicircum{}' };
  return String(text).replace(/[\\&%$#_{}~^]/g, (character) => escapes[character]);
}

// A printed number or sign in math mode, where "-" is a minus: 1.5e-07 as 1.5\cdot10^{-7}. Text
// that is no number (+INF) stays text.
export function latexNumber(text) {
  if (/^[+-]$/.test(text.trim())) return `$${text.trim()}$`;
  const match = /^([+-]?)(\d+(?:\.\d*)?)(?:e([+-]\d+))?$/.exec(text.trim());
  if (!match) return latexEscape(text.trim());
  const [, sign, mantissa, exponent] = match;
  const power = exponent === undefined ? '' : `\\cdot10^{${Number(exponent)}}`;
  return `$${sign}${mantissa}${power}$`;
}

export function latexTable({ heading, columns, align, printed }) {
  const lines = [];
  if (heading) lines.push(`% ${heading}`);
  lines.push(`\\begin{tabular}{${align.join('')}}`, '\\toprule',
    columns.map((column) => column.latex ?? latexEscape(column.text)).join(' & ') + ' \\\\',
    '\\midrule');
  for (const cells of printed) {
    lines.push(cells.map((cell, index) => (index === 0 || !cell.math ? latexEscape(cell.text)
      : latexNumber(cell.text))).join(' & ') + ' \\\\');
  }
  lines.push('\\bottomrule', '\\end{tabular}');
  return lines.join('\n') + '\n';
}

const markdownCell = (text) => String(text).trim().replace(/([\\|*_`])/g, '\\$1');

export function markdownTable({ heading, columns, align, printed }) {
  const rule = { l: ':---', r: '---:', c: ':---:' };
  const row = (cells) => `| ${cells.map(markdownCell).join(' | ')} |`;
  const lines = heading ? [`**${markdownCell(heading)}**`, ''] : [];
  lines.push(row(columns.map((column) => column.text)),
    `|${align.map((side) => rule[side]).join('|')}|`);
  for (const cells of printed) lines.push(row(cells.map((cell) => cell.text)));
  return lines.join('\n') + '\n';
}

const joinedTables = (tables, format) => tables.map(format).join('\n');

// The preamble a document needs for the tabulars: booktabs' rules, and the T1 font encoding
// for the Polish letters with an ogonek (OT1, LaTeX's default, has no ą or ę: "Błąd" stops
// pdflatex there); UTF-8 input is LaTeX's default since 2018, stated for older ones.
const latexPreamble = ['\\usepackage[T1]{fontenc}', '\\usepackage[utf8]{inputenc}',
  '\\usepackage{booktabs}'];
const latexText = (tables) => `% Preambuła dokumentu: ${latexPreamble.join(' ')}\n` +
  joinedTables(tables, latexTable);

// The files of an export: { csv, pl, tex, md }, each { text, fileName, type }, and for a table
// with a grid (gaussinv's matrices) { grid, gridPl } too.
export function exportFiles({ fileName, header, rows, tables, grid }) {
  const type = 'text/csv;charset=utf-8';
  const files = {
    csv: { text: csvText(header, rows), fileName: `${fileName}.csv`, type },
    pl: { text: polishCsv(header, rows), fileName: `${fileName}-pl.csv`, type },
    tex: { text: latexText(tables), fileName: `${fileName}.tex`,
      type: 'application/x-tex;charset=utf-8' },
    md: { text: joinedTables(tables, markdownTable), fileName: `${fileName}.md`,
      type: 'text/markdown;charset=utf-8' },
  };
  if (grid) {
    files.grid = { text: csvText(grid.header, grid.rows), fileName: `${fileName}-siatka.csv`,
      type };
    files.gridPl = { text: polishCsv(grid.header, grid.rows),
      fileName: `${fileName}-siatka-pl.csv`, type };
  }
  return files;
}

// ---- the export's place on the page

export const formats = [
  { key: 'csv', suffix: '', label: 'CSV' },
  { key: 'pl', suffix: '-pl', label: 'CSV (polski arkusz)' },
  { key: 'tex', suffix: '-tex', label: 'LaTeX' },
  { key: 'md', suffix: '-md', label: 'Markdown' },
  { key: 'grid', suffix: '-grid', label: 'CSV (siatka)' },
  { key: 'gridPl', suffix: '-grid-pl', label: 'CSV (siatka, polski arkusz)' },
];

function exportButton(text, onClick) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = text;
  button.addEventListener('click', onClick);
  return button;
}

// A view in the pictures' column: a heading, what the files hold, and for each format the
// table has a group of two buttons (save, copy) named by the table and the format.
function addExportView(container, { name, heading, note, files }) {
  const figure = captionedFigure({ id: `${name}-export`, className: 'table-export', heading,
    parts: [note] });
  const status = document.createElement('p');
  status.className = 'note';
  status.setAttribute('role', 'status');
  for (const format of formats.filter(({ key }) => files[key])) {
    const file = files[format.key];
    const group = document.createElement('p');
    group.className = 'picture-save';
    group.setAttribute('role', 'group');
    group.setAttribute('aria-label', `${heading}: ${format.label}`);
    const save = exportButton(`Zapisz ${format.label}`, () =>
      download(new Blob([file.text], { type: file.type }), file.fileName));
    save.dataset.export = name + format.suffix;
    const copy = exportButton(`Kopiuj ${format.label}`, async () => {
      status.textContent = await copyText(file.text)
        ? `${format.label} jest w schowku.`
        : `Przeglądarka nie pozwala kopiować: użyj „Zapisz ${format.label}”.`;
    });
    copy.dataset.copy = name + format.suffix;
    group.append(save, copy);
    figure.appendChild(group);
  }
  figure.appendChild(status);
  container.appendChild(figure);
  return figure;
}

// ---- peakseek

const peakseekColumns = [
  { text: 'Nr' }, { text: 'x', latex: '$x$' }, { text: "f'(x)", latex: "$f'(x)$" },
  { text: 'f(x)', latex: '$f(x)$' }, { text: "f''(x)", latex: "$f''(x)$" },
];

// The sign column as printed: "+" where f'' > 0, "-" otherwise, a non-finite f'' in words.
const curvatureSign = (d2f, negative) => (Number.isFinite(d2f) ? (d2f > 0 ? '+' : '-')
  : nonFiniteText(d2f, negative));

// The rows of the iteration table (peakseek/search_picture.cpp), each value with its sign
// as stored: a NaN's is in the handed bits only.
function searchRows(values) {
  const headerLength = 4;
  const rowLength = 8;
  const fields = ['x', 'df', 'f', 'd2f'];
  return decodeSearch(values).rows.map((row) => {
    const first = headerLength + row.index * rowLength;
    const negative = Object.fromEntries(fields.map((field, k) =>
      [field, negativeAt(values, first + k)]));
    return { ...row, negative, sign: curvatureSign(row.d2f, negative.d2f) };
  });
}

function searchTable(values) {
  const rows = searchRows(values);
  const full = (row, field) => generalText(row[field], csvDigits, row.negative[field]);
  const printed = (row, field, decimals) => ({ text: exponentText(row[field], decimals,
    row.negative[field]), math: true });
  return {
    fileName: 'peakseek-tabela',
    header: ['row', 'x', 'df', 'f', 'd2f_sign'],
    rows: rows.map((row) => [row.index, full(row, 'x'), full(row, 'df'), full(row, 'f'),
      row.sign]),
    tables: [{ columns: peakseekColumns, align: ['r', 'r', 'r', 'r', 'c'],
      printed: rows.map((row) => [{ text: String(row.index) }, printed(row, 'x', 10),
        printed(row, 'df', 10), printed(row, 'f', 3), { text: row.sign, math: true }]) }],
  };
}

export function exportSearchTable(container, values) {
  addExportView(container, { name: 'peakseek-table', heading: 'Tabela iteracji do sprawozdania',
    note: 'CSV: pełne wartości x, f′(x), f(x) (17 cyfr znaczących) i znak f″(x); LaTeX i ' +
      'Markdown: wartości zaokrąglone jak w tabeli programu.',
    files: exportFiles(searchTable(values)) });
}

// ---- gaussinv

const elementDigits = 9;
const cellDecimals = 2;

// The values of gaussinv/matrices_page.hpp. An element is its index in the values: its text
// needs the sign bit as stored.
function decodeMatrices(values) {
  const headerLength = 2;
  const [n, inverseShown] = values;
  const matrixAt = (first) => Array.from({ length: n }, (_, i) =>
    Array.from({ length: n }, (__, j) => first + i * n + j));
  const matrices = [{ name: 'input', heading: 'Macierz wejściowa', corner: 'A',
    latex: '$A$', rows: matrixAt(headerLength) }];
  if (inverseShown === 1) {
    matrices.push({ name: 'inverse', heading: 'Macierz odwrotna', corner: 'A⁻¹',
      latex: '$A^{-1}$', rows: matrixAt(headerLength + n * n) });
  }
  return { n, matrices };
}

// Each matrix as a grid, rows as rows, for a spreadsheet: a line with the matrix's name and
// its column numbers, then each row under its number; every line n + 1 fields (RFC 4180).
function matrixGrid(matrices, n, full) {
  const numbers = Array.from({ length: n }, (_, index) => index + 1);
  return matrices.flatMap((matrix) => [[matrix.name, ...numbers],
    ...matrix.rows.map((row, i) => [i + 1, ...row.map(full)])]);
}

function matricesTable(values) {
  const { n, matrices } = decodeMatrices(values);
  const numbers = Array.from({ length: n }, (_, index) => String(index + 1));
  const full = (at) => generalText(values[at], elementDigits, negativeAt(values, at));
  const printed = (at) => fixedText(values[at], cellDecimals, negativeAt(values, at));
  const grid = matrixGrid(matrices, n, full);
  return {
    fileName: 'gaussinv-macierze',
    header: ['matrix', 'row', 'column', 'value'],
    rows: matrices.flatMap((matrix) => matrix.rows.flatMap((row, i) => row.map((at, j) =>
      [matrix.name, i + 1, j + 1, full(at)]))),
    grid: { header: grid[0], rows: grid.slice(1) },
    tables: matrices.map((matrix) => ({
      heading: matrix.heading,
      columns: [{ text: matrix.corner, latex: matrix.latex },
        ...numbers.map((text) => ({ text }))],
      align: Array(n + 1).fill('r'),
      printed: matrix.rows.map((row, i) => [{ text: numbers[i] },
        ...row.map((at) => ({ text: printed(at), math: true }))]),
    })),
  };
}

export function exportMatrices(container, values) {
  const table = matricesTable(values);
  const note = table.tables.length > 1 ? ''
    : ' Macierz nie ma odwrotnej: tylko macierz wejściowa.';
  addExportView(container, { name: 'gaussinv-matrices', heading: 'Macierze do sprawozdania',
    note: 'CSV: elementy zapisane w pojedynczej precyzji (9 cyfr znaczących), wiersz po ' +
      'wierszu albo jako siatka (wiersze macierzy w wierszach arkusza); LaTeX i Markdown: ' +
      `wartości zaokrąglone jak w tabelach programu.${note}`,
    files: exportFiles(table) });
}

// ---- sumorder

const sumLabels = ['Liczba 0-1', 'Liczba 1-10', 'Liczba 10-100', 'Liczba 100-1000',
  'Suma od pierwszej do ostatniej', 'Suma od ostatniej do pierwszej', 'Błąd w dodawaniu'];

// From the steps (steps.js): each order adds the four numbers, the first order from the first.
function sumResultTable(values) {
  const { difference, orders } = decodeSumSteps(values);
  const numbers = orders[0].map((step) => step.added);
  const sums = orders.map((steps) => steps[stepsPerOrder - 1].kept);
  const full = [...numbers, ...sums, difference];
  // The numbers as read: the shortest decimal that gives the same double, as typed unless the
  // typing had more digits than a double keeps (a typed -0 stays -0, which String drops, as
  // the CSV's %.17g has it); the sums and difference as printed.
  const typed = (value) => (Object.is(value, -0) ? '-0' : String(value));
  const printed = [...numbers.map(typed), ...[...sums, difference].map(printedReal)];
  return {
    fileName: 'sumorder-wynik',
    header: ['first', 'second', 'third', 'fourth', 'first_to_last', 'last_to_first',
      'difference'],
    rows: [full.map((value) => generalText(value, csvDigits))],
    tables: [{ columns: [{ text: 'Wielkość' }, { text: 'Wartość' }], align: ['l', 'r'],
      printed: printed.map((text, index) => [{ text: sumLabels[index] },
        { text, math: true }]) }],
  };
}

export function exportSumResult(container, values) {
  addExportView(container, { name: 'sumorder-result', heading: 'Wynik do sprawozdania',
    note: 'CSV: cztery liczby, dwie sumy i różnica w pełnej dokładności (17 cyfr ' +
      'znaczących); LaTeX i Markdown: liczby jak wpisane, sumy i różnica jak wypisuje je ' +
      'program.',
    files: exportFiles(sumResultTable(values)) });
}
