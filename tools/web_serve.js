#!/usr/bin/env node
// A static server of the site for trying the app (its service worker works only over HTTP) and
// for the tests and the load benchmark, on 127.0.0.1 alone:
//   node tools/web_serve.js build-web/site [--port PORT] [--gzip]
// (`cmake --build --preset web --target serve` runs it on port 8000, or on the port in
// NUMLAB_SERVE_PORT; port 0 takes a free one). A port another program holds ends it with a
// message that says so and status 1. Every answer says
// "no-cache", so that the browser asks again and a new build shows at once (the app suite asks
// for what a real host sends instead, a max-age that lets the browser keep files); WebAssembly goes
// out as application/wasm, which compiling it while it downloads requires, and the manifest
// as application/manifest+json.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const host = '127.0.0.1';
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};
const otherType = 'application/octet-stream';
// Pictures are compressed already; gzip gains nothing on them.
const compressible = /^(text\/|application\/(wasm|json|manifest\+json))/;

// The file a request's path names inside root, or null for one outside it.
function fileOf(root, urlPath) {
  let name = decodeURIComponent(urlPath);
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  return file.startsWith(root + path.sep) ? file : null;
}

function answer(server, response, status, headers, body) {
  response.writeHead(status, { 'Cache-Control': server.cacheControl, ...headers });
  response.end(body);
}

function handle(server, request, response) {
  const url = new URL(request.url, 'http://' + host);
  let file;
  try {
    file = fileOf(server.root, url.pathname);
  } catch {
    file = null;
  }
  if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    answer(server, response, 404, { 'Content-Type': types['.txt'] }, 'Nie ma takiego pliku\n');
    return;
  }
  const type = types[path.extname(file)] || otherType;
  let body = fs.readFileSync(file);
  const headers = { 'Content-Type': type };
  if (server.gzip && compressible.test(type) &&
      /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    body = zlib.gzipSync(body);
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  answer(server, response, 200, headers, request.method === 'HEAD' ? undefined : body);
}

// Serves root on 127.0.0.1 at port (0: a free one), every answer with the Cache-Control
// header given. The result's url is the site's address and its root may be changed while it
// runs (another build at the same address); close() stops it.
function serve({ root, port = 0, gzip = false, cacheControl = 'no-cache' }) {
  const server = { root: path.resolve(root), gzip, cacheControl };
  const listener = http.createServer((request, response) => handle(server, request, response));
  return new Promise((resolve, reject) => {
    listener.once('error', reject);
    listener.listen(port, host, () => {
      server.url = `http://${host}:${listener.address().port}/`;
      server.close = () => new Promise((done) => {
        listener.closeAllConnections();
        listener.close(() => done());
      });
      resolve(server);
    });
  });
}

const standardPort = 8000;
const usage = 'usage: web_serve.js SITE_DIR [--port PORT] [--gzip]';

// The command line: the site's folder, --port N (an older bare PORT too), --gzip; null when it
// cannot be read.
function options(args, environment) {
  const words = [...args];
  const gzip = words.includes('--gzip');
  const rest = words.filter((word) => word !== '--gzip');
  const flag = rest.indexOf('--port');
  let port = environment.NUMLAB_SERVE_PORT || String(standardPort);
  if (flag >= 0) port = rest.splice(flag, 2)[1];
  else if (rest.length === 2) port = rest.pop();
  if (rest.length !== 1 || !/^\d+$/.test(port ?? '') || Number(port) > 65535) return null;
  return { root: rest[0], port: Number(port), gzip };
}

function fail(text, status) {
  console.error(text);
  process.exit(status);
}

if (require.main === module) {
  const asked = options(process.argv.slice(2), process.env);
  if (!asked) fail(usage, 64);
  serve(asked).then((server) => {
    console.log(`Strona pod adresem ${server.url} (Ctrl+C kończy)`);
  }, (error) => {
    if (error.code !== 'EADDRINUSE' && error.code !== 'EACCES') throw error;
    const why = error.code === 'EADDRINUSE' ? 'jest zajęty przez inny program'
      : 'nie jest dostępny dla tego użytkownika';
    fail(`web_serve.js: port ${asked.port} ${why}. Podaj inny: --port 8080 ` +
      '(albo NUMLAB_SERVE_PORT=8080 przed poleceniem cmake; --port 0 wybiera wolny).', 1);
  });
}

module.exports = { serve };
