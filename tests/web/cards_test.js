// The students' cards printed (web/cardsview.js and page.css, bundled by esbuild onto a page of
// their own): several to an A4 sheet, none split across two, every card's QR code read back
// from the printed sheet to its link, and the set's texts shown as text, never as markup.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const esbuild = require('esbuild');
const { axeViolations, engine, launchBrowser } = require('./support.js');
const { printedSheets } = require('./cards_print.js');

const webDir = path.join(__dirname, '..', '..', 'web');
const shared = {};

// A page holding nothing but the cards, so that what is printed is theirs alone.
function cardsPage(folder) {
  esbuild.buildSync({
    entryPoints: [path.join(webDir, 'cardsview.js')], bundle: true, format: 'iife',
    globalName: 'numlabCards', target: 'es2022', outfile: path.join(folder, 'cards.js'),
    logLevel: 'warning',
  });
  fs.copyFileSync(path.join(webDir, 'page.css'), path.join(folder, 'page.css'));
  fs.writeFileSync(path.join(folder, 'index.html'), '<!DOCTYPE html><html lang="pl"><head>' +
    '<meta charset="utf-8"><title>Karty</title><link rel="stylesheet" href="page.css">' +
    '<script src="cards.js"></script></head><body><main id="cards"></main></body></html>');
  return 'file://' + path.join(folder, 'index.html');
}

before(async () => {
  shared.fixtures = await import('./unit/set-fixtures.mjs');
  shared.cards = await import('../../web/cards.js');
  shared.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'numlab-cards-'));
  shared.browser = await launchBrowser();
  shared.url = cardsPage(shared.folder);
  shared.page = await shared.browser.newPage();
  await shared.page.goto(shared.url);
});

after(async () => {
  await shared.browser?.close();
  fs.rmSync(shared.folder, { recursive: true, force: true });
});

async function render(set, page = shared.page) {
  await page.evaluate((drawn, site) =>
    numlabCards.renderCards(document.getElementById('cards'), drawn, site),
  set, shared.fixtures.site);
}

// "Wariant 1" and not the start of "Wariant 12".
const numberText = (number) => new RegExp('Wariant ' + number + '(?!\\d)');

// Three rows of two cards to an A4 sheet: of its 267 mm between the margins, Chromium gives a
// card of four sumorder numbers 86 mm, of a 6 x 6 matrix with decimals 79 mm, of peakseek 79 mm.
const cardsToSheet = 6;

test('every card on one sheet, several to a sheet, its code read back to its link', async (t) => {
  if (engine === 'webkit') return t.skip('WebKitWebDriver has no print command');
  const { gaussinvSet, site } = shared.fixtures;
  // 24 cards, a third of them of a 6 x 6 matrix, the longest link and the tallest card; the
  // first element is the card's number, so that no two links are alike.
  const variants = Array.from({ length: 24 }, (_, index) => {
    const { inputs: { gaussinv: { dimension, matrix } } } = gaussinvSet.variants[index % 3];
    const numbered = [[String(index + 1), ...matrix[0].slice(1)], ...matrix.slice(1)];
    return { number: index + 1, answers: [dimension, ...numbered.flat()].join('\n') + '\n',
      inputs: { gaussinv: { dimension, matrix: numbered } } };
  });
  const set = { ...gaussinvSet, name: 'Karty, grupa 2', variants };
  await render(set);
  const sheets = await printedSheets(shared.page);
  assert.ok(sheets.length <= variants.length / cardsToSheet,
    sheets.length + ' sheets for ' + variants.length);
  const links = variants.map((variant) => shared.cards.cardContent(set, variant, site).link);
  for (const [index, link] of links.entries()) {
    const holding = sheets.filter((sheet) => sheet.codes.includes(link));
    assert.equal(holding.length, 1, 'the code of card ' + (index + 1));
    // The card's number, its name and its code on the same sheet: it was not cut in two.
    assert.match(holding[0].text, numberText(index + 1));
  }
  assert.deepEqual(sheets.flatMap((sheet) => sheet.codes).sort(), [...links].sort());
});

// 35 mm in CSS pixels (96 to the inch).
const codeSide = 35 * 96 / 25.4;

