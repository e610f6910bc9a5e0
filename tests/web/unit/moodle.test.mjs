// The Moodle XML question bank of a finished set (web/moodle.js), read back by libxml2's
// xmllint: well-formed, each question's answer the printed result of its variant with half a
// unit of the last printed digit as tolerance, and nothing from the set's texts read as markup.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  cdata, halfUnit, moodleXml, noExtremum, noInverse, printedTolerance,
} from '../../../web/moodle.js';
import {
  gaussinvSet, hostileName, peakseekSet, sets, sumorderSet, unitroundSet,
} from './set-fixtures.mjs';
import { decimalUnits, handSums } from './set-standins.mjs';

const xmllintMissing = spawnSync('xmllint', ['--version']).error
  ? 'xmllint is not installed (Debian package libxml2-utils)' : false;

// The bank written to a file, read by xmllint: `check()` for well-formedness, `text(xpath)`
// for the decoded string value of an XPath expression.
function bank(set) {
  const folder = mkdtempSync(join(tmpdir(), 'numlab-moodle-'));
  const file = join(folder, 'bank.xml');
  writeFileSync(file, moodleXml(set));
  const run = (args) => spawnSync('xmllint', [...args, file], { encoding: 'utf8' });
  return {
    check: () => run(['--noout']),
    // xmllint ends what it prints with a line feed of its own.
    text: (xpath) => run(['--xpath', 'string(' + xpath + ')']).stdout.replace(/\n$/, ''),
    count: (xpath) => Number(run(['--xpath', 'count(' + xpath + ')']).stdout),
    remove: () => rmSync(folder, { recursive: true }),
  };
}

function withBank(set, check) {
  const read = bank(set);
  try {
    check(read);
  } finally {
    read.remove();
  }
}

const question = (number) => '/quiz/question[' + (number + 1) + ']';
const rightAnswer = (number) => question(number) + '/answer[@fraction="100"]';
const clozeFields = /\{1:NUMERICAL:=([^:}]*):([^}]*)\}/g;

test('tolerances: half a unit of the last printed digit, written out in decimals', () => {
  const cases = [
    [['0.60'], '0.005'], [['-0.402068'], '0.0000005'], [['-0.059', '961.5', '961.559'], '0.0005'],
    [['0', '279', '279'], '0.5'], [['-17'], '0.5'], [['1e-05'], '0.000005'], [['1.5e+02'], '5'],
    [['250'], '0.5'], [['-0.00'], '0.005'], [['7.'], '0.5'],
  ];
  for (const [texts, tolerance] of cases) {
    assert.equal(printedTolerance(...texts), tolerance, texts.join());
  }
  assert.equal(halfUnit(-12), '0.0000000000005');
  for (const refused of ['', 'none', '1,5', 'inf', '-nan', '.', '1e', '0x10']) {
    assert.throws(() => printedTolerance(refused), /nie jest liczbą/, refused);
  }
});

test('every bank is well-formed, hostile name or not, one category named after the set', (t) => {
  if (xmllintMissing) return t.skip(xmllintMissing);
  for (const set of sets) {
    for (const name of [set.name, hostileName]) {
      withBank({ ...set, name }, (read) => {
        const checked = read.check();
        assert.equal(checked.status, 0, set.program + ': ' + checked.stderr);
        assert.equal(read.count('/quiz/question[@type="category"]'), 1);
        assert.equal(read.text(question(0) + '/category/text'),
          '$course$/top/' + name.replaceAll('/', '//'));
        assert.equal(read.text(question(1) + '/name/text'), name + ' – wariant 1');
      });
    }
  }
});

// Moodle reads "//" as a slash in a name, and a "/" at either end of it as a level's edge:
// there its own export pads the name with a space.
test('a category named with slashes: doubled, and padded at either end', (t) => {
  if (xmllintMissing) return t.skip(xmllintMissing);
  const cases = [['/grupa', ' //grupa'], ['grupa/', 'grupa// '], ['/', ' // '],
    ['a/b', 'a//b'], ['a', 'a']];
  for (const [name, category] of cases) {
    withBank({ ...unitroundSet, name }, (read) => {
      assert.equal(read.text(question(0) + '/category/text'), '$course$/top/' + category, name);
    });
  }
});

test('peakseek: the point printed, to half a unit of its sixth digit; none a choice', (t) => {
  if (xmllintMissing) return t.skip(xmllintMissing);
  withBank(peakseekSet, (read) => {
    assert.equal(read.count('/quiz/question'), 1 + peakseekSet.variants.length);
    const numerical = [[1, '-0.402068', '0.0000005'], [2, '0.730666', '0.0000005'],
      [4, '1.0921', '0.000005']];
    for (const [index, expected, tolerance] of numerical) {
      assert.equal(read.text(question(index) + '/@type'), 'numerical');
      assert.equal(read.text(rightAnswer(index) + '/text'), expected);
      assert.equal(read.text(rightAnswer(index) + '/tolerance'), tolerance);
      assert.ok(!read.text(question(index) + '/questiontext/text').includes(expected));
    }
    assert.equal(read.text(question(3) + '/@type'), 'multichoice');
    assert.equal(read.text(rightAnswer(3) + '/text'), noExtremum);
    assert.equal(read.count(question(3) + '/answer'), 2);
  });
});

