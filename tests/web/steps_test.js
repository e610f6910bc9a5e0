// The step views beside the terminal: the CSV file each saves is, byte for byte, what the Linux
// build of the same arithmetic prints (native_steps), and the tables show those steps: sumorder's
// kept partial sums and the digits its chopping cut off, unitround's passes up to the one whose
// sum is 1.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const web = require('./support.js');

const shared = web.sharedPage();

function nativeCsv(program, input = '') {
  const run = spawnSync(process.env.NUMLAB_NATIVE_STEPS, [program], { input, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

async function savedCsv(page, name, fileName) {
  await web.keepDownloads(page);
  await page.click(`button[data-export="${name}"]`);
  return (await web.downloaded(page, fileName)).toString('utf8');
}

const csvRows = (text) => text.trimEnd().split('\r\n').slice(1).map((line) => line.split(','));

// Each table's body rows as a reader sees them: the row header, then the cells.
async function tableRows(page, selector) {
  return page.$$eval(`${selector} tbody tr`, (rows) => rows.map((row) =>
    [...row.cells].map((cell) => ({ text: cell.textContent, scope: cell.scope,
      struck: [...cell.querySelectorAll('del')].map((struck) => struck.textContent).join('') }))));
}

// Every table says what it holds: a caption and a header for each column.
async function checkHeaders(page, figure, columns) {
  const tables = await page.$$eval(`${figure} table`, (found) => found.map((table) => ({
    caption: table.caption ? table.caption.textContent : '',
    scopes: [...table.tHead.querySelectorAll('th')].map((cell) => cell.scope),
  })));
  assert.ok(tables.length > 0);
  for (const table of tables) {
    assert.notEqual(table.caption, '');
    assert.deepEqual(table.scopes, Array(columns).fill('col'));
  }
}

const sumCases = [
  { name: 'the worked example', numbers: '0.1234 1.2345 12.345 123.45', difference: '0.003' },
  { name: 'nines in every place', numbers: '0.999 9.999 99.99 999.9', difference: '-0.088' },
  { name: 'a tie digit in the printed last-to-first sum', numbers: '0.125 10 100 1000',
    difference: '-0.025' },
  // The first-to-last sum's 64-bit last step lands just below 8147 and cuts off nearly 0.1.
  { name: 'orders differing by a tenth', numbers: '0.3 6.4 50.2 757.8', difference: '-0.1',
    struck: { order: 1, step: 4, digits: /^9999/ } },
  { name: 'nothing cut off', numbers: '0.5 5.5 55.5 555.5', difference: '0', nothingCut: true },
];

for (const c of sumCases) {
  test(`sumorder, ${c.name}: the steps and their CSV are the Linux build's`, async () => {
    const { page } = shared;
    const text = await web.pasteRun(page, 'sumorder', c.numbers.replace(/ /g, '\n') + '\nx');
    assert.match(text, new RegExp(`${web.texts.sumorderClosing}${c.difference}$`));
    const csv = await savedCsv(page, 'sumorder-steps', 'sumorder-kroki.csv');
    assert.equal(csv, nativeCsv('sumorder', c.numbers));

    const expected = csvRows(csv);
    for (const order of [1, 2]) {
      const rows = await tableRows(page, `#sumorder-steps table[data-order="${order}"]`);
      const steps = expected.filter(([o]) => Number(o) === order);
      assert.equal(rows.length, steps.length);
      rows.forEach((cells, index) => {
        const [, step, added, kept] = steps[index];
        assert.equal(cells[0].scope, 'row');
        assert.equal(cells[0].text, step);
        assert.equal(Number(cells[1].text.replace(/^\+ /, '').split(' ')[0]), Number(added));
        assert.equal(Number(cells[4].text), Number(kept), `order ${order} step ${step}`);
        // The scaled sum's digits are the kept ones, then the struck ones.
        assert.equal(Number(cells[2].text.slice(0, cells[2].text.length - cells[2].struck.length)),
          Number(kept));
        if (c.nothingCut) assert.deepEqual([cells[2].struck, cells[5].text], ['', '0']);
      });
    }
    const printedSums = [...text.matchAll(/do (?:ostatniej|pierwszej) to: (\S+)/g)]
      .map(([, sum]) => Number(sum));
    const lastKept = [1, 2].map((order) => Number(expected.filter(([o]) => Number(o) === order)
      .at(-1)[3]));
    // Six significant digits, ties to even: 1110.125 is printed 1110.12.
    printedSums.forEach((printed, index) => {
      const halfDigit = 0.5 * 10 ** (Math.floor(Math.log10(lastKept[index])) - 5);
      assert.ok(Math.abs(printed - lastKept[index]) <= halfDigit * (1 + 1e-9),
        `printed ${printed}, kept ${lastKept[index]}`);
    });
    if (c.struck) {
      const rows = await tableRows(page, `#sumorder-steps table[data-order="${c.struck.order}"]`);
      assert.match(rows[c.struck.step - 1][2].struck, c.struck.digits);
    }
    const notes = await page.$$eval('#sumorder-steps .picture-note', (lines) =>
      lines.map((line) => line.textContent));
    const traced = notes.find((line) => line.startsWith('Błąd kolejności'));
    assert.match(traced, new RegExp(`= ${c.difference}\\.$`));
    if (c.nothingCut) assert.match(notes.join('\n'), /żaden krok nic nie obciął/);
    await checkHeaders(page, '#sumorder-steps', 6);
  });
}

test('unitround: the passes and their CSV are the Linux build\'s', async () => {
  const { page } = shared;
  // A key typed before the key wait would stay in the input the program never reads.
  await web.startProgram(page, 'unitround');
  await web.waitInPage(page, web.texts.unitroundScreen, 0);
  await page.keyboard.press('Enter');
  assert.equal(await web.exitStatus(page), '13');
  const csv = await savedCsv(page, 'unitround-steps', 'unitround-proby.csv');
  assert.equal(csv, nativeCsv('unitround'));

  const expected = csvRows(csv);
  const rows = await tableRows(page, '#unitround-steps');
  assert.equal(rows.length, expected.length);
  assert.equal(rows.length, 16);
  rows.forEach((cells, index) => {
    const [k, quotient, sum, equalsOne] = expected[index];
    assert.deepEqual(cells.map((cell) => cell.text),
      [k, quotient, sum, equalsOne === '1' ? 'tak' : 'nie']);
  });
  assert.equal(rows.filter((cells) => cells[3].text === 'tak').length, 1);
  const facts = await page.$eval('#unitround-steps .binary-facts', (list) => list.textContent);
  assert.match(facts, /2\^−52/);
  assert.match(facts, /2\^−53/);
  assert.match(facts, /do najbliższej/);
  await checkHeaders(page, '#unitround-steps', 4);
});
