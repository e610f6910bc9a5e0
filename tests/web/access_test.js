// The page for the keyboard alone, a screen reader and a phone: every control reached by Tab
// and the way out of a running program's terminal; the focus back in the terminal after a
// control is used; the closing key wait named beside the terminal; the terminal's rows in the
// accessibility tree and the pictures' text alternatives; axe-core's WCAG 2.2 A and AA rules at
// the chooser, during and after each program; no sideways scroll of the page at 320 px, the
// terminal narrowed to a phone's width with its lines wrapped, the input line focused in view
// when a tap starts a program; and whole dialogues answered through the touch input line and
// key bar, compared with the same keys typed at the Linux programs. The touch cases need Chromium's device emulation and run
// there alone; the others in all three engines.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');

const {
  startPrompt, accuracyPrompt, peakseekClosing, sumorderPrompts, sumorderClosing,
  dimensionPrompt, unitroundScreen,
} = web.texts;
const sumorderRefusal = 'Podana liczba z zakresu 0-1 jest nieprawidlowa';
const keyWaitText = 'czeka na dowolny klawisz, który zakończy program';

// Touch screens are Chromium's device emulation (a touch viewport, taps); the other engines
// have none.
const chromiumOnly = web.engine === 'chromium' ? {} :
  { skip: 'needs a touch screen emulated (hasTouch, isMobile, tap): Chromium only' };

// The space bar by its character: puppeteer's keyboard over WebDriver BiDi (Firefox) knows no
// key named Space.
const spaceBar = ' ';

const answer = (wait, text) => ({ wait, input: [text + '\r'] });
const key = (wait, pressed) => ({ wait, input: [{ key: pressed }], key: true });
// A line typed on the touch line and sent by the key bar's Enter rather than the keyboard's.
const tapped = (wait, text) => ({ ...answer(wait, text), byBar: true });

let browser;
before(async () => {
  browser = await web.launchBrowser();
});
after(async () => {
  await browser.close();
});

// The screen reader choice is remembered by the browser: each test starts without it.
async function freshPage(setUp) {
  const opened = await web.openPage(browser, '');
  await opened.page.evaluate(() => window.localStorage.clear());
  if (setUp) await setUp(opened.page);
  await opened.page.reload();
  return opened;
}

const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (element.classList.contains('xterm-helper-textarea')) return 'terminal';
  return element.id || element.dataset.program || element.textContent;
});

async function answerSteps(page, steps) {
  let position = 0;
  await web.writtenSoFar(page);
  for (const step of steps) {
    position = await web.waitInPage(page, step.wait, position);
    await web.typeInto(page, step.input);
  }
}

const runningText = (page) => page.$eval('#running', (element) => element.textContent);

test('before any run Tab visits every control in order, each with a visible focus', async () => {
  const { page } = await freshPage();
  const order = [];
  const unseen = [];
  for (let press = 0; press < 9; press++) {
    await page.keyboard.press('Tab');
    order.push(await focused(page));
    const visible = await page.evaluate(() => {
      const element = document.activeElement;
      const shown = element.classList.contains('xterm-helper-textarea')
        ? document.getElementById('terminal') : element;
      return getComputedStyle(shown).outlineStyle !== 'none';
    });
    if (!visible) unseen.push(order[order.length - 1]);
  }
  assert.deepEqual(order, ['sets-link', 'peakseek', 'sumorder', 'gaussinv', 'unitround',
    'screen-reader', 'terminal', 'save-transcript', 'wide']);
  assert.deepEqual(unseen, []);
  await page.close();
});

async function pressChord(page, modifier, name) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(name);
  await page.keyboard.up(modifier);
}

