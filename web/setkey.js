// A set's answer key: each variant's result read from what the program printed (its screen
// text, escape sequences and all, or the plain output of the Linux program on a pipe), the key
// as a teacher reads it (a block per variant, in Polish), the key's files, a CSV (comma, dot,
// header, CR LF, RFC 4180 quoting) and the same for a Polish spreadsheet (semicolons, decimal
// commas), and the names the set's files are saved under. Every value is the program's printed
// text.

const escapeSequence = /\x1b\[[0-?]*[ -/]*[@-~]/g;

function printedLines(text) {
  return text.replace(escapeSequence, '\n').replace(/\f/g, '\n').split(/\r?\n|\r/);
}

const peakseekHeading = "Nr   x                   f'(x)";
const peakseekRow = /^\s*\d+\.\s/;
const foundLabel = 'Znaleziono ekstremum w punkcie: ';

// { result: {rows, point}, kind: '+' minimum or '-' maximum at the last row }, or null when
// the table is not there.
function parsePeakseek(text) {
  const lines = printedLines(text);
  const heading = lines.findIndex((line) => line.startsWith(peakseekHeading));
  if (heading < 0) return null;
  const rows = [];
  for (const line of lines.slice(heading + 1)) {
    if (!peakseekRow.test(line)) break;
    rows.push(line);
  }
  const found = lines.find((line) => line.startsWith(foundLabel));
  const point = found === undefined ? 'none' : found.slice(foundLabel.length).trim();
  const kind = rows.length > 0 ? rows.at(-1).trim().split(/\s+/).at(-1) : '';
  return { result: { rows: String(rows.length), point }, kind };
}

const sumLabels = {
  first_to_last: 'Wynik dodawania liczb od pierwszej do ostatniej to: ',
  last_to_first: 'Wynik dodawania liczb od ostatniej do pierwszej to: ',
  difference: 'Blad w dodawaniu wynosi: ',
};

function parseSumorder(text) {
  const flat = text.replace(escapeSequence, ' ');
  const result = {};
  for (const [key, label] of Object.entries(sumLabels)) {
    const at = flat.lastIndexOf(label);
    if (at < 0) return null;
    result[key] = flat.slice(at + label.length).trim().split(/\s+/)[0];
  }
  return { result };
}

const inputHeading = 'Macierz wejsciowa';
const inverseHeading = 'Macierz odwrotna';
const singularReport = 'Macierz nie posiada macierzy do niej odwrotnej';
const zeroDeterminant = 'Wyznacznik danej macierzy jest rowny 0';

// The cells of the bordered table that starts after line `from`.
function tableAfter(lines, from) {
  const rows = [];
  for (const line of lines.slice(from + 1)) {
    if (line.startsWith('|')) rows.push(line.split('|').slice(1, -1).map((cell) => cell.trim()));
    else if (!line.startsWith('-')) break;
  }
  return rows;
}

// The bordered table whose last line is just above line `end`, blank lines between skipped.
function tableBefore(lines, end) {
  let last = end - 1;
  while (last >= 0 && lines[last].trim() === '') last--;
  let first = last;
  while (first >= 0 && /^[|-]/.test(lines[first])) first--;
  return tableAfter(lines, first);
}

// A matrix without an inverse is shown alone above the report, the screen cleared first (so
// without its heading at a terminal); otherwise the last input table shown (entry redraws the
// table so far under the same heading before each element) and the inverse after it.
function parseGaussinv(text) {
  const lines = printedLines(text);
  const report = lines.findLastIndex((line) => line.startsWith(singularReport));
  if (report >= 0) {
    const determinantLine = lines.findLastIndex((line, i) => i < report &&
      line.startsWith(zeroDeterminant));
    return { result: { singular: true,
      input: tableBefore(lines, determinantLine >= 0 ? determinantLine : report), inverse: null } };
  }
  const input = lines.findLastIndex((line) => line.startsWith(inputHeading));
  const inverse = lines.findLastIndex((line) => line.startsWith(inverseHeading));
  if (input < 0 || inverse < input) return null;
  return { result: { singular: false, input: tableAfter(lines, input),
    inverse: tableAfter(lines, inverse) } };
}

function parseUnitround(text) {
  const match = /Macheps wynosi (\S+)/.exec(text.replace(escapeSequence, ' '));
  return match === null ? null : { result: { epsilon: match[1] } };
}

const parsers = { peakseek: parsePeakseek, sumorder: parseSumorder, gaussinv: parseGaussinv,
  unitround: parseUnitround };

// The result of a variant's run as the program printed it, or null when it printed none.
export function parseResult(program, text) {
  return parsers[program](text);
}

// ---- the key's rows

const resultColumns = {
  peakseek: ['rows', 'point'],
  sumorder: ['first_to_last', 'last_to_first', 'difference'],
  gaussinv: ['matrix', 'row', 'column', 'value'],
  unitround: ['epsilon'],
};

// Marks of the set's own, beside the printed values: a sumorder variant where the program's
// binary chopping departs from exact decimal chopping says where.
const markColumns = { sumorder: ['departure'] };

// A newline of the answers is written as the two characters \n, as the card's link types it.
const answersField = (answers) => answers.replace(/\n/g, '\\n');

function matrixRows(number, answers, name, cells) {
  return cells.flatMap((row, i) => row.map((value, j) =>
    [number, answers, name, String(i + 1), String(j + 1), value]));
}

function variantRows(program, variant) {
  const number = String(variant.number);
  const answers = answersField(variant.answers);
  const { result } = variant;
  if (program !== 'gaussinv') {
    return [[number, answers, ...resultColumns[program].map((key) => result[key]),
      ...(markColumns[program] ?? []).map((key) => variant[key] ?? '')]];
  }
  if (result.singular) {
    return [...matrixRows(number, answers, 'input', result.input),
      [number, answers, 'singular', '', '', '']];
  }
  return [...matrixRows(number, answers, 'input', result.input),
    ...matrixRows(number, answers, 'inverse', result.inverse)];
}

// The key as a header and rows of text fields, each the program's printed text.
function keyTable(set) {
  return {
    header: ['variant', 'answers', ...resultColumns[set.program],
      ...(markColumns[set.program] ?? [])],
    rows: set.variants.flatMap((variant) => variantRows(set.program, variant)),
  };
}

// ---- the key as a teacher reads it, on the page and on paper: a block per variant, with its
// inputs as the card shows them, its matrices as grids and its results as the program printed
// them, under Polish labels.

// unitround prints "10eN", ten times 10^N: its "10e-17" is 10^-16, the power of ten that
// epsilon (2.2 · 10^-16) rounds to. The exponent of that power, as text.
export function epsilonExponent(printed) {
  const epsilon = /^10e([+-]?\d+)$/.exec(String(printed).trim());
  if (!epsilon) throw new Error('Wynik unitround „' + printed + '” nie ma postaci 10eN.');
  return String(Number(epsilon[1]) + 1);
}

const variantBlocks = {
  peakseek: ({ inputs: { peakseek: { start, accuracy } }, result: { rows, point } }) => ({
    inputs: [['Punkt inicjalizujący', start], ['Dokładność', '10^(-' + accuracy + ')']],
    matrices: [],
    results: [['Wiersze tabeli', rows],
      ['Ekstremum w punkcie', point === 'none' ? 'nie znaleziono' : point]],
  }),
  sumorder: ({ inputs: { sumorder: { numbers } }, result }) => ({
    inputs: numbers.map((number, i) => [`Liczba ${i + 1}`, number]),
    matrices: [],
    results: [['Suma od pierwszej do ostatniej', result.first_to_last],
      ['Suma od ostatniej do pierwszej', result.last_to_first],
      ['Błąd (pierwsza − druga)', result.difference]],
  }),
  gaussinv: ({ inputs: { gaussinv: { matrix } }, result }) => ({
    inputs: [],
    matrices: [{ caption: 'Macierz A', cells: matrix },
      ...(result.singular ? [] : [{ caption: 'Odwrotna A⁻¹', cells: result.inverse }])],
    results: result.singular ? [['Odwrotna A⁻¹', 'brak (wyznacznik 0)']] : [],
  }),
  unitround: ({ result: { epsilon } }) => ({
    inputs: [['Dane', 'brak (program nie czyta danych)']],
    matrices: [],
    results: [['Epsilon (wypisany)', epsilon],
      ['Czyli', '10^' + epsilonExponent(epsilon)]],
  }),
};

// { number, inputs: [[label, value]], matrices: [{ caption, cells }], results: [[label, value]],
// size: the cells it draws } for every variant of the set.
export function keyVariants(set) {
  return set.variants.map((variant) => {
    const block = variantBlocks[set.program](variant);
    const size = block.inputs.length + block.results.length +
      block.matrices.reduce((sum, { cells }) => sum + cells.flat().length, 0);
    return { number: variant.number, ...block, size };
  });
}

// The key's variants cut into parts drawn one per task, each part ending at the first variant
// that brings it to this many cells (one variant of a large matrix may be more).
const keyPartCells = 400;

export function keyParts(blocks) {
  const parts = [];
  let part = [];
  let cells = 0;
  for (const block of blocks) {
    part.push(block);
    cells += block.size;
    if (cells >= keyPartCells) {
      parts.push(part);
      part = [];
      cells = 0;
    }
  }
  if (part.length > 0) parts.push(part);
  return parts;
}

// The columns that hold the program's numbers (a Polish spreadsheet gets decimal commas there).
const numberColumns = {
  peakseek: [3], sumorder: [2, 3, 4], gaussinv: [5], unitround: [],
};

// A spreadsheet takes a cell that starts with one of these for a formula ("-1\n6\n" as minus
// something), unless the cell is a number; such a field goes in after an apostrophe, which
// makes it text, as the usual guard against formulas in a CSV file does.
const formulaStart = /^[=+\-@\t\r]/;
const plainNumber = /^[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?$/;

function spreadsheetText(field) {
  return formulaStart.test(field) && !plainNumber.test(field) ? "'" + field : field;
}

function csvField(text, separator) {
  const field = spreadsheetText(String(text));
  const quoted = field.includes(separator) || /["\r\n]/.test(field);
  return quoted ? '"' + field.replace(/"/g, '""') + '"' : field;
}

function csvLines(rows, separator) {
  return rows.map((fields) => fields.map((field) => csvField(field, separator)).join(separator) +
    '\r\n').join('');
}

// set-key: comma-separated, decimal points.
export function keyCsv(set) {
  const { header, rows } = keyTable(set);
  return csvLines([header, ...rows], ',');
}

// set-key-pl: semicolons and decimal commas in the number columns; the answers stay as typed
// (the programs read a decimal point).
export function keyPolishCsv(set) {
  const { header, rows } = keyTable(set);
  const numbers = numberColumns[set.program];
  const polish = rows.map((fields) => fields.map((field, i) =>
    (numbers.includes(i) ? field.replace('.', ',') : field)));
  return csvLines([header, ...polish], ';');
}

// ---- the saved files' names

// What a part of a name keeps: letters and digits of any script, "." "_" "-"; every other run of
// characters (a slash, a colon, a space, a control) becomes one "-", and a part is cut short, so
// that the name is a file's in every system the teacher may save it on.
const fileNamePart = 40;

function safePart(text) {
  return String(text).normalize('NFC').replace(/[^\p{L}\p{N}._-]+/gu, '-')
    .replace(/-{2,}/g, '-').replace(/^[-.]+|[-.]+$/g, '').slice(0, fileNamePart)
    .replace(/[-.]+$/, '');
}

// "set-key-gaussinv-Grupa-A-s3ed.csv": the file's kind, the program, the set's name when the
// teacher gave one, and the seed, so that the files of two sets are told apart.
export function savedFileName(set, kind, extension) {
  const named = set.name !== `Zestaw ${set.program}`;
  const parts = [kind, set.program, ...(named ? [set.name] : []), set.seed].map(safePart);
  return parts.filter((part) => part !== '').join('-') + '.' + extension;
}
