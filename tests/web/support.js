// What the browser tests share: a browser engine started with a fresh profile, the page opened
// from file://, dialogues typed into it, and the same dialogues typed into the Linux programs
// through a pseudo-terminal (native_screen). The engine is NUMLAB_ENGINE: chromium (Debian's,
// headless, puppeteer-core over CDP), firefox (Firefox ESR, headless, puppeteer-core over
// WebDriver BiDi) or webkit (WebKitGTK's MiniBrowser through WebKitWebDriver, webkit.js). Each
// gives a page with the same few calls of a puppeteer page.
'use strict';

const { spawnSync, execFileSync } = require('node:child_process');
const { before, after } = require('node:test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const webkit = require('./webkit.js');

const engine = process.env.NUMLAB_ENGINE || 'chromium';
const site = process.env.NUMLAB_SITE;
const linuxBin = process.env.NUMLAB_LINUX_BIN;
const rows = 25;
const columns = 80;
const stepTimeout = 60000;

// Chromium 156 loads its omnibox popup's two WebUI pages in a renderer of their own for every
// headless window (in a trace of one page load that renderer ran 1.8 s of tasks before the
// program's prompt showed), which the page under test and the load benchmark would share this
// machine's two cores with; neither popup is ever shown headless.
const chromiumFlags = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup'];

async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numlab-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.NUMLAB_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...chromiumFlags, '--user-data-dir=' + profile],
  });
  // Chromium may still be writing its profile as it goes.
  browser.on('disconnected', () => fs.rm(profile, { recursive: true, force: true,
    maxRetries: 10 }, () => {}));
  return browser;
}

// puppeteer makes and removes Firefox's profile itself.
function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.NUMLAB_FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
  });
}

const launchers = { chromium: launchChromium, firefox: launchFirefox, webkit: webkit.launch };

function launchBrowser() {
  if (!launchers[engine]) throw new Error(`NUMLAB_ENGINE: no engine ${engine}`);
  return launchers[engine]();
}

function pageUrl(query) {
  return 'file://' + path.join(site, 'index.html') + (query ? '?' + query : '');
}

// Every request the page makes, and the errors it throws. WebDriver reports neither, so in
// WebKit listeners added once the page has loaded keep the errors thrown after that, and the
// requests are not known: its resource timing leaves out file: and data: loads.
async function openPage(browser, query) {
  const page = await browser.newPage();
  const requests = [];
  const errors = [];
  if (engine !== 'webkit') {
    page.on('request', (request) => requests.push(request.url()));
    page.on('pageerror', (error) => errors.push(error.message));
  }
  await page.goto(pageUrl(query));
  if (engine === 'webkit') {
    await page.evaluate(() => {
      window.numlabTestErrors = [];
      window.addEventListener('error', (event) => window.numlabTestErrors.push(event.message));
      window.addEventListener('unhandledrejection',
        (event) => window.numlabTestErrors.push(String(event.reason)));
    });
  }
  return { page, requests, errors };
}

// The requests (null where the engine does not tell them) and errors of a page opened by
// openPage, up to now.
async function pageRecord(session) {
  if (engine !== 'webkit') return { requests: session.requests, errors: session.errors };
  return { requests: null, errors: await session.page.evaluate(() => window.numlabTestErrors) };
}

// One browser and one page opened from disk for a whole test file: set up before its first
// test, closed after its last. The object gets the page, its requests and its errors.
function sharedPage() {
  const shared = {};
  before(async () => {
    shared.browser = await launchBrowser();
    Object.assign(shared, await openPage(shared.browser, ''));
  });
  after(async () => {
    await shared.browser.close();
  });
  return shared;
}

// What the terminal sends for a key, for the Linux side; the page gets the key itself.
const keys = {
  Enter: '\r', Escape: '\x1b', Backspace: '\x7f', Tab: '\t', F1: '\x1bOP', F5: '\x1b[15~',
  ArrowUp: '\x1b[A', ArrowLeft: '\x1b[D', Home: '\x1b[H', PageDown: '\x1b[6~',
  Insert: '\x1b[2~', Delete: '\x1b[3~', 'Control+c': '\x03', 'Control+d': '\x04',
  'Control+u': '\x15', 'Control+h': '\b', 'Shift+Tab': '\x1b[Z',
};

// A step's input: text typed key by key ('\r' is Enter), { key } pressed, or { paste }.
function bytesOf(input) {
  return input.map((part) => {
    if (typeof part === 'string') return part;
    if (part.key !== undefined) return keys[part.key];
    return part.paste.replace(/\n/g, '\r');
  }).join('');
}

