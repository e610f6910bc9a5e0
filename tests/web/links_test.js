// Answers typed from a link (?program=NAME&answers=TEXT) compared with the same keys typed at
// the Linux programs: refused words, a dialogue left half answered for the student to finish,
// a 35 x 35 matrix, and hostile answers (markup, escape sequences, a megabyte); the copy button's
// link opened again; the text size chosen by the keyboard, remembered, growing the terminal and
// the pictures, refitting the wide terminal and never making a 320 px page scroll sideways.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');

const {
  startPrompt, accuracyPrompt, peakseekClosing, sumorderPrompts, sumorderClosing, dimensionPrompt,
} = web.texts;
const answersLimit = 64 * 1024;

const key = (wait, pressed) => ({ wait, input: [pressed], key: true });
const named = (name) => ({ key: name });

let browser;
before(async () => {
  browser = await web.launchBrowser();
});
after(async () => {
  await browser.close();
});

// The text size is remembered by the browser: each test starts without it.
async function freshPage(setUp, query = '') {
  const opened = await web.openPage(browser, '');
  await opened.page.evaluate(() => window.localStorage.clear());
  if (setUp) await setUp(opened.page);
  // Chromium takes its time over a long address (a megabyte's: 30 s and more on a busy
  // machine, the page itself doing nothing with it): the navigation may take two minutes.
  if (query) await opened.page.goto(web.pageUrl(query), { timeout: 120000 });
  else await opened.page.reload();
  return opened;
}

const linkQuery = (program, answers) =>
  'program=' + program + '&answers=' + encodeURIComponent(answers);

// The Linux program gets the link's answers as a student types them, each line at its prompt
// and each key at its key wait (`steps`), then the student's own keys (`then`). The link holds
// the same keys, Enter as a line feed, unless the case gives its own answers.
const typedAnswers = (steps) => steps.flatMap((step) => step.input).join('').replace(/\r/g, '\n');
const linuxSteps = (testCase) => [...testCase.steps, ...testCase.then];
const linkAnswers = (testCase) => testCase.answers ?? typedAnswers(testCase.steps);
const line = (wait, typed) => ({ wait, input: [typed] });

async function runLink(testCase) {
  const { page } = await freshPage(null, linkQuery(testCase.program, linkAnswers(testCase)));
  const inPage = await web.runInPage(page, testCase.then);
  return { page, inPage };
}

// A 35 x 35 matrix with a strong diagonal, a row to a line, as in the dialogues suite. The link
// types each row at the prompt of its first element; the Linux program gets all rows at the
// first one, which leaves the same last screen (the tables, drawn on a cleared screen) and
// spares the Linux side a look for 35 prompts through its 33 MB of redrawn tables.
function largestMatrixSteps() {
  const n = 35;
  const rows = [];
  for (let i = 0; i < n; i++) {
    const row = [];
    for (let j = 0; j < n; j++) row.push(i === j ? '40' : String(((i * 7 + j * 3) % 11) - 5));
    rows.push(row.join(' ') + '\r');
  }
  return [line(dimensionPrompt, n + '\r'), line('a1 1 = ', rows.join(''))];
}

const markup = '<img src=x onerror="window.numlabLinkRan=1"><script>window.numlabLinkRan=2' +
  '</script>';

