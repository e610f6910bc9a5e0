#!/usr/bin/env node
// The sample pictures of docs/web.md: a gaussinv set of six 3 x 3 variants printed by Debian's
// headless Chromium on A4, its first sheet (the key) and its first sheet of cards, drawn by
// pdftoppm (poppler-utils). Not a test.
//   node tools/web_set_samples.js build-web/site docs
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const puppeteer = require(path.join(__dirname, '..', 'web', 'node_modules', 'puppeteer-core'));

const chromium = process.env.NUMLAB_CHROMIUM || '/usr/bin/chromium';
const setLink = 'set=gaussinv&count=6&seed=próbka&dimension=3&short=1&singular=20' +
  '&name=Odwracanie%2C%20grupa%20A&site=https%3A%2F%2Flab.example.org%2Fnumlab%2F';
const resolution = '60';

async function main() {
  const [site, folder] = process.argv.slice(2);
  if (!site || !folder) throw new Error('usage: node tools/web_set_samples.js SITE FOLDER');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
    args: ['--no-sandbox'] });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'numlab-samples-'));
  try {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(path.resolve(site, 'sets.html')).href + '?' + setLink);
    await page.waitForFunction(() => window.numlabSet !== undefined, { timeout: 120000 });
    const pdf = path.join(work, 'set.pdf');
    await page.pdf({ path: pdf, format: 'A4', printBackground: true });
    execFileSync('pdftoppm', ['-png', '-r', resolution, pdf, path.join(work, 'sheet')]);
    const sheets = fs.readdirSync(work).filter((name) => name.startsWith('sheet')).sort();
    const cardsSheet = sheets.find((name) =>
      execFileSync('pdftotext', ['-f', String(sheets.indexOf(name) + 1), '-l',
        String(sheets.indexOf(name) + 1), pdf, '-']).toString().includes('Karty dla studentów'));
    fs.copyFileSync(path.join(work, sheets[0]), path.join(folder, 'set-key-sample.png'));
    fs.copyFileSync(path.join(work, cardsSheet ?? sheets[sheets.length - 1]),
      path.join(folder, 'set-cards-sample.png'));
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
