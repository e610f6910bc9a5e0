// The step views beside the terminal: the CSV file each saves is, byte for byte, what the Linux
// build of the same arithmetic prints (native_steps), and the tables show those steps: sumorder's
// kept partial sums and the digits its chopping cut off, unitround's passes up to the one whose
// sum is 1, gaussinv's [A | I] after the step its viewer is at, on the screen, with the keys
// while the program waits, and on paper.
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
  // 100 + 2^-15 has 18 significant digits ending in 5: %.17g rounds the tie to even (…812),
  // JavaScript's toPrecision away from zero (…813).
  { name: 'a tie at the 18th digit', numbers: '0.1 1 10 100.000030517578125', difference: '0' },
  // Scaled sums below 1e-6, where the shortest text of a double turns to exponent form.
  { name: 'a number below a millionth', numbers: '0.0000000001 5 50 500', difference: '0' },
];

// The digits after the point of a number %.17g wrote, in positional form, trailing zeros
// dropped: 9.9999999999999995e-08 gives 000000099999999999999995.
function fractionDigits(text) {
  const [, whole, fraction = '', exponent = '0'] =
    /^-?(\d+)(?:\.(\d+))?(?:e([+-]\d+))?$/.exec(text);
  const point = whole.length + Number(exponent);
  const digits = point < 0 ? '0'.repeat(-point) + whole + fraction : whole + fraction;
  return digits.slice(Math.max(0, point)).replace(/0+$/, '');
}

// Decimal texts as whole units of their finest decimal place.
function sameDecimals(texts) {
  const decimals = Math.max(...texts.map((text) => (text.split('.')[1] ?? '').length));
  return texts.map((text) => BigInt(text.replace('.', '') +
    '0'.repeat(decimals - (text.split('.')[1] ?? '').length)));
}

