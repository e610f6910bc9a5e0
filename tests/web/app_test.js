// The page served over HTTP as an installable app that works offline (tools/web_serve.js on
// 127.0.0.1): Chromium finds nothing against installing it; each program's WebAssembly comes
// as a file of its own, compiled while it downloads; after one visit the page loads and
// each program runs with the server stopped and, where the driver can, the browser offline
// (Chromium and Firefox); a build with other files is offered while a program runs, which the
// offer leaves alone until its button is pressed. The site is served as a real host serves it,
// its files kept by the browser's HTTP cache for ten minutes, and two copies of it (or another
// app) may share the host.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const web = require('./support.js');
const { serve } = require('../../tools/web_serve.js');
const { writeWorker } = require('../../tools/web_precache.js');

const { startPrompt, accuracyPrompt, peakseekClosing, sumorderPrompts, sumorderClosing,
  dimensionPrompt, unitroundScreen } = web.texts;
const workerSource = path.join(__dirname, '..', '..', 'web', 'sw.js');
const offerText = 'Dostępna nowa wersja';
// What a static host such as GitHub Pages sends with every file.
const hostCaching = 'max-age=600';
const serveSite = (root) => serve({ root, cacheControl: hostCaching });
const anotherBuild = '/* another build */\n';
const waitLimit = 60000;
// Lighthouse's scores (0 to 1) the page must reach, with its mobile settings.
const lighthouseScores = { accessibility: 1, 'best-practices': 1, seo: 0.9 };

let browser;
before(async () => {
  browser = await web.launchBrowser();
});
after(async () => {
  await browser.close();
});

// The cache a built site's worker fills, from the line the build wrote at its top.
function precacheOf(site) {
  const head = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/^const precache = (.*);$/m);
  return JSON.parse(head[1]);
}
const cacheOf = (site) => precacheOf(site).cache;
// The cache a copy of the site at `address` keeps its build in.
const cacheAt = (site, address) => `${cacheOf(site)} ${address}`;

// The caches of the site's builds the origin holds, in order.
const buildCaches = (page) => page.evaluate(() => caches.keys())
  .then((names) => names.filter((name) => name.startsWith('numlab-')).sort());

// A copy of the built site with `marks` appended to the files named, its worker written again
// (so another cache, as another build has); `rm` removes it.
function otherBuild(marks) {
  const siteA = process.env.NUMLAB_SITE;
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'numlab-site-'));
  fs.cpSync(siteA, site, { recursive: true });
  for (const [file, mark] of Object.entries(marks)) fs.appendFileSync(path.join(site, file), mark);
  writeWorker(site, cacheOf(siteA).split('-')[1], workerSource, precacheOf(siteA).files);
  assert.notEqual(cacheOf(site), cacheOf(siteA), 'a changed file changes the cache');
  return { site, rm: () => fs.rmSync(site, { recursive: true, force: true }) };
}

// Asks the page's worker registration to look for a new build.
const lookForUpdate = (page) => page.evaluate(() => navigator.serviceWorker.getRegistration()
  .then((registration) => registration.update()));

const offerShown = (page) => untilInPage(page, (text) =>
  document.getElementById('update-offer').textContent.includes(text), offerText);

// A tab behind another gets no animation frames, which a click and the terminal's drawing
// wait for. WebKit's driver keeps one window, always in front.
async function toFront(page) {
  if (web.engine !== 'webkit') await page.bringToFront();
}

// Presses the offer's button and waits for the page of the new build.
async function pressUpdate(page) {
  await toFront(page);
  await page.evaluate(() => { window.numlabTestNotReloaded = true; });
  await page.click('#update-offer button');
  await untilInPage(page, () => window.numlabTestNotReloaded === undefined &&
    document.readyState === 'complete');
}

const pageCss = (page) => page.evaluate(() => fetch('page.css').then((r) => r.text()));

// Asks the page until `condition` holds; a navigation under way makes an evaluation fail,
// which counts as not yet.
async function untilInPage(page, condition, ...args) {
  const deadline = Date.now() + waitLimit;
  for (;;) {
    const value = await page.evaluate(condition, ...args).catch(() => false);
    if (value) return value;
    if (Date.now() > deadline) throw new Error('the page never met: ' + condition);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50))).catch(() => {});
  }
}

// Opens the served page and waits until its worker has every file and controls the page: a
// first visit fills the cache, and the next load is the worker's.
async function visit(server, file = '') {
  const page = await browser.newPage();
  await page.goto(server.url + file);
  await untilInPage(page, () => navigator.serviceWorker.ready.then(() => true));
  await page.goto(server.url + file);
  await untilInPage(page, () => navigator.serviceWorker.controller !== null);
  return page;
}

