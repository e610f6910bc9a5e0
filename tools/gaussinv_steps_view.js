// The cost of gaussinv's step viewer in the page for the benchmark's 35 x 35 matrix
// (tools/gaussinv_bench.sh), in headless Chromium: the bytes handed over, the time the page
// takes them (decoding, snapshots, the first step drawn) while the program waits, the time to
// show one step (the next one, and a jump anywhere, as the slider does) and to make the CSV.
// Each time is performance.now() around the page's own handlers, the same work a click does.
//
// usage: NODE_PATH=web/node_modules node tools/gaussinv_steps_view.js build-web/site [jumps]
'use strict';

const path = require('node:path');
const { launchBrowser } = require('../tests/web/support.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const jumps = Number(process.argv[3] || 200);
const n = 35;
const matrix = Array.from({ length: n }, (_, i) => Array.from({ length: n },
  (__, j) => (i === j ? 100 + i : ((i * 7 + j * 3) % 19 - 9) / 4)));

// The program's factory is wrapped as its script defines it, so that the page's take() of the
// steps is timed where the program calls it.
function timeTakes() {
  let factory;
  Object.defineProperty(window, 'numlab_gaussinv', {
    configurable: true,
    get: () => factory,
    set: (made) => {
      factory = (options) => {
        const pictures = options.numlabPictures;
        const take = pictures.take.bind(pictures);
        options.numlabPictures = { ...pictures, take(name, values, program) {
          const start = performance.now();
          take(name, values, program);
          if (name === 'gaussinv-steps') {
            window.numlabStepsTaken = { bytes: values.byteLength, ms: performance.now() - start };
          }
        } };
        return made(options);
      };
    },
  });
}

function measureSteps(count) {
  const viewer = document.querySelector('#gaussinv-steps .step-viewer');
  const slider = viewer.querySelector('input[type="range"]');
  const next = viewer.querySelector('button[data-go="next"]');
  const last = Number(slider.max);
  const timed = (action) => {
    const start = performance.now();
    action();
    return performance.now() - start;
  };
  const summary = (times) => ({ mean: times.reduce((a, b) => a + b, 0) / times.length,
    max: Math.max(...times) });
  const nexts = Array.from({ length: count }, () => timed(() => next.click()));
  let seed = 1;
  const jumpsTimed = Array.from({ length: count }, () => {
    seed = (seed * 48271) % 2147483647;
    return timed(() => {
      slider.value = seed % (last + 1);
      slider.dispatchEvent(new Event('input'));
    });
  });
  const button = document.querySelector('button[data-export="gaussinv-steps"]');
  const anchorClick = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = () => {};
  const csv = timed(() => button.click());
  HTMLAnchorElement.prototype.click = anchorClick;
  return { steps: last, next: summary(nexts), jump: summary(jumpsTimed), csv };
}

(async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeTakes);
    await page.goto(`file://${site}/index.html?program=gaussinv`);
    await page.waitForFunction(() => transcript.end > 0);
    await page.evaluate((text) => terminal.paste(text),
      `${n}\n${matrix.map((row) => row.join(' ')).join('\n')}\n`);
    await page.waitForSelector('#gaussinv-steps .step-viewer', { timeout: 120000 });
    const taken = await page.evaluate(() => window.numlabStepsTaken);
    const figures = await page.evaluate(measureSteps, jumps);
    const ms = (value) => `${value.toFixed(2)} ms`;
    console.log(`${n} x ${n}: ${figures.steps} steps, ${taken.bytes} bytes handed over`);
    console.log(`taken by the page (decoded, snapshots, step 0 drawn): ${ms(taken.ms)}`);
    console.log(`next step: mean ${ms(figures.next.mean)}, max ${ms(figures.next.max)} ` +
      `(${jumps} steps)`);
    console.log(`jump to any step: mean ${ms(figures.jump.mean)}, max ${ms(figures.jump.max)} ` +
      `(${jumps} jumps)`);
    console.log(`CSV made: ${ms(figures.csv)}`);
  } finally {
    await browser.close();
  }
})();
