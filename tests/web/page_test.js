// The page around the programs: a program named in the address starts at once, a run can be
// repeated and another program picked without a reload, nothing leaves the page, and the saved
// transcript is the dialogue as the screen showed it.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const web = require('./support.js');

// Cases that hold or answer the page's own file requests, turn JavaScript off or read the heap
// use calls of Chromium's protocol that the other engines' drivers do not offer for a page
// opened from disk; they run in Chromium, and the behaviour they check is the page's own.
const chromiumOnly = web.engine === 'chromium' ? {} :
  { skip: 'intercepts file requests, turns JavaScript off or reads the heap: Chromium only' };

const { unitroundScreen, startPrompt } = web.texts;

let browser;

before(async () => {
  browser = await web.launchBrowser();
});

after(async () => {
  await browser.close();
});

async function screenText(page) {
  return (await web.pageScreen(page)).text;
}

test('?program= starts that program at once and makes no request off the disk', async () => {
  const session = await web.openPage(browser, 'program=unitround');
  await web.waitInPage(session.page, unitroundScreen, 0);
  await session.page.keyboard.press('Enter');
  assert.equal(await web.exitStatus(session.page), '13');
  assert.equal(await screenText(session.page), unitroundScreen + '\n');
  const { requests, errors } = await web.pageRecord(session);
  if (requests) {
    assert.deepEqual(requests.filter((url) => !/^(file|data):/.test(url)), []);
    assert.ok(requests.length > 0);
  }
  assert.deepEqual(errors, []);
  await session.page.close();
});

// A manifest is read with CORS, which a page from a folder may not use: linked there, the
// browser logs an error for it. WebDriver (WebKit) tells no console messages.
test('opened from a folder the page links no manifest and logs no error', async () => {
  const page = await browser.newPage();
  const logged = [];
  if (web.engine !== 'webkit') {
    page.on('console', (message) => {
      if (message.type() === 'error') logged.push(message.text());
    });
  }
  await page.goto(web.pageUrl('program=unitround'));
  await web.waitInPage(page, unitroundScreen, 0);
  assert.equal(await page.evaluate(() => document.querySelector('link[rel="manifest"]')), null);
  assert.deepEqual(logged, []);
  await page.close();
});

test('run again gives a fresh screen and another exit status', async () => {
  const session = await web.openPage(browser, 'program=unitround');
  await web.waitInPage(session.page, unitroundScreen, 0);
  await session.page.keyboard.press('Escape');
  assert.equal(await web.exitStatus(session.page), '27');
  await session.page.evaluate(() => {
    window.numlabTestSeen = { offset: transcript.end, text: '', decoder: new TextDecoder() };
  });
  await session.page.click('#run-again');
  assert.equal(await session.page.$eval('#ended', (element) => element.hidden), true);
  await web.waitInPage(session.page, unitroundScreen, 0);
  await session.page.keyboard.type('a');
  assert.equal(await web.exitStatus(session.page), '97');
  assert.equal(await screenText(session.page), unitroundScreen + '\n');
  await session.page.close();
});

test('another program picked in the middle of a dialogue takes over the terminal', async () => {
  const session = await web.openPage(browser, 'program=peakseek');
  await web.waitInPage(session.page, 'Okresl punkt inicjalizujacy: ', 0);
  await session.page.keyboard.type('0.5');
  await web.startProgram(session.page, 'sumorder');
  await web.waitInPage(session.page, 'Podaj liczbe 0-1 :  ', 0);
  assert.equal(await session.page.$eval('#exit-status', (element) => element.textContent), '');
  await session.page.keyboard.type('0.125 10 100 1000\r');
  await web.waitInPage(session.page, 'Blad w dodawaniu wynosi: -0.025', 0);
  await session.page.keyboard.press('F1');
  assert.equal(await web.exitStatus(session.page), '0');
  const screen = await screenText(session.page);
  assert.ok(!screen.includes('Okresl'), screen);
  assert.deepEqual((await web.pageRecord(session)).errors, []);
  await session.page.close();
});