const peakseekSteps = [
  { wait: startPrompt, input: ['0\r'] },
  { wait: accuracyPrompt, input: ['6\r'] },
  { wait: peakseekClosing, input: ['x'], key: true },
];

// One short dialogue per program, as in the dialogues suite.
const offlineRuns = [
  { program: 'peakseek', steps: peakseekSteps },
  { program: 'sumorder', steps: [
    { wait: sumorderPrompts[0], input: ['0.1234 1.2345 12.345 123.45\r'] },
    { wait: sumorderClosing, input: [{ key: 'Enter' }], key: true },
  ] },
  { program: 'gaussinv', steps: [
    { wait: dimensionPrompt, input: ['2 4 7 2 6\r'] },
    { wait: 'Macierz odwrotna', input: ['q'], key: true },
  ] },
  { program: 'unitround', steps: [{ wait: unitroundScreen, input: ['a'], key: true }] },
];

// The browser's own offline switch, where its driver has one: Chromium's over CDP, Firefox's
// over WebDriver BiDi; WebKit's driver has none, and there the stopped server alone is the
// network that is gone.
async function goOffline(page) {
  if (web.engine === 'webkit') return;
  await page.setOfflineMode(true);
}

test('Chromium finds nothing against installing the app; the manifest, icons and favicon',
  { skip: web.engine === 'chromium' ? false : 'the installability check is Chromium\'s (CDP)' },
  async () => {
    const server = await serveSite(process.env.NUMLAB_SITE);
    try {
      const page = await browser.newPage();
      await page.goto(server.url);
      await untilInPage(page, () => navigator.serviceWorker.ready.then(() => true));
      const session = await page.createCDPSession();
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = await session.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const parsed = JSON.parse(manifest.data);
      assert.equal(parsed.lang, 'pl');
      assert.equal(parsed.display, 'standalone');
      const served = await page.evaluate(async (files) => Promise.all(files.map(async (file) => {
        const response = await fetch(file, { cache: 'no-store' });
        return [file, response.status, response.headers.get('content-type')];
      })), ['manifest.webmanifest', 'favicon.ico', ...parsed.icons.map((icon) => icon.src)]);
      assert.deepEqual(served.map(([file, status]) => [file, status]),
        served.map(([file]) => [file, 200]));
      assert.equal(served[0][2], 'application/manifest+json');
      assert.deepEqual(parsed.icons.map((icon) => [icon.sizes, icon.purpose]),
        [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]);
      await page.close();
    } finally {
      await server.close();
    }
  });

// Records the WebAssembly compiled while it downloads, by the address of its response.
function recordStreaming() {
  const instantiateStreaming = WebAssembly.instantiateStreaming;
  window.numlabTestStreamed = [];
  WebAssembly.instantiateStreaming = async (source, imports) => {
    const response = await source;
    window.numlabTestStreamed.push(response.url);
    return instantiateStreaming(response, imports);
  };
}

test('served, each program\'s WebAssembly is a file of its own, compiled while it downloads',
  async () => {
    const server = await serveSite(process.env.NUMLAB_SITE);
    try {
      const page = await browser.newPage();
      // WebKit's driver has no script run before the page's own.
      const watched = web.engine !== 'webkit';
      if (watched) await page.evaluateOnNewDocument(recordStreaming);
      for (const { program, steps } of offlineRuns) {
        await page.goto(server.url + 'index.html?program=' + program);
        await untilInPage(page, () => typeof transcript !== 'undefined');
        assert.deepEqual(await web.runInPage(page, steps), web.runOnLinux(program, steps));
        const wasm = `${server.url}programs/http/${program}.wasm`;
        // Each once: a preload the engine does not match would be a second download. The
        // engines list them in different orders.
        const loaded = await page.evaluate(() => performance.getEntriesByType('resource')
          .map((entry) => entry.name).filter((name) => name.includes('programs/')));
        assert.deepEqual(loaded.sort(), [`${server.url}programs/http/${program}.js`, wasm]);
        if (watched) {
          assert.deepEqual(await page.evaluate(() => window.numlabTestStreamed), [wasm]);
        }
        assert.equal(await page.evaluate((url) => fetch(url, { method: 'HEAD' })
          .then((response) => response.headers.get('content-type')), wasm), 'application/wasm');
      }
      await page.close();
    } finally {
      await server.close();
    }
  });