// Tab in an answer and Escape at the closing wait are the program's; Ctrl+] leaves for the next
// control and types nothing; Shift+Tab comes back. The screen is the Linux one for the same keys.
test('while sumorder runs, Tab stays; Ctrl+] leaves without typing; after the end Tab leaves',
  async () => {
    const { page } = await freshPage();
    const steps = [
      { wait: sumorderPrompts[0], input: ['0.1234', { key: 'Tab' }, '1.2345 12.345 123.45\r'] },
      key(sumorderClosing, 'Escape')];
    await web.startProgram(page, 'sumorder');
    await web.writtenSoFar(page);
    let position = await web.waitInPage(page, steps[0].wait, 0);
    await pressChord(page, 'Control', ']');
    assert.equal(await focused(page), 'run-again');
    await pressChord(page, 'Shift', 'Tab');
    assert.equal(await focused(page), 'terminal');
    await web.typeInto(page, steps[0].input);
    assert.equal(await focused(page), 'terminal');
    position = await web.waitInPage(page, steps[1].wait, position);
    await web.typeInto(page, steps[1].input);
    const status = Number(await web.exitStatus(page));
    const onLinux = web.runOnLinux('sumorder', steps);
    assert.equal((await web.pageScreen(page)).text, onLinux.screen.text);
    assert.equal(status, onLinux.status);
    // The next control after the terminal is now the end's first button, beside it over the
    // step view.
    await page.focus('.xterm-helper-textarea');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'run-again');
    await page.focus('.xterm-helper-textarea');
    await pressChord(page, 'Shift', 'Tab');
    assert.equal(await focused(page), 'screen-reader');
    await page.close();
  });

// A control used by the keyboard while the program waits: the next key is the program's.
const controlsUsed = [
  { name: 'Zapisz SVG', selector: '#search-curve .picture-save button', press: 'Enter' },
  { name: 'Zapisz przebieg sesji', selector: '#save-transcript', press: 'Enter' },
  { name: 'the wide checkbox', selector: '#wide', press: spaceBar },
];

for (const control of controlsUsed) {
  test(`after ${control.name} at peakseek's closing wait the next key ends the program`,
    async () => {
      const { page } = await freshPage();
      // Downloads stay in the page: after a real one Firefox's page has lost the focus
      // (document.hasFocus() is false), and Enter in the next page presses no button.
      await web.keepDownloads(page);
      await web.startProgram(page, 'peakseek');
      await answerSteps(page, [answer(startPrompt, '0'),
        answer(accuracyPrompt, '6')]);
      await web.waitInPage(page, peakseekClosing, 0);
      await page.waitForSelector(control.selector);
      await page.focus(control.selector);
      await page.keyboard.press(control.press);
      assert.equal(await focused(page), 'terminal');
      await page.keyboard.type('a');
      assert.equal(await web.exitStatus(page), '0');
      await page.close();
    });
}

// The closing key wait of each program: the page names it, the rows reach the accessibility
// tree, the pictures say what they show, and axe finds nothing at any stage.
const closingWaits = [
  { program: 'peakseek', steps: [answer(startPrompt, '0'), answer(accuracyPrompt, '6')],
    shown: peakseekClosing, picture: '#search-curve svg',
    alternative: /Znalezione (minimum|maksimum) w x = -?\d/ },
  { program: 'sumorder', steps: [answer(sumorderPrompts[0], '0.1234 1.2345 12.345 123.45')],
    shown: sumorderClosing + '0.003' },
  { program: 'gaussinv', steps: [answer(dimensionPrompt, '2'), answer('a1 1 = ', '4'),
    answer('a1 2 = ', '7'), answer('a2 1 = ', '2'), answer('a2 2 = ', '6')],
  shown: 'Macierz odwrotna', picture: '#residual-map svg',
  alternative: /Największy element: \S+ w wierszu \d, kolumnie \d|Wszystkie elementy są równe/ },
  { program: 'unitround', steps: [], shown: unitroundScreen },
];

