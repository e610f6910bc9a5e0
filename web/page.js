// The page: the chooser, one run of a program at a time in the terminal with its pictures beside
// it, its exit status, the run-again and save buttons. ?program=NAME starts that program at
// once, and with &answers=TEXT types TEXT into it as the keyboard would; ?columns=N widens the
// terminal.

import {
  answersLimit, answersToType, columnsWithin, droppedControls, mostColumns,
  recordTyped, wholeCharacters,
} from './answers.js';
import { copyText } from './clipboard.js';
import { laterPictures } from './later.js';
import { download } from './plot.js';
import { loadProgram, startInstance } from './programs.js';
import { createTerminalLink } from './terminal.js';
import { createTranscript, printedRunText, transcriptText } from './transcript.js';

const programNames = ['peakseek', 'sumorder', 'gaussinv', 'unitround'];
const standardSize = { cols: 80, rows: 25 };
// Printing on A4: 180 mm of width between the margins in points, a monospace character's
// advance as a fraction of its size, and the type's size in points at most and at least.
const printWidthPoints = 510;
const monospaceAdvance = 0.61;
const printPoints = 8;
const smallestPrintPoints = 5;
// The wide terminal leaves this much of the window's height free, so that its whole frame and
// its focus outline can be scrolled into view together.
const wideMargin = 16;
// The transcript keeps the last 8 MiB the programs wrote: a whole 35 x 35 gaussinv dialogue is
// four times that, all but its last screens being the table redrawn element by element.
const transcriptLimit = 8 * 1024 * 1024;
// What the touch key bar sends, as the terminal sends those keys.
const barKeys = { Enter: '\r', Backspace: '\x7f', Escape: '\x1b', 'Control+c': '\x03',
  'Control+d': '\x04' };
// The terminal's font size in pixels (xterm.js's own default) and the sizes offered for a
// projector; the pictures grow in the same ratio.
const standardFontSize = 15;
const fontSizes = [12, 13, 14, 15, 16, 18, 20, 22, 24, 28, 32];
// A run at its closing key wait has done its work: its printed and saved headers say so.
const closingWaitState =
  'obliczenia zakończone, czeka na dowolny klawisz, który zakończy program';

// What the page needs from the scripts before it, and where each comes from: the page's own
// modules are bundled with it, xterm.js comes apart.
const pageScripts = [
  { name: 'Terminal', file: 'xterm/xterm.js' },
];

const query = new URLSearchParams(window.location.search);

function columnsAsked() {
  return columnsWithin(query.get('columns'), standardSize.cols);
}

// This page's address, other settings (?columns=) kept, opening the program with the answers.
function answersLink(name, answers) {
  const url = new URL(window.location.href);
  url.searchParams.set('program', name);
  url.searchParams.set('answers', answers.replace(droppedControls, ''));
  return url.href;
}

// A link that names no program, or gives answers without one, says so: it would otherwise open
// the chooser as if nothing had been asked. A name is shown up to this many characters.
const shownNameLength = 40;

function linkProblem() {
  const valid = programNames.slice(0, -1).join(', ') + ' albo ' + programNames.at(-1);
  if (query.has('program')) {
    const asked = query.get('program');
    if (programNames.includes(asked)) return '';
    if (asked === '') {
      return 'Link nie podaje nazwy programu (program=); może uruchomić ' + valid + '.';
    }
    const cut = asked.length > shownNameLength;
    const shown = cut ? asked.slice(0, shownNameLength) + '…' : asked;
    return `Link każe uruchomić program „${shown}”, a takiego nie ma: link może uruchomić ` +
      valid + ' (nazwa małymi literami). Wybierz program poniżej.';
  }
  if (query.has('answers')) {
    return 'Link podaje odpowiedzi (answers=), ale nie program, któremu je wpisać: dodaj do ' +
      'niego program=' + programNames[0] + ' lub inną nazwę: ' + valid + '.';
  }
  return '';
}

// A page opened from a folder gives a file:// address, which opens on this computer alone.
function linkReach() {
  if (window.location.protocol !== 'file:') return '';
  return ' Ten link wskazuje plik na tym komputerze (file://) i zadziała tylko na nim; aby dać ' +
    'go innym, otwórz stronę z serwera WWW i skopiuj link tam.';
}

function showFailure(text) {
  const failure = document.getElementById('failure');
  failure.textContent = text;
  failure.hidden = false;
}

