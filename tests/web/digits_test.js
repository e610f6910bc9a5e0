// The digits: many peakseek starts of every magnitude, sumorder sums and gaussinv matrices,
// pasted into the page in one go, print exactly what the Linux build prints for the same
// answers on a pipe. The page's software arithmetic must equal the x87's byte for byte.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');

function between(next, low, high) {
  return low + Math.floor(next() * (high - low + 1));
}

function peakseekCases(count) {
  const next = web.generator(2024);
  const cases = [];
  for (let k = 0; k < count; k++) {
    const sign = next() < 0.5 ? '-' : '';
    const digits = (1 + next() * 9).toFixed(between(next, 0, 12));
    const start = `${sign}${digits}e${between(next, -300, 300)}`;
    cases.push(`${start} ${between(next, 3, 15)}`);
  }
  // Small starts, where the search really runs, as often as huge ones.
  for (let k = 0; k < count; k++) {
    cases.push(`${(next() * 4 - 2).toFixed(between(next, 1, 9))} ${between(next, 3, 15)}`);
  }
  return cases;
}

function sumorderCases(count) {
  const next = web.generator(7);
  const ranges = [[0, 1], [1, 10], [10, 100], [100, 1000]];
  const cases = [];
  for (let k = 0; k < count; k++) {
    cases.push(ranges.map(([low, high]) =>
      (low + (0.02 + next() * 0.96) * (high - low)).toFixed(between(next, 2, 7))).join(' '));
  }
  return cases;
}

function gaussinvCases(count) {
  const next = web.generator(99);
  const cases = [];
  for (let k = 0; k < count; k++) {
    const n = between(next, 1, 9);
    const elements = [];
    for (let e = 0; e < n * n; e++) {
      elements.push((next() * 200 - 100).toFixed(between(next, 0, 4)));
    }
    cases.push(`${n}\n${elements.join(' ')}`);
  }
  return cases;
}

// The part of the output that the arithmetic decides: from the first appearance of this text
// to the end (the echo of the answers, which only the page has, comes before it).
function resultPart(output, firstText) {
  const start = output.indexOf(firstText);
  if (start < 0) return '';
  return output.slice(start).split('\n').map((line) => line.trimEnd()).join('\n').trim();
}

// The arithmetic is the WebAssembly's, the same in every engine: the whole table runs in
// Chromium, and every fifth case of each table (both kinds of peakseek start among them) in the
// other two, whose drivers take longer per run, to keep the web stage short.
const stride = web.engine === 'chromium' ? 1 : 5;
const everyStride = (inputs) => inputs.filter((input, k) => k % stride === 0);

const suites = [
  { program: 'peakseek', inputs: everyStride(peakseekCases(150)), firstText: 'Nr   x' },
  { program: 'sumorder', inputs: everyStride(sumorderCases(150)), firstText: 'Wynik dodawania' },
  { program: 'gaussinv', inputs: everyStride(gaussinvCases(40)), firstText: 'Macierz wejsciowa' },
];

const session = web.sharedPage();

for (const suite of suites) {
  test(`${suite.program}: ${suite.inputs.length} inputs print the Linux digits`, async () => {
    let compared = 0;
    for (const input of suite.inputs) {
      const onLinux = web.runScripted(suite.program, input + '\n');
      // The x after the answers is the closing key press.
      const inPage = await web.pasteRun(session.page, suite.program, input + '\nx');
      const expected = resultPart(onLinux.output, suite.firstText);
      assert.ok(expected.length > 0, `no result from Linux for ${input}`);
      assert.equal(resultPart(inPage, suite.firstText), expected, `input: ${input}`);
      compared++;
    }
    console.log(`${suite.program}: ${compared} outputs equal`);
  });
}
