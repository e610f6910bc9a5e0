// The tables out: for a table of runs, each export's CSV is, byte for byte, what the Linux build
// of the same arithmetic writes (native_tables); every value of it, rounded by the program's own
// formatting, gives the text the Linux program prints; the Polish CSV read back with its decimal
// commas gives the Linux build's numbers; the LaTeX tabular and the Markdown table have the
// printed values in rows of the right width, under booktabs rules, and the LaTeX compiles with
// pdflatex under the preamble it names; and each copy button copies what its save button saves.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const web = require('./support.js');

const shared = web.sharedPage();

function nativeTables(args, input = '') {
  const run = spawnSync(process.env.NUMLAB_NATIVE_TABLES, args, { input, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

// Each CSV value as the program prints it, one line each.
const printedByProgram = (program, csv) =>
  nativeTables(['printed', program], csv).trimEnd().split('\n');

// Each format's button suffix and file name ending; gaussinv's matrices have the grids too.
const formats = [
  { key: 'csv', suffix: '', file: '.csv' }, { key: 'pl', suffix: '-pl', file: '-pl.csv' },
  { key: 'tex', suffix: '-tex', file: '.tex' }, { key: 'md', suffix: '-md', file: '.md' },
];
const gridFormats = [{ key: 'grid', suffix: '-grid', file: '-siatka.csv' },
  { key: 'gridPl', suffix: '-grid-pl', file: '-siatka-pl.csv' }];

// The files of an export, and what each copy button put on the clipboard.
async function exportedFiles(page, name, fileName, withGrids = false) {
  await web.keepDownloads(page);
  await page.evaluate(() => {
    window.numlabTestCopied = new Map();
    Object.defineProperty(navigator, 'clipboard', { configurable: true,
      value: { writeText: async (text) => window.numlabTestCopied.set('last', text) } });
  });
  const files = {};
  for (const format of withGrids ? [...formats, ...gridFormats] : formats) {
    await page.click(`button[data-export="${name}${format.suffix}"]`);
    const text = (await web.downloaded(page, fileName + format.file)).toString('utf8');
    await page.click(`button[data-copy="${name}${format.suffix}"]`);
    const copied = await page.waitForFunction(() => window.numlabTestCopied.get('last'),
      { timeout: 60000, polling: 20 });
    assert.equal(await copied.jsonValue(), text, `${name}${format.suffix}: copied as saved`);
    await page.evaluate(() => window.numlabTestCopied.clear());
    files[format.key] = text;
  }
  return files;
}

// The Polish CSV read back as a Polish spreadsheet reads it, field by field against the Linux
// build's CSV: semicolons between fields, and a number's decimal comma as its point, giving
// the same number (a -0 and a NaN's sign included); words and C's nan, inf stay as they are.
const polishNumber = /^-?\d+(?:,\d+)?(?:e[+-]\d+)?$/;

function checkPolish(linuxCsv, polish) {
  const records = (text, separator) => text.split('\r\n').map((line) => line.split(separator));
  const expected = records(linuxCsv, ',');
  const read = records(polish, ';');
  assert.equal(read.length, expected.length);
  read.forEach((fields, line) => {
    assert.equal(fields.length, expected[line].length, `line ${line + 1}`);
    fields.forEach((field, index) => {
      const linux = expected[line][index];
      if (!/^-?\d/.test(linux)) {
        assert.equal(field, linux, `line ${line + 1}, field ${index + 1}`);
        return;
      }
      assert.match(field, polishNumber, `line ${line + 1}, field ${index + 1}`);
      assert.ok(Object.is(Number(field.replace(',', '.')), Number(linux)),
        `line ${line + 1}: ${field} against ${linux}`);
    });
  });
}

// Each LaTeX file in a document with the preamble its first line names, compiled by pdflatex;
// the PDF's text has every number of the tabulars. One engine is enough: the other suites'
// engines give the same text, compared with the Linux build's in each.
const latexPreamble = ['\\usepackage[T1]{fontenc}', '\\usepackage[utf8]{inputenc}',
  '\\usepackage{booktabs}'];

function checkCompiles(tex) {
  assert.equal(tex.split('\n')[0], `% Preambuła dokumentu: ${latexPreamble.join(' ')}`);
  if (web.engine !== 'chromium') return;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'numlab-latex-'));
  try {
    const document = ['\\documentclass{article}', ...latexPreamble, '\\begin{document}', tex,
      '\\end{document}', ''].join('\n');
    fs.writeFileSync(path.join(folder, 'report.tex'), document);
    const run = spawnSync(process.env.NUMLAB_PDFLATEX || 'pdflatex', ['-halt-on-error',
      '-interaction=nonstopmode', 'report.tex'], { cwd: folder, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stdout.slice(-2000));
    const text = execFileSync(process.env.NUMLAB_PDFTOTEXT || 'pdftotext',
      [path.join(folder, 'report.pdf'), '-'], { encoding: 'utf8' });
    const words = new Set(text.split(/\s+/));
    for (const [, mantissa] of tex.matchAll(/\$[-+]?(\d+(?:\.\d+)?)/g)) {
      assert.ok(words.has(mantissa) || text.includes(mantissa), mantissa);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// A printed number as the LaTeX has it, in math mode: -4.4096480936e-01 as
// $-4.4096480936\cdot10^{-1}$.
function latexOf(printed) {
  const [mantissa, exponent] = printed.trim().split('e');
  return `$${mantissa}${exponent === undefined ? '' : `\\cdot10^{${Number(exponent)}}`}$`;
}

// Each tabular of the file: its columns' alignment letters and its body rows' cells.
function latexTables(tex) {
  const tables = [...tex.matchAll(/\\begin\{tabular\}\{([lrc]+)\}\n([^]*?)\\end\{tabular\}\n/g)];
  assert.ok(tables.length > 0, tex);
  return tables.map(([, alignment, body]) => {
    const lines = body.trimEnd().split('\n');
    assert.deepEqual([lines[0], lines[2], lines.at(-1)],
      ['\\toprule', '\\midrule', '\\bottomrule']);
    const rows = [lines[1], ...lines.slice(3, -1)].map((line) => {
      assert.match(line, / \\\\$/);
      const cells = line.slice(0, -3).split(/(?<!\\)&/).map((cell) => cell.trim());
      assert.equal(cells.length, alignment.length, line);
      // Outside math, the characters LaTeX reads as commands come escaped.
      for (const cell of cells) assert.ok(!/(?<!\\)[&%#_~^]/.test(cell.replace(/\$[^$]*\$/g, '')));
      return cells;
    });
    return { alignment, header: rows[0], rows: rows.slice(1) };
  });
}

// Each table of the file: a run of lines that start with a bar, the second of them the rule.
function markdownTables(md) {
  const blocks = [];
  let lines = null;
  for (const line of md.split('\n')) {
    if (!line.startsWith('|')) lines = null;
    else if (lines === null) blocks.push((lines = [line]));
    else lines.push(line);
  }
  return blocks.map((block) => {
    const cellsOf = (line) => line.slice(2, -2).split(' | ');
    const width = cellsOf(block[0]).length;
    assert.match(block[1], new RegExp(`^\\|(?::?-{3}:?\\|){${width}}$`));
    const rows = block.slice(2).map(cellsOf);
    for (const row of rows) assert.equal(row.length, width, block.join('\n'));
    return { header: cellsOf(block[0]), rows };
  });
}

// printed: for each table, its rows of printed cells, a row header first.
function checkDocuments(files, printed) {
  checkCompiles(files.tex);
  const tex = latexTables(files.tex);
  const md = markdownTables(files.md);
  assert.equal(tex.length, printed.length);
  assert.equal(md.length, printed.length);
  printed.forEach((rows, index) => {
    assert.deepEqual(tex[index].rows, rows.map(([head, ...cells]) =>
      [head, ...cells.map((cell) => (/^[+-]?\d|^[+-]$/.test(cell.trim()) ? latexOf(cell)
        : cell.trim()))]));
    assert.deepEqual(md[index].rows, rows.map((cells) => cells.map((cell) => cell.trim())));
  });
}

const csvLines = (csv) => csv.trimEnd().split('\r\n').slice(1);

// ---- peakseek

// Documented runs, halved steps (the step to row 1 from -2 with 10^-8, and from -3.00088 with
// the tolerances 10 and 0.1) and a tolerance of 100.
const searchRuns = [
  { start: '0', exponent: '6' }, { start: '0.1', exponent: '6' }, { start: '-2', exponent: '8' },
  { start: '-3.00088', exponent: '-1' }, { start: '-3.00088', exponent: '1' },
  { start: '0', exponent: '-2' },
  { start: '0.5', exponent: '0' },
  // Rows that are no longer finite: NaNs whose sign is set (printed -NAN, in C's files -nan).
  { start: '1e308', exponent: '6' },
];

// The table's rows as printed: " 3. -4.0212154401e-01\t...".
const tableRowsIn = (text) => text.split(/\r?\n/).filter((line) => /^ \d+\. /.test(line));

for (const run of searchRuns) {
  test(`peakseek from ${run.start}, 10^-(${run.exponent}): the table's exports`, async () => {
    const { page } = shared;
    const input = `${run.start}\n${run.exponent}\n`;
    const text = await web.pasteRun(page, 'peakseek', input + 'x');
    const files = await exportedFiles(page, 'peakseek-table', 'peakseek-tabela');
    assert.equal(files.csv, nativeTables(['peakseek', run.start, run.exponent]));
    assert.ok(files.csv.startsWith('row,x,df,f,d2f_sign\r\n'));

    const onScreen = tableRowsIn(text);
    const onLinux = tableRowsIn(web.runScripted('peakseek', input + 'x').output);
    assert.deepEqual(onScreen, onLinux);
    assert.deepEqual(printedByProgram('peakseek', files.csv), onLinux);
    checkPolish(files.csv, files.pl);
    if (run.start === '1e308') assert.match(onScreen.join('\n'), /-NAN\t+-NAN/);

    const printed = onScreen.map((line) => {
      const [, number, rest] = /^ (\d+)\. (.*)$/.exec(line);
      return [number, ...rest.split('\t')];
    });
    checkDocuments(files, [printed]);
    assert.equal(latexTables(files.tex)[0].alignment, 'rrrrc');
  });
}

// ---- gaussinv

// A 35 x 35 matrix with a strong diagonal, as in the dialogues suite.
function largestMatrix() {
  const n = 35;
  return Array.from({ length: n }, (_, i) => Array.from({ length: n },
    (__, j) => (i === j ? '40' : String(((i * 7 + j * 3) % 11) - 5))));
}

const matrixRuns = [
  { name: 'the documented 2 x 2', matrix: [['4', '7'], ['2', '6']] },
  { name: 'a singular matrix', matrix: [['1', '2'], ['2', '4']] },
  // A typed -0 is +0 once its table is shown; dividing a zero by -4 leaves a -0 in the inverse.
  { name: 'negative zeros', matrix: [['-0', '1'], ['1', '0']] },
  { name: 'a -0 in the inverse', matrix: [['2', '0'], ['0', '-4']] },
  // 0.125 is a tie at the second decimal: printed 0.12, written 0.125.
  { name: 'a tie', matrix: [['8']] },
  // The first row times -1e14 overflows: a NaN with its sign set in the inverse (C's -nan).
  { name: 'beyond single precision', matrix: [['0.0000000000001', '0'],
    ['100000000000000', '0.0000000000001']] },
  { name: '35 x 35', matrix: largestMatrix() },
];

// The bordered tables of the Linux program's output: each row's cells as printed.
function cellsIn(output) {
  const tables = [];
  let rows = null;
  for (const line of output.split(/\r?\n/)) {
    if (line.startsWith('|')) {
      if (rows === null) tables.push((rows = []));
      rows.push(line.slice(1, -1).split('|'));
    } else if (!line.startsWith('-')) {
      rows = null;
    }
  }
  return tables;
}

// Each grid holds the long file's values at their places: a line naming the matrix and its
// columns, then its rows, each under its number.
function checkGrids(grid, longLines) {
  const lines = grid.trimEnd().split('\r\n').map((line) => line.split(','));
  const n = lines[0].length - 1;
  const names = [];
  lines.forEach((fields, index) => {
    assert.equal(fields.length, n + 1, grid);
    if (index % (n + 1) === 0) {
      names.push(fields[0]);
      assert.deepEqual(fields.slice(1), Array.from({ length: n }, (_, j) => String(j + 1)));
      return;
    }
    assert.equal(fields[0], String(index % (n + 1)));
  });
  const fromGrid = names.flatMap((name, m) => lines.slice(m * (n + 1) + 1, (m + 1) * (n + 1))
    .flatMap((fields, i) => fields.slice(1).map((value, j) => `${name},${i + 1},${j + 1},${value}`)));
  assert.deepEqual(fromGrid, longLines);
}

function matrixTest(run) {
  test(`gaussinv, ${run.name}: the matrices' exports`, async () => {
    const { page } = shared;
    const n = run.matrix.length;
    const input = `${n}\n${run.matrix.map((row) => row.join(' ')).join('\n')}\n`;
    await web.pasteRun(page, 'gaussinv', input + 'x');
    const files = await exportedFiles(page, 'gaussinv-matrices', 'gaussinv-macierze', true);
    assert.equal(files.csv, nativeTables(['gaussinv'], input));
    assert.ok(files.csv.startsWith('matrix,row,column,value\r\n'));
    assert.equal(files.grid, nativeTables(['gaussinv-grid'], input));
    checkGrids(files.grid, csvLines(files.csv));
    checkPolish(files.grid, files.gridPl);

    // Without a terminal the program prints the input table and the inverse, or the report.
    const tables = cellsIn(web.runScripted('gaussinv', input + 'x').output);
    const singular = run.name === 'a singular matrix';
    assert.equal(tables.length, singular ? 1 : 2);
    const printedCells = printedByProgram('gaussinv', files.csv).map((line) => line.split(','));
    assert.equal(printedCells.length, tables.length * n * n);
    for (const [matrix, row, column, cell] of printedCells) {
      const table = tables[matrix === 'input' ? 0 : 1];
      assert.equal(cell, table[row - 1][column - 1], `${matrix} (${row}, ${column})`);
    }
    checkPolish(files.csv, files.pl);

    const numbers = Array.from({ length: n }, (_, index) => String(index + 1));
    checkDocuments(files, tables.map((rows) => rows.map((cells, i) => [numbers[i], ...cells])));
    const tex = latexTables(files.tex);
    assert.deepEqual(tex.map((table) => table.header[0]),
      ['$A$', '$A^{-1}$'].slice(0, tables.length));
    for (const table of tex) assert.deepEqual(table.header.slice(1), numbers);
    if (run.name === 'a tie') assert.equal(csvLines(files.csv)[1], 'inverse,1,1,0.125');
    if (run.name === 'beyond single precision') {
      const values = csvLines(files.csv).map((line) => line.split(',')[3]);
      assert.ok(values.includes('-nan'), values.join(' '));
    }
  });
}

// The 35 x 35 runs last: once, in a CI run, WebKit's page crashed as the next program started
// after it (never seen by hand); a crash there would now end no other case.
const isLargest = (run) => run.matrix.length === 35;
for (const run of matrixRuns.filter((entry) => !isLargest(entry))) matrixTest(run);

// ---- sumorder

const sumRuns = ['0.1234 1.2345 12.345 123.45', '0.999 9.999 99.99 999.9', '0.125 10 100 1000',
  '0.3 6.4 50.2 757.8', '0.75 6.44 63.3 870.81', '1 10 100 1000', '0 1 10 100',
  // A typed -0 is -0 in every file, as the CSV's %.17g writes it.
  '-0 1 10 100'];

for (const numbers of sumRuns) {
  test(`sumorder ${numbers}: the result's exports`, async () => {
    const { page } = shared;
    const text = await web.pasteRun(page, 'sumorder', numbers.replace(/ /g, '\n') + '\nx');
    const files = await exportedFiles(page, 'sumorder-result', 'sumorder-wynik');
    assert.equal(files.csv, nativeTables(['sumorder'], numbers));

    const printedSums = [...text.matchAll(/(?:to|wynosi): (\S+)/g)].map(([, value]) => value);
    const onLinux = web.runScripted('sumorder', numbers.replace(/ /g, '\n') + '\n').output;
    assert.deepEqual([...onLinux.matchAll(/(?:to|wynosi): (\S+)/g)].map(([, v]) => v),
      printedSums);
    assert.deepEqual(printedByProgram('sumorder', files.csv), printedSums);
    checkPolish(files.csv, files.pl);

    const labels = ['Liczba 0-1', 'Liczba 1-10', 'Liczba 10-100', 'Liczba 100-1000',
      'Suma od pierwszej do ostatniej', 'Suma od ostatniej do pierwszej', 'Błąd w dodawaniu'];
    const values = [...numbers.split(' '), ...printedSums];
    checkDocuments(files, [labels.map((label, index) => [label, values[index]])]);
  });
}

test('the export buttons are named for a screen reader and reached by Tab', async () => {
  const { page } = shared;
  await web.pasteRun(page, 'sumorder', '0.5\n5.5\n55.5\n555.5\nx');
  const groups = await page.$$eval('#sumorder-result-export [role="group"]', (found) =>
    found.map((group) => ({ label: group.getAttribute('aria-label'),
      buttons: [...group.querySelectorAll('button')].map((button) =>
        [button.type, button.textContent, button.tabIndex]) })));
  assert.deepEqual(groups.map((group) => group.label), ['CSV', 'CSV (polski arkusz)', 'LaTeX',
    'Markdown'].map((format) => `Wynik do sprawozdania: ${format}`));
  for (const group of groups) {
    assert.deepEqual(group.buttons.map(([type, , tabIndex]) => [type, tabIndex]),
      [['button', 0], ['button', 0]]);
    assert.match(group.buttons[0][1], /^Zapisz /);
    assert.match(group.buttons[1][1], /^Kopiuj /);
  }
  // From the step view's save button, Tab goes on through the export's buttons.
  await page.focus('button[data-export="sumorder-steps"]');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.export),
    'sumorder-result');
});

for (const run of matrixRuns.filter(isLargest)) matrixTest(run);
