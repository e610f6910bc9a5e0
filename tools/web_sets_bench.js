#!/usr/bin/env node
// How long the teacher's set page takes to make a gaussinv set of 6 x 6 matrices with short
// inverses (every variant run through the program, the key and the cards drawn), in Debian's
// headless Chromium with the page opened from the site's folder, and the longest task the page
// ran meanwhile (the page answers input between two tasks). Each figure is the median of LOADS
// runs of 30 and of 200 variants. Not a test: its figures go into docs/web.md.
//   node tools/web_sets_bench.js build-web/site [LOADS]
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');

const puppeteer = require(path.join(__dirname, '..', 'web', 'node_modules', 'puppeteer-core'));
const { chromiumFlags } = require('../tests/web/support.js');

const chromium = process.env.NUMLAB_CHROMIUM || '/usr/bin/chromium';
const counts = [30, 200];
const setTimeoutMs = 300000;

function watchLongTasks() {
  window.numlabLongest = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.numlabLongest = Math.max(window.numlabLongest, entry.duration);
    }
  }).observe({ type: 'longtask', buffered: true });
}

async function makeSet(browser, site, count) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchLongTasks);
  const url = pathToFileURL(path.join(site, 'sets.html')).href +
    `?set=gaussinv&count=${count}&seed=bench&dimension=6&short=1`;
  await page.goto(url);
  await page.waitForFunction(() => window.numlabSet !== undefined,
    { timeout: setTimeoutMs, polling: 50 });
  const made = await page.evaluate(() => performance.now());
  // The drawing of the finished set is a task of its own, after the set is made: its longest
  // task is counted once two frames have passed.
  const longest = await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() =>
      setTimeout(() => resolve(window.numlabLongest), 100)));
  }));
  await page.close();
  return { made, longest };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const [site, loadsArgument = '3'] = process.argv.slice(2);
  if (!site) throw new Error('usage: node tools/web_sets_bench.js SITE [LOADS]');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
    args: chromiumFlags });
  try {
    for (const count of counts) {
      const runs = [];
      for (let load = 0; load < Number(loadsArgument); load += 1) {
        runs.push(await makeSet(browser, path.resolve(site), count));
      }
      const made = runs.map((run) => run.made / 1000);
      console.log(`${count} variants of 6 x 6: median ${median(made).toFixed(2)} s ` +
        `(${made.map((time) => time.toFixed(2)).join(', ')}), longest task ` +
        `${Math.round(Math.max(...runs.map((run) => run.longest)))} ms`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