test('after one visit the page loads and each program runs with the network off', async () => {
  const server = await serveSite(process.env.NUMLAB_SITE);
  const page = await visit(server);
  const address = server.url;
  // Only what a served page loads: the single-file programs are the folder's, and the note the
  // zip's reader's.
  const kept = await page.evaluate(async () => {
    const names = (await caches.keys()).filter((name) => name.startsWith('numlab-'));
    const requests = await Promise.all(names.map((name) => caches.open(name)
      .then((cache) => cache.keys())));
    return requests.flat().map((request) => request.url);
  });
  assert.deepEqual(kept.filter((url) => /programs\/\w+\.js$|CZYTAJ/.test(url)), []);
  assert.ok(kept.includes(address + 'programs/http/gaussinv.wasm'));
  await server.close();
  await goOffline(page);
  for (const { program, steps } of offlineRuns) {
    await page.goto(address + 'index.html?program=' + program);
    await untilInPage(page, () => typeof transcript !== 'undefined');
    const inPage = await web.runInPage(page, steps);
    const onLinux = web.runOnLinux(program, steps);
    assert.deepEqual(inPage, onLinux, program);
  }
  await page.close();
});

test('a new build is offered while a program runs, which goes on until the button is pressed',
  async () => {
    const siteA = process.env.NUMLAB_SITE;
    const { site: siteB, rm } = otherBuild({ 'page.css': anotherBuild });
    const server = await serveSite(siteA);
    try {
      const page = await visit(server);
      await page.evaluate(() => { window.numlabTestNotReloaded = true; });
      await web.startProgram(page, 'peakseek');
      let position = await web.waitInPage(page, startPrompt, 0);
      await web.typeInto(page, ['0\r']);
      position = await web.waitInPage(page, accuracyPrompt, position);

      server.root = siteB;
      await lookForUpdate(page);
      await offerShown(page);
      assert.equal(await page.evaluate(() => window.numlabTestNotReloaded), true);

      await web.typeInto(page, ['6\r']);
      const inPage = await web.runInPage(page, peakseekSteps.slice(2));
      assert.deepEqual(inPage, web.runOnLinux('peakseek', peakseekSteps));
      assert.equal(await page.evaluate(() => window.numlabTestNotReloaded), true);
      assert.deepEqual(await buildCaches(page),
        [cacheAt(siteA, server.url), cacheAt(siteB, server.url)].sort(),
        'both caches while the old page runs');

      await pressUpdate(page);
      assert.deepEqual(await untilInPage(page, async () => {
        const names = (await caches.keys()).filter((name) => name.startsWith('numlab-'));
        return names.length === 1 ? names : false;
      }), [cacheAt(siteB, server.url)]);
      // Filled past the HTTP cache, which still holds the old build's page.css for ten minutes.
      assert.match(await pageCss(page), /another build/);
      assert.equal(await page.$eval('#update-offer', (element) => element.textContent), '');
      await page.close();
    } finally {
      await server.close();
      rm();
    }
  });

test('a first visit is offered no update, on the programs\' page nor on the set page',
  async () => {
    for (const file of ['', 'sets.html']) {
      const server = await serveSite(process.env.NUMLAB_SITE);
      try {
        const page = await browser.newPage();
        await page.goto(server.url + file);
        await untilInPage(page, () => navigator.serviceWorker.getRegistration()
          .then((registration) => registration?.active?.state === 'activated'));
        assert.equal(await page.$eval('#update-offer', (element) => element.textContent), '',
          file);
        await page.close();
      } finally {
        await server.close();
      }
    }
  });

test('the set page offers an update; its button takes the newest build, not the one replaced',
  async () => {
    const siteA = process.env.NUMLAB_SITE;
    const builds = [otherBuild({ 'page.css': anotherBuild }),
      otherBuild({ 'page.css': '/* a third build */\n' })];
    const server = await serveSite(siteA);
    try {
      const page = await visit(server, 'sets.html');
      server.root = builds[0].site;
      await lookForUpdate(page);
      await offerShown(page);
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => {
        window.numlabTestOffered = registration.waiting;
      }));
      server.root = builds[1].site;
      await lookForUpdate(page);
      await untilInPage(page, () => navigator.serviceWorker.getRegistration().then(
        (registration) => window.numlabTestOffered.state === 'redundant' &&
          registration.waiting !== null));
      await pressUpdate(page);
      assert.match(await pageCss(page), /a third build/);
      assert.equal(await page.evaluate(() => window.location.pathname), '/sets.html');
      await page.close();
    } finally {
      await server.close();
      for (const build of builds) build.rm();
    }
  });

// Another folder's site, named as caches were named before they carried their folder.
const olderCopyCache = 'numlab-0.9.0-000000000000';