test('the screen reader mode, ticked by the keyboard, is kept for the next visit', async () => {
  const { page } = await freshPage();
  await page.focus('#screen-reader');
  await page.keyboard.press(spaceBar);
  await page.reload();
  assert.deepEqual(await page.evaluate(() => [document.getElementById('screen-reader').checked,
    terminal.options.screenReaderMode]), [true, true]);
  // A reader announces xterm.js's input by its label: in the page's language, not English.
  assert.equal(await page.evaluate(() => terminal.textarea.getAttribute('aria-label')),
    'Wejście terminala: klawisze dla programu');
  await page.close();
});

test('axe finds nothing at the chooser', async () => {
  const { page } = await freshPage();
  assert.deepEqual(await web.axeViolations(page), []);
  await page.close();
});

for (const wait of closingWaits) {
  test(`${wait.program}: the key wait named, rows read, pictures described, axe clean`,
    async () => {
      const { page } = await freshPage();
      await page.focus('#screen-reader');
      await page.keyboard.press(spaceBar);
      await web.startProgram(page, wait.program);
      if (wait.steps.length > 0) {
        await web.writtenSoFar(page);
        await web.waitInPage(page, wait.steps[0].wait, 0);
        assert.deepEqual(await web.axeViolations(page), [], 'at the first prompt');
      }
      await answerSteps(page, wait.steps);
      await web.waitInPage(page, wait.shown, 0);
      await page.waitForFunction((text) => document.getElementById('running').textContent
        .includes(text), { timeout: 60000 }, keyWaitText);
      const screen = await web.pageScreen(page);
      await page.waitForFunction((rows) => {
        const read = [...document.querySelectorAll('.xterm-accessibility-tree > div')]
          .map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd());
        return rows.every((row, index) => read[index] === row);
      }, { timeout: 60000, polling: 50 }, screen.text.split('\n').slice(0, -1));
      if (wait.picture) {
        const alternative = await page.$eval(wait.picture + ' > title',
          (title) => title.textContent);
        assert.match(alternative, wait.alternative);
      }
      assert.deepEqual(await web.axeViolations(page), [], 'at the key wait');
      await page.keyboard.press('Enter');
      await web.exitStatus(page);
      assert.match(await runningText(page), /zakończony/);
      assert.deepEqual(await web.axeViolations(page), [], 'after the run');
      await page.close();
    });
}

// The touch line types its text and Enter, the key bar its keys; the Linux side gets the same
// bytes through its pseudo-terminal.
const longLine = 100;

async function answerThroughLine(page, steps) {
  let position = 0;
  await web.writtenSoFar(page);
  for (const step of steps) {
    position = await web.waitInPage(page, step.wait, position);
    for (const part of step.input) {
      if (typeof part === 'string' && part.length > longLine) {
        // As an on-screen keyboard's paste or dictation fills the line at once.
        await page.$eval('#touch-line', (line, text) => {
          line.value = text;
        }, part.replace(/\r$/, ''));
        await page.focus('#touch-line');
        await page.keyboard.press('Enter');
      } else if (typeof part === 'string' && step.byBar) {
        await page.type('#touch-line', part.replace(/\r$/, ''));
        await page.tap('.key-bar button[data-key="Enter"]');
      } else if (typeof part === 'string') {
        await page.type('#touch-line', part.replace(/\r$/, ''));
        await page.focus('#touch-line');
        await page.keyboard.press('Enter');
      } else {
        await page.tap(`.key-bar button[data-key="${part.key}"]`);
      }
    }
  }
  const status = Number(await web.exitStatus(page));
  return { screen: await web.pageScreen(page), status };
}

const screens = [
  { name: 'a touch phone, 390 x 844', viewport: { width: 390, height: 844, hasTouch: true,
    isMobile: true, deviceScaleFactor: 3 } },
  { name: 'a touch screen 320 px wide', viewport: { width: 320, height: 640, hasTouch: true,
    isMobile: true } },
];