// A set's link given to the main page opens the set page, which makes the set.
if (query.has('set')) window.location.replace('sets.html' + window.location.search);

const missing = pageScripts.filter((script) => typeof window[script.name] !== 'function');
if (query.has('set')) {
  // The set page takes over; nothing here starts.
} else if (missing.length > 0) {
  const files = missing.map((script) => script.file).join(', ');
  console.error('numlab: not loaded: ' + files);
  showFailure('Strona nie może uruchomić programów: nie udało się wczytać ' + files +
    '. Sprawdź, czy folder strony jest kompletny, i otwórz ją ponownie.');
  for (const button of document.querySelectorAll('button')) button.disabled = true;
} else {
  setUpPage();
}

function setUpPage() {
  // xterm.js names its input and its screen reader's overflow note in English.
  Terminal.strings.promptLabel = 'Wejście terminala: klawisze dla programu';
  Terminal.strings.tooMuchOutput = 'Za dużo tekstu, by go odczytać: przejdź do wierszy ' +
    'terminala i przeczytaj je po kolei.';
  const terminal = new Terminal({
    cols: columnsAsked(),
    rows: standardSize.rows,
    convertEol: true,
    scrollback: 1000,
    fontFamily: 'monospace',
  });
  terminal.open(document.getElementById('terminal'));
  terminal.textarea.setAttribute('aria-describedby', 'terminal-keys');
  // Where a run's keys are typed from: the terminal, or on a touch screen its input line.
  let focusInput = () => terminal.focus();
  const pictures = laterPictures(document.getElementById('pictures'));
  const transcript = createTranscript(transcriptLimit);
  // The one run that owns the terminal: { name, link, stage, ended }, stage being how far it
  // got (loading its script, starting its WebAssembly, running).
  let run = null;

  terminal.onData((data) => {
    if (run === null || run.ended) return;
    const typed = wholeCharacters(run.heldHalf, data);
    run.heldHalf = typed.held;
    if (typed.text === '') return;
    run.answers = recordTyped(run.answers, typed.text, run.link.keyWaitKind);
    run.link.type(typed.text);
  });
  terminal.attachCustomKeyEventHandler(keyForPage);

  // main runs as an asynchronous call (it waits for the keyboard); exit with its result runs
  // the program's exit handlers. Either way the runtime ends by throwing its ExitStatus. A run
  // whose link was closed meanwhile goes no further.
  async function execute(thisRun) {
    const factory = await loadProgram(thisRun.name);
    if (thisRun.link.closed) return;
    thisRun.stage = 'starting';
    const options = {
      numlabTerminal: thisRun.link,
      numlabPictures: pictures,
      print: () => {},
      printErr: (text) => console.error(thisRun.name + ': ' + text),
    };
    const early = earlyWasm(thisRun.name);
    const program = await (early ? startInstance(factory, options, early) : factory(options));
    if (thisRun.link.closed) return;
    thisRun.stage = 'running';
    window.dispatchEvent(new Event('numlab-running'));
    const status = await program.ccall('main', 'number', [], [], { async: true });
    program._exit(status);
  }

  // The WebAssembly the page's head began to fetch for a link's program, taken by that
  // program's first run: how to make its instance from that response, compiled while the rest
  // arrives, or fetched again if that fetch failed. Other runs (null) leave the fetching to the
  // program's own script.
  function earlyWasm(name) {
    const early = window.numlabEarlyWasm;
    if (!early || early.name !== name) return null;
    window.numlabEarlyWasm = null;
    const again = () => fetch('programs/http/' + name + '.wasm', { credentials: 'same-origin' });
    return (imports) => early.response
      .then((response) => WebAssembly.instantiateStreaming(
        response && response.ok ? response : again(), imports))
      .then((result) => result.instance);
  }

  const running = () => run !== null && !run.ended;

  // The dialogues read Tab, Escape and the function keys, so while a program runs only a chord
  // that none of them needs (Ctrl+], the telnet escape) takes the focus out of the terminal;
  // once it has ended, Tab leaves as on any page. Returning false leaves the key to the browser.
  function keyForPage(event) {
    if (event.type !== 'keydown') return true;
    if (event.ctrlKey && !event.altKey && !event.metaKey && event.code === 'BracketRight') {
      event.preventDefault();
      focusAfterTerminal();
      return false;
    }
    // WebKitGTK names Shift+Tab's key "Unidentified" (its code is still Tab's), and xterm.js,
    // which goes by the key code, would keep it as a back-tab for nobody.
    const tab = event.key === 'Tab' || event.code === 'Tab';
    return !(tab && !running());
  }

  function focusAfterTerminal() {
    const screen = document.getElementById('terminal');
    const controls = [...document.querySelectorAll('button, input, a[href]')].filter((element) =>
      !element.disabled && element.offsetParent !== null &&
      (screen.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING) &&
      !screen.contains(element));
    if (controls.length > 0) controls[0].focus();
  }

  // The answers are typed as the program asks for them, each after its prompt, as a student's
  // would be; the keys are the student's from then on, and what they type meanwhile comes after.
  function typeAnswers(thisRun, asked) {
    const answers = answersToType(asked);
    const notes = [];
    if (answers.dropped) {
      notes.push('Z odpowiedzi w linku usunięto znaki sterujące (wpisywane są tylko tekst, ' +
        'Tab i Enter).');
    }
    if (answers.cut) {
      notes.push('Odpowiedzi w linku są dłuższe niż ' + answersLimit.toLocaleString('pl-PL') +
        ' znaków: wpisano tylko ich początek.');
    }
    document.getElementById('answers-note').textContent = notes.join(' ');
    thisRun.answers = answers.text;
    thisRun.link.replay(answers.text);
  }

  // The link goes to the clipboard where the browser allows it; otherwise it is shown selected
  // in a read-only field, for Ctrl+C. Either way the field holds the last link made.
  function setUpAnswersLink() {
    const button = document.getElementById('copy-answers');
    const field = document.getElementById('answers-link');
    const note = document.getElementById('copy-note');
    button.addEventListener('click', async () => {
      if (run === null) return;
      const link = answersLink(run.name, run.answers);
      field.value = link;
      const wasRunning = running();
      if (wasRunning) terminal.focus();
      const copied = await copyText(link, field);
      if (copied === 'clipboard') field.hidden = true;
      if (copied) {
        note.textContent = 'Link z odpowiedziami jest w schowku.' + linkReach();
        if (copied === 'command' && wasRunning) terminal.focus();
      } else {
        note.textContent = 'Przeglądarka nie pozwala skopiować linku: jest zaznaczony w polu ' +
          'obok, skopiuj go klawiszami Ctrl+C.' + linkReach();
      }
    });
  }

  // The text size is the terminal's font size, remembered on this computer like the screen
  // reader mode; the pictures and step views grow in the same ratio. The terminal keeps its
  // columns and rows and grows with the font (its own area scrolls where the window is too
  // narrow); the wide one is fitted again, with the new cell.
  function setUpTextSize(refit) {
    const shown = document.getElementById('text-size');
    const remembered = 'numlab-text-size';
    let size = narrowTouchScreen() ? fontSizes[0] : standardFontSize;
    try {
      const stored = Number(window.localStorage.getItem(remembered));
      if (fontSizes.includes(stored)) size = stored;
    } catch {
      // Storage refused (a private window): the size the screen starts with.
    }
    const apply = () => {
      terminal.options.fontSize = size;
      document.getElementById('beside').style.setProperty('--text-scale',
        String(size / standardFontSize));
      shown.textContent = size + ' px';
      window.requestAnimationFrame(refit);
    };
    const step = (by) => {
      const next = fontSizes[fontSizes.indexOf(size) + by];
      if (next === undefined) return;
      size = next;
      apply();
      try {
        window.localStorage.setItem(remembered, String(size));
      } catch {
        // Not remembered, still applied.
      }
    };
    document.getElementById('text-smaller').addEventListener('click', () => step(-1));
    document.getElementById('text-larger').addEventListener('click', () => step(1));
    apply();
  }

  // A phone: a finger for a pointer and too narrow for the 80 columns at the standard size. The
  // smallest size offered then leaves the least of a table's row beyond the sideways scroll.
  function narrowTouchScreen() {
    const room = document.getElementById('workspace').clientWidth;
    return window.matchMedia('(pointer: coarse)').matches &&
      room < standardSize.cols * cellSize().width;
  }

  // A picture's drawn width, for the text size to scale it: its own width attribute stays as
  // drawn, as the saved file has it.
  function setUpPictureWidths() {
    const section = document.getElementById('pictures');
    new MutationObserver(() => {
      for (const svg of section.querySelectorAll('figure > svg')) {
        svg.parentElement.style.setProperty('--drawn-width', svg.getAttribute('width') + 'px');
      }
    }).observe(section, { childList: true, subtree: true });
  }

  // After a save button or the wide checkbox, the next key is the program's again; controls
  // used again and again (the step viewer's) keep it.
  function backToTerminal(event) {
    if (!running() || !event.target.closest('button, input')) return;
    if (event.target.closest('#touch-input, [data-keeps-focus]')) return;
    terminal.focus();
  }

  function keyWait(thisRun, waiting) {
    if (run !== thisRun) return;
    document.getElementById('running').textContent = thisRun.name + (waiting
      ? ': czeka na dowolny klawisz, który zakończy program.' : ': działa.');
  }

  // xterm.js's screen reader mode shows its rows to assistive technology and reads what comes,
  // but it then drops text that arrives without a key press (some input methods, dictation),
  // so it is the reader's choice, remembered on this computer.
  function setUpScreenReaderMode() {
    const box = document.getElementById('screen-reader');
    const remembered = 'numlab-screen-reader';
    try {
      box.checked = window.localStorage.getItem(remembered) === 'on';
    } catch {
      // Storage refused (a private window): the box starts unticked.
    }
    const apply = () => {
      terminal.options.screenReaderMode = box.checked;
      try {
        window.localStorage.setItem(remembered, box.checked ? 'on' : 'off');
      } catch {
        // Not remembered, still applied.
      }
    };
    apply();
    box.addEventListener('change', apply);
  }

  // The wide terminal takes as many columns and rows as the window holds, never fewer than the
  // standard 80 x 25, and follows the window's size; unticked, it has the size the page started
  // with. What scrolls away stays in its scrollback (the wheel, a finger, Shift+PageUp and
  // Shift+PageDown). Its own area scrolls where the window is narrower than 80 columns, never
  // the page.
  function setUpWideMode() {
    const box = document.getElementById('wide');
    // A phone's screen holds some 36 of the 80 columns the programs lay their tables out in;
    // wrapped at 36, a table's row breaks inside its numbers. The terminal keeps its columns
    // there too and its own area scrolls sideways, following the cursor (setUpCursorFollowing).
    const fit = () => {
      const size = box.checked ? fittedSize()
        : { cols: columnsAsked(), rows: standardSize.rows };
      if (size.cols !== terminal.cols || size.rows !== terminal.rows) {
        terminal.resize(size.cols, size.rows);
      }
    };
    let fitPending = false;
    // A narrow terminal follows the window too: a phone turned sideways holds more columns.
    window.addEventListener('resize', () => {
      if (fitPending) return;
      fitPending = true;
      window.requestAnimationFrame(() => {
        fitPending = false;
        fit();
      });
    });
    box.addEventListener('change', () => {
      document.body.classList.toggle('wide', box.checked);
      fit();
      if (box.checked) document.getElementById('terminal').scrollIntoView({ block: 'nearest' });
    });
    fit();
    return fit;
  }

  // xterm.js scrolls its scrollback by the wheel and the keyboard but not by a finger: a swipe
  // that is more up or down than sideways moves it a line per cell's height, and is left to the
  // page once the scrollback's end is reached that way. A sideways swipe is the terminal area's
  // own scroll on a narrow screen.
  function setUpTouchScroll() {
    const area = terminal.element;
    let swipe = null;
    area.addEventListener('touchstart', (event) => {
      const touch = event.touches[0];
      swipe = event.touches.length === 1
        ? { x: touch.clientX, y: touch.clientY, carried: 0 } : null;
    }, { passive: true });
    area.addEventListener('touchmove', (event) => {
      if (swipe === null || event.touches.length !== 1) return;
      const touch = event.touches[0];
      const across = Math.abs(touch.clientX - swipe.x);
      swipe.carried += swipe.y - touch.clientY;
      swipe.x = touch.clientX;
      swipe.y = touch.clientY;
      if (across > Math.abs(swipe.carried)) return;
      const buffer = terminal.buffer.active;
      const room = swipe.carried > 0 ? buffer.baseY - buffer.viewportY : buffer.viewportY;
      if (room === 0) return;
      event.preventDefault();
      const lines = Math.trunc(swipe.carried / cellSize().height);
      if (lines === 0) return;
      const moved = Math.sign(lines) * Math.min(room, Math.abs(lines));
      terminal.scrollLines(moved);
      swipe.carried -= moved * cellSize().height;
    }, { passive: false });
  }

  // Where the terminal is wider than its area (a phone, a large text size), the area scrolls
  // sideways by a finger, and back to the cursor whenever the cursor moves out of sight, so
  // that a prompt and what is typed after it are in view however the student left the area.
  function setUpCursorFollowing() {
    const area = document.getElementById('terminal');
    let pending = false;
    const follow = () => {
      pending = false;
      if (area.scrollWidth <= area.clientWidth) return;
      const cell = cellSize();
      const padding = parseFloat(getComputedStyle(area).paddingLeft);
      const left = padding + terminal.buffer.active.cursorX * cell.width;
      const right = left + cell.width + padding;
      if (left - padding < area.scrollLeft) area.scrollLeft = Math.max(0, left - padding);
      else if (right > area.scrollLeft + area.clientWidth) {
        area.scrollLeft = right - area.clientWidth;
      }
    };
    terminal.onCursorMove(() => {
      if (pending) return;
      pending = true;
      window.requestAnimationFrame(follow);
    });
  }

  // The size of a character cell as the font gives it, measured on the drawn screen.
  function cellSize() {
    const screen = terminal.element.querySelector('.xterm-screen');
    return { width: screen.offsetWidth / terminal.cols,
      height: screen.offsetHeight / terminal.rows };
  }

  // The room is the workspace's width and the window's height, less the terminal's frame.
  function fittedSize() {
    const cell = cellSize();
    const style = getComputedStyle(document.getElementById('terminal'));
    const sum = (...names) => names.reduce((total, name) => total + parseFloat(style[name]), 0);
    const frame = {
      width: sum('paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth'),
      height: sum('paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth'),
    };
    const room = { width: document.getElementById('workspace').clientWidth - frame.width,
      height: window.innerHeight - frame.height - wideMargin };
    const held = Math.floor(room.width / cell.width);
    return {
      cols: Math.min(mostColumns, Math.max(standardSize.cols, held)),
      rows: Math.max(standardSize.rows, Math.floor(room.height / cell.height)),
    };
  }

  // A printed page shows the run's text in full, not the terminal's 25 rows, its type small
  // enough for the longest line to fit the A4 page's width (a 12 x 12 gaussinv's 133
  // columns), down to a size still read without a glass; longer lines wrap.
  function setUpPrinting() {
    const printed = document.getElementById('printed-run');
    window.addEventListener('beforeprint', () => {
      printed.textContent = printedRunText(transcript, openRunState());
      // A loop: spread into Math.max, the lines of a long run (125,000 of them, well inside the
      // transcript's limit) overflow the call stack.
      let longest = 0;
      for (const line of printed.textContent.split('\n')) longest = Math.max(longest, line.length);
      const fitting = printWidthPoints / (monospaceAdvance * longest);
      const size = Math.max(smallestPrintPoints, Math.min(printPoints, fitting));
      printed.style.setProperty('--print-size', size.toFixed(1) + 'pt');
    });
  }

  // The touch line and key bar type as the keyboard does, through xterm.js's own input, so the
  // program's line discipline sees the same bytes.
  function setUpTouchInput() {
    const form = document.getElementById('touch-input');
    const line = document.getElementById('touch-line');
    // A finger's tap on a program focuses the line, in view, while the tap still counts as the
    // user's: only then does a phone open its keyboard (xterm.js's hidden textarea opens none).
    focusInput = () => {
      if (getComputedStyle(form).display === 'none') {
        terminal.focus();
        return;
      }
      line.focus({ preventScroll: true });
      line.scrollIntoView({ block: 'nearest' });
    };
    // The bar's Enter is the line's own Enter: what waits in the line goes with it.
    const sendLine = () => {
      terminal.input(line.value + barKeys.Enter, true);
      line.value = '';
    };
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      sendLine();
    });
    for (const button of form.querySelectorAll('button[data-key]')) {
      button.addEventListener('click', () => {
        if (button.dataset.key === 'Enter') sendLine();
        else terminal.input(barKeys[button.dataset.key], true);
        line.focus();
      });
    }
  }

  function showEnd(status) {
    transcript.endRun('kod wyjścia: ' + status);
    document.getElementById('exit-status').textContent = String(status);
    document.getElementById('ended').hidden = false;
    document.getElementById('running').textContent = run.name + ': zakończony.';
  }

  function failureText(thisRun) {
    const name = thisRun.name;
    if (thisRun.stage === 'loading') {
      return 'Nie udało się wczytać programu ' + name + ' (plik programs/' + name +
        '.js). Sprawdź, czy folder strony jest kompletny.';
    }
    if (thisRun.stage === 'starting') {
      return 'Nie udało się uruchomić programu ' + name +
        ': przeglądarka nie przyjęła jego kodu WebAssembly.';
    }
    return 'Program ' + name + ' przerwał działanie z powodu błędu wewnętrznego.';
  }

  // The link stays open for what the program wrote and xterm.js has yet to draw, and the end
  // is shown under the whole screen; keys typed now are for nobody.
  async function finish(thisRun, error) {
    thisRun.ended = true;
    await thisRun.link.drawn();
    if (run !== thisRun) return;
    // As a process's status: exit(-13) is reported as 243 on Linux and here alike.
    const statusByte = 0xff;
    if (error && error.name === 'ExitStatus') {
      showEnd(error.status & statusByte);
      return;
    }
    console.error(error);
    showFailure(failureText(thisRun) + ' Szczegóły są w konsoli przeglądarki.');
    if (thisRun.stage === 'running') {
      showEnd('przerwany');
    } else {
      document.getElementById('running').textContent = thisRun.name + ': nie działa.';
      transcript.endRun('nie działa');
    }
  }

  function start(name, answers = null) {
    if (run !== null) run.link.close();
    const thisRun = { name, link: null, stage: 'loading', ended: false, answers: '',
      heldHalf: '' };
    thisRun.link = createTerminalLink(terminal, transcript,
      (waiting) => keyWait(thisRun, waiting));
    run = thisRun;
    for (const button of document.querySelectorAll('#programs button')) {
      button.setAttribute('aria-pressed', String(button.dataset.program === name));
    }
    document.getElementById('ended').hidden = true;
    document.getElementById('failure').hidden = true;
    document.getElementById('exit-status').textContent = '';
    document.getElementById('run-again').disabled = false;
    document.getElementById('copy-answers').disabled = false;
    document.getElementById('running').textContent = name + ': działa.';
    // Once what xterm.js was given before is drawn: the reset must not come before it.
    terminal.write('', () => terminal.reset());
    focusInput();
    pictures.clear();
    transcript.startRun(name);
    execute(thisRun).catch((error) => {
      // A run left for another one shows nothing of its end.
      if (run === thisRun) finish(thisRun, error);
    });
    if (answers !== null) typeAnswers(thisRun, answers);
  }

  // How a run that has no exit status yet stands, for the headers of the print and the file.
  function openRunState() {
    return running() && run.link.keyWaitKind === 'closing key' ? closingWaitState : undefined;
  }

  function saveTranscript() {
    download(new Blob([transcriptText(transcript, openRunState())],
      { type: 'text/plain;charset=utf-8' }),
      'przebieg-sesji.txt');
  }

  for (const button of document.querySelectorAll('#programs button')) {
    button.addEventListener('click', () => start(button.dataset.program));
  }
  document.getElementById('run-again').addEventListener('click', () => start(run.name));
  document.getElementById('save-transcript').addEventListener('click', saveTranscript);
  const refit = setUpWideMode();
  setUpTouchScroll();
  setUpCursorFollowing();
  // The terminal's column and the pictures, not the run's buttons over them: the copy and the
  // text size buttons keep the focus they were pressed with.
  for (const id of ['console', 'pictures', 'save-transcript', 'wide']) {
    document.getElementById(id).addEventListener(id === 'wide' ? 'change' : 'click',
      backToTerminal);
  }
  setUpTouchInput();
  setUpScreenReaderMode();
  setUpPrinting();
  setUpAnswersLink();
  setUpPictureWidths();
  setUpTextSize(refit);

  // The tests and tools look at these.
  Object.assign(window, { terminal, transcript });

  if (programNames.includes(query.get('program'))) {
    start(query.get('program'), query.get('answers'));
  } else {
    document.getElementById('answers-note').textContent = linkProblem();
  }
}
