// The WebKit driver of the browser tests leaves nothing running: its process group (the driver,
// the virtual X server and the browser) is gone once the browser is closed, and once the node
// process that started it is killed before it could close it, as a ctest timeout does.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const webkit = require('./webkit.js');

const goneTimeout = 15000;

function groupAlive(group) {
  try {
    process.kill(-group, 0);
    return true;
  } catch {
    return false;
  }
}

async function waitUntilGone(group) {
  const deadline = Date.now() + goneTimeout;
  while (groupAlive(group) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return !groupAlive(group);
}

test('closing the browser stops the driver, its X server and the browser', async () => {
  const browser = await webkit.launch();
  const page = await browser.newPage();
  await page.goto('about:blank');
  assert.equal(await page.evaluate((a, b) => a + b, 2, 3), 5);
  const group = browser.driver.pid;
  assert.ok(groupAlive(group));
  await browser.close();
  assert.ok(await waitUntilGone(group));
});

test('a killed test process leaves no driver behind', async () => {
  const script = `require(${JSON.stringify(require.resolve('./webkit.js'))}).launch()
    .then((browser) => console.log(browser.driver.pid));`;
  const child = spawn(process.execPath, ['-e', script + 'setInterval(() => {}, 1000);'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const group = await new Promise((resolve, reject) => {
    child.stdout.once('data', (data) => resolve(Number(data)));
    child.once('exit', () => reject(new Error('the child ended before the driver started')));
  });
  assert.ok(groupAlive(group));
  child.kill('SIGKILL');
  assert.ok(await waitUntilGone(group));
});