const touchDialogues = [
  { program: 'peakseek', steps: [answer(startPrompt, 'żółw'), answer(startPrompt, '0'),
    answer(accuracyPrompt, '6'), key(peakseekClosing, 'Enter')] },
  { program: 'sumorder', steps: [answer(sumorderPrompts[0], '0,5 ąę'),
    answer(sumorderPrompts[0], '0.125 10 100 1000'), key(sumorderClosing + '-0.025', 'Escape')] },
  { program: 'gaussinv', steps: [answer(dimensionPrompt, '2'), answer('a1 1 = ', '4 7'),
    answer('a2 1 = ', '2 6'), key('Macierz odwrotna', 'Backspace')] },
  { program: 'sumorder', steps: [answer(sumorderPrompts[0], '0.5'),
    { wait: sumorderPrompts[1], input: [{ key: 'Control+c' }] }] },
  { program: 'peakseek', steps: [{ wait: startPrompt, input: [{ key: 'Control+d' }] }] },
  { program: 'peakseek', steps: [tapped(startPrompt, '-2'), tapped(accuracyPrompt, '6'),
    key(peakseekClosing, 'Enter')] },
  // Beyond a line's 4095 characters: compared from the refusal on, as a paste of it is (Linux
  // echoes a few dozen more characters of the line that overflows).
  // The refusal's first words: a narrow terminal wraps the rest of it to the next row.
  { program: 'sumorder', comparedFrom: sumorderRefusal.slice(0, 'Podana liczba'.length),
    steps: [answer(sumorderPrompts[0], '7'.repeat(5000)),
      answer(`${sumorderRefusal}\n\n${sumorderPrompts[0]}`, '0.5 2 20 200'),
      key(sumorderClosing, 'Enter')] },
];

// The page's width against the window's, the terminal's size, whether its drawn screen fits
// inside its box, and whether its last column comes into view when its own area is scrolled
// to the end.
async function layoutOf(page) {
  return page.evaluate(() => {
    const area = document.getElementById('terminal');
    area.scrollLeft = area.scrollWidth;
    const shown = area.getBoundingClientRect();
    const rows = document.querySelector('.xterm-rows').getBoundingClientRect();
    const style = getComputedStyle(area);
    const inside = area.clientWidth - parseFloat(style.paddingLeft) -
      parseFloat(style.paddingRight);
    return {
      pageWidth: document.documentElement.scrollWidth,
      window: window.innerWidth,
      columns: terminal.cols,
      rows: terminal.rows,
      screenFits: document.querySelector('.xterm-screen').getBoundingClientRect().width <= inside,
      lastColumnShown: rows.right <= shown.right + 1 && rows.right > shown.left,
      lineShown: getComputedStyle(document.getElementById('touch-input')).display !== 'none',
      fontSize: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
    };
  });
}

// Text without its blanks and line ends: a line wrapped over rows (its tabs expanded to the
// stops of the narrower screen) still holds all its characters in their order.
const characters = (text) => text.replace(/\s+/g, '');

// The hint above the terminal wraps at the terminal's width, and the pictures take what the
// terminal leaves, so that in a laptop's 1280 px window they stand beside the terminal, with
// their pictures drawn, rather than under it; the page does not scroll sideways.
for (const viewport of [{ width: 1280, height: 800 }, { width: 1400, height: 800 }]) {
  test(`in a ${viewport.width} x ${viewport.height} window the pictures stand beside the terminal`,
    async () => {
      const { page } = await freshPage((opened) => opened.setViewport(viewport));
      await page.goto(web.pageUrl('program=peakseek&answers=0%0A6%0A'));
      await page.waitForSelector('#search-curve svg');
      const layout = await page.evaluate(() => {
        const terminalBox = document.getElementById('terminal').getBoundingClientRect();
        const picturesBox = document.getElementById('pictures').getBoundingClientRect();
        const curve = document.querySelector('#search-curve svg').getBoundingClientRect();
        return { beside: picturesBox.left >= terminalBox.right,
          sameTop: picturesBox.top < terminalBox.bottom,
          curveWithin: curve.right <= document.documentElement.clientWidth,
          pageWidth: document.documentElement.scrollWidth === document.documentElement.clientWidth,
          // Drawn at 560 px; shrunk below 400 its labels would be too small to read.
          curveWidth: curve.width >= 400 };
      });
      assert.deepEqual(layout, { beside: true, sameTop: true, curveWithin: true, pageWidth: true,
        curveWidth: true });
      await page.close();
    });
}