test('sumorder: the difference printed, to half a thousandth, equal sums\' 0 too', (t) => {
  if (xmllintMissing) return t.skip(xmllintMissing);
  withBank(sumorderSet, (read) => {
    for (const [index, tolerance] of [[1, '0.0005'], [2, '0.0005']]) {
      const variant = sumorderSet.variants[index - 1];
      assert.equal(read.text(rightAnswer(index) + '/text'), variant.result.difference);
      assert.equal(read.text(rightAnswer(index) + '/tolerance'), tolerance);
      const asked = read.text(question(index) + '/questiontext/text');
      for (const number of variant.inputs.sumorder.numbers) {
        assert.ok(asked.includes(number), number);
      }
    }
    assert.ok(!read.text(question(1) + '/questiontext/text').includes('-0.059'));
  });
});

const choiceField = /\{(\d+):MULTICHOICE:([^}]*)\}/g;

// A singular matrix and an invertible one ask alike: the same kind, the same text around the
// tables, the same two choices in the same order; only the marked choice and the fields differ.
test('gaussinv: one Cloze for every variant, an inverse or not, the kind telling nothing',
  (t) => {
    if (xmllintMissing) return t.skip(xmllintMissing);
    withBank({ ...gaussinvSet, name: hostileName }, (read) => {
      const skeletons = new Set();
      for (const [index, variant] of gaussinvSet.variants.entries()) {
        const { singular, input, inverse } = variant.result;
        const n = input.length;
        const asked = read.text(question(index + 1) + '/questiontext/text');
        assert.equal(read.text(question(index + 1) + '/@type'), 'cloze');
        const choices = [...asked.matchAll(choiceField)];
        assert.equal(choices.length, 1);
        assert.equal(choices[0][1], String(n * n), 'the choice weighs as all the elements');
        assert.deepEqual(choices[0][2].split('~'), singular
          ? ['ma macierz odwrotną', '=' + noInverse] : ['=ma macierz odwrotną', noInverse]);
        const fields = [...asked.matchAll(clozeFields)];
        const expected = singular ? Array(n * n).fill('0.00') : inverse.flat();
        assert.deepEqual(fields.map((field) => field[1]), expected, 'row by row');
        assert.ok(fields.every((field) => field[2] === '0.005'));
        // The inverse only in the fields, the input in a table of its own.
        const outside = asked.replace(clozeFields, '').replace(choiceField, '');
        const inputCells = new Set(input.flat());
        for (const cell of inverse?.flat() ?? []) {
          assert.ok(inputCells.has(cell) || !outside.includes(cell), cell);
        }
        assert.equal((outside.match(/<td>/g) ?? []).length, n * n * 2);
        assert.ok(input.flat().every((cell) => outside.includes('<td>' + cell + '</td>')));
        skeletons.add(outside.replace(/<table.*?<\/table>/g, 'TABLE'));
      }
      assert.equal(skeletons.size, 1, [...skeletons].join('\n'));
    });
  });