async function pressKey(page, name) {
  const [modifier, key] = name.includes('+') ? name.split('+') : [null, name];
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

async function typeInto(page, input) {
  for (const part of input) {
    if (typeof part === 'string') await page.keyboard.type(part);
    else if (part.key !== undefined) await pressKey(page, part.key);
    else await page.evaluate((text) => terminal.paste(text), part.paste);
  }
}

const withoutBlanks = (text) => text.replace(/[ \n]/g, '');

// Everything the running program wrote since the page was opened, as text without control
// sequences and blanks (as tests/wine waits for text), decoded a piece at a time by a function
// the page keeps, so that a wait can bring it up to date as it looks.
async function writtenSoFar(page) {
  return page.evaluate(() => {
    window.numlabTestFeed = window.numlabTestFeed || (() => {
      const seen = window.numlabTestSeen || (window.numlabTestSeen =
        { offset: 0, text: '', decoder: new TextDecoder() });
      const text = seen.decoder.decode(transcript.bytesSince(seen.offset), { stream: true });
      seen.offset = transcript.end;
      seen.text += text.replace(/\x1b\[[0-?]*[ -/]*[@-~]/g, '').replace(/[ \n\r\f]/g, '');
      return seen;
    });
    return window.numlabTestFeed().text.length;
  });
}

// Where the text ends, the first time it appears at or after `from`.
async function waitInPage(page, text, from) {
  await writtenSoFar(page);
  const handle = await page.waitForFunction((wantedText, position) => {
    const found = window.numlabTestFeed().text.indexOf(wantedText, position);
    return found >= 0 ? found + wantedText.length : false;
  }, { timeout: stepTimeout, polling: 20 }, withoutBlanks(text), from);
  return handle.jsonValue();
}

async function exitStatus(page) {
  await page.waitForFunction(() => document.getElementById('exit-status').textContent !== '',
    { timeout: stepTimeout, polling: 20 });
  return page.$eval('#exit-status', (element) => element.textContent);
}

// The terminal's rows as the page shows them (DOM text), once they show everything written,
// and the cursor; in the format of native_screen.
async function pageScreen(page) {
  await page.evaluate(() => new Promise((resolve) => terminal.write('', resolve)));
  await page.waitForFunction(() => {
    const buffer = terminal.buffer.active;
    const shown = [...document.querySelectorAll('.xterm-rows > div')]
      .map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd());
    return shown.length === terminal.rows && shown.every((text, row) =>
      text === buffer.getLine(buffer.viewportY + row).translateToString(true).trimEnd());
  }, { timeout: stepTimeout, polling: 'raf' });
  return page.evaluate(() => {
    const shown = [...document.querySelectorAll('.xterm-rows > div')]
      .map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd());
    let last = shown.length - 1;
    while (last >= 0 && shown[last] === '') last--;
    const buffer = terminal.buffer.active;
    return {
      text: shown.slice(0, last + 1).map((row) => row + '\n').join(''),
      // A line that fills the last column leaves the cursor waiting to wrap: xterm.js counts it
      // one past the last column, libvterm (the Linux side) on the last column itself.
      cursor: [buffer.cursorY, Math.min(buffer.cursorX, terminal.cols - 1)],
    };
  });
}

// Runs a dialogue in the page, which must show the program's first words already.
async function runInPage(page, steps) {
  let position = 0;
  await writtenSoFar(page);
  for (const step of steps) {
    position = await waitInPage(page, step.wait, position);
    await typeInto(page, step.input);
  }
  const status = Number(await exitStatus(page));
  return { screen: await pageScreen(page), status };
}

function hex(text) {
  return Buffer.from(text, 'utf8').toString('hex');
}

// The same dialogue with the Linux program through a pseudo-terminal, of the page's standard
// size or of the columns a narrow page's terminal has.
function runOnLinux(program, steps, width = columns) {
  const input = steps.map((step) =>
    [step.key ? 'key' : 'line', hex(step.linuxWait ?? step.wait), hex(bytesOf(step.input))]
      .join('\t')).join('\n');
  const run = spawnSync(process.env.NUMLAB_NATIVE_SCREEN,
    [program, String(rows), String(width)], { input, encoding: 'utf8', timeout: 300000 });
  if (run.status !== 0) throw new Error('native_screen: ' + run.stderr);
  const [statusLine, cursorLine, ...screenRows] = run.stdout.split('\n');
  const [row, column] = cursorLine.split(' ').slice(1).map(Number);
  return {
    screen: { text: screenRows.join('\n'), cursor: [row, column] },
    status: Number(statusLine.split(' ')[1]),
  };
}

// The Linux program with its answers on a pipe and no terminal, as a script runs it.
function runScripted(program, input) {
  const run = spawnSync('setsid', ['-w', path.join(linuxBin, program)],
    { input, encoding: 'utf8', timeout: 60000 });
  return { output: run.stdout, status: run.status };
}

