// The page: the chooser, one run of a program at a time in the terminal with its pictures beside
// it, its exit status, the run-again and save buttons. ?program=NAME starts that program at
// once; ?columns=N widens the terminal.
'use strict';

const programNames = ['peakseek', 'sumorder', 'gaussinv', 'unitround'];
const standardSize = { cols: 80, rows: 25 };
const wideColumns = 200;

const query = new URLSearchParams(window.location.search);
const terminal = new Terminal({
  cols: Number(query.get('columns')) || standardSize.cols,
  rows: standardSize.rows,
  convertEol: true,
  scrollback: 1000,
  fontFamily: 'monospace',
});
terminal.open(document.getElementById('terminal'));
const pictures = createPictures(document.getElementById('pictures'));

// Each element is what one write of a program brought (Uint8Array); a run starts with a string.
const transcript = [];
let link = null;
let current = null;

terminal.onData((text) => {
  if (link !== null) link.type(text);
});

function loadProgram(name) {
  const factory = 'numlab_' + name;
  if (typeof window[factory] === 'function') return Promise.resolve(window[factory]);
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'programs/' + name + '.js';
    script.onload = () => resolve(window[factory]);
    script.onerror = () => reject(new Error('nie udało się wczytać programu ' + name));
    document.head.appendChild(script);
  });
}

function showEnd(status) {
  link = null;
  document.getElementById('exit-status').textContent = String(status);
  document.getElementById('ended').hidden = false;
  document.getElementById('running').textContent = current + ': zakończony.';
}

function start(name) {
  current = name;
  link = null;
  for (const button of document.querySelectorAll('#programs button')) {
    button.setAttribute('aria-pressed', String(button.dataset.program === name));
  }
  document.getElementById('ended').hidden = true;
  document.getElementById('exit-status').textContent = '';
  document.getElementById('run-again').disabled = false;
  document.getElementById('running').textContent = name + ': działa.';
  terminal.reset();
  terminal.focus();
  pictures.clear();
  transcript.push(transcript.length === 0 ? '' : '\f');
  const thisLink = createTerminalLink(terminal, transcript);
  link = thisLink;
  // main runs as an asynchronous call (it waits for the keyboard); exit with its result runs
  // the program's exit handlers. Either way the runtime ends by throwing its ExitStatus.
  loadProgram(name)
    .then((factory) => factory({ numlabTerminal: thisLink, numlabPictures: pictures,
      print: () => {}, printErr: () => {} }))
    .then((program) => program.ccall('main', 'number', [], [], { async: true })
      .then((status) => program._exit(status)))
    .catch((error) => {
      // A run left for another one may still end later; only the current run's end is shown.
      if (link !== thisLink) return;
      // As a process's status: exit(-13) is reported as 243 on Linux and here alike.
      const statusByte = 0xff;
      showEnd(error && error.name === 'ExitStatus' ? error.status & statusByte : 'przerwany');
    });
}

// What the screen showed, as plain text: control sequences dropped, a backspace erasing the
// character before it, tabs as the blanks they showed, a cleared screen as a form feed.
function transcriptText() {
  const decoder = new TextDecoder();
  const text = transcript.map((part) => (typeof part === 'string' ? part
    : decoder.decode(part, { stream: true }))).join('');
  const lines = text
    .replace(/\x1b\[H\x1b\[2J/g, '\f')
    .replace(/\x1b\[[0-?]*[ -/]*[@-~]/g, '')
    .replace(/\x1b[@-_]/g, '')
    .replace(/\r/g, '');
  // A tab moves to the next multiple of eight columns, as on the terminal.
  const tabStop = 8;
  let result = '';
  let column = 0;
  for (const character of lines) {
    if (character === '\b') {
      result = result.slice(0, -1);
      column = Math.max(0, column - 1);
    } else if (character === '\t') {
      const blanks = tabStop - (column % tabStop);
      result += ' '.repeat(blanks);
      column += blanks;
    } else {
      result += character;
      column = character === '\n' || character === '\f' ? 0 : column + 1;
    }
  }
  return result.replace(/ +\n/g, '\n');
}

function saveTranscript() {
  download(new Blob([transcriptText()], { type: 'text/plain;charset=utf-8' }),
    'przebieg-sesji.txt');
}

for (const button of document.querySelectorAll('#programs button')) {
  button.addEventListener('click', () => start(button.dataset.program));
}
document.getElementById('run-again').addEventListener('click', () => start(current));
document.getElementById('save-transcript').addEventListener('click', saveTranscript);
document.getElementById('wide').addEventListener('change', (event) => {
  terminal.resize(event.target.checked ? wideColumns : standardSize.cols, standardSize.rows);
  terminal.focus();
});

if (programNames.includes(query.get('program'))) start(query.get('program'));