const linkCases = [
  { name: 'peakseek_refused_words_then_answers', program: 'peakseek',
    steps: [line(startPrompt, 'abc\r'), line(startPrompt, '0,5 7\r'), line(startPrompt, '0\r'),
      line(accuracyPrompt, '6.5 9\r'), line(accuracyPrompt, '3\r')],
    then: [key(peakseekClosing, 'a')] },
  // The link's 0 and 6 stand after their own prompts, as typed, not under the first one.
  { name: 'peakseek_documented_answers_each_after_its_prompt', program: 'peakseek',
    steps: [line(startPrompt, '0\r'), line(accuracyPrompt, '6\r')],
    then: [key(peakseekClosing, 'a')] },
  { name: 'sumorder_decimal_comma_refused_then_the_four_numbers', program: 'sumorder',
    steps: [line(sumorderPrompts[0], '0,5 x\r'), line(sumorderPrompts[0], '0.125 10 100 1000\r')],
    then: [key(sumorderClosing + '-0.025', named('Escape'))] },
  // Two answers and the start of the third, which the student finishes; what they type while
  // the link's answers are typed comes after them.
  { name: 'sumorder_ends_in_the_middle_of_an_answer', program: 'sumorder',
    steps: [line(sumorderPrompts[0], '0.1234\r'), line(sumorderPrompts[1], '1.2345\r'),
      line(sumorderPrompts[2], '12')],
    then: [{ ...line(sumorderPrompts[2], '.345 123.45\r'), linuxWait: '' },
      key(sumorderClosing + '0.003', 'a')] },
  { name: 'peakseek_ends_after_the_first_answer', program: 'peakseek', answers: '0\r\n',
    steps: [line(startPrompt, '0\r')],
    then: [line('Okresl dokladnosc', '6\r'), key(peakseekClosing, 'a')] },
  // A refused dimension's key wait takes one key of the link's, the next line answers the
  // question asked again: typed in one go, the wait would take the key and drop the rest.
  { name: 'gaussinv_refused_dimensions_with_their_key_waits', program: 'gaussinv',
    steps: [line(dimensionPrompt, 'abc\r'), key(peakseekClosing, 'x'),
      line(dimensionPrompt, '1,5\r'), key(peakseekClosing, '\r'), line(dimensionPrompt, '2\r'),
      line('a1 1 = ', '1,5 2 3 4\r'), line('a1 1 = ', '4 7\r'), line('a2 1 = ', '2 6\r')],
    then: [{ ...key('Macierz odwrotna', 'x'), linuxWait: '' }] },
  { name: 'gaussinv_35_by_35', program: 'gaussinv', steps: largestMatrixSteps(),
    // As in the dialogues suite: the Linux side's key wait marks the moment.
    then: [{ ...key('Macierz odwrotna', 'x'), linuxWait: '' }] },
  { name: 'peakseek_markup_is_typed_as_text', program: 'peakseek',
    steps: [line(startPrompt, markup + '\r'), line(startPrompt, '0\r'),
      line(accuracyPrompt, '6\r')],
    then: [key(peakseekClosing, 'a')] },
  // The controls go, what followed the escape stays: a link types no key a student has not.
  { name: 'peakseek_escape_sequences_and_controls_dropped', program: 'peakseek',
    answers: '\x1b[2J\x1b[31m0\x07\x00\n\x1b]0;x\x076\x03\n0\n6\n', dropped: true,
    steps: [line(startPrompt, '[2J[31m0\r'), line(startPrompt, ']0;x6\r'), line(startPrompt, '0\r'),
      line(accuracyPrompt, '6\r')],
    then: [key(peakseekClosing, 'a')] },
  // Ctrl+H is no erase key: the line keeps it and the word is refused, on Linux as here.
  { name: 'peakseek_ctrl_h_kept_in_the_word', program: 'peakseek',
    steps: [line(startPrompt, '12\b\r'), line(startPrompt, '0\r'), line(accuracyPrompt, '6\r')],
    then: [key(peakseekClosing, 'a')] },
];

for (const testCase of linkCases) {
  test(testCase.name, async () => {
    const onLinux = web.runOnLinux(testCase.program, linuxSteps(testCase));
    const { page, inPage } = await runLink(testCase);
    assert.equal(inPage.status, onLinux.status);
    assert.equal(inPage.screen.text, onLinux.screen.text);
    assert.deepEqual(inPage.screen.cursor, onLinux.screen.cursor);
    const note = await page.$eval('#answers-note', (element) => element.textContent);
    assert.equal(note.includes('usunięto znaki sterujące'), Boolean(testCase.dropped));
    assert.equal(note.includes('dłuższe'), false);
    // The page's inline scripts, its preload of a served program and the manifest link a
    // served page adds, are no markup of the link.
    const ran = await page.evaluate(() => [window.numlabLinkRan ?? null, document.querySelectorAll(
      'img, script:not([src]):not(#preload-program), [onerror]').length]);
    assert.deepEqual(ran, [null, 0]);
    await page.close();
  });
}

// The clipboard is stubbed: Chromium refuses it to a page from file:// without a permission
// that puppeteer grants only to an http origin, and WebDriver has no way to read it in Firefox
// and WebKit. What the page wrote to it is what the test opens.
async function stubClipboard(page, works) {
  await page.evaluate((succeeds) => {
    window.numlabCopied = null;
    Object.defineProperty(navigator, 'clipboard', { configurable: true, value: {
      writeText: async (text) => {
        if (!succeeds) throw new Error('refused');
        window.numlabCopied = text;
      } } });
    document.execCommand = () => false;
  }, works);
}

