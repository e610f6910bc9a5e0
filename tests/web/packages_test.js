// The web build's configure installs the page's npm packages itself, so that a fresh clone
// builds with the one documented command: cmake/web_packages.cmake run in script mode against a
// stand-in npm that records its arguments. It runs npm ci from the lock file with no package
// scripts only into a folder without node_modules (npm ci deletes that folder first), and says
// plainly when npm is missing or fails.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const script = path.join(__dirname, '..', '..', 'cmake', 'web_packages.cmake');
const cmake = process.env.NUMLAB_CMAKE || 'cmake';

// A web folder, and a PATH with nothing on it but npm, when there is one: a shell script that
// writes its arguments to a file and exits with the given status.
function stage({ modules, npmStatus }) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'numlab-packages-'));
  const web = path.join(root, 'web');
  const bin = path.join(root, 'bin');
  const log = path.join(root, 'npm-arguments');
  fs.mkdirSync(bin);
  fs.mkdirSync(web);
  fs.writeFileSync(path.join(web, 'package-lock.json'), '{}\n');
  if (modules) fs.mkdirSync(path.join(web, 'node_modules'));
  if (npmStatus !== undefined) {
    fs.writeFileSync(path.join(bin, 'npm'),
      `#!/bin/sh\nprintf '%s\\n' "$@" > '${log}'\nexit ${npmStatus}\n`, { mode: 0o755 });
  }
  return { root, web, bin, log };
}

const npmCi = (web) => ['ci', '--prefix', web, '--ignore-scripts', '--no-audit', '--no-fund'];

const cases = [
  { name: 'a fresh clone: npm ci from the lock file, no package scripts', modules: false,
    npmStatus: 0, status: 0, npm: npmCi },
  { name: 'node_modules already there: npm is not run', modules: true, npmStatus: 0, status: 0,
    npm: null },
  { name: 'npm missing: a clear error', modules: false, status: 1, npm: null,
    message: /npm is not installed, and the web page needs its packages/ },
  { name: 'npm failing: a clear error', modules: false, npmStatus: 1, status: 1, npm: npmCi,
    message: /`npm ci --prefix \S+` failed \(1\)/ },
];

for (const c of cases) {
  test(`configure, ${c.name}`, () => {
    const { root, web, bin, log } = stage(c);
    try {
      const run = spawnSync(cmake, [`-DNUMLAB_WEB_SOURCE=${web}`, '-P', script],
        { env: { PATH: bin }, encoding: 'utf8' });
      assert.equal(run.status, c.status, run.stderr);
      const called = fs.existsSync(log) ? fs.readFileSync(log, 'utf8').trimEnd().split('\n')
        : null;
      assert.deepEqual(called, c.npm ? c.npm(web) : null);
      if (c.message) assert.match(run.stderr.replace(/\s+/g, ' '), c.message);
    } finally {
      fs.rmSync(root, { recursive: true, force: true });
    }
  });
}