test('the saved transcript is the dialogue as the screen showed it, as plain text', async () => {
  const session = await web.openPage(browser, 'program=peakseek');
  await web.keepDownloads(session.page);
  await web.waitInPage(session.page, 'Okresl punkt inicjalizujacy: ', 0);
  await session.page.keyboard.type('17');
  await session.page.keyboard.press('Backspace');
  await session.page.keyboard.press('Backspace');
  await session.page.keyboard.type('0\r6\r');
  await web.waitInPage(session.page, 'Nacisnij dowolny klawisz aby kontynuowac...', 0);
  await session.page.keyboard.type('k');
  assert.equal(await web.exitStatus(session.page), '0');
  await session.page.click('#save-transcript');
  const expected = [
    '=== peakseek, kod wyjścia: 0 ===',
    'sin (2*PI*n1*x) + (-1)^h1 * cos (2*PI*n2*x) + e^(-h2*x)',
    'n1 = 3, n2 = 1, h1 = 1, h2 = 1',
    'Okresl punkt inicjalizujacy: 0',
    'Okresl dokladnosc (10^(-x)): 6',
    '',
    '',
    "Nr   x                   f'(x)                   f(x)         f''(x)",
    ' 0.  0.0000000000e+00    1.7849556000e+01        0.000e+00      +',
    ' 1. -4.4096480936e-01   -1.2166328520e+01        1.589e+00      +',
    ' 2. -3.9804199810e-01    1.2380298964e+00        1.352e+00      +',
    ' 3. -4.0212154401e-01   -1.6608343331e-02        1.349e+00      +',
    ' 4. -4.0206818988e-01   -2.3823877576e-06        1.349e+00      +',
    ' 5. -4.0206818223e-01   -3.4720056691e-14        1.349e+00      +',
    'Znaleziono ekstremum w punkcie: -0.402068',
    '',
    'Nacisnij dowolny klawisz aby kontynuowac...',
    '',
  ].join('\n');
  const text = (await web.downloaded(session.page, 'przebieg-sesji.txt')).toString('utf8');
  assert.equal(text, expected);
  await session.page.close();
});

const peakseekDialogue = [
  { wait: startPrompt, input: ['0\r'] },
  { wait: 'Okresl dokladnosc (10^(-x)): ', input: ['6\r'] },
  { wait: 'Nacisnij dowolny klawisz aby kontynuowac...', input: ['a'], key: true },
];
const sumorderDialogue = [
  { wait: 'Podaj liczbe 0-1 :  ', input: ['0.125 10 100 1000\r'] },
  { wait: 'Blad w dodawaniu wynosi: -0.025', input: ['a'], key: true },
];

const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// A page whose requests for files ending in one of `held` wait until release(ending) is
// called, as from a slow disk; `answer` may answer a request itself (true when it did).
// Chromium intercepts file:// requests only when asked before the page is opened.
async function openWithRequests(query, { held = [], answer = () => false } = {}) {
  const page = await browser.newPage();
  const session = { page, errors: [], consoleErrors: [], releases: {} };
  const waits = Object.fromEntries(held.map((ending) => [ending,
    new Promise((resolve) => { session.releases[ending] = resolve; })]));
  page.on('pageerror', (error) => session.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') session.consoleErrors.push(message.text());
  });
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    const ending = held.find((end) => request.url().endsWith(end));
    if (ending !== undefined) await waits[ending];
    if (!answer(request)) request.continue();
  });
  await page.goto(web.pageUrl(query));
  return session;
}

const peakseekButton = '#programs button[data-program="peakseek"]';