// The screens are not compared: the line discipline echoes what is typed ahead as it comes,
// and how much of a line that overflows Linux echoes depends on how the bytes reach it (as for
// the dialogues suite's pastes).
test('a megabyte of answers is cut at the limit, with a note, and the run goes on', async () => {
  // A megabyte of 10^6 characters: Firefox takes no address of more than 2^20.
  const answers = '0\n6\n' + 'a'.repeat(1000 * 1000 - 4);
  const onLinux = web.runOnLinux('peakseek',
    [{ wait: startPrompt, input: ['0\r6\r'] }, key(peakseekClosing, 'a')]);
  const { page, inPage } = await runLink({ program: 'peakseek', answers, then: [] });
  assert.equal(inPage.status, onLinux.status);
  assert.ok(inPage.screen.text.includes('Znaleziono ekstremum w punkcie: -0.402068'));
  const note = await page.$eval('#answers-note', (element) => element.textContent);
  assert.match(note, /dłuższe niż 65.536 znaków/);
  await stubClipboard(page, true);
  await page.click('#copy-answers');
  await page.waitForFunction(() => window.numlabCopied !== null, { timeout: 10000 });
  const copied = await page.evaluate(() => window.numlabCopied);
  assert.equal(new URL(copied).searchParams.get('answers').length, answersLimit);
  await page.close();
});

// A link that names no program starts nothing and says why, naming the four; the address of
// a page opened from a folder.
const namesNoProgram = [
  { query: linkQuery('sh', 'ls\n'), note: /program „sh”, a takiego nie ma/ },
  { query: 'program=PeakSeek', note: /program „PeakSeek”, a takiego nie ma/ },
  { query: 'program=', note: /nie podaje nazwy programu/ },
  { query: 'answers=0%0A6%0A', note: /odpowiedzi \(answers=\), ale nie program/ },
  { query: 'columns=100&answers=0', note: /odpowiedzi \(answers=\), ale nie program/ },
];

test('a link that names none of the four programs starts nothing and says why', async () => {
  for (const { query, note } of namesNoProgram) {
    const { page } = await freshPage(null, query);
    await page.waitForFunction(() => document.getElementById('answers-note').textContent !== '',
      { timeout: 10000 });
    assert.deepEqual(await page.evaluate(() => [document.getElementById('running').textContent,
      terminal.buffer.active.getLine(0).translateToString(true),
      document.getElementById('copy-answers').disabled]), ['Żaden program nie działa.', '', true],
    query);
    const shown = await page.$eval('#answers-note', (element) => element.textContent);
    assert.match(shown, note);
    assert.match(shown, /peakseek, sumorder, gaussinv albo unitround/, query);
    await page.close();
  }
  // A link that starts a program, and a page opened without one, say nothing.
  for (const query of [linkQuery('peakseek', '0\n'), 'columns=100', '']) {
    const { page } = await freshPage(null, query);
    assert.equal(await page.$eval('#answers-note', (element) => element.textContent), '', query);
    await page.close();
  }
});

const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  return element.classList.contains('xterm-helper-textarea') ? 'terminal' : element.id;
});

// Runs typed key by key, with refusals, editing keys and key waits, their links copied by the
// keyboard at the closing wait (unitround's after its end, the closing key then being in the
// link). The focus is the program's again, the run's screen and status are the Linux
// program's for the same keys, and the link opened replays the run to the same screen.
const copiedRuns = [
  { name: 'sumorder edited by Ctrl+U and Backspace after a refused word', program: 'sumorder',
    steps: [line(sumorderPrompts[0], 'x\r'), { wait: sumorderPrompts[0], input: ['99',
      named('Control+u'), '0.1234 1.23', named('Backspace'), '345 12.345 123.45\r'] }],
    closing: key(sumorderClosing + '0.003', 'a'),
    answers: 'x\n0.1234 1.2345 12.345 123.45\n' },
  { name: 'peakseek with a word refused and a Ctrl+H kept in the next', program: 'peakseek',
    steps: [line(startPrompt, 'abc\r'), { wait: startPrompt, input: ['12', named('Control+h'),
      '\r'] }, line(startPrompt, '0\r'), line(accuracyPrompt, '6\r')],
    closing: key(peakseekClosing, 'a'), answers: 'abc\n12\b\n0\n6\n' },
  // Escape at a key wait in mid-dialogue, a key the link cannot carry, goes in as Enter, which
  // that wait takes the same way.
  { name: 'gaussinv with refused dimensions, their key waits and a refused element',
    program: 'gaussinv',
    steps: [line(dimensionPrompt, 'abc\r'), key(peakseekClosing, 'x'),
      line(dimensionPrompt, '1,5\r'), key(peakseekClosing, named('Escape')),
      line(dimensionPrompt, '2\r'), line('a1 1 = ', '1,5 2 3 4\r'), line('a1 1 = ', '4 7\r'),
      line('a2 1 = ', '2 6\r')],
    closing: { ...key('Macierz odwrotna', 'x'), linuxWait: '' },
    answers: 'abc\nx1,5\n\n2\n1,5 2 3 4\n4 7\n2 6\n' },
  { name: 'unitround ended by q', program: 'unitround', steps: [],
    closing: key(web.texts.unitroundScreen, 'q'), copiedAfterEnd: true, answers: 'q' },
  // Two UTF-16 units for one key: half of it would go into the link as U+FFFD, another key.
  { name: 'unitround ended by a key beyond the BMP', program: 'unitround', steps: [],
    closing: key(web.texts.unitroundScreen, '😀'), copiedAfterEnd: true, answers: '😀' },
];

