// The page around the programs: a program named in the address starts at once, a run can be
// repeated and another program picked without a reload, nothing leaves the page, and the saved
// transcript is the dialogue as the screen showed it.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');

const unitroundScreen = 'Macheps wynosi 10e-17';

let browser;

before(async () => {
  browser = await web.launchBrowser();
});

after(async () => {
  await browser.close();
});

async function screenText(page) {
  return (await web.pageScreen(page)).text;
}

test('?program= starts that program at once and makes no request off the disk', async () => {
  const session = await web.openPage(browser, 'program=unitround');
  await web.waitInPage(session.page, unitroundScreen, 0);
  await session.page.keyboard.press('Enter');
  assert.equal(await web.exitStatus(session.page), '13');
  assert.equal(await screenText(session.page), unitroundScreen + '\n');
  const { requests, errors } = await web.pageRecord(session);
  if (requests) {
    assert.deepEqual(requests.filter((url) => !/^(file|data):/.test(url)), []);
    assert.ok(requests.length > 0);
  }
  assert.deepEqual(errors, []);
  await session.page.close();
});

test('run again gives a fresh screen and another exit status', async () => {
  const session = await web.openPage(browser, 'program=unitround');
  await web.waitInPage(session.page, unitroundScreen, 0);
  await session.page.keyboard.press('Escape');
  assert.equal(await web.exitStatus(session.page), '27');
  await session.page.evaluate(() => {
    window.numlabTestSeen = { parts: transcript.length, text: '', decoder: new TextDecoder() };
  });
  await session.page.click('#run-again');
  assert.equal(await session.page.$eval('#ended', (element) => element.hidden), true);
  await web.waitInPage(session.page, unitroundScreen, 0);
  await session.page.keyboard.type('a');
  assert.equal(await web.exitStatus(session.page), '97');
  assert.equal(await screenText(session.page), unitroundScreen + '\n');
  await session.page.close();
});

test('another program picked in the middle of a dialogue takes over the terminal', async () => {
  const session = await web.openPage(browser, 'program=peakseek');
  await web.waitInPage(session.page, 'Okresl punkt inicjalizujacy: ', 0);
  await session.page.keyboard.type('0.5');
  await web.startProgram(session.page, 'sumorder');
  await web.waitInPage(session.page, 'Podaj liczbe 0-1 :  ', 0);
  assert.equal(await session.page.$eval('#exit-status', (element) => element.textContent), '');
  await session.page.keyboard.type('0.125 10 100 1000\r');
  await web.waitInPage(session.page, 'Blad w dodawaniu wynosi: -0.025', 0);
  await session.page.keyboard.press('F1');
  assert.equal(await web.exitStatus(session.page), '0');
  const screen = await screenText(session.page);
  assert.ok(!screen.includes('Okresl'), screen);
  assert.deepEqual((await web.pageRecord(session)).errors, []);
  await session.page.close();
});

test('the saved transcript is the dialogue as the screen showed it, as plain text', async () => {
  const session = await web.openPage(browser, 'program=peakseek');
  await web.keepDownloads(session.page);
  await web.waitInPage(session.page, 'Okresl punkt inicjalizujacy: ', 0);
  await session.page.keyboard.type('17');
  await session.page.keyboard.press('Backspace');
  await session.page.keyboard.press('Backspace');
  await session.page.keyboard.type('0\r6\r');
  await web.waitInPage(session.page, 'Nacisnij dowolny klawisz aby kontynuowac...', 0);
  await session.page.keyboard.type('k');
  assert.equal(await web.exitStatus(session.page), '0');
  await session.page.click('#save-transcript');
  const expected = [
    'sin (2*PI*n1*x) + (-1)^h1 * cos (2*PI*n2*x) + e^(-h2*x)',
    'n1 = 3, n2 = 1, h1 = 1, h2 = 1',
    'Okresl punkt inicjalizujacy: 0',
    'Okresl dokladnosc (10^(-x)): 6',
    '',
    '',
    "Nr   x                   f'(x)                   f(x)         f''(x)",
    ' 0.  0.0000000000e+00    1.7849556000e+01        0.000e+00      +',
    ' 1. -4.4096480936e-01   -1.2166328520e+01        1.589e+00      +',
    ' 2. -3.9804199810e-01    1.2380298964e+00        1.352e+00      +',
    ' 3. -4.0212154401e-01   -1.6608343331e-02        1.349e+00      +',
    ' 4. -4.0206818988e-01   -2.3823877576e-06        1.349e+00      +',
    ' 5. -4.0206818223e-01   -3.4720056691e-14        1.349e+00      +',
    'Znaleziono ekstremum w punkcie: -0.402068',
    '',
    'Nacisnij dowolny klawisz aby kontynuowac...',
    '',
  ].join('\n');
  const text = (await web.downloaded(session.page, 'przebieg-sesji.txt')).toString('utf8');
  assert.equal(text, expected);
  await session.page.close();
});