// After a run with pictures beside the terminal, the end and what to do next are in the window
// as it stands, not under the taller pictures column.
const endControls = ['#ended', '#run-again', '#save-transcript', '#copy-answers'];

for (const viewport of [{ width: 1280, height: 800 }, { width: 1400, height: 900 }]) {
  test(`in a ${viewport.width} x ${viewport.height} window the exit status and its buttons are ` +
    'in view after peakseek', async () => {
    const { page } = await freshPage((opened) => opened.setViewport(viewport));
    await page.goto(web.pageUrl('program=peakseek&answers=0%0A6%0A'));
    await web.waitInPage(page, peakseekClosing, 0);
    await page.waitForSelector('#search-curve svg');
    await page.keyboard.press('Enter');
    await web.exitStatus(page);
    const outOfView = await page.evaluate((selectors) => selectors.filter((selector) => {
      const box = document.querySelector(selector).getBoundingClientRect();
      return box.height === 0 || box.top < 0 || box.bottom > window.innerHeight;
    }), endControls);
    assert.deepEqual(outOfView, []);
    await page.close();
  });
}

// The wide terminal against the window: the page never scrolls sideways, the terminal is whole
// in the window's width and height, and one more column or row would not be.
async function wideFit(page) {
  return page.evaluate(() => {
    const area = document.getElementById('terminal').getBoundingClientRect();
    const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
    const cell = { width: screen.width / terminal.cols, height: screen.height / terminal.rows };
    const body = getComputedStyle(document.body);
    // The window's width less a scrollbar's (Firefox's takes room; Chromium's headless none).
    const windowWidth = document.documentElement.clientWidth;
    const roomWidth = windowWidth - parseFloat(body.marginLeft) -
      parseFloat(body.marginRight) - parseFloat(body.paddingLeft) - parseFloat(body.paddingRight);
    return {
      pageWidth: document.documentElement.scrollWidth === windowWidth,
      wholeWidth: area.width <= roomWidth,
      wholeHeight: area.height <= window.innerHeight,
      noColumnMore: area.width + cell.width > roomWidth,
      noRowMore: area.height + cell.height > window.innerHeight - 16,
    };
  });
}

const fitted = { pageWidth: true, wholeWidth: true, wholeHeight: true, noColumnMore: true,
  noRowMore: true };

test('the wide terminal fits the window and follows its size; unticked it is 80 x 25',
  async () => {
    const { page } = await freshPage((opened) => opened.setViewport({ width: 1280, height: 800 }));
    await page.click('#wide');
    assert.deepEqual(await wideFit(page), fitted, 'at 1280 x 800');
    const first = await page.evaluate(() => [terminal.cols, terminal.rows]);
    await page.setViewport({ width: 1700, height: 1000 });
    await page.waitForFunction((cols) => terminal.cols > cols, { timeout: 10000 }, first[0]);
    assert.deepEqual(await wideFit(page), fitted, 'at 1700 x 1000');
    assert.ok(await page.evaluate((rows) => terminal.rows > rows, first[1]));
    await page.click('#wide');
    assert.deepEqual(await page.evaluate(() => [terminal.cols, terminal.rows]), [80, 25]);
    await page.close();
  });

// A 12 x 12 matrix (133 columns) in a 1280 x 800 window: its tables are whole, not wrapped,
// and the top of the screen, scrolled away, comes back by the keyboard, the wheel and a finger.
const wideMatrix = Array.from({ length: 144 }, (_, index) => String((index * 37) % 97 + 1));
const wheelTurns = 40;
const viewTop = (page) => page.evaluate(() => terminal.buffer.active.viewportY);

