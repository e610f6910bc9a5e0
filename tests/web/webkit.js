// WebKit for the browser tests: Debian's WebKitWebDriver driving WebKitGTK's MiniBrowser on a
// virtual X server (xvfb-run), spoken to in classic W3C WebDriver over HTTP with node's fetch.
// It offers the few calls of a puppeteer page the tests make, so that a test is written once.
'use strict';

const { spawn } = require('node:child_process');
const net = require('node:net');

const driverProgram = process.env.NUMLAB_WEBKIT_DRIVER || 'WebKitWebDriver';
const xvfbRun = process.env.NUMLAB_XVFB_RUN || 'xvfb-run';
const miniBrowser = process.env.NUMLAB_MINIBROWSER ||
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const screen = '-screen 0 1600x1200x24';
const window = { width: 1280, height: 1000 };
const startTimeout = 60000;
// Longer than any wait of a test, which end by their own timeouts first.
const scriptTimeout = 600000;
const pollMs = 20;

// WebDriver's codes for the keys the tests press (W3C WebDriver, "Keyboard actions").
const keyCodes = {
  Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Tab: '\uE004', Shift: '\uE008',
  Control: '\uE009', F1: '\uE031', F5: '\uE035', ArrowUp: '\uE013', ArrowLeft: '\uE012',
  ArrowRight: '\uE014', ArrowDown: '\uE015', Home: '\uE011', End: '\uE010', PageUp: '\uE00E',
  PageDown: '\uE00F', Insert: '\uE016', Delete: '\uE017',
};
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The driver, its X server and the browsers it starts share one process group, which the
// group's leader takes down itself once this node process is gone, even if it was killed
// before it could stop them (a ctest timeout): nothing is left running.
function startDriver(port) {
  const script = '"$5" -a -s "$3" "$4" --host=127.0.0.1 -p "$2" >/dev/null 2>&1 & '
    + 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; kill -- -$$';
  return spawn('bash', ['-c', script, 'webkit', String(process.pid), String(port), screen,
    driverProgram, xvfbRun], { detached: true, stdio: 'ignore' });
}

function stopDriver(driver) {
  try {
    process.kill(-driver.pid, 'SIGTERM');
  } catch {
    // Already gone.
  }
}

