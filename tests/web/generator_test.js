// The seeded generator that draws the digits' and dialogues' random cases: each seed the tests
// use gives a long sequence of its own, replayed exactly, in [0, 1) at 2^-32 steps. A generator
// whose arithmetic rounds falls into one short cycle from many seeds, and then the "random"
// cases repeat each other.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { generator } = require('./support.js');

// The seeds of digits_test.js and dialogues_test.js.
const seeds = [7, 17, 99, 2024];
// More draws than the tests take from any seed.
const draws = 2 ** 15;

// Two draws in a row as one key: a repeated pair means the sequence has entered a cycle (or
// met another seed's), while single values of 32 bits may well repeat by chance.
function pairs(seed) {
  const next = generator(seed);
  const keys = [];
  let previous = next();
  for (let k = 1; k < draws; k++) {
    const value = next();
    if (!(value >= 0 && value < 1 && Number.isInteger(value * 2 ** 32))) {
      assert.fail(`seed ${seed}, draw ${k}: ${value}, not k / 2^32 in [0, 1)`);
    }
    keys.push(`${previous} ${value}`);
    previous = value;
  }
  return keys;
}

test('no seed repeats a pair of draws, nor shares one with another seed', () => {
  const seen = new Map();
  for (const seed of seeds) {
    for (const [k, key] of pairs(seed).entries()) {
      assert.ok(!seen.has(key), `seed ${seed}, draw ${k} repeats ${seen.get(key)}`);
      seen.set(key, `seed ${seed}, draw ${k}`);
    }
  }
});

test('a seed replays its sequence', () => {
  for (const seed of seeds) {
    const first = generator(seed);
    const again = generator(seed);
    const drawn = Array.from({ length: 100 }, () => first());
    assert.deepEqual(Array.from({ length: 100 }, () => again()), drawn);
  }
});