async function scrollBackBy(page, how) {
  if (how === 'keyboard') {
    await pressChord(page, 'Shift', 'PageUp');
    return;
  }
  const middle = await page.$eval('.xterm-screen', (screen) => {
    const box = screen.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
  if (how === 'wheel') {
    // xterm.js scrolls a few lines for each turn of the wheel, however long, and an engine may
    // take turns that come at once as one: turned until the top shows, as a person would.
    await page.mouse.move(middle.x, middle.y);
    for (let turn = 0; turn < wheelTurns && await viewTop(page) > 0; turn++) {
      await page.mouse.wheel({ deltaY: -100 });
    }
    return;
  }
  await page.touchscreen.touchStart(middle.x, middle.y - 200);
  for (let step = 1; step <= 20; step++) {
    await page.touchscreen.touchMove(middle.x, middle.y - 200 + step * 20);
  }
  await page.touchscreen.touchEnd();
}

const scrollWays = [
  { how: 'keyboard' },
  // WebKitWebDriver's wheel action scrolled xterm.js's scrollback in a page where the text was
  // written at once, but none of 40 turns did after a typed dialogue: not yet understood, so
  // WebKit's scrollback is checked by the keyboard alone.
  { how: 'wheel', skip: web.engine === 'webkit' && 'WebKitWebDriver\'s wheel action reaches ' +
    'xterm.js only at times' },
  { how: 'touch', skip: web.engine !== 'chromium' && 'touch needs Chromium\'s device emulation' },
];

for (const way of scrollWays) {
  test(`a 12 x 12 matrix in the wide terminal is unwrapped; the ${way.how} scrolls back to it`,
    { skip: way.skip }, async () => {
      const viewport = { width: 1280, height: 800, hasTouch: way.how === 'touch' };
      const { page } = await freshPage((opened) => opened.setViewport(viewport));
      await page.click('#wide');
      await web.startProgram(page, 'gaussinv');
      await answerSteps(page, [answer(dimensionPrompt, '12'),
        answer('a1 1 = ', wideMatrix.join(' '))]);
      // The tables as the Linux program writes them to a file, from the input's heading on.
      const linux = web.runScripted('gaussinv', ['12', ...wideMatrix, ''].join('\n'));
      const scripted = linux.output.trimEnd().split('\n');
      const tables = scripted.slice(scripted.indexOf('Macierz wejsciowa'));
      await page.evaluate(() => {
        window.numlabTestLines = () => {
          const buffer = terminal.buffer.active;
          const all = [];
          for (let row = 0; row < buffer.length; row++) {
            const line = buffer.getLine(row);
            all.push({ text: line.translateToString(true).trimEnd(), wrapped: line.isWrapped });
          }
          return all;
        };
      });
      // xterm.js draws what the program wrote a little after the program has gone on waiting.
      await page.waitForFunction((wanted) => {
        const texts = window.numlabTestLines().map((line) => line.text);
        const top = texts.indexOf(wanted[0]);
        return JSON.stringify(texts.slice(top, top + wanted.length)) === JSON.stringify(wanted);
      }, { timeout: 60000 }, tables).catch(() => {});
      const lines = await page.evaluate(() => window.numlabTestLines());
      assert.deepEqual(lines.filter((line) => line.wrapped), []);
      const texts = lines.map((line) => line.text);
      const top = texts.indexOf('Macierz wejsciowa');
      assert.deepEqual(texts.slice(top, top + tables.length), tables);
      assert.ok(await viewTop(page) > 0, 'the input heading has scrolled away');
      await page.focus('.xterm-helper-textarea');
      await scrollBackBy(page, way.how);
      await page.waitForFunction(() => terminal.buffer.active.viewportY === 0,
        { timeout: 10000 });
      assert.equal(await runningText(page), 'gaussinv: ' + keyWaitText + '.');
      await page.keyboard.press('Enter');
      assert.equal(Number(await web.exitStatus(page)), linux.status);
      await page.close();
    });
}

// A phone: 80 columns at 15 px are twice its width.
const phone = { name: 'a touch phone, 360 x 740', viewport: { width: 360, height: 740,
  hasTouch: true, isMobile: true, deviceScaleFactor: 2 } };
const smallestFontSize = 12;

// Wrapped at the phone's width, a table's row broke inside its numbers (`e+01` alone on the
// next row): the terminal keeps the 80 columns the programs lay out, its area scrolls sideways
// and comes back to the cursor when the program asks again.
test(`on ${phone.name} peakseek's table rows stay whole rows; the prompt stays in view`,
  chromiumOnly, async () => {
    const steps = [answer(startPrompt, '0'), answer(accuracyPrompt, '6')];
    const linux = web.runOnLinux('peakseek', [...steps, key(peakseekClosing, 'Enter')]);
    const { page } = await freshPage((opened) => opened.setViewport(phone.viewport));
    await web.startProgram(page, 'peakseek');
    let position = await web.waitInPage(page, startPrompt, 0);
    // Scrolled to the far right, as a student reading a long row leaves it.
    await page.$eval('#terminal', (area) => { area.scrollLeft = area.scrollWidth; });
    await page.type('#touch-line', '0\n');
    position = await web.waitInPage(page, accuracyPrompt, position);
    await page.waitForFunction(() => {
      const area = document.getElementById('terminal');
      const cell = document.querySelector('.xterm-screen').offsetWidth / terminal.cols;
      const left = parseFloat(getComputedStyle(area).paddingLeft) +
        terminal.buffer.active.cursorX * cell;
      return left >= area.scrollLeft && left + cell <= area.scrollLeft + area.clientWidth;
    }, { timeout: 10000, polling: 'raf' });
    await page.type('#touch-line', '6\n');
    await web.waitInPage(page, peakseekClosing, position);
    const layout = await layoutOf(page);
    assert.deepEqual({ columns: layout.columns, pageWidth: layout.pageWidth,
      lastColumnShown: layout.lastColumnShown },
    { columns: web.columns, pageWidth: phone.viewport.width, lastColumnShown: true });
    assert.ok(layout.fontSize >= smallestFontSize, `${layout.fontSize} px`);
    await page.tap('.key-bar button[data-key="Enter"]');
    assert.equal(Number(await web.exitStatus(page)), linux.status);
    assert.equal((await web.pageScreen(page)).text, linux.screen.text);
    await page.close();
  });

// Shrunk to a phone's width, a picture's labels fell to some 5 px.
test(`on a touch phone, 390 x 844 the pictures keep their labels' drawn size`, chromiumOnly,
  async () => {
    const { page } = await freshPage((opened) => opened.setViewport(screens[0].viewport));
    await page.goto(web.pageUrl('program=peakseek&answers=0%0A6%0A'));
    await page.waitForSelector('#search-curve svg');
    const sizes = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      labels: [...document.querySelectorAll('#pictures svg text')].map((text) => {
        const drawn = parseFloat(getComputedStyle(text).fontSize);
        const svg = text.ownerSVGElement;
        const scale = svg.getBoundingClientRect().width / Number(svg.getAttribute('width'));
        return drawn * scale;
      }),
    }));
    assert.equal(sizes.page, screens[0].viewport.width);
    assert.ok(sizes.labels.length > 0);
    assert.ok(Math.min(...sizes.labels) >= 9, `labels at ${Math.min(...sizes.labels)} px`);
    await page.close();
  });

