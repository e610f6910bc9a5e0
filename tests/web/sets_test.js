// The teacher's set page (sets.html) against the Linux programs: a set made in the page must be
// the set that the same generator makes when the Linux programs judge the candidates (so the
// same seed gives the same key, byte for byte, in every engine), and every variant's key row
// must be what the Linux program shows for that variant's answers typed at a pseudo-terminal.
// Links that must make nothing, markup in a link, and the save buttons' state are checked too.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { pathToFileURL } = require('node:url');
const web = require('./support.js');
const { printedSheets } = require('./cards_print.js');
const { serve } = require('../../tools/web_serve.js');

const site = process.env.NUMLAB_SITE;
const webFolder = path.join(__dirname, '..', '..', 'web');
const setWait = 300000;
let generate;
let setkey;
let exact;
let browser;

before(async () => {
  generate = await import(pathToFileURL(path.join(webFolder, 'generate.js')));
  setkey = await import(pathToFileURL(path.join(webFolder, 'setkey.js')));
  exact = await import(pathToFileURL(path.join(__dirname, 'unit', 'set-standins.mjs')));
  browser = await web.launchBrowser();
});
after(async () => {
  await browser.close();
});

const setUrl = (page, query) => 'file://' + path.join(site, page) + '?' + query;

// Chromium never reports the load of a file: address a megabyte long (its navigation times out
// with the page loaded), so there the wait is for the set page itself; Firefox and WebDriver
// report it. A link to the main page is forwarded to the set page, and a wait that the
// forwarding cuts short (Firefox and WebKit end it with the page it was in) is begun again.
async function openSetPage(query, page = 'sets.html') {
  const tab = await browser.newPage();
  const navigation = tab.goto(setUrl(page, query), { waitUntil: 'domcontentloaded' });
  if (web.engine === 'chromium') navigation.catch(() => {});
  else await navigation;
  for (let attempt = 1; ; attempt++) {
    try {
      await tab.waitForFunction(() => window.location.pathname.endsWith('/sets.html') &&
        document.readyState !== 'loading', { timeout: setWait, polling: 50 });
      return tab;
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
}

// Waits until the page has made its set or said why not: { made, notes }.
async function outcome(tab) {
  const handle = await tab.waitForFunction(() => {
    if (window.numlabSet) return { made: true, notes: '' };
    const notes = document.getElementById('set-notes');
    return notes && !notes.hidden ? { made: false, notes: notes.textContent } : false;
  }, { timeout: setWait, polling: 50 });
  return handle.jsonValue();
}

const saveIds = ['save-key', 'save-key-pl', 'save-moodle'];
const saveButtonsState = (tab) => tab.evaluate((ids) => ({
  made: window.numlabSet !== undefined,
  disabled: ids.map((id) => document.getElementById(id).disabled),
}), saveIds);
const allDisabled = saveIds.map(() => true);

async function savedKey(tab, id, name, extension = '.csv') {
  await web.keepDownloads(tab);
  await tab.click('#' + id);
  return (await web.downloaded(tab, name + extension)).toString('utf8');
}

// sumorder's steps as the Linux build of its arithmetic keeps them (native_steps), in the
// layout the program hands them to the page in (sumorder/chop_steps_page.cpp), of which the
// generator reads each step's scale and the units it kept: 3, 3, 2, 1 places forward, 1, 2, 3,
// 3 back.
function linuxSumorderSteps(answers) {
  const places = [[3, 3, 2, 1], [1, 2, 3, 3]];
  const run = spawnSync(process.env.NUMLAB_NATIVE_STEPS, ['sumorder'],
    { input: answers.replace(/\n/g, ' '), encoding: 'utf8' });
  const rows = run.stdout.trim().split(/\r?\n/).slice(1).map((row) => row.split(','));
  const steps = rows.flatMap(([order, step, added, kept]) => {
    const scale = 10 ** places[order - 1][step - 1];
    return [Number(added), scale, 0, Math.round(Number(kept) * scale), Number(kept), 0];
  });
  return [0, 0, 0, ...steps];
}

// The set as the generator makes it when the Linux programs (answers on a pipe) judge the
// candidates, sumorder with its steps as the page's program hands them over.
function linuxSet(query) {
  const { request } = generate.readSetLink(query);
  return generate.buildSet(request, (program, answers) => {
    const printed = web.runScripted(program, answers).output;
    return program === 'sumorder'
      ? { printed, handed: { 'sumorder-steps': linuxSumorderSteps(answers) } } : printed;
  });
}

const {
  startPrompt, accuracyPrompt, peakseekClosing, sumorderPrompts, sumorderClosing, dimensionPrompt,
} = web.texts;
const line = (wait, text) => ({ wait, input: [text + '\r'] });

// A variant's answers typed at the Linux program's prompts, one by one, then the closing key.
function variantSteps(program, variant) {
  const answers = variant.answers.split('\n').slice(0, -1);
  if (program === 'peakseek') {
    return [line(startPrompt, answers[0]), line(accuracyPrompt, answers[1]),
      { wait: peakseekClosing, input: ['x'], key: true }];
  }
  if (program === 'sumorder') {
    return [...answers.map((answer, i) => line(sumorderPrompts[i], answer)),
      { wait: sumorderClosing, input: ['x'], key: true }];
  }
  if (program === 'unitround') return [{ wait: web.texts.unitroundScreen, input: ['x'], key: true }];
  const n = Number(answers[0]);
  const elements = answers.slice(1).map((answer, k) =>
    line(`a${Math.floor(k / n) + 1} ${(k % n) + 1} = `, answer));
  const last = variant.result.singular ? 'odwrotnej' : 'Macierz odwrotna';
  return [line(dimensionPrompt, answers[0]), ...elements,
    { wait: last, input: ['x'], key: true }];
}

// [name, link, what the saved files' names carry]: each program; gaussinv with and without
// short decimals, with singular variants and with one-decimal entries.
const sets = [
  ['peakseek', 'set=peakseek&count=6&seed=lab%201&accuracy=6&from=-1&to=1', 'peakseek-lab-1'],
  ['sumorder with equal sums', 'set=sumorder&count=6&seed=%C5%BC%C3%B3%C5%82w&decimals=3&equal=20',
    'sumorder-żółw'],
  ['gaussinv short with singular',
    'set=gaussinv&count=4&seed=S&dimension=3&short=1&singular=50&site=https%3A%2F%2Flab.example.org%2Fnumlab%2F',
    'gaussinv-S'],
  ['gaussinv not short, one decimal',
    'set=gaussinv&count=3&seed=T&dimension=3&decimal=1&from=-2&to=2&name=Grupa%20B%2F2',
    'gaussinv-Grupa-B-2-T'],
  ['unitround', 'set=unitround&count=1&seed=u', 'unitround-u'],
];

// The cards' links of the set with a site, written out: the first two variants singular.
const expectedCardLinks = {
  'gaussinv short with singular': [
    '3%0A-1%0A3%0A1%0A1%0A-2%0A0%0A-1%0A3%0A1%0A', '3%0A1%0A1%0A0%0A-1%0A0%0A-1%0A-1%0A0%0A-1%0A',
    '3%0A1%0A-1%0A3%0A1%0A0%0A-1%0A0%0A1%0A-2%0A', '3%0A0%0A5%0A0%0A0%0A5%0A2%0A1%0A-5%0A-2%0A',
  ].map((answers) =>
    'https://lab.example.org/numlab/index.html?program=gaussinv&answers=' + answers),
};

// A variant's values in the key on the page, in reading order: its inputs, its matrices row
// by row (the sets' matrices are not symmetric: a grid drawn transposed shows), its results.
// unitround's 10eN is 10 · 10^N.
const keyCells = (program, { inputs, result }) => ({
  peakseek: () => [inputs.peakseek.start, `10^(-${inputs.peakseek.accuracy})`, result.rows,
    result.point === 'none' ? 'nie znaleziono' : result.point],
  sumorder: () => [...inputs.sumorder.numbers, result.first_to_last, result.last_to_first,
    result.difference],
  gaussinv: () => [...inputs.gaussinv.matrix.flat(),
    ...(result.singular ? ['brak (wyznacznik 0)'] : result.inverse.flat())],
  unitround: () => ['brak (program nie czyta danych)', result.epsilon,
    '10^' + (Number(result.epsilon.replace('10e', '')) + 1)],
})[program]();

// The Polish noun after a count: 1 wariant, 2 to 4 warianty, 5 wariantów.
const variantsWord = (count) => (count === 1 ? 'wariant'
  : [2, 3, 4].includes(count % 10) && ![12, 13, 14].includes(count % 100) ? 'warianty'
    : 'wariantów');

test('every key row is what the Linux program shows for the variant\'s answers', async () => {
  for (const [name, query, files] of sets) {
    const tab = await openSetPage(query);
    const early = await saveButtonsState(tab);
    if (!early.made) assert.deepEqual(early.disabled, allDisabled, name + ': saving before done');
    assert.equal((await outcome(tab)).made, true, name);
    assert.deepEqual((await saveButtonsState(tab)).disabled, saveIds.map(() => false), name);
    const count = Number(new URLSearchParams(query).get('count'));
    assert.equal(await tab.$eval('#set-status', (status) => status.textContent),
      `Zestaw gotowy: ${count} ${variantsWord(count)}.`, name);
    const key = await savedKey(tab, 'save-key', 'set-key-' + files);
    const polish = await savedKey(tab, 'save-key-pl', 'set-key-pl-' + files);
    const shown = await tab.evaluate(() => window.numlabSet);
    const keyOnScreen = await tab.evaluate(() => [...document.querySelectorAll('.key-variant')]
      .map((block) => [block.querySelector('h4').textContent,
        ...[...block.querySelectorAll('td')].map((cell) => cell.textContent)]));
    const moodle = (await savedKey(tab, 'save-moodle', 'set-moodle-' + files, '.xml'));
    const cards = await tab.evaluate(() => [...document.querySelectorAll('#cards .card')]
      .map((card) => card.querySelector('.card-link a')?.getAttribute('href') ?? null));
    await tab.close();
    // The bank and the cards are the finished set's: a question and a card for every variant
    // (unitround's one), each card's link typing its variant's answers.
    assert.equal((moodle.match(/<question type="(?!category)/g) ?? []).length,
      shown.variants.length, name + ': Moodle questions');
    assert.deepEqual(cards, expectedCardLinks[name] ?? shown.variants.map(() => null), name + ': cards');
    assert.deepEqual(keyOnScreen, shown.variants.map((variant) =>
      [`Wariant ${variant.number}`, ...keyCells(shown.program, variant)]), name + ': the key');
    const reference = await linuxSet(query);
    assert.equal(key, setkey.keyCsv(reference), name + ': set-key');
    assert.equal(polish, setkey.keyPolishCsv(reference), name + ': set-key-pl');
    for (const variant of shown.variants) {
      const linux = web.runOnLinux(shown.program, variantSteps(shown.program, variant));
      const screen = setkey.parseResult(shown.program, linux.screen.text);
      assert.deepEqual(screen?.result, variant.result,
        `${name}: variant ${variant.number}, Linux screen:\n${linux.screen.text}`);
    }
  }
});

// [link, the note expected]: nothing made, nothing run, nothing to save.
const refused = [
  ['set=gaussinv&count=201&seed=a', /Liczba wariantów \(count=\).*„201”/],
  ['set=sumorder&count=abc&seed=a', /„abc”/],
  ['set=gaussinv&count=3&seed=a&dimension=36&singular=80', /„36”.*„80”/],
  ['set=sumorder&count=3&seed=', /Ziarno \(seed=\) nie może być puste/],
  // Just under a megabyte: Firefox refuses to open an address longer than 1 MiB at all.
  ['set=peakseek&count=3&seed=' + 'x'.repeat(1024 * 1024 - 512), /najwyżej 200 znaków/],
  ['set=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E&count=3&seed=a', /„<img src=x onerror=alert\(1\)>”/],
];

test('links that cannot be met or are hostile make nothing and say why', async () => {
  for (const [query, note] of refused) {
    const tab = await openSetPage(query);
    const result = await outcome(tab);
    assert.equal(result.made, false, query.slice(0, 60));
    assert.match(result.notes, note, query.slice(0, 60));
    const state = await tab.evaluate((ids) => ({
      images: document.querySelectorAll('img').length,
      programs: document.querySelectorAll('script[src*="programs/"]').length,
      cards: document.querySelectorAll('.card').length,
      disabled: ids.map((id) => document.getElementById(id).disabled),
    }), saveIds);
    assert.deepEqual(state, { images: 0, programs: 0, cards: 0, disabled: allDisabled },
      query.slice(0, 60));
    await tab.close();
  }
});

test('markup in a seed and a name is text, and the main page forwards a set\'s link', async () => {
  const markup = '<img src=x onerror="window.numlabHacked=1"><b>x</b>';
  const query = new URLSearchParams({ set: 'sumorder', count: '2', seed: markup, name: markup });
  const tab = await openSetPage(query.toString(), 'index.html');
  assert.equal((await outcome(tab)).made, true);
  const page = await tab.evaluate(() => ({
    path: window.location.pathname.split('/').pop(),
    heading: document.getElementById('set-heading').textContent,
    elements: document.querySelectorAll('main img, main b').length,
    hacked: window.numlabHacked === 1,
    seed: window.numlabSet.seed,
    seedField: document.getElementById('set-seed').value,
  }));
  assert.deepEqual(page, { path: 'sets.html', heading: markup, elements: 0, hacked: false,
    seed: markup, seedField: markup });
  const reference = await linuxSet(query.toString());
  assert.deepEqual(await tab.evaluate(() => window.numlabSet), reference);
  await tab.close();
});

// 200 variants of a 6 x 6 matrix, the largest set, in Chromium only: the engines' arithmetic is
// the WebAssembly's own, which the smaller sets above check in every engine.
test('200 variants of a 6 x 6 gaussinv set equal the Linux programs\' set',
  { skip: web.engine !== 'chromium' && 'Chromium only' }, async () => {
    const query = 'set=gaussinv&count=200&seed=big&dimension=6&short=1&singular=10';
    const tab = await openSetPage(query);
    assert.equal((await outcome(tab)).made, true);
    const key = await savedKey(tab, 'save-key', 'set-key-gaussinv-big');
    const progress = await tab.evaluate(() => {
      const bar = document.getElementById('set-progress');
      return [bar.value, bar.max, document.getElementById('set-status').textContent];
    });
    await tab.close();
    assert.deepEqual(progress, [200, 200, 'Zestaw gotowy: 200 wariantów.']);
    const reference = await linuxSet(query);
    assert.equal(key, setkey.keyCsv(reference));
    const singular = reference.variants.filter((variant) => variant.result.singular).length;
    assert.ok(Math.abs(singular - 20) <= 1, `${singular} singular`);
  });

// The key printed for a teacher: 25 variants of 3 x 3 (a class) on a few sheets, each variant
// once. The cards are left out of this print. Chromium only: it prints to PDF through its
// protocol.
test('a key of 25 variants of 3 x 3 prints on three sheets at most',
  { skip: web.engine !== 'chromium' && 'Chromium prints to PDF through its protocol' },
  async () => {
    const tab = await openSetPage(
      'set=gaussinv&count=25&seed=paper&dimension=3&short=1&singular=8');
    assert.equal((await outcome(tab)).made, true);
    const set = await tab.evaluate(() => {
      document.getElementById('set-cards').hidden = true;
      return window.numlabSet;
    });
    const sheets = (await web.printedText(tab)).split('\f').filter((text) => text.trim() !== '');
    await tab.close();
    assert.ok(sheets.length <= 3, sheets.length + ' sheets');
    for (const variant of set.variants) {
      const heading = new RegExp(`Wariant ${variant.number}(?!\\d)`);
      assert.equal(sheets.filter((text) => heading.test(text)).length, 1,
        `variant ${variant.number}`);
    }
  });

// axe-core (WCAG 2.2 A and AA) on the set page before a set, with a set's key and cards, and
// with notes for a link refused.
test('axe-core finds nothing on the set page, empty, finished or refusing a link', async () => {
  for (const query of ['', 'set=gaussinv&count=2&seed=a&dimension=2&singular=50',
    'set=sumorder&count=0&seed=']) {
    const tab = await openSetPage(query);
    if (query !== '') await outcome(tab);
    const found = await web.axeViolations(tab);
    assert.deepEqual(found, [], query || 'the empty form');
    await tab.close();
  }
});

// A print button's part of the page printed alone: the browser's print dialog stood in for by
// nothing, so that the part stays chosen while the page prints to PDF.
async function printedPart(tab, button) {
  await tab.evaluate((id) => {
    window.print = () => {};
    document.getElementById(id).click();
  }, button);
  return printedSheets(tab);
}

// Served over HTTP (the programs' WebAssembly fetched apart), printed by Chromium to PDF: each
// sheet's QR codes, read by zbarimg, are exactly the cards' links, and a card's link opens the
// main page with its program started and its variant's answers typed, to the key's result.
test('served: cards and key print apart, each code is its card\'s link, a link runs its variant',
  { skip: web.engine !== 'chromium' && 'Chromium prints to PDF through its protocol' },
  async () => {
    const server = await serve({ root: site });
    try {
      const tab = await browser.newPage();
      await tab.goto(server.url + 'sets.html?set=sumorder&count=5&seed=cards&decimals=3');
      assert.equal((await outcome(tab)).made, true);
      const set = await tab.evaluate(() => window.numlabSet);
      const links = set.variants.map((variant) => server.url +
        'index.html?program=sumorder&answers=' + encodeURIComponent(variant.answers));
      const sheets = await printedPart(tab, 'print-cards');
      assert.deepEqual(sheets.flatMap((sheet) => sheet.codes).sort(), [...links].sort());
      // Five cards, four to a sheet (a sumorder card states every chopping rule), no line of the
      // key before them.
      assert.deepEqual([sheets.length, sheets.some((sheet) => /Klucz odpowiedzi/.test(sheet.text))],
        [2, false]);
      const key = await printedPart(tab, 'print-key');
      assert.deepEqual([key.flatMap((sheet) => sheet.codes), /Klucz odpowiedzi/.test(key[0].text),
        key.some((sheet) => /Karty dla studentów|Dodaj ręcznie/.test(sheet.text))],
      [[], true, false]);
      const last = set.variants.at(-1);
      await tab.goto(links.at(-1));
      await web.waitInPage(tab, sumorderClosing + last.result.difference, 0);
      await tab.close();
    } finally {
      await server.close();
    }
  });

// Every start in a thousandth-wide interval ends at the same minimum, so the second variant can
// never differ from the first: the page gives up after its bounded draws and says so. Chromium
// only: the 201 runs are the same arithmetic in every engine.
test('options that cannot be met end in a note, not a hang',
  { skip: web.engine !== 'chromium' && 'Chromium only' }, async () => {
    const tab = await openSetPage('set=peakseek&count=5&seed=a&from=0.234&to=0.235');
    const result = await outcome(tab);
    assert.equal(result.made, false);
    assert.match(result.notes, /Wariant 2: po 200 próbach.*poszerz przedział punktów startowych/);
    assert.deepEqual((await saveButtonsState(tab)).disabled, allDisabled);
    await tab.close();
  });

// The conditions over 1,000 variants of each program, as five sets of 200, judged on the
// printed results the page kept, with the test's own exact arithmetic where there is any:
// peakseek found an extremum within 12 table rows and never at the point of the variant
// before; sumorder's printed sums and difference are the hand's exact chopping, equal sums a
// difference of exactly 0, within one variant of the share; gaussinv's matrices invertible
// exactly unless reported singular, and singular exactly then. Chromium only: the same
// WebAssembly in every engine.
const withinShare = (specials, share) => specials.every((_, index) => Math.abs(100 *
  specials.slice(0, index + 1).filter(Boolean).length - (index + 1) * share) <= 100);

const thousand = [
  { program: 'peakseek', query: 'accuracy=6&from=-1&to=1', check(set) {
    for (const [index, variant] of set.variants.entries()) {
      assert.notEqual(variant.result.point, 'none', `variant ${variant.number}`);
      assert.ok(Number(variant.result.rows) <= 12, `variant ${variant.number}`);
      if (index > 0) {
        assert.notEqual(variant.result.point, set.variants[index - 1].result.point);
      }
    }
  } },
  { program: 'sumorder', query: 'decimals=3&equal=10', check(set) {
    const equal = set.variants.map((variant) => {
      const hand = exact.handSums(variant.inputs.sumorder.numbers);
      const { first_to_last: forward, difference } = variant.result;
      assert.equal(exact.decimalUnits(forward), hand.forward, `variant ${variant.number}`);
      assert.equal(exact.decimalUnits(difference), hand.difference, `variant ${variant.number}`);
      return hand.difference === 0n;
    });
    assert.ok(withinShare(equal, 10));
  } },
  { program: 'gaussinv', query: 'dimension=2&short=0&singular=10', check(set) {
    const singular = set.variants.map((variant) => {
      const inverse = exact.exactInverse(exact.matrixUnits(variant.inputs.gaussinv.matrix));
      assert.equal(variant.result.singular, inverse === null, `variant ${variant.number}`);
      return inverse === null;
    });
    assert.ok(withinShare(singular, 10));
  } },
];

for (const { program, query, check } of thousand) {
  test(`1,000 ${program} variants keep the set's conditions`,
    { skip: web.engine !== 'chromium' && 'Chromium only' }, async () => {
      for (let part = 1; part <= 5; part++) {
        const tab = await openSetPage(`set=${program}&count=200&seed=thousand-${part}&${query}`);
        assert.equal((await outcome(tab)).made, true);
        const set = await tab.evaluate(() => window.numlabSet);
        await tab.close();
        assert.equal(set.variants.length, 200);
        check(set);
      }
    });
}

// A teacher checking the key on a phone (Chromium's touch emulation at 360 x 740): the page never
// scrolls sideways, the key's table scrolls in its own box, its text at 12 px or more, and its
// last column (the values) can be scrolled into that box. Chromium only: the touch screen is
// emulated through its protocol.
test('on a 360 px phone the key reads in its own box, the page never scrolling sideways',
  { skip: web.engine !== 'chromium' && 'needs a touch screen emulated: Chromium only' },
  async () => {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 360, height: 740, hasTouch: true, isMobile: true });
    await tab.goto(setUrl('sets.html', 'set=gaussinv&count=2&seed=phone&dimension=3&short=1'));
    assert.equal((await outcome(tab)).made, true);
    const shown = await tab.evaluate(() => {
      const box = document.getElementById('set-key');
      const cell = box.querySelector('tbody tr:last-child td:last-child');
      box.scrollLeft = box.scrollWidth;
      const boxEdges = box.getBoundingClientRect();
      const cellEdges = cell.getBoundingClientRect();
      return {
        pageScrolls: document.documentElement.scrollWidth > document.documentElement.clientWidth,
        boxWithinPage: boxEdges.right <= document.documentElement.clientWidth,
        fontSize: parseFloat(getComputedStyle(cell).fontSize),
        lastCellInBox: cellEdges.left >= boxEdges.left && cellEdges.right <= boxEdges.right + 1,
      };
    });
    await tab.close();
    assert.deepEqual({ ...shown, fontSize: shown.fontSize >= 12 },
      { pageScrolls: false, boxWithinPage: true, fontSize: true, lastCellInBox: true });
  });

const cardLinks = (tab) => tab.evaluate(() =>
  [...document.querySelectorAll('#cards .card-link a')].map((link) => link.href));
const siteShown = (tab) => tab.evaluate(() => ({
  form: !document.getElementById('site-form').hidden,
  warning: document.getElementById('site-warning').hidden ? null
    : document.getElementById('site-warning').textContent,
  note: document.getElementById('site-note').hidden ? null
    : document.getElementById('site-note').textContent,
  confirmed: document.getElementById('site-status').textContent,
}));

// The address typed into the site form and its button pressed, as a teacher does: the button's
// click submits the form (the browser's own checks first, where the form has them).
function giveSite(tab, address) {
  return tab.evaluate((typed) => {
    document.getElementById('set-site').value = typed;
    document.querySelector('#site-form button[type="submit"]').click();
  }, address);
}

// A set made from the form leaves its own link in the address bar, and that address makes the
// same set again (a reload, a bookmark); the site's address given in the form is checked by the
// page's own Polish note, confirmed, and carried by the link.
// The form's boxes start as a teacher most often wants them (short inverses ticked); a link
// that leaves an option out means its default, and the form then says so.
test('a link\'s set shows its own options in the form, the defaults of those left out',
  async () => {
    const tab = await openSetPage('set=gaussinv&count=2&seed=form&dimension=2');
    try {
      assert.equal((await outcome(tab)).made, true);
      const shown = await tab.evaluate(() => ({
        box: document.querySelector('input[name="short"]').checked,
        link: new URLSearchParams(window.numlabSet.link).get('short'),
      }));
      assert.deepEqual(shown, { box: false, link: '0' });
    } finally {
      await tab.close();
    }
  });

test('the address bar holds the set\'s link; the site form speaks Polish, confirms', async () => {
  const tab = await openSetPage('');
  try {
    await tab.evaluate(() => {
      document.getElementById('set-program').value = 'sumorder';
      document.getElementById('set-program').dispatchEvent(new Event('change'));
      document.getElementById('set-count').value = '2';
      document.getElementById('set-seed').value = 'reload';
      document.getElementById('make-set').click();
    });
    assert.equal((await outcome(tab)).made, true);
    const made = await tab.evaluate(() => ({ set: window.numlabSet, href: window.location.href }));
    assert.equal(new URL(made.href).search, '?' + made.set.link);
    const unaddressed = await siteShown(tab);
    assert.deepEqual({ ...unaddressed, warning: /otwarta z pliku/.test(unaddressed.warning) },
      { form: true, warning: true, note: null, confirmed: '' });
    await giveSite(tab, 'lab.example.org');
    assert.match((await siteShown(tab)).note ?? '', /To nie jest adres strony w sieci/);
    await giveSite(tab, 'https://lab.example.org/numlab/Sets.html');
    const lab = 'https://lab.example.org/numlab/';
    assert.deepEqual(await siteShown(tab), { form: true, warning: null, note: null,
      confirmed: `Linki na kartach prowadzą teraz do ${lab}.` });
    assert.deepEqual(await cardLinks(tab), made.set.variants.map((variant) =>
      lab + 'index.html?program=sumorder&answers=' + encodeURIComponent(variant.answers)));
    const address = await tab.evaluate(() => window.location.href);
    assert.equal(new URL(address).searchParams.get('site'), lab);
    await tab.goto(address);
    assert.equal((await outcome(tab)).made, true);
    assert.deepEqual(await tab.evaluate(() => window.numlabSet), made.set);
  } finally {
    // The address is remembered for every page from a folder: the other cases start without it.
    await tab.evaluate(() => window.localStorage.clear());
    await tab.close();
  }
});

// Served as the README says, on 127.0.0.1: the cards would open the teacher's own computer, and
// the page says so beside them and offers the form; a set's link with site= is obeyed.
test('served on 127.0.0.1: a warning beside the cards until a site is given', async () => {
  const server = await serve({ root: site });
  try {
    const tab = await browser.newPage();
    const query = 'sets.html?set=sumorder&count=2&seed=served';
    await tab.goto(server.url + query);
    assert.equal((await outcome(tab)).made, true);
    const shown = await siteShown(tab);
    assert.equal(shown.form, true);
    assert.match(shown.warning ?? '', /czyli do tego komputera/);
    assert.ok((await cardLinks(tab)).every((link) => link.startsWith(server.url + 'index.html?')));
    const lab = 'https://lab.example.org/numlab/';
    await tab.goto(server.url + query + '&site=' + encodeURIComponent(lab));
    assert.equal((await outcome(tab)).made, true);
    assert.equal((await siteShown(tab)).warning, null);
    const links = await cardLinks(tab);
    assert.ok(links.length === 2 && links.every((link) => link.startsWith(lab + 'index.html?')),
      links.join(' '));
    await tab.close();
  } finally {
    await server.close();
  }
});

// A set asked for while another is being made: a refused one (count=abc), then one that is
// made. The older set's variant that was running when they were asked for ends meanwhile, and
// says nothing over their status: every status after the refusal is the newer sets' own.
test('a set being made stops, its progress saying nothing once another is asked for',
  async () => {
    const tab = await openSetPage('set=gaussinv&count=200&seed=stale&dimension=2&short=0');
    await tab.waitForFunction(() => document.getElementById('set-progress').value >= 1,
      { timeout: setWait, polling: 50 });
    const refused = await tab.evaluate(() => {
      window.numlabStatuses = [];
      const status = document.getElementById('set-status');
      new MutationObserver(() => window.numlabStatuses.push(status.textContent))
        .observe(status, { childList: true, characterData: true, subtree: true });
      const running = document.getElementById('set-progress').value;
      document.getElementById('set-count').value = 'abc';
      document.getElementById('make-set').click();
      return { running, status: status.textContent };
    });
    assert.ok(refused.running < 200, 'the first set was still being made');
    assert.match(refused.status, /^Zestaw nie powstał/);
    await tab.evaluate(() => {
      document.getElementById('set-count').value = '3';
      document.getElementById('make-set').click();
    });
    assert.equal((await outcome(tab)).made, true);
    const statuses = await tab.evaluate(() => window.numlabStatuses);
    assert.deepEqual(statuses.filter((text) => / z 200\b/.test(text)), [], statuses.join(' | '));
    await tab.close();
  });