for (const c of sumCases) {
  test(`sumorder, ${c.name}: the steps and their CSV are the Linux build's`, async () => {
    const { page } = shared;
    const text = await web.pasteRun(page, 'sumorder', c.numbers.replace(/ /g, '\n') + '\nx');
    assert.match(text, new RegExp(`${web.texts.sumorderClosing}${c.difference}$`));
    const csv = await savedCsv(page, 'sumorder-steps', 'sumorder-kroki.csv');
    assert.equal(csv, nativeCsv('sumorder', c.numbers));

    const expected = csvRows(csv);
    const cutOff = new Map();
    const scaled = csvRows(nativeCsv('sumorder-scaled', c.numbers));
    for (const order of [1, 2]) {
      const rows = await tableRows(page, `#sumorder-steps table[data-order="${order}"]`);
      const steps = expected.filter(([o]) => Number(o) === order);
      const scaledSteps = scaled.filter(([o]) => Number(o) === order);
      const scaledSums = scaledSteps.map(([, , , sum]) => sum);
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
        // The struck digits are the scaled sum's fraction as %.17g rounds it.
        assert.equal(cells[2].struck, fractionDigits(scaledSums[index]),
          `order ${order} step ${step}: ${scaledSums[index]}`);
        if (c.nothingCut) assert.deepEqual([cells[2].struck, cells[5].text], ['', '0']);
        // What the step cut off says what the struck digits say, behind the kept places.
        const places = scaledSteps[index][2].length - 1;
        assert.equal(cells[5].text,
          cells[2].struck === '' ? '0' : `0.${'0'.repeat(places)}${cells[2].struck}`,
          `order ${order} step ${step}: cut off`);
        cutOff.set(`${order},${step}`, cells[5].text);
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
    // The summary names each step's loss as its row does, its total is their exact sum, and
    // no number is in exponent form.
    for (const [order, line] of notes.filter((note) => note.startsWith('Kolejność ')).entries()) {
      for (const [, step, amount] of line.matchAll(/krok (\d): ([^,)]+)/g)) {
        assert.equal(amount, cutOff.get(`${order + 1},${step}`), line);
      }
      const rows = [1, 2, 3, 4].map((step) => cutOff.get(`${order + 1},${step}`));
      const total = /łącznie (\S+) /.exec(line)[1];
      assert.equal(sameDecimals([total, ...rows]).reduce((sum, units, index) =>
        (index === 0 ? sum + units : sum - units), 0n), 0n, line);
    }
    assert.doesNotMatch(notes.join('\n'), /\de[-+]?\d/);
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

// ---- gaussinv

function matrixInput(matrix) {
  return `${matrix.length}\n${matrix.map((row) => row.join(' ')).join('\n')}\nx`;
}

const nativeMatrix = (matrix) => `${matrix.length} ${matrix.flat().join(' ')}`;

// The benchmark's 35 x 35 matrix (tools/gaussinv_bench.sh), the largest the dialogue takes.
const largest = Array.from({ length: 35 }, (_, i) => Array.from({ length: 35 },
  (__, j) => (i === j ? 100 + i : ((i * 7 + j * 3) % 19 - 9) / 4)));

const eliminationCases = [
  { name: 'the manual\'s example', matrix: [[4, 7], [2, 6]] },
  { name: 'a zero pivot met during the elimination (a swap)',
    matrix: [[1, 1, 0], [1, 1, 1], [0, 1, 1]], operations: ['start', 'divide', 'eliminate',
      'eliminate', 'swap', 'divide', 'eliminate', 'divide', 'eliminate', 'eliminate',
      'eliminate'] },
  { name: 'the manual\'s singular matrix', matrix: [[1, 2], [2, 4]], singularStep: 3 },
  // Row 2 has its 0 under the first pivot already: its factor is −0 and step 2 adds nothing.
  { name: 'a zero already under the pivot', matrix: [[1, 2], [0, 3]], idleStep: 2 },
  // A float with a tie at the 10th digit: %.9g rounds it to even, 32000.0312.
  { name: '1 x 1 with a tie digit', matrix: [['32000.03125']], tie: '32000.0312' },
  // The first row times -1e14 overflows: -inf, then NaNs of both signs, as C prints them.
  { name: 'beyond single precision',
    matrix: [['0.0000000000001', '100000000000000'], ['100000000000000', '100000000000000']],
    nans: true },
];

// The values of each row of [A | I] after each step, replayed from the file's lines.
function matricesOfCsv(csv) {
  const states = [];
  let state = [];
  for (const [step, , , row, ...values] of csvRows(csv)) {
    if (Number(step) >= states.length) {
      if (states.length > 0) state = [...states.at(-1)];
      states.push(state);
    }
    state[Number(row) - 1] = values;
  }
  return states;
}

async function viewerState(page) {
  return page.evaluate(() => {
    const figure = document.getElementById('gaussinv-steps');
    const rows = [...figure.querySelectorAll('.matrix-scroll table.elimination tbody tr')];
    return {
      step: Number(figure.querySelector('.step-viewer').dataset.step),
      status: figure.querySelector('.step-status').textContent,
      live: figure.querySelector('.step-status').getAttribute('aria-live'),
      slider: Number(figure.querySelector('input[type="range"]').value),
      values: rows.map((row) => [...row.cells].slice(1).map((cell) => cell.lastChild.textContent)),
      changed: rows.filter((row) => row.classList.contains('changed')).map((row) =>
        [Number(row.dataset.row), row.cells[0].textContent]),
      singular: rows.filter((row) => row.classList.contains('singular')).map((row) =>
        [Number(row.dataset.row), row.cells[0].textContent]),
      pivot: [...figure.querySelectorAll('.matrix-scroll td.pivot')].map((cell) => [
        Number(cell.parentElement.dataset.row), cell.cellIndex, cell.firstChild.textContent]),
    };
  });
}

async function checkShownStep(page, states, step) {
  const state = await viewerState(page);
  assert.equal(state.step, step);
  assert.equal(state.slider, step);
  assert.deepEqual(state.values, states[step], `the matrix after step ${step}`);
  assert.match(state.status, new RegExp(`^Krok ${step} z ${states.length - 1}: `));
  return state;
}

async function runElimination(page, matrix) {
  await web.pasteRun(page, 'gaussinv', matrixInput(matrix));
  const csv = await savedCsv(page, 'gaussinv-steps', 'gaussinv-kroki.csv');
  assert.equal(csv, nativeCsv('gaussinv', nativeMatrix(matrix)));
  return csv;
}

for (const c of eliminationCases) {
  test(`gaussinv, ${c.name}: the steps, their CSV and the last step shown are the Linux build's`,
    async () => {
      const { page } = shared;
      const csv = await runElimination(page, c.matrix);
      const states = matricesOfCsv(csv);
      const lines = csvRows(csv);
      if (c.operations) {
        assert.deepEqual([...new Set(lines.map(([step, operation]) => `${step} ${operation}`))]
          .map((line) => line.split(' ')[1]), c.operations);
      }
      if (c.tie) assert.equal(lines[0][4], c.tie);
      if (c.nans) {
        const values = lines.flatMap(([, , , , ...rest]) => rest);
        for (const value of ['-inf', '-nan', 'nan', '-0']) assert.ok(values.includes(value), value);
      }
      await checkShownStep(page, states, 0);
      await page.focus('#gaussinv-steps .matrix-scroll');
      await page.keyboard.press('End');
      const end = await checkShownStep(page, states, states.length - 1);
      const singular = lines.find(([, operation]) => operation === 'singular');
      assert.equal(Boolean(singular), Boolean(c.singularStep));
      if (c.singularStep) {
        assert.equal(Number(singular[0]), c.singularStep);
        assert.equal(await page.$eval('#gaussinv-steps', (figure) => figure.dataset.singularStep),
          String(c.singularStep));
        await page.click('#gaussinv-steps button[data-go="first"]');
        for (let step = 0; step < c.singularStep; step++) {
          await page.click('#gaussinv-steps button[data-go="next"]');
        }
        const shown = await checkShownStep(page, states, c.singularStep);
        assert.match(shown.status, /osobliwa/);
        assert.deepEqual(shown.singular, [[Number(singular[3]), `${singular[3]}✕ (bez elementu ` +
          'głównego)']]);
      } else {
        assert.equal(end.singular.length, 0);
      }
      if (c.idleStep) {
        assert.equal(lines.find(([step]) => Number(step) === c.idleStep)[1], 'eliminate');
        assert.deepEqual(states[c.idleStep], states[c.idleStep - 1]);
        await page.click('#gaussinv-steps button[data-go="first"]');
        for (let step = 0; step < c.idleStep; step++) {
          await page.click('#gaussinv-steps button[data-go="next"]');
        }
        const shown = await checkShownStep(page, states, c.idleStep);
        assert.equal(shown.status, `Krok ${c.idleStep} z ${states.length - 1}: wiersz 2 ma ` +
          'już 0 w kolumnie 1: mnożnik wiersza 1 to 0, krok niczego nie zmienia.');
        assert.deepEqual(shown.changed, []);
      }
      await checkHeaders(page, '#gaussinv-steps .matrix-scroll', 2 * c.matrix.length + 1);
    });
}

// The swap case stepped through by every control: the status line, the marked rows and the
// pivot follow.
test('gaussinv: the step viewer moves by button, keyboard and slider', async () => {
  const { page } = shared;
  const matrix = eliminationCases[1].matrix;
  const states = matricesOfCsv(await runElimination(page, matrix));
  const viewer = '#gaussinv-steps';
  let state = await checkShownStep(page, states, 0);
  assert.equal(state.live, 'polite');
  assert.deepEqual([state.changed, state.pivot], [[], []]);
  await page.click(`${viewer} button[data-go="next"]`);
  state = await checkShownStep(page, states, 1);
  assert.equal(state.status, 'Krok 1 z 10: wiersz 1 ÷ 1: element główny kolumny 1 staje się 1.');
  assert.deepEqual(state.changed, [[1, '1▸ (zmieniony)']]);
  assert.deepEqual(state.pivot, [[1, 1, 'element główny: ']]);
  await page.click(`${viewer} button[data-go="next"]`);
  state = await checkShownStep(page, states, 2);
  assert.equal(state.status, 'Krok 2 z 10: wiersz 2 + (−1) × wiersz 1: zero w kolumnie 1 ' +
    '(eliminacja w dół).');
  await page.focus(`${viewer} .matrix-scroll`);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  state = await checkShownStep(page, states, 4);
  assert.equal(state.status, 'Krok 4 z 10: zamiana wierszy 2 i 3: w kolumnie 2 na przekątnej ' +
    'było dokładnie 0.');
  assert.deepEqual(state.changed.map(([row]) => row), [2, 3]);
  assert.deepEqual(state.pivot.map(([row, column]) => [row, column]), [[2, 2]]);
  await page.keyboard.press('ArrowLeft');
  await checkShownStep(page, states, 3);
  await page.keyboard.press('Home');
  await checkShownStep(page, states, 0);
  await page.keyboard.press('PageDown');
  state = await checkShownStep(page, states, 10);
  assert.match(state.status,
    /wiersz 1 \+ \(−1\) × wiersz 2: zero w kolumnie 2 \(eliminacja w górę\)/);
  await page.click(`${viewer} button[data-go="previous"]`);
  await checkShownStep(page, states, 9);
  await page.focus(`${viewer} input[type="range"]`);
  await page.keyboard.press('Home');
  await checkShownStep(page, states, 0);
  await page.keyboard.press('ArrowRight');
  state = await checkShownStep(page, states, 1);
  await page.keyboard.press('End');
  await checkShownStep(page, states, 10);
  await page.click(`${viewer} button[data-go="first"]`);
  await checkShownStep(page, states, 0);
  await page.click(`${viewer} button[data-go="last"]`);
  await checkShownStep(page, states, 10);
});

test('gaussinv, 35 x 35: the file is the Linux build\'s and any step is shown', async () => {
  const { page } = shared;
  const states = matricesOfCsv(await runElimination(page, largest));
  const last = states.length - 1;
  assert.equal(last, 35 + 35 * 34);
  assert.equal(await page.$eval('#gaussinv-steps', (figure) => figure.dataset.steps),
    String(last));
  await page.focus('#gaussinv-steps .matrix-scroll');
  await page.keyboard.press('End');
  await checkShownStep(page, states, last);
  await page.keyboard.press('PageUp');
  await checkShownStep(page, states, last - 10);
  // The slider's own keys, then a step picked in the middle of a snapshot's span.
  await page.focus('#gaussinv-steps input[type="range"]');
  await page.keyboard.press('Home');
  await checkShownStep(page, states, 0);
  await page.keyboard.press('ArrowRight');
  const state = await checkShownStep(page, states, 1);
  assert.match(state.status, /wiersz 1 ÷ 100:/);
  await page.click('#gaussinv-steps button[data-go="last"]');
  await checkShownStep(page, states, last);
});

// At the closing key wait the program takes the next key the terminal gets: the viewer's
// buttons keep the focus, so the arrow its help names moves the viewer, not the program.
test('gaussinv at its key wait: "Następny", then → steps the viewer, the program still waits',
  async () => {
    const { page } = shared;
    const matrix = [[4, 7], [2, 6]];
    const states = matricesOfCsv(nativeCsv('gaussinv', nativeMatrix(matrix)));
    await web.startProgram(page, 'gaussinv');
    await web.waitInPage(page, web.texts.dimensionPrompt, 0);
    await page.evaluate((text) => terminal.paste(text), matrixInput(matrix).replace(/x$/, ''));
    await page.waitForFunction(() => document.getElementById('running').textContent
      .includes('czeka') && document.getElementById('gaussinv-steps') !== null,
    { timeout: 60000, polling: 20 });
    await page.click('#gaussinv-steps button[data-go="next"]');
    await checkShownStep(page, states, 1);
    await page.keyboard.press('ArrowRight');
    await checkShownStep(page, states, 2);
    assert.equal(await page.$eval('#exit-status', (element) => element.textContent), '');
    assert.match(await page.$eval('#running', (element) => element.textContent), /czeka/);
    await page.evaluate(() => terminal.focus());
    await page.keyboard.press('Enter');
    assert.equal(await web.exitStatus(page), '1');
  });

// On paper the viewer's matrix is cut into narrower tables, one under another: every element of
// [A | I] after the step shown is on the page, the right half (the inverse) too.
const chromiumPrint = web.engine === 'chromium' ? {} :
  { skip: 'prints to PDF through Chromium\'s protocol' };

// The printed tables' elements: a header line "Wiersz" and column numbers, then rows led by
// their number. Blanks are single blanks: the PDF's layout spaces the columns its own way.
function printedElements(text) {
  const elements = new Map();
  let columns = null;
  for (const line of text.split(/[\n\f]/).map((row) => row.replace(/\s+/g, ' ').trim())) {
    const header = /^Wiersz((?: \d+)+)$/.exec(line);
    const row = /^(\d+) (.*)$/.exec(line);
    if (header) {
      columns = header[1].trim().split(' ');
    } else if (columns && row && row[2].split(' ').length === columns.length) {
      row[2].split(' ').forEach((value, k) => elements.set(`${row[1]},${columns[k]}`, value));
    } else {
      columns = null;
    }
  }
  return elements;
}

test('gaussinv, 12 x 12: the printed step view holds the whole of [A | I]', chromiumPrint,
  async () => {
    const { page } = shared;
    const n = 12;
    const matrix = Array.from({ length: n }, (_, i) => Array.from({ length: n },
      (__, j) => String(((i * n + j) * 37) % 97 + 1)));
    const states = matricesOfCsv(await runElimination(page, matrix));
    await page.click('#gaussinv-steps button[data-go="last"]');
    const last = states.length - 1;
    await checkShownStep(page, states, last);
    const elements = printedElements(await web.printedText(page));
    const missing = [];
    states[last].forEach((values, i) => values.forEach((value, k) => {
      if (elements.get(`${i + 1},${k + 1}`) !== value) missing.push(`(${i + 1}, ${k + 1}) ${value}`);
    }));
    assert.deepEqual(missing, []);
  });

// A small elimination prints whole: every step's words and its [A | I] in one table each, the
// page's heading saying so, and none of the viewer's keys or its single on-screen step.
test('gaussinv, 4 x 4: the print holds every step, each [A | I] in one table', chromiumPrint,
  async () => {
    const { page } = shared;
    const matrix = [[4, 1, 0, 2], [1, 5, 1, 0], [0, 2, 6, 1], [1, 0, 1, 3]];
    const states = matricesOfCsv(await runElimination(page, matrix));
    const last = states.length - 1;
    const text = await web.printedText(page);
    assert.match(text, new RegExp(`Na wydruku wszystkie kroki eliminacji, od 0 do ${last}\\.`));
    assert.doesNotMatch(text, /PageUp|Klawisze/);
    // What follows each step's words, up to the next step's.
    const parts = text.split(new RegExp(`^\\s*Krok (\\d+) z ${last}: `, 'm')).slice(1);
    assert.deepEqual(parts.filter((_, index) => index % 2 === 0).map(Number),
      states.map((_, step) => step));
    states.forEach((state, step) => {
      const part = parts[2 * step + 1];
      const lines = part.split('\n').map((line) => line.replace(/\s+/g, ' ').trim());
      assert.ok(lines.includes('Wiersz 1 2 3 4 5 6 7 8'), `step ${step} in one table`);
      const elements = printedElements(part);
      state.forEach((values, i) => values.forEach((value, k) => {
        assert.equal(elements.get(`${i + 1},${k + 1}`), value, `step ${step} (${i + 1}, ${k + 1})`);
      }));
    });
  });