// The keyboard's instructions mean nothing to a finger; each checkbox stays beside its words.
test('on a touch phone the keyboard instructions are hidden and the checkboxes stay by their labels',
  chromiumOnly, async () => {
    const { page } = await freshPage((opened) => opened.setViewport(phone.viewport));
    const layout = await page.evaluate(() => ({
      instructions: document.querySelector('#terminal-keys .keyboard-only').getClientRects()
        .length,
      apart: ['wide', 'screen-reader'].filter((id) => {
        const box = document.getElementById(id).getBoundingClientRect();
        const range = document.createRange();
        range.selectNodeContents(document.getElementById(id).parentElement);
        const words = [...range.getClientRects()].filter((rect) => rect.width > 0);
        return Math.abs(words[words.length - 1].top - box.top) > box.height &&
          Math.abs(words[0].top - box.top) > box.height;
      }),
    }));
    assert.deepEqual(layout, { instructions: 0, apart: [] });
    await page.close();
  });

for (const screen of [phone, ...screens]) {
  test(`on ${screen.name} a program started by a tap has the input line in view and focused`,
    chromiumOnly, async () => {
      const { page } = await freshPage((opened) => opened.setViewport(screen.viewport));
      await page.tap('#programs button[data-program="peakseek"]');
      const line = await page.evaluate(() => {
        const box = document.getElementById('touch-line').getBoundingClientRect();
        return { focused: document.activeElement.id,
          inView: box.top >= 0 && box.bottom <= window.innerHeight };
      });
      assert.deepEqual(line, { focused: 'touch-line', inView: true });
      await page.close();
    });
}

