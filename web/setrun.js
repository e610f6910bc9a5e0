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

// Each program's WebAssembly compiled once, by its first run: every variant still gets an
// instance of its own (fresh memory, as a student's run), but compiling it anew took some 20 ms
// of each variant's 75 in a set of 6 x 6 matrices.
const compiled = new Map();

function keepCompiled(name) {
  return (result) => {
    if (result && result.module instanceof WebAssembly.Module) compiled.set(name, result.module);
    return result;
  };
}

// The program's script compiles its WebAssembly itself, embedded or fetched: its first run is
// watched for the module it makes; later runs are handed that module.
async function instantiated(name, factory, options) {
  const module = compiled.get(name);
  if (module) {
    return startInstance(factory, options, (imports) => WebAssembly.instantiate(module, imports));
  }
  const { instantiate, instantiateStreaming } = WebAssembly;
  const keep = keepCompiled(name);
  WebAssembly.instantiate = (...args) => instantiate.apply(WebAssembly, args).then(keep);
  WebAssembly.instantiateStreaming = (...args) =>
    instantiateStreaming.apply(WebAssembly, args).then(keep);
  try {
    return await factory(options);
  } finally {
    WebAssembly.instantiate = instantiate;
    WebAssembly.instantiateStreaming = instantiateStreaming;
  }
}

// Resolves to what the program printed for these answers (Enter as a line feed), its closing
// key pressed once it waits for it.
export async function runUnseen(name, answers) {
  const factory = await loadProgram(name);
  // Decoded as written, a character split between two writes kept whole by the stream.
  const decoder = new TextDecoder();
  let printed = '';
  const transcript = { add: (bytes) => { printed += decoder.decode(bytes, { stream: true }); } };
  const link = createTerminalLink(unseenScreen, transcript, (waits) => {
    if (waits) link.type('\r');
  });
  const program = await instantiated(name, factory, { numlabTerminal: link, print: () => {},
    printErr: (text) => console.error(name + ': ' + text) });
  link.replay(answers);
  try {
    program._exit(await program.ccall('main', 'number', [], [], { async: true }));
  } catch (error) {
    if (!error || error.name !== 'ExitStatus') throw error;
  } finally {
    link.close();
  }
  return printed + decoder.decode();
}

// Hands the event loop back to the page (its input, its progress bar) between two variants.
export function breathe() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
