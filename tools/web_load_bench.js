#!/usr/bin/env node
// How long the page takes to show peakseek's first prompt, and how many bytes it has fetched
// by then: Debian's Chromium, the site served with gzip on 127.0.0.1 (tools/web_serve.js),
// the browser's HTTP cache off, DevTools' network presets and the CPU slowed 4x. Each figure is
// the median of 5 loads: cold ones (a fresh profile, no service worker) on Slow 4G and on
// Fast 4G, and loads from the service worker's cache after one visit. Not a test: its figures
// go into docs/web.md.
//   node tools/web_load_bench.js build-web/site [LOADS]
'use strict';

const path = require('node:path');
const { serve } = require('./web_serve.js');

const puppeteer = require(path.join(__dirname, '..', 'web', 'node_modules', 'puppeteer-core'));
const { chromiumFlags } = require('../tests/web/support.js');

const prompt = 'Okresl punkt inicjalizujacy:';
const cpuSlowdown = 4;
const chromium = process.env.NUMLAB_CHROMIUM || '/usr/bin/chromium';
const loadTimeout = 120000;

// The page notes when the prompt first shows in the terminal's rows, measured from the start
// of the navigation (performance.now()), so that the driver's polling adds nothing.
function watchForPrompt(text) {
  new MutationObserver((changes, observer) => {
    const rows = document.querySelector('.xterm-rows');
    if (rows && rows.textContent.includes(text)) {
      window.numlabPromptShown = performance.now();
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

async function throttled(page, network) {
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
  await page.setCacheEnabled(false);
  if (network) await page.emulateNetworkConditions(puppeteer.PredefinedNetworkConditions[network]);
  await session.send('Network.enable');
  const finished = [];
  session.on('Network.loadingFinished', (event) => finished.push(event.encodedDataLength));
  return finished;
}

// One load of ?program=peakseek: milliseconds to the prompt, bytes and requests before it.
async function loadOnce(page, url, network) {
  const finished = await throttled(page, network);
  await page.evaluateOnNewDocument(watchForPrompt, prompt);
  await page.goto(url + 'index.html?program=peakseek', { waitUntil: 'domcontentloaded' });
  const handle = await page.waitForFunction(() => window.numlabPromptShown,
    { timeout: loadTimeout, polling: 100 });
  const milliseconds = await handle.jsonValue();
  const bytes = finished.reduce((sum, length) => sum + length, 0);
  return { milliseconds, bytes, requests: finished.length };
}

async function coldLoad(browser, url, network) {
  const context = await browser.createBrowserContext();
  try {
    return await loadOnce(await context.newPage(), url, network);
  } finally {
    await context.close();
  }
}

// After one visit, whose worker has every file, each load is the worker's.
async function cachedLoads(browser, url, loads) {
  const context = await browser.createBrowserContext();
  const first = await context.newPage();
  await first.goto(url);
  await first.evaluate(() => navigator.serviceWorker.ready);
  await first.close();
  const results = [];
  for (let load = 0; load < loads; load++) {
    const page = await context.newPage();
    results.push(await loadOnce(page, url, null));
    await page.close();
  }
  await context.close();
  return results;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function report(name, results) {
  const times = results.map((result) => result.milliseconds);
  console.log(`${name}: median ${(median(times) / 1000).toFixed(2)} s ` +
    `(${times.map((time) => (time / 1000).toFixed(2)).join(', ')}), ` +
    `${(median(results.map((result) => result.bytes)) / 1024).toFixed(0)} KiB in ` +
    `${median(results.map((result) => result.requests))} requests before the prompt`);
}

async function main() {
  const [site, loadsArgument = '5'] = process.argv.slice(2);
  if (!site) {
    console.error('usage: web_load_bench.js SITE_DIR [LOADS]');
    process.exit(64);
  }
  const loads = Number(loadsArgument);
  const server = await serve({ root: site, gzip: true });
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
    args: chromiumFlags });
  try {
    for (const network of ['Slow 4G', 'Fast 4G']) {
      const results = [];
      for (let load = 0; load < loads; load++) results.push(await coldLoad(browser, server.url, network));
      report(`${network}, CPU ${cpuSlowdown}x, cold`, results);
    }
    report(`service worker's cache, CPU ${cpuSlowdown}x`, await cachedLoads(browser, server.url, loads));
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