const atClosingWait = (page) => page.waitForFunction(() =>
  document.getElementById('running').textContent.includes('czeka na dowolny klawisz'),
{ timeout: 60000 });

async function copyLink(page) {
  await page.focus('#copy-answers');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.numlabCopied !== null, { timeout: 10000 });
  return page.evaluate(() => window.numlabCopied);
}

for (const copiedRun of copiedRuns) {
  test(`the copied link replays ${copiedRun.name} to the same screen`, async () => {
    const onLinux = web.runOnLinux(copiedRun.program, [...copiedRun.steps, copiedRun.closing]);
    const { page } = await freshPage();
    await stubClipboard(page, true);
    await web.startProgram(page, copiedRun.program);
    let position = 0;
    for (const step of copiedRun.steps) {
      position = await web.waitInPage(page, step.wait, position);
      await web.typeInto(page, step.input);
    }
    await web.waitInPage(page, copiedRun.closing.wait, position);
    await atClosingWait(page);
    let copied = null;
    if (!copiedRun.copiedAfterEnd) {
      copied = await copyLink(page);
      assert.equal(await focused(page), 'terminal');
    }
    const atCopy = await web.pageScreen(page);
    await web.typeInto(page, copiedRun.closing.input);
    const status = Number(await web.exitStatus(page));
    if (copiedRun.copiedAfterEnd) copied = await copyLink(page);
    assert.deepEqual({ screen: await web.pageScreen(page), status }, onLinux);
    assert.equal(await page.$eval('#answers-link', (field) => field.value), copied);
    assert.equal(new URL(copied).searchParams.get('answers'), copiedRun.answers);
    // The suites open the page from disk: the note says whom such a link serves.
    assert.match(await page.$eval('#copy-note', (element) => element.textContent),
      /^Link z odpowiedziami jest w schowku\. Ten link wskazuje plik na tym komputerze/);
    const replay = await browser.newPage();
    await replay.goto(copied);
    if (copiedRun.copiedAfterEnd) {
      assert.equal(Number(await web.exitStatus(replay)), status);
    } else {
      await atClosingWait(replay);
    }
    assert.deepEqual(await web.pageScreen(replay), atCopy);
    await replay.close();
    await page.close();
  });
}

test('without a clipboard the link is shown selected, with a note', async () => {
  const { page } = await freshPage();
  await stubClipboard(page, false);
  await web.startProgram(page, 'unitround');
  await web.waitInPage(page, web.texts.unitroundScreen, 0);
  await page.focus('#copy-answers');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('answers-link').hidden,
    { timeout: 10000 });
  const shown = await page.evaluate(() => {
    const field = document.getElementById('answers-link');
    return { focused: document.activeElement === field,
      whole: field.selectionStart === 0 && field.selectionEnd === field.value.length,
      program: new URL(field.value).searchParams.get('program'),
      note: document.getElementById('copy-note').textContent };
  });
  assert.deepEqual({ ...shown, note: shown.note.includes('Ctrl+C') },
    { focused: true, whole: true, program: 'unitround', note: true });
  assert.match(shown.note, /file:\/\/\) i zadziała tylko na nim/);
  await page.close();
});

const cellWidth = (page) => page.evaluate(() =>
  document.querySelector('.xterm-screen').offsetWidth / terminal.cols);