async function request(base, method, route, body) {
  const response = await fetch(base + route, {
    method, headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await response.json();
  if (!response.ok) {
    const { error, message } = reply.value || {};
    throw new Error(`WebDriver ${method} ${route}: ${error}: ${message}`);
  }
  return reply.value;
}

async function waitForDriver(base) {
  const deadline = Date.now() + startTimeout;
  for (;;) {
    try {
      if ((await request(base, 'GET', '/status')).ready) return;
    } catch (error) {
      if (Date.now() > deadline) throw new Error('WebKitWebDriver did not start: ' + error);
    }
    await pause(100);
  }
}

// The function's own source, called with the arguments, a promise it returns awaited (the
// driver's execute/sync waits for it).
function callScript(fn) {
  return `return (${fn.toString()}).apply(null, arguments);`;
}

// A held modifier (Control, Shift) is sent with the next key in one action sequence.
class Keyboard {
  constructor(page) {
    this.page = page;
    this.held = [];
  }

  async down(name) {
    this.held.push(keyCodes[name]);
  }

  async up(name) {
    this.held = this.held.filter((code) => code !== keyCodes[name]);
  }

  async press(name) {
    await this.page.keyActions([keyCodes[name] ?? name]);
  }

  // '\r' is Enter, as puppeteer types it.
  async type(text) {
    await this.page.keyActions([...text].map((c) => (c === '\r' ? keyCodes.Enter : c)));
  }
}

// The wheel turned where the pointer was last moved to.
class Mouse {
  constructor(page) {
    this.page = page;
    this.at = { x: 0, y: 0 };
  }

  async move(x, y) {
    this.at = { x: Math.round(x), y: Math.round(y) };
  }

  async wheel({ deltaX = 0, deltaY = 0 }) {
    await this.page.command('POST', '/actions', { actions: [{ type: 'wheel', id: 'wheel',
      actions: [{ type: 'scroll', origin: 'viewport', ...this.at, deltaX, deltaY }] }] });
  }
}

class Page {
  constructor(session) {
    this.session = session;
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this);
    this.resized = false;
  }

  // The window's inner size as asked: the window is the session's one, so a page that resized
  // it gives it its usual size back when it closes.
  async setViewport({ width, height }) {
    const frame = await this.evaluate(() => [window.outerWidth - window.innerWidth,
      window.outerHeight - window.innerHeight]);
    await this.command('POST', '/window/rect',
      { width: width + frame[0], height: height + frame[1] });
    this.resized = true;
  }

  command(method, route, body) {
    return this.session.command(method, route, body);
  }

  async goto(url) {
    await this.command('POST', '/url', { url });
  }

  async reload() {
    await this.command('POST', '/refresh', {});
  }

  async evaluate(fn, ...args) {
    return this.command('POST', '/execute/sync', { script: callScript(fn), args });
  }

  // Polled in the page, so that a wait costs one request.
  async waitForFunction(fn, options, ...args) {
    const timeout = (options && options.timeout) || 30000;
    const value = await this.evaluate(async (source, wanted, limit, every) => {
      const predicate = new Function(`return (${source}).apply(null, arguments);`);
      const deadline = performance.now() + limit;
      for (;;) {
        const result = await predicate(...wanted);
        if (result) return { result };
        if (performance.now() > deadline) return { timedOut: true };
        await new Promise((resolve) => setTimeout(resolve, every));
      }
    }, fn.toString(), args, timeout, pollMs);
    if (value.timedOut) throw new Error(`waiting failed: ${timeout} ms exceeded`);
    return { jsonValue: async () => value.result };
  }

  async waitForSelector(selector) {
    await this.waitForFunction((chosen) => document.querySelector(chosen) !== null, {},
      selector);
  }

  async focus(selector) {
    await this.$eval(selector, (element) => element.focus());
  }

  async $eval(selector, fn, ...args) {
    return this.evaluate(async (chosen, source, rest) => {
      const element = document.querySelector(chosen);
      if (!element) throw new Error('no element matches ' + chosen);
      return new Function(`return (${source}).apply(null, arguments);`)(element, ...rest);
    }, selector, fn.toString(), args);
  }

  async $$eval(selector, fn, ...args) {
    return this.evaluate(async (chosen, source, rest) => {
      const elements = [...document.querySelectorAll(chosen)];
      return new Function(`return (${source}).apply(null, arguments);`)(elements, ...rest);
    }, selector, fn.toString(), args);
  }

  async click(selector) {
    const found = await this.command('POST', '/element',
      { using: 'css selector', value: selector });
    // The driver scrolls an element only as far as the window's edge, where a wide table's
    // own scroll bar (gaussinv's 35 x 35 steps) can take the click: centre it first.
    await this.command('POST', '/execute/sync', {
      script: 'arguments[0].scrollIntoView({ block: "center" });', args: [found] });
    await this.command('POST', `/element/${found[elementKey]}/click`, {});
  }

  async keyActions(codes) {
    const held = this.keyboard.held;
    const actions = [
      ...held.map((value) => ({ type: 'keyDown', value })),
      ...codes.flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]),
      ...held.map((value) => ({ type: 'keyUp', value })).reverse(),
    ];
    await this.command('POST', '/actions',
      { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await this.command('DELETE', '/actions');
  }

  // The session keeps its one window; a page closed leaves it for the next one.
  async close() {
    await this.goto('about:blank');
    if (this.resized) await this.command('POST', '/window/rect', window);
  }
}

// One driver and one browser session, as puppeteer's launch gives one browser.
class Browser {
  static async launch() {
    const port = await freePort();
    const browser = new Browser(startDriver(port), `http://127.0.0.1:${port}`);
    try {
      await waitForDriver(browser.base);
      const created = await request(browser.base, 'POST', '/session', { capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser,
          args: ['--automation'] } } } });
      browser.id = created.sessionId;
      await browser.command('POST', '/timeouts', { script: scriptTimeout });
      await browser.command('POST', '/window/rect', window);
    } catch (error) {
      stopDriver(browser.driver);
      throw error;
    }
    return browser;
  }

  constructor(driver, base) {
    this.driver = driver;
    this.base = base;
  }

  command(method, route, body) {
    return request(this.base, method, `/session/${this.id}${route}`, body);
  }

  async newPage() {
    return new Page(this);
  }

  async close() {
    try {
      if (this.id) await this.command('DELETE', '');
    } finally {
      stopDriver(this.driver);
    }
  }
}

module.exports = { launch: () => Browser.launch() };