// [window width, cards abreast]: a laptop's window holds two, a phone's one.
const screens = [[1400, 2], [360, 1]];

// sumorder's card states every chopping rule the hand needs, and takes a quarter of a sheet.
test('peakseek\'s and sumorder\'s cards fill a sheet, each whole on one', async (t) => {
  if (engine === 'webkit') return t.skip('WebKitWebDriver has no print command');
  const { peakseekSet, sumorderSet } = shared.fixtures;
  for (const [set, perSheet] of [[peakseekSet, cardsToSheet], [sumorderSet, 4]]) {
    const variants = Array.from({ length: 24 }, (_, index) =>
      ({ ...set.variants[index % set.variants.length], number: index + 1 }));
    await render({ ...set, variants });
    const sheets = await printedSheets(shared.page);
    assert.equal(sheets.length, variants.length / perSheet, set.program);
    for (const [index, sheet] of sheets.entries()) {
      const first = index * perSheet + 1;
      for (let number = first; number < first + perSheet; number++) {
        assert.match(sheet.text, numberText(number), `${set.program}: card ${number}`);
      }
      assert.equal(sheet.codes.length, perSheet, `${set.program}: sheet ${index + 1}`);
    }
  }
});

test('on screen a card is a column of the page and its code 35 mm wide', async () => {
  const tab = await shared.browser.newPage();
  try {
    await tab.goto(shared.url);
    for (const [width, abreast] of screens) {
      await tab.setViewport({ width, height: 900 });
      await render(shared.fixtures.gaussinvSet, tab);
      const seen = await tab.evaluate(() => {
        const cards = document.getElementById('cards').getBoundingClientRect();
        const card = document.querySelector('.card');
        const edges = card.getBoundingClientRect();
        const code = card.querySelector('.card-qr svg').getBoundingClientRect();
        return { across: cards.width / edges.width, code: code.width,
          codeInCard: code.left >= edges.left && code.right <= edges.right,
          border: getComputedStyle(card).borderTopStyle };
      });
      assert.ok(Math.abs(seen.across - abreast) < 0.05, `${width} px: ${seen.across} abreast`);
      assert.ok(Math.abs(seen.code - codeSide) < 1, `${width} px: a code ${seen.code} px wide`);
      assert.deepEqual({ codeInCard: seen.codeInCard, border: seen.border },
        { codeInCard: true, border: 'dashed' }, width + ' px');
    }
  } finally {
    await tab.close();
    // WebKitWebDriver's session has one window, which a page closed leaves blank.
    await shared.page.goto(shared.url);
  }
});

test('the set\'s name and inputs are text on the page, whatever they hold', async () => {
  const { hostileName, peakseekSet } = shared.fixtures;
  const hostile = '<img src=x onerror="window.numlabBroken=1"><b>x</b>';
  const [first] = peakseekSet.variants;
  await render({ ...peakseekSet, name: hostileName + hostile,
    variants: [{ ...first, inputs: { peakseek: { start: hostile, accuracy: '6' } } }] });
  const seen = await shared.page.evaluate(() => ({
    elements: [...document.querySelectorAll('#cards img, #cards b, #cards script')].length,
    title: document.querySelector('.card-title').textContent,
    inputs: document.querySelector('.card-inputs').textContent,
    broken: window.numlabBroken ?? null,
    svgText: [...document.querySelectorAll('.card-qr svg *')]
      .map((node) => node.textContent).join(''),
  }));
  assert.deepEqual(seen, { elements: 0, title: hostileName + hostile,
    inputs: 'Punkt inicjalizujący: ' + hostile + '\nDokładność: 10^(-6)', broken: null,
    svgText: '' });
});

test('axe-core\'s WCAG 2.2 A and AA rules find nothing on the cards, codes or none', async () => {
  const { gaussinvSet, site } = shared.fixtures;
  for (const address of [site, null]) {
    await shared.page.evaluate((drawn, given) =>
      numlabCards.renderCards(document.getElementById('cards'), drawn, given),
    gaussinvSet, address);
    const found = await axeViolations(shared.page);
    assert.deepEqual(found, [], String(address));
  }
});