// Whatever the page is asked to do before the dialogue, at the end only the last run may have
// written to the terminal: its screen and status are the Linux program's for that dialogue.
const startsOfOneRun = [
  { name: 'a double click on a program button', query: '', program: 'peakseek',
    dialogue: peakseekDialogue,
    async begin(session) {
      await session.page.click(peakseekButton, { count: 2 });
    } },
  { name: 'a double click on run again', query: 'program=peakseek', program: 'peakseek',
    dialogue: peakseekDialogue,
    async begin(session) {
      await web.runInPage(session.page, peakseekDialogue);
      await forgetWhatWasWritten(session.page);
      // From the page's end: the first click clears the pictures and the page grows shorter,
      // and only where it was scrolled to its end is the button still under the pointer.
      await session.page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
      await session.page.click('#run-again', { count: 2 });
    } },
  { name: 'a program button clicked 50 times in a second, its script read meanwhile',
    query: '', program: 'peakseek', dialogue: peakseekDialogue, held: ['/programs/peakseek.js'],
    async begin(session) {
      const clicks = 50;
      for (let k = 0; k < clicks; k++) {
        if (k === clicks / 2) session.releases['/programs/peakseek.js']();
        await session.page.click(peakseekButton);
        // Paced as a person's clicks are, not as fast as the browser takes them.
        await pause(1000 / clicks);
      }
    } },
  { name: 'a program picked as the last one ends, its 33 MB not all drawn', query: '',
    program: 'peakseek', dialogue: peakseekDialogue,
    async begin(session) {
      await web.startProgram(session.page, 'gaussinv');
      await session.page.evaluate((text) => terminal.paste(text), largestMatrixInput());
      // Its last table written, most of it still to be drawn.
      await web.waitInPage(session.page, 'Macierz odwrotna', 0);
      await forgetWhatWasWritten(session.page);
      await session.page.click(peakseekButton);
    } },
  { name: 'another program picked while the first one\'s script loads', query: '',
    program: 'sumorder', dialogue: sumorderDialogue, held: ['/programs/peakseek.js'],
    async begin(session) {
      await session.page.click(peakseekButton);
      await session.page.click('#programs button[data-program="sumorder"]');
      await web.waitInPage(session.page, sumorderDialogue[0].wait, 0);
      session.releases['/programs/peakseek.js']();
      await session.page.waitForFunction(() => typeof numlab_peakseek === 'function');
    } },
];

async function forgetWhatWasWritten(page) {
  await page.evaluate(() => {
    window.numlabTestSeen = { offset: transcript.end, text: '', decoder: new TextDecoder() };
  });
}

for (const start of startsOfOneRun) {
  test(`${start.name} leaves one run in the terminal`, chromiumOnly, async () => {
    const onLinux = web.runOnLinux(start.program, start.dialogue);
    const session = await openWithRequests(start.query, { held: start.held });
    await start.begin(session);
    const inPage = await web.runInPage(session.page, start.dialogue);
    assert.equal(inPage.screen.text, onLinux.screen.text);
    assert.deepEqual(inPage.screen.cursor, onLinux.screen.cursor);
    assert.equal(inPage.status, onLinux.status);
    // Each program's script is read once, however many runs asked for it while it loaded.
    const scripts = await session.page.$$eval('script[src*="programs/"]',
      (elements) => elements.map((element) => element.getAttribute('src')));
    assert.deepEqual(scripts, [...new Set(scripts)]);
    assert.deepEqual(session.errors, []);
    await session.page.close();
  });
}

const peakseekScript = '/programs/peakseek.js';
const seeConsole = ' Szczegóły są w konsoli przeglądarki.';

// Answers the request for peakseek's script with its text as `change` leaves it.
function changedScript(change) {
  return (request) => {
    if (!request.url().endsWith(peakseekScript)) return false;
    const text = fs.readFileSync(path.join(process.env.NUMLAB_SITE, 'programs', 'peakseek.js'),
      'utf8');
    request.respond({ status: 200, contentType: 'text/javascript', body: change(text) });
    return true;
  };
}

// The program's terminal throws a WebAssembly trap as the program asks its second question,
// which it does once resumed from its first read: a runtime abort in the middle of a run.
const trapAtSecondPrompt = `
numlab_peakseek = ((make) => (options) => {
  const link = Object.create(options.numlabTerminal);
  link.write = (bytes) => {
    options.numlabTerminal.write(bytes);
    if (new TextDecoder().decode(bytes).includes('dokladnosc')) {
      throw new WebAssembly.RuntimeError('unreachable');
    }
  };
  return make({ ...options, numlabTerminal: link });
})(numlab_peakseek);
`;

