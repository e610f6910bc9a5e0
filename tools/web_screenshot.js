// The README's picture of the page: peakseek's documented dialogue (start 0, accuracy 6) typed
// into the page in headless Chromium, the whole page saved as a PNG once the closing prompt and
// both pictures show. The window is wide enough for the pictures to stand beside the terminal.
//
// usage: NODE_PATH=web/node_modules node tools/web_screenshot.js build-web/site web/screenshot.png
'use strict';

const path = require('node:path');
const { launchBrowser } = require('../tests/web/support.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const output = path.resolve(process.argv[3] || 'web/screenshot.png');

const screenShows = (text) => [...document.querySelectorAll('.xterm-rows > div')]
  .some((row) => row.textContent.includes(text));

(async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 760 });
    await page.goto(`file://${site}/index.html?program=peakseek`);
    await page.waitForFunction(screenShows, {}, 'Okresl punkt inicjalizujacy:');
    await page.keyboard.type('0\r');
    await page.waitForFunction(screenShows, {}, 'Okresl dokladnosc');
    await page.keyboard.type('6\r');
    await page.waitForFunction(screenShows, { polling: 'raf' }, 'Nacisnij dowolny klawisz');
    await page.waitForSelector('#search-convergence svg');
    await page.screenshot({ path: output, fullPage: true });
    console.log(`wrote ${output}`);
  } finally {
    await browser.close();
  }
})();
