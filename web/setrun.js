// A set's variants run through the programs themselves, each in a fresh instance with its answers
// typed as a student's link types them (terminal.js's own replay), on a terminal that nobody
// sees: what the program printed is the variant's key.
//
// They run on the page's thread, a variant at a time, the page getting the event loop back after
// each: the programs are built for a window (emscripten's ENVIRONMENT=web), not for a worker,
// and Chromium refuses a worker to a page opened from a folder anyway.

import { loadProgram, startInstance } from './programs.js';
import { createTerminalLink } from './terminal.js';

// xterm.js's part, played by nothing: every byte counts as drawn at once.
const unseenScreen = { write(bytes, drawn) { drawn(); } };

// Each program's WebAssembly compiled once, by the first run that asks for it, and the module
// shared by every run of that program (two sets asked for at once included): every variant
// still gets an instance of its own (fresh memory, as a student's run), but compiling it anew
// took some 20 ms of each variant's 75 in a set of 6 x 6 matrices.
const compiling = new Map();
const servedProtocols = ['http:', 'https:'];
const wasmType = 'application/wasm';
// How emscripten embeds the WebAssembly in a single-file script: a data: address in the
// factory's own source.
const embeddedWasm = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/;

function compiledModule(name, factory) {
  if (!compiling.has(name)) {
    compiling.set(name, compileProgram(name, factory).catch((error) => {
      compiling.delete(name);
      throw error;
    }));
  }
  return compiling.get(name);
}

// Served, the WebAssembly is the file beside the program's script (programs.js), compiled while
// it downloads where the host names its type; from a folder, where nothing may be fetched, it is
// the copy embedded in the script.
async function compileProgram(name, factory) {
  if (servedProtocols.includes(window.location.protocol)) {
    const file = 'programs/http/' + name + '.wasm';
    const response = await fetch(file, { credentials: 'same-origin' });
    if (!response.ok) throw new Error('could not load ' + file);
    if (response.headers.get('content-type') === wasmType) {
      return WebAssembly.compileStreaming(response);
    }
    return WebAssembly.compile(await response.arrayBuffer());
  }
  const embedded = String(factory).match(embeddedWasm);
  if (!embedded) throw new Error('the script of ' + name + ' embeds no WebAssembly');
  return WebAssembly.compile(Uint8Array.from(atob(embedded[1]), (char) => char.charCodeAt(0)));
}

// The program's script would compile its WebAssembly itself; emscripten's instantiateWasm hook
// hands it an instance of the shared module instead.
function instantiated(name, factory, options) {
  const module = compiledModule(name, factory);
  return startInstance(factory, options,
    (imports) => module.then((compiled) => WebAssembly.instantiate(compiled, imports)));
}

// A set's first run says that a program runs, as the page's own runs do (page.js): a set link's
// page registers the app's worker then (app.js), its copy of the site no longer competing with
// the program's WebAssembly.
let announced = false;
function announceRunning() {
  if (announced) return;
  announced = true;
  window.dispatchEvent(new Event('numlab-running'));
}

// Resolves to { printed, handed }: what the program printed for these answers (Enter as a line
// feed), its closing key pressed once it waits for it, and of the values it handed over for the
// page's pictures and step views (console/page_data.hpp) those named in `kept`, as plain arrays.
// With none kept the program is told that nobody takes values, and spends nothing on them.
export async function runUnseen(name, answers, kept = []) {
  const factory = await loadProgram(name);
  // Decoded as written, a character split between two writes kept whole by the stream.
  const decoder = new TextDecoder();
  let printed = '';
  const transcript = { add: (bytes) => { printed += decoder.decode(bytes, { stream: true }); } };
  const link = createTerminalLink(unseenScreen, transcript, (waits) => {
    if (waits) link.type('\r');
  });
  const handed = {};
  const taker = {
    take: (kind, values) => {
      if (kept.includes(kind)) handed[kind] = Array.from(values);
    },
  };
  const program = await instantiated(name, factory, { numlabTerminal: link,
    numlabPictures: kept.length > 0 ? taker : undefined, print: () => {},
    printErr: (text) => console.error(name + ': ' + text) });
  announceRunning();
  link.replay(answers);
  try {
    program._exit(await program.ccall('main', 'number', [], [], { async: true }));
  } catch (error) {
    if (!error || error.name !== 'ExitStatus') throw error;
  } finally {
    link.close();
  }
  return { printed: printed + decoder.decode(), handed };
}

// Hands the event loop back to the page (its input, its progress bar) between two variants.
export function breathe() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
