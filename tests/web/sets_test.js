// The teacher's set page (sets.html) against the Linux programs: a set made in the page must be
// the set that the same generator makes when the Linux programs judge the candidates (so the
// same seed gives the same key, byte for byte, in every engine), and every variant's key row
// must be what the Linux program shows for that variant's answers typed at a pseudo-terminal.
// Links that must make nothing, markup in a link, and the save buttons' state are checked too.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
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

// The set as the generator makes it when the Linux programs (answers on a pipe) judge the
// candidates.
function linuxSet(query) {
  const { request } = generate.readSetLink(query);
  return generate.buildSet(request, (program, answers) =>
    web.runScripted(program, answers).output);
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

// [name, link]: each program; gaussinv with and without short decimals, with singular variants
// and with one-decimal entries.
const sets = [
  ['peakseek', 'set=peakseek&count=6&seed=lab%201&accuracy=6&from=-1&to=1'],
  ['sumorder with equal sums', 'set=sumorder&count=6&seed=%C5%BC%C3%B3%C5%82w&decimals=3&equal=20'],
  ['gaussinv short with singular',
    'set=gaussinv&count=4&seed=S&dimension=3&short=1&singular=50&site=https%3A%2F%2Flab.example.org%2Fnumlab%2F'],
  ['gaussinv not short, one decimal', 'set=gaussinv&count=3&seed=T&dimension=3&decimal=1&from=-2&to=2'],
  ['unitround', 'set=unitround&count=1&seed=u'],
];

// The cards' links of the set with a site, written out: the first two variants singular.
const cardLinks = {
  'gaussinv short with singular': [
    '3%0A-1%0A3%0A1%0A1%0A-2%0A0%0A-1%0A3%0A1%0A', '3%0A1%0A1%0A0%0A-1%0A0%0A-1%0A-1%0A0%0A-1%0A',
    '3%0A1%0A-1%0A3%0A1%0A0%0A-1%0A0%0A1%0A-2%0A', '3%0A0%0A5%0A0%0A0%0A5%0A2%0A1%0A-5%0A-2%0A',
  ].map((answers) =>
    'https://lab.example.org/numlab/index.html?program=gaussinv&answers=' + answers),
};

test('every key row is what the Linux program shows for the variant\'s answers', async () => {
  for (const [name, query] of sets) {
    const tab = await openSetPage(query);
    const early = await saveButtonsState(tab);
    if (!early.made) assert.deepEqual(early.disabled, allDisabled, name + ': saving before done');
    assert.equal((await outcome(tab)).made, true, name);
    assert.deepEqual((await saveButtonsState(tab)).disabled, saveIds.map(() => false), name);
    const key = await savedKey(tab, 'save-key', 'set-key');
    const polish = await savedKey(tab, 'save-key-pl', 'set-key-pl');
    const shown = await tab.evaluate(() => window.numlabSet);
    const moodle = (await savedKey(tab, 'save-moodle', 'set-moodle', '.xml'));
    const cards = await tab.evaluate(() => [...document.querySelectorAll('#cards .card')]
      .map((card) => card.querySelector('.card-link a')?.getAttribute('href') ?? null));
    await tab.close();
    // The bank and the cards are the finished set's: a question and a card for every variant
    // (unitround's one), each card's link typing its variant's answers.
    assert.equal((moodle.match(/<question type="(?!category)/g) ?? []).length,
      shown.variants.length, name + ': Moodle questions');
    assert.deepEqual(cards, cardLinks[name] ?? shown.variants.map(() => null), name + ': cards');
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
    const key = await savedKey(tab, 'save-key', 'set-key');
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

// Served over HTTP (the programs' WebAssembly fetched apart), printed by Chromium to PDF: each
// sheet's QR codes, read by zbarimg, are exactly the cards' links, and a card's link opens the
// main page with its program started and its variant's answers typed, to the key's result.
test('served: the printed cards\' codes are their links, and a link runs its variant',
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
      const sheets = await printedSheets(tab);
      assert.deepEqual(sheets.flatMap((sheet) => sheet.codes).sort(), [...links].sort());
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
