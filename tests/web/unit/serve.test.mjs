// The site's server from the command line (tools/web_serve.js): the port asked for with
// --port, and a port another program holds refused with a message and status 1 rather than a
// stack trace.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const server = fileURLToPath(new URL('../../../tools/web_serve.js', import.meta.url));
const site = mkdtempSync(path.join(tmpdir(), 'numlab-serve-'));
after(() => rmSync(site, { recursive: true }));

// A port held by a listener of this test; close() frees it.
function heldPort() {
  const holder = net.createServer();
  const close = () => new Promise((done) => holder.close(done));
  return new Promise((resolve) => holder.listen(0, '127.0.0.1', () =>
    resolve({ port: holder.address().port, close })));
}

// The server's first line of output, or its end: status and what it wrote to stderr.
function started(args) {
  const child = spawn(process.execPath, [server, ...args],
    { env: { ...process.env, NUMLAB_SERVE_PORT: '' } });
  let out = '';
  let err = '';
  return new Promise((resolve) => {
    child.stdout.on('data', (chunk) => {
      out += chunk;
      if (out.includes('\n')) {
        child.kill();
        resolve({ line: out.trim() });
      }
    });
    child.stderr.on('data', (chunk) => {
      err += chunk;
    });
    child.on('exit', (status) => resolve({ status, err }));
  });
}

test('--port serves on the port asked for', async () => {
  const held = await heldPort();
  const { port } = held;
  await held.close();
  const { line } = await started([site, '--port', String(port)]);
  assert.equal(line, `Strona pod adresem http://127.0.0.1:${port}/ (Ctrl+C kończy)`);
});

test('a port another program holds ends the server with a message naming it', async () => {
  const held = await heldPort();
  const { status, err } = await started([site, '--port', String(held.port)]);
  await held.close();
  assert.equal(status, 1);
  assert.match(err, new RegExp(`^web_serve\\.js: port ${held.port} jest zajęty.*--port`));
});

test('a port that is no number is a usage error', async () => {
  const { status, err } = await started([site, '--port', 'abc']);
  assert.equal(status, 64);
  assert.match(err, /^usage: web_serve\.js SITE_DIR \[--port PORT\]/);
});