test('two copies of the site on one host keep their own caches; other apps\' caches stay',
  async () => {
    const { site: siteB, rm } = otherBuild({ 'page.css': anotherBuild });
    const host = fs.mkdtempSync(path.join(os.tmpdir(), 'numlab-host-'));
    for (const [folder, site] of [['a', process.env.NUMLAB_SITE], ['b', siteB]]) {
      fs.mkdirSync(path.join(host, folder));
      fs.symlinkSync(site, path.join(host, folder, 'numlab'));
    }
    const server = await serveSite(host);
    const copies = ['a/numlab/', 'b/numlab/'];
    try {
      const page = await browser.newPage();
      await page.goto(server.url + 'elsewhere/');
      await page.evaluate(async (older, url) => {
        await (await caches.open('another-app')).put('/another-app/', new Response('kept'));
        await (await caches.open(older)).put(url + 'c/numlab/index.html', new Response('kept'));
      }, olderCopyCache, server.url);
      for (const copy of copies) await (await visit(server, copy)).close();
      // Both copies' pages opened again with the server gone, each from its own cache.
      await server.close();
      const marked = [];
      for (const copy of copies) {
        await page.goto(server.url + copy);
        marked.push(/another build/.test(await pageCss(page)));
      }
      assert.deepEqual(marked, [false, true]);
      assert.deepEqual((await page.evaluate(() => caches.keys()))
        .filter((name) => !name.startsWith('numlab pages')).sort(),
      ['another-app', olderCopyCache, cacheAt(process.env.NUMLAB_SITE, server.url + copies[0]),
        cacheAt(siteB, server.url + copies[1])].sort());
      await page.close();
    } finally {
      await server.close();
      rm();
      fs.rmSync(host, { recursive: true, force: true });
    }
  });

// Marks a build's program script by what it leaves on the page that ran it.
const programMark = ';window.numlabTestProgramBuild = "another build";\n';
const gaussinvSteps = offlineRuns.find((run) => run.program === 'gaussinv').steps;

async function runsGaussinv(page) {
  await web.startProgram(page, 'gaussinv');
  assert.deepEqual(await web.runInPage(page, gaussinvSteps),
    web.runOnLinux('gaussinv', gaussinvSteps));
  return page.evaluate(() => window.numlabTestProgramBuild ?? 'own build');
}

test('two tabs across an update: the tab left open loads only its own build\'s files',
  { skip: web.engine === 'webkit' ? 'WebKit\'s driver keeps one window' : false }, async () => {
    const siteA = process.env.NUMLAB_SITE;
    const { site: siteB, rm } = otherBuild({ 'programs/http/gaussinv.js': programMark });
    const server = await serveSite(siteA);
    try {
      const updated = await visit(server);
      const left = await visit(server);
      server.root = siteB;
      await lookForUpdate(updated);
      await offerShown(updated);
      await pressUpdate(updated);
      assert.equal(await runsGaussinv(updated), 'another build');
      await offerShown(left);
      await toFront(left);
      assert.equal(await runsGaussinv(left), 'own build');
      assert.deepEqual(await buildCaches(left),
        [cacheAt(siteA, server.url), cacheAt(siteB, server.url)].sort());
      // Its reload brings the new build, and the old build's cache goes with its last page.
      await pressUpdate(left);
      assert.deepEqual(await untilInPage(left, async () => {
        const names = (await caches.keys()).filter((name) => name.startsWith('numlab-'));
        return names.length === 1 ? names : false;
      }), [cacheAt(siteB, server.url)]);
      await Promise.all([updated.close(), left.close()]);
    } finally {
      await server.close();
      rm();
    }
  });

// Lighthouse 12 (an ES module) on Debian's Chromium through its own launcher, over the local
// server; the performance score is measured, not required (docs/web.md).
async function lighthouseCategories(url) {
  // import() goes by the file's own folder and not by NODE_PATH, which require's resolution
  // follows to web/node_modules.
  const imported = (name) => import(pathToFileURL(require.resolve(name)).href);
  const { default: lighthouse } = await imported('lighthouse');
  const chromeLauncher = await imported('chrome-launcher');
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.NUMLAB_CHROMIUM || '/usr/bin/chromium',
    chromeFlags: web.chromiumFlags,
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
      onlyCategories: Object.keys(lighthouseScores) });
    return result.lhr;
  } finally {
    await chrome.kill();
  }
}

test('Lighthouse: accessibility and best practices 100, SEO at least 90',
  { skip: web.engine === 'chromium' ? false : 'Lighthouse drives Chromium only' }, async () => {
    const server = await serveSite(process.env.NUMLAB_SITE);
    try {
      const report = await lighthouseCategories(server.url);
      for (const [category, least] of Object.entries(lighthouseScores)) {
        const { score, auditRefs } = report.categories[category];
        const failed = auditRefs.map((ref) => report.audits[ref.id])
          .filter((audit) => audit.score !== null && audit.score < 1).map((audit) => audit.id);
        assert.ok(score >= least, `${category}: ${score}, audits failed: ${failed.join(', ')}`);
      }
    } finally {
      await server.close();
    }
  });