// Starts a program through its button, as a person picks it; its waits look at what it writes.
async function startProgram(page, program) {
  await page.evaluate(() => {
    window.numlabTestSeen = { offset: transcript.end, text: '', decoder: new TextDecoder() };
  });
  await page.click(`#programs button[data-program="${program}"]`);
}

// What the program run started at transcript offset `from` wrote, as plain text without
// control sequences (nor the form feed that starts a run).
async function textSince(page, from) {
  return page.evaluate((first) => new TextDecoder().decode(transcript.bytesSince(first))
    .replace(/\f/g, '').replace(/\x1b\[[0-?]*[ -/]*[@-~]/g, ''), from);
}

// Runs the program once with its input pasted in one go and returns what it wrote.
async function pasteRun(page, program, input) {
  const from = await page.evaluate(() => transcript.end);
  await startProgram(page, program);
  await page.waitForFunction(() => document.getElementById('running').textContent
    .includes(': dzia'), { timeout: stepTimeout });
  await page.evaluate((text) => terminal.paste(text), input);
  await exitStatus(page);
  return textSince(page, from);
}

// Files the page saves, kept in the page instead of downloaded: a saved file is a Blob behind
// an object URL that an anchor with a download name is clicked for, as in every engine.
async function keepDownloads(page) {
  await page.evaluate(() => {
    const blobs = new Map();
    window.numlabTestDownloads = new Map();
    const createObjectURL = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const url = createObjectURL(blob);
      blobs.set(url, blob);
      return url;
    };
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.download || !blobs.has(this.href)) return click.call(this);
      window.numlabTestDownloads.set(this.download, blobs.get(this.href));
    };
  });
}

// The bytes of the file saved under this name, once the page has saved it.
async function downloaded(page, name) {
  await page.waitForFunction((wanted) => window.numlabTestDownloads.has(wanted),
    { timeout: stepTimeout, polling: 20 }, name);
  const base64 = await page.evaluate(async (wanted) => {
    const bytes = new Uint8Array(await window.numlabTestDownloads.get(wanted).arrayBuffer());
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return btoa(binary);
  }, name);
  return Buffer.from(base64, 'base64');
}

// The page printed on A4 by Chromium (its protocol's print to PDF, which fires beforeprint as a
// print does), read back as text by pdftotext (poppler-utils), in its layout.
async function printedText(page) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'numlab-print-'));
  try {
    const pdf = path.join(folder, 'page.pdf');
    await page.pdf({ path: pdf, format: 'A4' });
    return execFileSync(process.env.NUMLAB_PDFTOTEXT || 'pdftotext', ['-layout', pdf, '-'],
      { encoding: 'utf8' });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// A fixed sequence of numbers in [0, 1), so that a failure can be replayed: mulberry32, whose
// state steps through all 2^32 values. Its arithmetic stays in 32-bit integers (Math.imul):
// a product of doubles beyond 2^53 would be rounded and could fall into a short cycle.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let mixed = Math.imul(state ^ (state >>> 15), state | 1);
    mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), mixed | 61);
    return ((mixed ^ (mixed >>> 14)) >>> 0) / 2 ** 32;
  };
}

// The programs' own texts that the suites wait for, as the programs print them.
const texts = {
  startPrompt: 'Okresl punkt inicjalizujacy: ',
  accuracyPrompt: 'Okresl dokladnosc (10^(-x)): ',
  peakseekClosing: 'Nacisnij dowolny klawisz aby kontynuowac...',
  sumorderPrompts: ['Podaj liczbe 0-1 :  ', 'Podaj liczbe 1-10 :  ',
    'Podaj liczbe 10-100 :  ', 'Podaj liczbe 100-1000 :  '],
  sumorderClosing: 'Blad w dodawaniu wynosi: ',
  dimensionPrompt: 'Podaj wymiar macierzy: ',
  refusal: 'Podana liczba jest niepoprawna',
  unitroundScreen: 'Macheps wynosi 10e-17',
};

// axe-core's WCAG 2.2 A and AA rules on the page as it stands: each violation as its rule and
// the elements it names (none: an empty list).
const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
let axeSource = null;

async function axeViolations(page) {
  axeSource ??= fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  return page.evaluate(async (source, tags) => {
    if (typeof window.axe === 'undefined') new Function(source)();
    const results = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return results.violations.map((violation) => violation.id + ': ' +
      violation.nodes.map((node) => node.target.join(' ')).join(', '));
  }, axeSource, axeTags);
}

module.exports = {
  chromiumFlags, texts, engine, launchBrowser, openPage, pageRecord, sharedPage, runInPage,
  runOnLinux, runScripted, startProgram, pageUrl, writtenSoFar, waitInPage, exitStatus, pageScreen, typeInto, rows, columns,
  textSince, pasteRun, keepDownloads, downloaded, generator, printedText, axeViolations,
};
