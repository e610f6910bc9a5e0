// The service worker of the page served over HTTP(S): it keeps the files a served page loads in
// a cache named after the build (`precache`, written above by the build) and after this copy's
// folder, so that after one visit the page and its four programs load with the network off. A
// new build's worker fills its own cache beside the old one and then waits: it takes over only
// when the student presses the page's "odśwież" (a message "skip-waiting"), since the page
// reloads then and a program running under the old files would be cut short.
//
// Cache Storage is the origin's, shared by every copy of the site on the host (/~a/numlab/,
// /~b/numlab/) and by other apps: a cache's name ends with the worker's scope, and a worker
// deletes only its own scope's caches of other builds. A page answered from one build's cache
// gets every later file from that cache too, after another tab's "odśwież" included (its old
// main.js must not lazy-load a new views.js or program): the worker notes each page's build in
// a cache of its own, since the browser may stop and restart it between two requests, and
// deletes an old build's cache once no open page uses it.
'use strict';

const scope = self.registration.scope;
const scopeSuffix = ' ' + scope;
const buildPrefix = 'numlab-';
const thisCache = precache.cache + scopeSuffix;
const pagesCache = 'numlab pages' + scopeSuffix;
const pageParameter = 'numlab-page';

const pageKey = (clientId) => `${scope}?${pageParameter}=${encodeURIComponent(clientId)}`;

// A build's cache of this scope, or one named before caches carried their scope, which is this
// scope's if it holds this folder's page.
async function ownBuild(name) {
  if (!name.startsWith(buildPrefix)) return false;
  if (name.includes(' ')) return name.endsWith(scopeSuffix);
  return (await caches.open(name).then((cache) => cache.match(scope + 'index.html'))) !== undefined;
}

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: a file kept there from the last build would otherwise go
  // into this build's cache.
  event.waitUntil(caches.open(thisCache).then((cache) =>
    cache.addAll(precache.files.map((file) => new Request(file, { cache: 'reload' })))));
});

// Pages answered and not yet open: the browser lists a page among the clients only once its
// document exists, and its note must not be taken for a closed page's meanwhile.
const opening = new Set();

// The builds noted as having answered a page, and those of them an open page still uses; the
// notes of closed pages are dropped.
async function notedBuilds() {
  const open = new Set((await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
    .map((client) => client.id));
  for (const id of open) opening.delete(id);
  for (const id of opening) open.add(id);
  const pages = await caches.open(pagesCache);
  const noted = new Set();
  const used = new Set();
  for (const request of await pages.keys()) {
    const build = await (await pages.match(request)).text();
    noted.add(build);
    if (open.has(new URL(request.url).searchParams.get(pageParameter))) used.add(build);
    else await pages.delete(request);
  }
  return { noted, used };
}

// On taking over, every other build's cache of this scope that no open page uses goes. Later,
// only builds that answered a page go, once their last page has closed: a newer build's worker
// may be filling its cache meanwhile.
async function deleteOldBuilds(notedOnly) {
  const { noted, used } = await notedBuilds();
  for (const name of await caches.keys()) {
    if (name === thisCache || used.has(name) || (notedOnly && !noted.has(name))) continue;
    if (await ownBuild(name)) await caches.delete(name);
  }
}

// One tidying at a time; a page's requests come in bursts.
let tidying = Promise.resolve();
function tidyLater(event) {
  tidying = tidying.then(() => deleteOldBuilds(true)).catch((error) => console.error(error));
  event.waitUntil(tidying);
}

self.addEventListener('activate', (event) => {
  event.waitUntil(deleteOldBuilds(false));
});

self.addEventListener('message', (event) => {
  if (event.data === 'skip-waiting') self.skipWaiting();
});

// A page's address is its folder or index.html with any query (?program=...); every other
// file is asked for by its own name.
function cachedRequest(request) {
  if (request.mode !== 'navigate') return request;
  const url = new URL(request.url);
  if (url.pathname === new URL(scope).pathname) url.pathname += 'index.html';
  url.search = '';
  return url.href;
}

// The cache of the build that answered the page asking, this build's for a page being opened.
async function pageBuild(clientId) {
  if (!clientId) return thisCache;
  const noted = await caches.open(pagesCache).then((pages) => pages.match(pageKey(clientId)));
  const name = noted ? await noted.text() : thisCache;
  return name === thisCache || await caches.has(name) ? name : thisCache;
}

async function answer(event) {
  const { request } = event;
  const navigation = request.mode === 'navigate';
  const cacheName = navigation ? thisCache : await pageBuild(event.clientId);
  const cached = await caches.open(cacheName).then((cache) => cache.match(cachedRequest(request)));
  if (navigation && cached && event.resultingClientId) {
    opening.add(event.resultingClientId);
    event.waitUntil(caches.open(pagesCache).then((pages) =>
      pages.put(pageKey(event.resultingClientId), new Response(thisCache))));
  }
  return cached || fetch(request);
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(answer(event));
  // A page's own requests, not its opening: by then a page it replaced has gone.
  if (event.request.mode !== 'navigate') tidyLater(event);
});
