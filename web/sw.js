// The service worker of the page served over HTTP(S): it keeps every file of the site in a
// cache named after the build (`precache`, written above by the build), so that after one
// visit the page and its four programs load with the network off. A new build's worker fills
// its own cache beside the old one and then waits: it takes over only when the student
// presses the page's "odśwież" (a message "skip-waiting"), since the page reloads then and a
// program running under the old files would be cut short. On taking over it deletes the
// caches of older builds.
'use strict';

const cachePrefix = 'numlab-';

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: a file kept there from the last build would otherwise go
  // into this build's cache.
  event.waitUntil(caches.open(precache.cache).then((cache) =>
    cache.addAll(precache.files.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith(cachePrefix) && name !== precache.cache)
    .map((name) => caches.delete(name)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'skip-waiting') self.skipWaiting();
});

// A page's address is its folder or index.html with any query (?program=...); every other
// file is asked for by its own name.
function cachedRequest(request) {
  if (request.mode !== 'navigate') return request;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.pathname === scope.pathname) url.pathname += 'index.html';
  url.search = '';
  return url.href;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(precache.cache)
    .then((cache) => cache.match(cachedRequest(event.request)))
    .then((cached) => cached || fetch(event.request)));
});