async function pressLarger(page, times) {
  await page.focus('#text-larger');
  for (let press = 0; press < times; press++) await page.keyboard.press('Enter');
}

test('the text size, chosen by the keyboard, grows the terminal and the pictures and is kept',
  async () => {
    const { page } = await freshPage((opened) => opened.setViewport({ width: 1400, height: 900 }),
      linkQuery('peakseek', '0\n6\n'));
    await web.waitInPage(page, peakseekClosing, 0);
    await page.waitForSelector('#search-curve svg');
    const pictureWidth = () => page.$eval('#search-curve svg',
      (svg) => svg.getBoundingClientRect().width);
    const before = { cell: await cellWidth(page), picture: await pictureWidth() };
    await pressLarger(page, 3);
    assert.equal(await focused(page), 'text-larger');
    await page.waitForFunction((width) =>
      document.querySelector('.xterm-screen').offsetWidth / terminal.cols > width * 1.2,
    { timeout: 10000 }, before.cell);
    assert.equal(await page.$eval('#text-size', (output) => output.textContent), '20 px');
    assert.ok(Math.abs(await pictureWidth() - before.picture * 20 / 15) < 2);
    await page.reload();
    await page.waitForFunction(() => typeof terminal === 'object', { timeout: 10000 });
    assert.deepEqual(await page.evaluate(() => [terminal.options.fontSize, terminal.cols,
      terminal.rows, document.getElementById('text-size').textContent]), [20, 80, 25, '20 px']);
    assert.ok(await cellWidth(page) > before.cell * 1.2);
    await page.close();
  });

test('at 320 px the largest text size keeps 80 columns and scrolls the terminal', async (t) => {
  const { page } = await freshPage(async (opened) => {
    await opened.setViewport({ width: 320, height: 640 });
    await opened.evaluate(() => window.localStorage.setItem('numlab-text-size', '32'));
  });
  const width = await page.evaluate(() => window.innerWidth);
  if (width !== 320) {
    // A window may be kept wider than asked; the check needs 320 px.
    t.skip(`the window is ${width} px wide`);
    await page.close();
    return;
  }
  await web.startProgram(page, 'unitround');
  await web.waitInPage(page, web.texts.unitroundScreen, 0);
  // The page's width within the window's, less a scroll bar (Firefox draws one).
  const { documentWidth, shownWidth } = await page.evaluate(() => ({
    documentWidth: document.documentElement.scrollWidth,
    shownWidth: document.documentElement.clientWidth }));
  // A narrow standard terminal keeps the programs' 80 columns, which its box scrolls to.
  assert.deepEqual(await page.evaluate(() => [terminal.options.fontSize, terminal.cols]), [32, 80]);
  assert.equal(documentWidth, shownWidth);
  await page.close();
});

test('the wide terminal is fitted again after the text size changes', async () => {
  const { page } = await freshPage((opened) => opened.setViewport({ width: 1280, height: 800 }));
  await page.click('#wide');
  const columnsBefore = await page.evaluate(() => terminal.cols);
  // 22 px: 80 columns still fit in the window, so the fit is not held at its least.
  await pressLarger(page, 4);
  // Each press fits the terminal at the next frame, the last one too.
  await page.waitForFunction(() => terminal.options.fontSize === 22, { timeout: 10000 });
  await page.evaluate(() => new Promise((resolve) =>
    window.requestAnimationFrame(() => window.requestAnimationFrame(resolve))));
  assert.ok(await page.evaluate(() => terminal.cols) < columnsBefore);
  const fitted = await page.evaluate(() => ({
    columns: terminal.cols,
    screen: document.querySelector('.xterm-screen').getBoundingClientRect().width,
    room: document.getElementById('workspace').clientWidth,
    pageWidth: document.documentElement.scrollWidth,
    window: document.documentElement.clientWidth,
  }));
  assert.ok(fitted.columns >= 80, `${fitted.columns} columns`);
  assert.ok(fitted.screen <= fitted.room, `screen ${fitted.screen} px, room ${fitted.room} px`);
  assert.equal(fitted.pageWidth, fitted.window);
  await page.close();
});

test('the page threw nothing', async () => {
  const opened = await web.openPage(browser, linkQuery('unitround', 'x'));
  await web.exitStatus(opened.page);
  const { errors } = await web.pageRecord(opened);
  assert.deepEqual(errors, []);
  await opened.page.close();
});
