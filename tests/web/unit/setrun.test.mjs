// A set's runs without a browser (web/setrun.js): the programs are stood in for by factories
// that behave as emscripten's do (their own compile unless handed an instantiateWasm hook), each
// with a tiny WebAssembly module of its own, so that a run shows which module it was given.
// A teacher's afternoon on one page: the make button pressed twice, then sets of other programs.
import { test } from 'node:test';
import assert from 'node:assert/strict';

// A module exporting id(), which returns `id`: the type, function, export and code sections.
function idModule(id) {
  return new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7f,
    0x03, 0x02, 0x01, 0x00,
    0x07, 0x06, 0x01, 0x02, 0x69, 0x64, 0x00, 0x00,
    0x0a, 0x06, 0x01, 0x04, 0x00, 0x41, id, 0x0b]);
}

const programIds = { peakseek: 1, sumorder: 2, gaussinv: 3, unitround: 4 };
const encoder = new TextEncoder();

// What the stand-in's main prints: its name and the module its instance came from.
const printedBy = (name) => `${name}: ${programIds[name]}`;

// Waits as a download does, so that two first runs overlap.
const later = () => new Promise((resolve) => setTimeout(resolve, 1));

// emscripten's factory: the hook's instance when given one, else its own compile of its bytes.
async function runProgram(name, options, ownCompile) {
  const instance = options.instantiateWasm
    ? await new Promise((resolve) => options.instantiateWasm({}, resolve))
    : await ownCompile();
  const main = async () => {
    options.numlabTerminal.write(encoder.encode(`${name}: ${instance.exports.id()}`));
    return 0;
  };
  return { ccall: main, _exit: () => {} };
}

// Served: the script fetches its WebAssembly file and compiles it while it downloads.
function servedFactory(name) {
  return (options) => runProgram(name, options, async () => {
    const response = fetch(`programs/http/${name}.wasm`, { credentials: 'same-origin' });
    return (await WebAssembly.instantiateStreaming(response, {})).instance;
  });
}

// From a folder: the bytes are a data: address in the factory's own source, as emscripten's
// single-file script has them.
function folderFactory(name) {
  const base64 = Buffer.from(idModule(programIds[name])).toString('base64');
  return new Function('options', `return numlabTestRun(${JSON.stringify(name)}, options,
    "data:application/octet-stream;base64,${base64}");`);
}
globalThis.numlabTestRun = (name, options, address) => runProgram(name, options, async () => {
  await later();
  const bytes = Buffer.from(address.slice(address.indexOf(',') + 1), 'base64');
  return (await WebAssembly.instantiate(bytes, {})).instance;
});

const fetched = [];
globalThis.window = globalThis;
// The page's events (a set's first run says a program runs) go nowhere here.
globalThis.dispatchEvent = () => true;
globalThis.fetch = async (file) => {
  fetched.push(file);
  await later();
  const name = /programs\/http\/(\w+)\.wasm$/.exec(file)[1];
  return new Response(idModule(programIds[name]), {
    headers: { 'content-type': 'application/wasm' },
  });
};

const afternoon = [['gaussinv', 'gaussinv'], ['sumorder'], ['sumorder'], ['gaussinv'],
  ['unitround', 'peakseek'], ['gaussinv']];

for (const [protocol, factory] of [['http:', servedFactory], ['file:', folderFactory]]) {
  test(`${protocol} two sets at once, then sets of other programs: each run its own program`,
    async () => {
      globalThis.location = { protocol };
      for (const name of Object.keys(programIds)) window['numlab_' + name] = factory(name);
      fetched.length = 0;
      const { runUnseen } = await import('../../../web/setrun.js?' + protocol);
      const originals = [WebAssembly.instantiate, WebAssembly.instantiateStreaming];
      for (const together of afternoon) {
        const printed = (await Promise.all(together.map((name) => runUnseen(name, ''))))
          .map((ran) => ran.printed);
        assert.deepEqual(printed, together.map(printedBy), together.join(' and '));
      }
      assert.deepEqual([WebAssembly.instantiate, WebAssembly.instantiateStreaming], originals,
        'no global changed');
      if (protocol === 'http:') {
        assert.deepEqual(fetched.sort(), Object.keys(programIds).sort()
          .map((name) => `programs/http/${name}.wasm`), 'one download of each program');
      }
    });
}