for (const screen of screens) {
  test(`on ${screen.name} the page does not scroll sideways; the terminal scrolls in its box`,
    chromiumOnly, async () => {
      const { page } = await freshPage((opened) => opened.setViewport(screen.viewport));
      await web.startProgram(page, 'unitround');
      await web.waitInPage(page, unitroundScreen, 0);
      const { fontSize, ...layout } = await layoutOf(page);
      // A mobile browser widens its layout to a page wider than the screen (and zooms out):
      // both widths stay the screen's; the terminal's 80 columns scroll in its own area.
      const width = screen.viewport.width;
      assert.deepEqual(layout, { pageWidth: width, window: width, columns: web.columns, rows: 25,
        screenFits: false, lastColumnShown: true, lineShown: true });
      assert.ok(fontSize >= smallestFontSize, `${fontSize} px`);
      await page.close();
    });

  for (const dialogue of touchDialogues) {
    const answers = dialogue.steps
      .map((step) => JSON.stringify(step.input) + (step.byBar ? ' sent by the bar\'s Enter' : ''))
      .join(' ')
      .replace(/7{5000}/, '7 x 5000');
    test(`on ${screen.name} ${dialogue.program} answered ${answers} through the input line`,
      chromiumOnly, async () => {
        const { page } = await freshPage((opened) => opened.setViewport(screen.viewport));
        await web.startProgram(page, dialogue.program);
        const inPage = await answerThroughLine(page, dialogue.steps);
        // The columns the page's terminal ended with, settled once the page was laid out.
        const width = await page.evaluate(() => terminal.cols);
        const onLinux = web.runOnLinux(dialogue.program, dialogue.steps, width);
        assert.equal(inPage.status, onLinux.status);
        if (dialogue.comparedFrom) {
          // Without the text, indexOf's -1 would compare the last characters alone.
          const from = (text) => {
            assert.ok(text.includes(dialogue.comparedFrom),
              `no "${dialogue.comparedFrom}" on the screen:\n${text}`);
            return text.slice(text.indexOf(dialogue.comparedFrom));
          };
          assert.equal(from(inPage.screen.text), from(onLinux.screen.text));
          await page.close();
          return;
        }
        assert.equal(inPage.screen.text, onLinux.screen.text);
        assert.deepEqual(inPage.screen.cursor, onLinux.screen.cursor);
        await page.close();
      });
  }
}

test('without a touch screen the input line is not shown', async () => {
  const { page } = await freshPage();
  assert.equal(await page.$eval('#touch-input', (form) => getComputedStyle(form).display),
    'none');
  await page.close();
});
