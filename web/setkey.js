// A set's answer key: each variant's result read from what the program printed (its screen
// text, escape sequences and all, or the plain output of the Linux program on a pipe), and the
// key's files, a CSV (comma, dot, header, CR LF, RFC 4180 quoting) and the same for a Polish
// spreadsheet (semicolons, decimal commas). Every value is the program's printed text.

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
export function keyTable(set) {
  return {
    header: ['variant', 'answers', ...resultColumns[set.program],
      ...(markColumns[set.program] ?? [])],
    rows: set.variants.flatMap((variant) => variantRows(set.program, variant)),
  };
}

// The key's rows cut into parts of whole variants, each part ending at the first variant that
// brings it to this many rows (one variant of a large matrix may be more).
const keyPartRows = 400;

export function keyParts(rows) {
  const parts = [];
  let part = [];
  for (const fields of rows) {
    const newVariant = part.length > 0 && fields[0] !== part.at(-1)[0];
    if (newVariant && part.length >= keyPartRows) {
      parts.push(part);
      part = [];
    }
    part.push(fields);
  }
  if (part.length > 0) parts.push(part);
  return parts;
}

// The columns that hold the program's numbers (a Polish spreadsheet gets decimal commas there).
const numberColumns = {
  peakseek: [3], sumorder: [2, 3, 4], gaussinv: [5], unitround: [],
};

function csvField(text, separator) {
  const field = String(text);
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