let scriptRequests = 0;
const failures = [
  { name: 'a program script that fails to load',
    // Only the first request fails: a later click finds the file.
    answer: (request) => {
      if (!request.url().endsWith(peakseekScript) || scriptRequests++ > 0) return false;
      request.respond({ status: 404, body: '' });
      return true;
    },
    failure: 'Nie udało się wczytać programu peakseek (plik programs/peakseek.js). Sprawdź, czy ' +
      'folder strony jest kompletny.', running: 'peakseek: nie działa.', status: '',
    detail: 'programs/peakseek.js', startsAgain: true },
  { name: 'a WebAssembly that fails to compile',
    // The embedded WebAssembly begins with its magic number, "\0asm", in base64.
    answer: changedScript((text) => text.replace('base64,AGFzbQ', 'base64,AAAAAA')),
    failure: 'Nie udało się uruchomić programu peakseek: przeglądarka nie przyjęła jego kodu ' +
      'WebAssembly.', running: 'peakseek: nie działa.', status: '', detail: 'CompileError' },
  { name: 'a runtime abort in the middle of a run',
    answer: changedScript((text) => text + trapAtSecondPrompt), typed: '0\r',
    failure: 'Program peakseek przerwał działanie z powodu błędu wewnętrznego.',
    running: 'peakseek: zakończony.', status: 'przerwany', detail: 'RuntimeError' },
];

for (const failing of failures) {
  test(`${failing.name} is said on the page, with the details in the console`, chromiumOnly,
    async () => {
    const session = await openWithRequests('', { answer: failing.answer });
    await session.page.click(peakseekButton);
    if (failing.typed) {
      await web.waitInPage(session.page, startPrompt, 0);
      await session.page.keyboard.type(failing.typed);
    }
    await session.page.waitForFunction(() => !document.getElementById('failure').hidden,
      { timeout: 60000 });
    const shown = await session.page.evaluate(() => ({
      failure: document.getElementById('failure').textContent,
      running: document.getElementById('running').textContent,
      status: document.getElementById('exit-status').textContent,
    }));
    assert.deepEqual(shown, { failure: failing.failure + seeConsole, running: failing.running,
      status: failing.status });
    assert.ok(session.consoleErrors.some((text) => text.includes(failing.detail)),
      session.consoleErrors.join('\n'));
    assert.deepEqual(session.errors, []);
    if (failing.startsAgain) {
      await session.page.click(peakseekButton);
      await web.waitInPage(session.page, startPrompt, 0);
      assert.equal(await session.page.$eval('#failure', (element) => element.hidden), true);
    }
    await session.page.close();
  });
}

test('without xterm.js the page says so and offers no buttons that do nothing', chromiumOnly,
  async () => {
  const session = await openWithRequests('program=peakseek', {
    answer: (request) => request.url().endsWith('/xterm/xterm.js') &&
      (request.respond({ status: 404, body: '' }) || true),
  });
  const shown = await session.page.evaluate(() => ({
    failure: document.getElementById('failure').hidden ? ''
      : document.getElementById('failure').textContent,
    enabled: [...document.querySelectorAll('button')].filter((button) => !button.disabled)
      .map((button) => button.textContent),
  }));
  assert.deepEqual(shown, { enabled: [], failure: 'Strona nie może uruchomić programów: nie ' +
    'udało się wczytać xterm/xterm.js. Sprawdź, czy folder strony jest kompletny, i otwórz ją ' +
    'ponownie.' });
  assert.ok(session.consoleErrors.some((text) => text.includes('xterm/xterm.js')));
  assert.deepEqual(session.errors, []);
  await session.page.close();
});

test('with JavaScript off the page says it needs it', chromiumOnly, async () => {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(web.pageUrl('program=peakseek'));
  // Read as a screen reader would, through the accessibility tree.
  const snapshot = await page.accessibility.snapshot();
  const texts = [];
  const collect = (node) => {
    if (node.name) texts.push(node.name);
    (node.children || []).forEach(collect);
  };
  collect(snapshot);
  assert.ok(texts.join(' ').includes('Włącz JavaScript i otwórz stronę ponownie.'),
    texts.join('\n'));
  await page.close();
});

// gaussinv's largest matrix with its dimension and the closing key: 33 MB written a run.
function largestMatrixInput() {
  const n = 35;
  const rows = [];
  for (let i = 0; i < n; i++) {
    const row = [];
    for (let j = 0; j < n; j++) row.push(i === j ? '40' : String(((i * 5 + j * 2) % 9) - 4));
    rows.push(row.join(' '));
  }
  return `${n}\n${rows.join('\n')}\nx`;
}

