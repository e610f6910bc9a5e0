// The README's pictures of the page's pictures and step views: peakseek from -2 with accuracy 8
// (a halved step) on the curve and in the convergence plot, peakseek's documented run (start 0,
// accuracy 6) with its tangents and closer looks, gaussinv's residual map of a 6 x 6 Hilbert
// matrix, gaussinv's step viewer at the swap of a 3 x 3 matrix whose second pivot is met as
// zero, sumorder's worked example and unitround's probe step by step, each figure saved as a
// PNG by headless Chromium.
//
// usage: NODE_PATH=web/node_modules node tools/web_picture_screenshots.js build-web/site web
'use strict';

const path = require('node:path');
const { launchBrowser } = require('../tests/web/support.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const output = path.resolve(process.argv[3] || 'web');

const hilbert = Array.from({ length: 6 }, (_, i) => Array.from({ length: 6 },
  (__, j) => (1 / (i + j + 1)).toPrecision(9)).join(' ')).join('\n');

const runs = [
  { program: 'peakseek', input: '-2\n8\n',
    figures: { 'search-curve': 'picture-curve.png',
      'search-convergence': 'picture-convergence.png' } },
  { program: 'peakseek', input: '0\n6\n',
    figures: { 'search-curve': 'picture-tangents.png' } },
  { program: 'gaussinv', input: `6\n${hilbert}\n`,
    figures: { 'residual-map': 'picture-residual.png' } },
  // Step 4 swaps rows 2 and 3: two rows marked and the pivot framed.
  { program: 'gaussinv', input: '3\n1 1 0\n1 1 1\n0 1 1\n', shown: '.step-viewer', step: 4,
    figures: { 'gaussinv-steps': 'picture-elimination.png' } },
  { program: 'sumorder', input: '0.1234\n1.2345\n12.345\n123.45\n', shown: 'table',
    figures: { 'sumorder-steps': 'view-sumorder-steps.png' } },
  { program: 'unitround', input: '', shown: 'table',
    figures: { 'unitround-steps': 'view-unitround-steps.png' } },
];

async function showStep(page, id, step) {
  await page.$eval(`#${id} input[type="range"]`, (slider, wanted) => {
    slider.value = wanted;
    slider.dispatchEvent(new Event('input'));
  }, step);
}

async function shoot(browser, run) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  await page.goto(`file://${site}/index.html?program=${run.program}`);
  await page.waitForFunction(() => transcript.end > 0);
  if (run.input) await page.evaluate((text) => terminal.paste(text), run.input);
  for (const [id, name] of Object.entries(run.figures)) {
    const shown = await page.waitForSelector(`#${id} ${run.shown || 'svg'}`);
    if (run.step !== undefined) await showStep(page, id, run.step);
    const file = path.join(output, name);
    await (await shown.evaluateHandle((part) => part.closest('figure'))).screenshot({ path: file });
    console.log(`wrote ${file}`);
  }
  await page.close();
}

(async () => {
  const browser = await launchBrowser();
  try {
    for (const run of runs) await shoot(browser, run);
  } finally {
    await browser.close();
  }
})();
