// What a run types and records (web/answers.js): a link's answers as they are typed, the record
// of what the keyboard sent that a copied link carries, and ?columns= kept within reach.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  answersLimit, answersToType, columnsWithin, recordTyped, wholeCharacters,
} from '../../../web/answers.js';

const typedAnswers = [
  { name: 'CR LF is one Enter', asked: '0\r\n6\r\n', text: '0\n6\n', dropped: false, cut: false },
  { name: 'Tab and Ctrl+H stay', asked: '1\t2\b3', text: '1\t2\b3', dropped: false, cut: false },
  { name: 'an escape sequence loses its ESC only', asked: '\x1b[A5\x07\n', text: '[A5\n',
    dropped: true, cut: false },
  { name: 'cut at the limit', asked: 'x'.repeat(answersLimit + 5), text: 'x'.repeat(answersLimit),
    dropped: false, cut: true },
  { name: 'never between the halves of a surrogate pair',
    asked: 'x'.repeat(answersLimit - 1) + '😀', text: 'x'.repeat(answersLimit - 1),
    dropped: false, cut: true },
];

test('a link\'s answers are typed without controls and within the limit', () => {
  for (const { name, asked, ...typed } of typedAnswers) {
    assert.deepEqual(answersToType(asked), typed, name);
  }
});

// [record before, what the keyboard sent, the key wait or none, record after]
const records = [
  ['Enter is a line feed', '', '0\r6\r', null, '0\n6\n'],
  ['DEL takes back the last character', '', '12\x7f3\r', null, '13\n'],
  ['DEL takes back a whole surrogate pair', '', 'a😀\x7f', null, 'a'],
  ['DEL never takes back a line sent', '1\n', '\x7f\x7f', null, '1\n'],
  ['Ctrl+U kills the line typed so far', '1\n', '23\x154\r', null, '1\n4\n'],
  ['arrows and function keys are left out', '', '1\x1b[D\x1bOP2', null, '12'],
  ['Ctrl+H is kept', '', '1\b', null, '1\b'],
  ['a key wait takes the first key only', 'x\n', 'ab', 'key', 'x\na'],
  ['Escape at a wait in mid-dialogue is Enter', '', '\x1b', 'key', '\n'],
  ['Escape at the closing wait is left out', '5\n', '\x1b[A', 'closing key', '5\n'],
  ['Enter at the closing wait is a line feed', '', '\r', 'closing key', '\n'],
  // Beyond the Basic Multilingual Plane: a key is a code point, never one UTF-16 unit of it.
  ['a key beyond the BMP at the closing wait is whole', '5\n', '😀', 'closing key', '5\n😀'],
  ['a key beyond the BMP at a wait in mid-dialogue is whole', '', '𝑥y', 'key', '𝑥'],
];

test('the record of what was typed is what the program received', () => {
  for (const [name, record, text, keyWait, recorded] of records) {
    assert.equal(recordTyped(record, text, keyWait), recorded, name);
  }
});

// A key beyond the BMP typed as two events, one UTF-16 unit each: nothing goes on until the
// second half comes, then the whole character.
test('a character typed in halves goes on whole', () => {
  const high = '😀'[0];
  const low = '😀'[1];
  const first = wholeCharacters('', high);
  assert.deepEqual(first, { text: '', held: high });
  assert.deepEqual(wholeCharacters(first.held, low + 'a'), { text: '😀a', held: '' });
  assert.deepEqual(wholeCharacters('', 'x😀'), { text: 'x😀', held: '' });
});

test('the record stops at the limit', () => {
  const full = 'x'.repeat(answersLimit);
  assert.equal(recordTyped(full, 'yz', null), full);
  assert.equal(recordTyped(full, 'y', 'key'), full);
  // One unit short of the limit a key of two units is left out, not halved.
  const nearlyFull = 'x'.repeat(answersLimit - 1);
  assert.equal(recordTyped(nearlyFull, '😀', 'closing key'), nearlyFull);
});

// ?columns= between 20 and 400, rounded; no number, or none, is the standard 80.
const columns = [
  ['0', 20], ['-5', 20], ['1e9', 400], ['NaN', 80], ['abc', 80], ['', 80], [null, 80],
  ['12.6', 20], ['132.4', 132], ['132.5', 133], ['Infinity', 80],
];

test('?columns= is kept within 20 and 400', () => {
  for (const [asked, wanted] of columns) {
    assert.equal(columnsWithin(asked, 80), wanted, `columns=${asked}`);
  }
});
