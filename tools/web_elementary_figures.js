// Calls per second of the correctly rounded sine, cosine and exponential in WebAssembly (where
// the 80-bit arithmetic is software), beside JavaScript's Math.sin, Math.cos and Math.exp (double
// precision, not correctly rounded) on the same arguments: random doubles in [-20, 20] and in
// [-10^6, 10^6], in alternating runs, medians of several rounds. A figure, no goal.
// usage: node tools/web_elementary_figures.js path/to/web_elementary_bench.js [rounds]
'use strict';

const path = require('node:path');

const modulePath = path.resolve(process.argv[2]);
const rounds = Number(process.argv[3] || 11);
const count = 200000;

// A fixed sequence (xorshift64*), so that every run draws the same arguments.
function drawArguments(low, high) {
  let state = 0x9e3779b97f4a7c15n;
  const mask = (1n << 64n) - 1n;
  const values = new Float64Array(count);
  for (let i = 0; i < count; ++i) {
    state ^= state >> 12n;
    state ^= (state << 25n) & mask;
    state ^= state >> 27n;
    const bits = Number(((state * 0x2545f4914f6cdd1dn) & mask) >> 11n);
    values[i] = low + (high - low) * (bits / 2 ** 53);
  }
  return values;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nanosecondsPerCall(run) {
  const start = process.hrtime.bigint();
  run();
  return Number(process.hrtime.bigint() - start) / count;
}

async function main() {
  const instantiate = require(modulePath);
  const wasm = await instantiate();
  // Each JavaScript loop written out, so that it calls its Math function directly.
  const functions = [
    ['sin', wasm._numlab_sin, (v) => { let s = 0; for (let i = 0; i < count; ++i) s += Math.sin(v[i]); return s; }],
    ['cos', wasm._numlab_cos, (v) => { let s = 0; for (let i = 0; i < count; ++i) s += Math.cos(v[i]); return s; }],
    ['exp', wasm._numlab_exp, (v) => { let s = 0; for (let i = 0; i < count; ++i) s += Math.exp(v[i]); return s; }],
  ];
  for (const [low, high, label] of [[-20, 20, '|x| <= 20'], [-1e6, 1e6, '|x| <= 10^6']]) {
    const values = drawArguments(low, high);
    const address = wasm._numlab_arguments(count);
    wasm.HEAPF64.set(values, address / 8);
    for (const [name, ours, javascript] of functions) {
      const oursTimes = [];
      const javascriptTimes = [];
      let sink = 0;
      for (let round = 0; round < rounds; ++round) {
        oursTimes.push(nanosecondsPerCall(() => { sink += ours(count); }));
        javascriptTimes.push(nanosecondsPerCall(() => { sink += javascript(values); }));
      }
      const oursNs = median(oursTimes);
      const javascriptNs = median(javascriptTimes);
      console.log(`${name} ${label.padEnd(12)} ours ${oursNs.toFixed(1)} ns ` +
        `(${(1e3 / oursNs).toFixed(2)} M calls/s), Math.${name} ${javascriptNs.toFixed(1)} ns ` +
        `(${(1e3 / javascriptNs).toFixed(1)} M calls/s)${sink === 1 ? ' ' : ''}`);
    }
  }
}

main();