test('text from the set never becomes markup or a Cloze field', (t) => {
  if (xmllintMissing) return t.skip(xmllintMissing);
  const hostileCell = '<i>{1:SHORTANSWER:=x}</i>]]>';
  const variant = gaussinvSet.variants[0];
  const set = {
    ...gaussinvSet, name: hostileName, seed: hostileName, link: '?seed=' + hostileName,
    variants: [{ ...variant, result: { ...variant.result, input: [[hostileCell, '1.00', '0.00'],
      ...variant.result.input.slice(1)] } }],
  };
  withBank(set, (read) => {
    assert.equal(read.check().status, 0);
    const asked = read.text(question(1) + '/questiontext/text');
    assert.equal([...asked.matchAll(/\{1:/g)].length, 9);
    assert.ok(asked.includes('<td>&lt;i&gt;&#123;1:SHORTANSWER:=x&#125;&lt;/i&gt;]]&gt;</td>'));
    assert.ok(!read.text(question(0) + '/info/text').includes('<b>'));
  });
});

test('characters XML cannot hold are left out of names, seeds and cells', (t) => {
  if (xmllintMissing) return t.skip(xmllintMissing);
  const controls = '\x01\x1b[31m\x7f\ufffe\ud800';
  const variant = sumorderSet.variants[0];
  const numbers = ['0.1234' + controls, ...variant.inputs.sumorder.numbers.slice(1)];
  const set = { ...sumorderSet, name: 'Sumy' + controls, seed: controls, link: controls,
    variants: [{ ...variant, inputs: { sumorder: { numbers } } }] };
  withBank(set, (read) => {
    const checked = read.check();
    assert.equal(checked.status, 0, checked.stderr);
    assert.equal(read.text(question(0) + '/category/text'), '$course$/top/Sumy[31m\x7f');
    assert.match(read.text(question(1) + '/questiontext/text'), /0\.1234\[31m\x7f \(/);
  });
});

test('CDATA holds "]]>" split across two sections', (t) => {
  if (xmllintMissing) return t.skip(xmllintMissing);
  const folder = mkdtempSync(join(tmpdir(), 'numlab-cdata-'));
  const file = join(folder, 'cdata.xml');
  const text = 'a]]>b]]]]>c<&>';
  writeFileSync(file, '<t>' + cdata(text) + '</t>');
  const read = spawnSync('xmllint', ['--xpath', 'string(/t)', file], { encoding: 'utf8' });
  rmSync(folder, { recursive: true });
  assert.equal(read.stdout, text + '\n');
});

// "10e-17" is 10 · 10^-17 = 10^-16: the power of ten epsilon, 2.2 · 10^-16, rounds to.
test('unitround: one fixed question, whatever the count: K of epsilon = 10^K', (t) => {
  if (xmllintMissing) return t.skip(xmllintMissing);
  withBank(unitroundSet, (read) => {
    assert.equal(read.count('/quiz/question'), 2);
    assert.equal(read.text(rightAnswer(1) + '/text'), String(Math.round(Math.log10(2 ** -52))));
    assert.equal(read.text(rightAnswer(1) + '/tolerance'), '0.5');
    const asked = read.text(question(1) + '/questiontext/text');
    assert.ok(!/16|17/.test(asked), asked);
    assert.ok(!asked.includes('czyli 10^K'), asked);
  });
});

// Every numerical answer against the answer a common slip gives, a unit of the answer's last
// place away: Moodle accepts what lies within the tolerance, ends included, so the tolerance
// must stay below that gap. [set, question, answer, the slip]
const slips = [
  [peakseekSet, 1, '-0.402068', '-0.402067'],
  // Equal sums: 0 against the nearest unequal difference, one thousandth.
  [sumorderSet, 2, '0', '0.001'],
  [sumorderSet, 1, '-0.059', '-0.058'],
  // 10e-17 read as 10^-17.
  [unitroundSet, 1, '-16', '-17'],
];

test('no tolerance reaches the answer a common slip gives', (t) => {
  if (xmllintMissing) return t.skip(xmllintMissing);
  // Every value here is a whole number of ten-millionths.
  const units = (text) => BigInt(Math.round(Number(text) * 1e7));
  for (const [set, index, answer, slip] of slips) {
    withBank(set, (read) => {
      assert.equal(read.text(rightAnswer(index) + '/text'), answer, set.program);
      const tolerance = units(read.text(rightAnswer(index) + '/tolerance'));
      const gap = units(answer) - units(slip);
      assert.ok(tolerance < (gap < 0n ? -gap : gap), set.program + ': ' + tolerance);
    });
  }
});

test('a value Moodle could not read as a number stops the bank, never becomes an answer', () => {
  const [first] = sumorderSet.variants;
  const variant = { ...first, result: { ...first.result, difference: 'inf' } };
  assert.throws(() => moodleXml({ ...sumorderSet, variants: [variant] }),
    /„inf” nie jest liczbą/);
  assert.throws(() => moodleXml({ ...sumorderSet, program: 'x' }), /Nieznany program/);
});

// The question states how many places each step keeps, so the hand's exact chopping (the
// test's own) reaches the key within the tolerance; a variant the teacher took where the
// program's binary chopping departs says where, as the key does.
test('sumorder: the question\'s rules lead the hand to the key\'s difference', (t) => {
  if (xmllintMissing) return t.skip(xmllintMissing);
  const departure = 'suma od ostatniej do pierwszej, krok 3: program zachował 261.459, ' +
    'obcinanie dziesiętne daje 261.46';
  const marked = { number: 3, answers: '0.17\n2.88\n14.68\n243.98\n',
    inputs: { sumorder: { numbers: ['0.17', '2.88', '14.68', '243.98'] } },
    result: { first_to_last: '261.7', last_to_first: '261.629', difference: '0.071' },
    departure };
  withBank({ ...sumorderSet, variants: [...sumorderSet.variants, marked] }, (read) => {
    for (const index of [1, 2]) {
      const asked = read.text(question(index) + '/questiontext/text');
      assert.match(asked, new RegExp('pierwszą liczbę obetnij do 3 miejsc po kropce, po ' +
        'dodaniu drugiej zachowaj 3 miejsca, po dodaniu trzeciej 2, po dodaniu czwartej 1'));
      assert.match(asked, new RegExp('czwartą liczbę obetnij do 1 miejsca, po dodaniu trzeciej ' +
        'zachowaj 2 miejsca, po dodaniu drugiej 3, po dodaniu pierwszej 3'));
      const hand = handSums(sumorderSet.variants[index - 1].inputs.sumorder.numbers).difference;
      const answer = decimalUnits(read.text(rightAnswer(index) + '/text'));
      const tolerance = decimalUnits(read.text(rightAnswer(index) + '/tolerance'));
      assert.ok(hand - answer <= tolerance && answer - hand <= tolerance, `variant ${index}`);
      assert.ok(!asked.includes('program zachował'));
    }
    assert.ok(read.text(question(3) + '/questiontext/text').includes(departure));
  });
});
