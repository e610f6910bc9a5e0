// The pictures, step views and exports come in a script of their own (views.js), loaded once the
// first prompt is shown, so that a program's first question waits only for xterm.js, the
// terminal link and the program; or earlier, when the program hands values over before it is
// there. Those calls wait, in order, and a new run's clear() drops the waiting ones of the run
// before (its program is gone). Both scripts are classic ones: a page opened from a folder
// refuses module scripts.
const viewsFile = 'views.js';
const viewsLoadedEvent = 'numlab-views-loaded';

// views.js hands over its createPictures by an event, not a global.
let failToLoad = null;
const viewsArrived = new Promise((resolve, reject) => {
  failToLoad = reject;
  window.addEventListener(viewsLoadedEvent, (event) => resolve(event.detail), { once: true });
});
let viewsAsked = false;

function loadViews() {
  if (viewsAsked) return;
  viewsAsked = true;
  const script = document.createElement('script');
  script.src = viewsFile;
  script.onerror = () => failToLoad(new Error('could not load ' + viewsFile));
  document.body.appendChild(script);
}

// After the frame that draws what the program wrote before its first wait (xterm.js draws in an
// animation frame), not before: the views must not hold up the first prompt.
function loadAfterNextFrame() {
  window.requestAnimationFrame(() => setTimeout(loadViews));
}

// A page that starts no program loads the views once it has loaded; one that starts a program,
// once the program is running and its first prompt drawn.
function scheduleViews() {
  window.addEventListener('numlab-running', loadAfterNextFrame, { once: true });
  const afterLoad = () => {
    if (!document.querySelector('script[src*="programs/"]')) loadAfterNextFrame();
  };
  if (document.readyState === 'complete') afterLoad();
  else window.addEventListener('load', afterLoad, { once: true });
}

function showViewsFailure(container, error) {
  console.error(error);
  const note = document.createElement('p');
  note.className = 'failure';
  note.textContent = 'Nie udało się wczytać pliku ' + viewsFile + ': wykresy, kroki obliczeń ' +
    'i tabele do raportu nie będą pokazane. Sprawdź, czy folder strony jest kompletny.';
  container.replaceChildren(note);
}

// The page's end of the program's hand-over (Module.numlabPictures): take() and clear() as
// pictures.js's own, waiting for views.js.
export function laterPictures(container) {
  let pictures = null;
  let waiting = [];
  let failed = false;
  scheduleViews();
  viewsArrived.then(({ createPictures }) => {
    pictures = createPictures(container);
    for (const call of waiting.splice(0)) call(pictures);
  }, (error) => {
    failed = true;
    waiting = [];
    showViewsFailure(container, error);
  });
  const use = (call) => {
    if (pictures !== null) call(pictures);
    else if (!failed) {
      waiting.push(call);
      loadViews();
    }
  };
  return {
    clear() {
      if (pictures === null) waiting = [];
      else pictures.clear();
    },
    take(name, values, program) {
      use((shown) => shown.take(name, values, program));
    },
  };
}
