// The four formats of a table out (web/exports.js): RFC 4180 CSV, the Polish spreadsheet's
// semicolons and decimal commas, a booktabs tabular and a Markdown table, each escaping what
// its reader would take for markup.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { exportFiles, latexNumber, latexTable, markdownTable } from '../../../web/exports.js';

const table = {
  heading: 'Iteracje_1',
  columns: [{ text: 'Nr' }, { text: 'x' }, { text: "f'(x)", latex: "$f'(x)$" }],
  align: ['r', 'r', 'r'],
  printed: [
    [{ text: '0.' }, { text: ' 0.0000000000e+00', math: true }, { text: '+INF', math: true }],
    [{ text: '1.' }, { text: '-4.4096480936e-01', math: true }, { text: 'a|b*c', math: false }],
  ],
};

test('the CSV and the Polish CSV hold the same fields, line ends CR LF', () => {
  const files = exportFiles({ fileName: 'peakseek-tabela', header: ['n', 'x'],
    rows: [[0, '0.10000000000000001'], [1, '-4.4096480935999999e-01']], tables: [table] });
  assert.equal(files.csv.text, 'n,x\r\n0,0.10000000000000001\r\n1,-4.4096480935999999e-01\r\n');
  assert.equal(files.pl.text, 'n;x\r\n0;0,10000000000000001\r\n1;-4,4096480935999999e-01\r\n');
  assert.deepEqual(Object.keys(files), ['csv', 'pl', 'tex', 'md']);
  assert.equal(files.pl.fileName, 'peakseek-tabela-pl.csv');
});

test('a grid adds its two CSVs', () => {
  const files = exportFiles({ fileName: 'm', header: ['a'], rows: [], tables: [table],
    grid: { header: ['k1', 'k2'], rows: [['1.5', '-2']] } });
  assert.equal(files.grid.text, 'k1,k2\r\n1.5,-2\r\n');
  assert.equal(files.gridPl.text, 'k1;k2\r\n1,5;-2\r\n');
});

test('LaTeX: numbers in math mode with a power of ten, text escaped, booktabs rules', () => {
  assert.equal(latexTable(table), [
    '% Iteracje_1', '\\begin{tabular}{rrr}', '\\toprule', "Nr & x & $f'(x)$ \\\\", '\\midrule',
    '0. & $0.0000000000\\cdot10^{0}$ & +INF \\\\',
    '1. & $-4.4096480936\\cdot10^{-1}$ & a|b*c \\\\',
    '\\bottomrule', '\\end{tabular}', ''].join('\n'));
  const numbers = [['1.5e-07', '$1.5\\cdot10^{-7}$'], ['-', '$-$'], ['12', '$12$'],
    ['50%_#', '50\\%\\_\\#']];
  for (const [text, latex] of numbers) assert.equal(latexNumber(text), latex, text);
});

test('Markdown: cells trimmed, its markup characters escaped', () => {
  assert.equal(markdownTable(table), [
    '**Iteracje\\_1**', '', "| Nr | x | f'(x) |", '|---:|---:|---:|',
    '| 0. | 0.0000000000e+00 | +INF |', '| 1. | -4.4096480936e-01 | a\\|b\\*c |', ''].join('\n'));
});
