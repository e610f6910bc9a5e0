#!/usr/bin/env node
// Writes the site's service worker: the worker's code (web/sw.js) after one line that names
// its cache and lists every file of the site. The cache's name is the project's version and a
// hash of the files' names and contents, so that two builds whose files differ in any byte
// have caches of different names, and the browser, seeing a changed worker, installs the new
// files beside the old ones. The files are the ones the build names, not whatever the folder
// holds: a file an older build left there is no part of this one.
//   node tools/web_precache.js SITE_DIR VERSION WORKER_SOURCE FILE...
// writes SITE_DIR/sw.js; each FILE is a path inside SITE_DIR.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const workerName = 'sw.js';
// Enough of the hash to tell builds apart; the version in front says which release it is.
const hashDigits = 12;

// The site's files, relative and with forward slashes, in a fixed order.
function siteFiles(site, files) {
  return files.map((file) => path.relative(site, path.resolve(site, file)))
    .map((name) => name.split(path.sep).join('/'))
    .filter((name) => name !== workerName)
    .sort();
}

function contentHash(site, files) {
  const hash = crypto.createHash('sha256');
  for (const name of files) {
    hash.update(name + '\0');
    hash.update(crypto.createHash('sha256').update(fs.readFileSync(path.join(site, name)))
      .digest());
  }
  return hash.digest('hex').slice(0, hashDigits);
}

function writeWorker(site, version, source, siteFileList) {
  const files = siteFiles(site, siteFileList);
  const precache = { cache: `numlab-${version}-${contentHash(site, files)}`, files };
  const head = '// Made by tools/web_precache.js: the cache of this build and the files it holds.\n' +
    `const precache = ${JSON.stringify(precache)};\n`;
  fs.writeFileSync(path.join(site, workerName), head + fs.readFileSync(source, 'utf8'));
  return precache.cache;
}

if (require.main === module) {
  const [site, version, source, ...files] = process.argv.slice(2);
  if (!site || !version || !source || files.length === 0) {
    console.error('usage: web_precache.js SITE_DIR VERSION WORKER_SOURCE FILE...');
    process.exit(64);
  }
  writeWorker(site, version, source, files);
}

module.exports = { writeWorker };