test('20 runs of a 35 x 35 gaussinv dialogue keep the memory within the transcript\'s bound',
  chromiumOnly, async (t) => {
    const session = await web.openPage(browser, '');
    const cdp = await session.page.createCDPSession();
    // The JavaScript heap and the ArrayBuffers' memory (the transcript's chunks, the programs'
    // WebAssembly memories), which the heap's own figure leaves out.
    const memoryInUse = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      const heap = await cdp.send('Runtime.getHeapUsage');
      return heap.usedSize + heap.backingStorageSize;
    };
    const input = largestMatrixInput();
    const runs = 20;
    const inUse = [];
    for (let k = 0; k < runs; k++) {
      await web.startProgram(session.page, 'gaussinv');
      await session.page.evaluate((text) => terminal.paste(text), input);
      assert.equal(await web.exitStatus(session.page), '1');
      // A collection takes a while: after the first run and every fifth.
      if (k === 0 || (k + 1) % 5 === 0) inUse.push(await memoryInUse());
    }
    t.diagnostic(`bytes in use after runs 1, 5, 10, 15, 20: ${inUse.join(' ')}`);
    const limit = await session.page.evaluate(() => transcript.limit);
    const written = await session.page.evaluate(() => transcript.end);
    assert.ok(written > runs * 4 * limit, `only ${written} bytes written`);
    // The first run filled the transcript; the later ones may take no more than a program's
    // own memory, whose instance the page lets go of only when the next run starts.
    const programMemory = 16 * 1024 * 1024;
    const growth = Math.max(...inUse) - inUse[0];
    assert.ok(growth < programMemory, `grew by ${growth} bytes: ${inUse.join(' ')}`);
    await web.keepDownloads(session.page);
    await session.page.click('#save-transcript');
    const saved = (await web.downloaded(session.page, 'przebieg-sesji.txt')).toString('utf8');
    assert.match(saved, /^\[Początek sesji pominięty/);
    // The last run's inverse is there, and then nothing but its table.
    assert.ok(/Macierz odwrotna\n[-|0-9. \n]*$/.test(saved), saved.slice(-300));
    await session.page.close();
  });

// Printing: Chromium's PDF of the page, read back by pdftotext (poppler-utils). The run's text
// in full, rows scrolled off the terminal included, the pictures and the step views; no
// chooser, buttons or help. Blanks are compared as single blanks: the PDF's layout spaces
// the monospace columns its own way.
const printedRuns = [
  { name: 'peakseek\'s documented run', program: 'peakseek', input: '0\n6\n',
    shown: ['Metoda Newtona na wykresie f i f′', 'Zbieżność |f′(x_k)| (skala logarytmiczna)',
      'krok Newtona'] },
  { name: 'sumorder with its step view', program: 'sumorder', input: '0.3 6.4 50.2 757.8\n',
    shown: ['Obcinanie krok po kroku', 'Kolejność 2: od ostatniej do pierwszej'] },
  { name: 'a 12 x 12 gaussinv, longer than the terminal', program: 'gaussinv',
    input: '12\n' + Array.from({ length: 144 }, (_, k) => String((k * 37) % 97 + 1)).join(' ') +
      '\n', shown: ['Residuum |A·X − I|'] },
];
const chromiumPrint = web.engine === 'chromium' ? {} :
  { skip: 'prints to PDF through Chromium\'s protocol' };
const neverPrinted = ['Wybierz program', 'Uruchom ponownie', 'Zapisz', 'Bez myszy',
  'tryb czytnika ekranu'];
const singleBlanks = (text) => text.replace(/[ \t]+/g, ' ').trim();

for (const printed of printedRuns) {
  test(`printed on A4: ${printed.name}`, chromiumPrint, async () => {
    const session = await web.openPage(browser, '');
    const { page } = session;
    await web.pasteRun(page, printed.program, printed.input + 'x');
    const text = await web.printedText(page);
    const lines = new Set(text.split(/[\n\f]/).map(singleBlanks));
    const linux = web.runScripted(printed.program, printed.input + 'x');
    // The Linux program's lines written to a file: for gaussinv its tables, here whole.
    const wanted = linux.output.split('\n').map(singleBlanks)
      .filter((line) => /^(\||-{10}|\d+\. |Znaleziono|Wynik|Blad|Macierz)/.test(line));
    assert.deepEqual(wanted.filter((line) => !lines.has(line)), [], 'lines missing');
    for (const heading of printed.shown) assert.ok(text.includes(heading), heading);
    for (const word of neverPrinted) assert.ok(!text.includes(word), word);
    await page.close();
  });
}

