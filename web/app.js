// The page as an app: served over HTTP(S) it registers the service worker (sw.js), which keeps
// the site for use without the network, and offers a new build once its worker has its files.
// Opened from a folder (file://) it does nothing: browsers refuse workers there, and the page
// needs none. The offer reloads the page only when the student presses its button, so that a
// running program is never cut short by an update.
(() => {
  const servedProtocols = ['http:', 'https:'];
  if (!servedProtocols.includes(window.location.protocol)) return;
  // The browser reads a manifest as a CORS request, which a page opened from a folder may not
  // make: linked there it only logs an error. Served, the page is an app and links it.
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.appendChild(manifest);
  if (!('serviceWorker' in navigator)) return;
  const offer = document.getElementById('update-offer');
  let registration = null;
  let reloadAsked = false;

  // The worker waiting now, which may be a newer build's than the one first offered: a worker
  // replaced while it waits becomes redundant and would never take over. With none waiting
  // (another tab's button gave this page to the new build) the reload alone brings it.
  function takeUpdate() {
    const waiting = registration && registration.waiting;
    if (waiting) waiting.postMessage('skip-waiting');
    else window.location.reload();
  }

  // The offer goes into a live region that is there from the start, so that a screen reader
  // reads it out when it appears.
  function showOffer() {
    if (!offer || offer.firstChild) return;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'odśwież';
    button.addEventListener('click', () => {
      reloadAsked = true;
      button.disabled = true;
      takeUpdate();
    });
    offer.append('Dostępna nowa wersja — ', button);
  }

  // A worker of a new build that has filled its cache and waits while this page uses the old
  // one. A page the worker does not control is a first visit, whose files are this build's.
  function watchInstalling(worker) {
    worker.addEventListener('statechange', () => {
      if (worker.state !== 'installed' || !navigator.serviceWorker.controller) return;
      if (reloadAsked) takeUpdate();
      else showOffer();
    });
  }

  navigator.serviceWorker.addEventListener('controllerchange', () => {
    // Another tab's "odśwież" hands this page to the new build too; the worker still answers
    // this page from its own build's files, so it offers the reload instead of doing it under
    // a running program.
    if (reloadAsked) window.location.reload();
    else showOffer();
  });

  function register() {
    navigator.serviceWorker.register('sw.js').then((found) => {
      registration = found;
      if (found.waiting && navigator.serviceWorker.controller) showOffer();
      if (found.installing) watchInstalling(found.installing);
      found.addEventListener('updatefound', () => watchInstalling(found.installing));
    }).catch((error) => console.error('service worker:', error));
  }

  // Only once the page, and the program a link starts, have loaded: on a slow network the
  // worker's copy of the whole site would otherwise compete with the program's WebAssembly,
  // which the load event does not wait for. page.js says when a program runs.
  let registered = false;
  function registerOnce() {
    if (registered) return;
    registered = true;
    register();
  }
  window.addEventListener('numlab-running', registerOnce);
  function afterLoad() {
    if (!document.querySelector('script[src*="programs/"]')) registerOnce();
  }
  if (document.readyState === 'complete') afterLoad();
  else window.addEventListener('load', afterLoad);
})();
