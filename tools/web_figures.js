// The web page's figures in one browser engine, NUMLAB_ENGINE as for the tests (chromium by
// default, firefox or webkit; tests/web/support.js starts it):
//  - the size of the whole site (goal: below 2 MB);
//  - the time from navigation to the first prompt on the screen, for peakseek named in the
//    address, median of several fresh loads (goal: below 1 s);
//  - gaussinv's 35 x 35 dialogue pasted in one go, from the paste to the last byte shown,
//    against xterm.js writing the same bytes in the same pieces, side by side in the same
//    page (goal: at most 3 times);
//  - saving a full transcript (its limit, 8 MiB) of typed answers with backspaces and tabs:
//    the time the saved text takes to form, which grows with the text alone.
//
// usage: [NUMLAB_ENGINE=firefox] NODE_PATH=web/node_modules node tools/web_figures.js \
//          build-web/site [loads]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { engine, launchBrowser } = require('../tests/web/support.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const loads = Number(process.argv[3] || 11);
const dimension = 35;

function siteBytes(directory) {
  return fs.readdirSync(directory, { withFileTypes: true }).reduce((sum, entry) => {
    const full = path.join(directory, entry.name);
    return sum + (entry.isDirectory() ? siteBytes(full) : fs.statSync(full).size);
  }, 0);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function watchForPrompt() {
  const seen = () => {
    const rows = document.querySelector('.xterm-rows');
    return rows && rows.textContent.includes('Okresl punkt inicjalizujacy:');
  };
  if (seen()) {
    window.firstPromptAt = window.firstPromptAt ?? performance.now();
    return;
  }
  new MutationObserver((changes, observer) => {
    if (seen()) {
      window.firstPromptAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

// The moment is taken in the page (performance.now() counts from the navigation), by an
// observer of the terminal's rows set up before the page's own scripts run. WebDriver cannot
// run a script before the page's own, so in WebKit the observer starts once the page has
// loaded, and a prompt already shown then counts at that moment: an upper bound.
async function firstPromptMs(browser) {
  const page = await browser.newPage();
  if (engine !== 'webkit') await page.evaluateOnNewDocument(watchForPrompt);
  await page.goto(`file://${site}/index.html?program=peakseek`);
  if (engine === 'webkit') await page.evaluate(watchForPrompt);
  await page.waitForFunction(() => window.firstPromptAt !== undefined, { timeout: 60000 });
  const elapsed = await page.evaluate(() => window.firstPromptAt);
  await page.close();
  return elapsed;
}

// The same matrix as tools/gaussinv_bench.sh, and the closing key.
function largestDialogue() {
  const rows = [];
  for (let i = 0; i < dimension; i++) {
    const row = [];
    for (let j = 0; j < dimension; j++) {
      row.push(i === j ? String(100 + i) : String((((i * 7 + j * 3) % 19) - 9) / 4));
    }
    rows.push(row.join(' '));
  }
  return `${dimension}\n${rows.join('\n')}\nx`;
}

async function largestDialogueRatio(browser) {
  const page = await browser.newPage();
  await page.goto(`file://${site}/index.html?program=gaussinv`);
  await page.waitForFunction(() => transcript.end > 0 && document.querySelector('.xterm-rows')
    .textContent.includes('Podaj wymiar macierzy:'), { timeout: 60000 });
  return page.evaluate(async (input) => {
    const written = () => new Promise((resolve) => terminal.write('', resolve));
    // The pieces as the program wrote them (the transcript keeps only the last of them); the
    // page hands them to xterm.js as it draws, so the last is known by the bytes written.
    const pieces = [];
    let given = 0;
    const write = terminal.write.bind(terminal);
    terminal.write = (data, callback) => {
      pieces.push(data);
      given += data.length;
      return write(data, callback);
    };
    const from = transcript.end;
    let start = performance.now();
    terminal.paste(input);
    while (document.getElementById('exit-status').textContent === '' ||
      given < transcript.end - from) {
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    await written();
    const page = performance.now() - start;
    terminal.write = write;
    const bytes = pieces.reduce((sum, piece) => sum + piece.length, 0);
    terminal.reset();
    await written();
    start = performance.now();
    for (const piece of pieces) terminal.write(piece);
    await written();
    const xterm = performance.now() - start;
    return { page, xterm, bytes };
  }, largestDialogue());
}

async function fullTranscriptSave(browser) {
  const page = await browser.newPage();
  await page.goto(`file://${site}/index.html`);
  // The transcript's module, bundled into the page, is read again here as a plain script whose
  // functions an indirect eval makes global, so that it runs in the engine measured.
  const source = fs.readFileSync(path.join(__dirname, '..', 'web', 'transcript.js'), 'utf8')
    .replace(/^export /gm, '');
  await page.evaluate((text) => {
    (0, eval)(text);
  }, source);
  return page.evaluate(() => {
    const kept = createTranscript(transcript.limit);
    const answer = new TextEncoder().encode('Okresl punkt: 12\b \b\b \b0.5\t7\r\n');
    while (kept.end < transcript.limit) kept.add(answer);
    const start = performance.now();
    const text = transcriptText(kept);
    return { ms: performance.now() - start, bytes: kept.end, characters: text.length };
  });
}

(async () => {
  const browser = await launchBrowser();
  try {
    const bytes = siteBytes(site);
    console.log(`engine: ${engine}`);
    console.log(`site: ${bytes} bytes (${(bytes / 1048576).toFixed(2)} MiB; goal below 2 MB)`);
    const times = [];
    for (let k = 0; k < loads; k++) times.push(await firstPromptMs(browser));
    console.log(`first prompt after navigation: median ${median(times).toFixed(0)} ms of ${loads}`
      + ` loads (${times.map((t) => t.toFixed(0)).join(' ')}; goal below 1000 ms)`);
    const ratio = await largestDialogueRatio(browser);
    console.log(`gaussinv 35 x 35 pasted: ${ratio.page.toFixed(0)} ms in the page, xterm.js alone`
      + ` ${ratio.xterm.toFixed(0)} ms for the same ${ratio.bytes} bytes: ratio`
      + ` ${(ratio.page / ratio.xterm).toFixed(2)} (goal at most 3)`);
    const save = await fullTranscriptSave(browser);
    console.log(`saving a full transcript: ${save.ms.toFixed(0)} ms for ${save.bytes} bytes`
      + ` written (${save.characters} characters saved)`);
  } finally {
    await browser.close();
  }
})();