// At the closing key wait the run has done its work: the printed header says so, and so does
// the saved transcript's, rather than that it runs.
const closingWaitHeader = '=== peakseek, obliczenia zakończone, czeka na dowolny klawisz, ' +
  'który zakończy program ===';

test('printed on A4 at the closing key wait, the header says the program waits for a key',
  chromiumPrint, async () => {
    const session = await web.openPage(browser, 'program=peakseek&answers=0%0A6%0A');
    const { page } = session;
    await page.waitForFunction(() => document.getElementById('running').textContent
      .includes('czeka na dowolny klawisz'), { timeout: 60000 });
    const text = await web.printedText(page);
    const lines = text.split(/[\n\f]/).map(singleBlanks);
    assert.ok(lines.includes(closingWaitHeader), text.slice(0, 400));
    assert.ok(!text.includes('peakseek, działa'), text.slice(0, 400));
    await web.keepDownloads(page);
    await page.click('#save-transcript');
    const saved = (await web.downloaded(page, 'przebieg-sesji.txt')).toString('utf8');
    assert.ok(saved.startsWith(closingWaitHeader + '\n'), saved.slice(0, 200));
    await page.close();
  });

// A long run: 45,000 words refused by sumorder, pasted in one go, leave 135,000 lines (3.1 MB,
// well inside the transcript's 8 MiB), more than a call may take as spread arguments. The page
// fills its printed text on beforeprint, which the test sends as the browser would.
test('printing a run of 135,000 lines fills the printed text', async () => {
  const session = await web.openPage(browser, '');
  const { page } = session;
  await web.pasteRun(page, 'sumorder', 'x\n'.repeat(45000) + '0.1 2 20 200\nq');
  const printed = await page.evaluate(() => {
    window.dispatchEvent(new Event('beforeprint'));
    const element = document.getElementById('printed-run');
    return { lines: element.textContent.split('\n').length,
      last: element.textContent.trimEnd().split('\n').at(-1),
      size: element.style.getPropertyValue('--print-size') };
  });
  assert.ok(printed.lines > 135000, `${printed.lines} lines`);
  assert.equal(printed.last, 'Blad w dodawaniu wynosi: 0');
  // The four prompts answered by the paste stand on one line of 147 characters: 5.7 pt.
  assert.equal(printed.size, '5.7pt');
  assert.deepEqual((await web.pageRecord(session)).errors, []);
  await page.close();
});

// ?columns= is taken between 20 and 400; what is no number gives the standard 80.
const columnsAsked = [
  { asked: '0', columns: 20 }, { asked: '-5', columns: 20 }, { asked: '1e9', columns: 400 },
  { asked: 'NaN', columns: 80 }, { asked: 'abc', columns: 80 }, { asked: '', columns: 80 },
  { asked: '12.6', columns: 20 }, { asked: '132.4', columns: 132 },
];

test('?columns= out of range or no number leaves a terminal that works', async () => {
  for (const { asked, columns } of columnsAsked) {
    const session = await web.openPage(browser, 'program=unitround&columns=' +
      encodeURIComponent(asked));
    await web.waitInPage(session.page, unitroundScreen, 0);
    assert.equal(await session.page.evaluate(() => terminal.cols), columns, `columns=${asked}`);
    await session.page.keyboard.press('Enter');
    assert.equal(await web.exitStatus(session.page), '13');
    assert.deepEqual((await web.pageRecord(session)).errors, []);
    await session.page.close();
  }
});

test('?program= naming no program starts nothing and reads no file', async () => {
  for (const asked of ['xyz', '', '../x', '../programs/peakseek', 'constructor', '__proto__',
    'PEAKSEEK']) {
    const session = await web.openPage(browser, 'program=' + encodeURIComponent(asked));
    assert.equal(await session.page.$eval('#running', (element) => element.textContent),
      'Żaden program nie działa.', asked);
    const { requests, errors } = await web.pageRecord(session);
    if (requests) {
      assert.deepEqual(requests.filter((url) => url.includes('programs/')), [], asked);
    }
    assert.deepEqual(errors, []);
    await session.page.click(peakseekButton);
    await web.waitInPage(session.page, startPrompt, 0);
    await session.page.close();
  }
});
