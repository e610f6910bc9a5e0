// The digits of the step views' files and the exports (web/steps.js): C's %.Ng, %.Ne and %.Nf
// from the double's exact value, a tie to the even digit where JavaScript's toFixed and
// toExponential round away from zero. The expected texts are glibc's printf.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { exponentText, fixedText, generalText } from '../../../web/steps.js';

const general = [
  { value: 0.1, digits: 17, text: '0.10000000000000001', shows: 'the seventeenth digit' },
  { value: 1 / 3, digits: 17, text: '0.33333333333333331', shows: 'the last digit not a 3' },
  { value: 2.5, digits: 1, text: '2', shows: 'a tie to even, down' },
  { value: 0.125, digits: 2, text: '0.12', shows: 'an exact tie to even, down' },
  { value: 0.375, digits: 2, text: '0.38', shows: 'an exact tie to even, up' },
  { value: 1e-5, digits: 17, text: '1.0000000000000001e-05', shows: 'exponent form below 1e-4' },
  { value: 0.0001, digits: 6, text: '0.0001', shows: 'positional at 1e-4' },
  { value: 123456789, digits: 9, text: '123456789', shows: 'nine digits, no exponent' },
  { value: 6.103515625e-05, digits: 9, text: '6.10351562e-05', shows: 'a float\'s tie (%.9g)' },
  { value: -0, digits: 17, text: '-0', shows: 'the sign of zero' },
  { value: 5e-324, digits: 17, text: '4.9406564584124654e-324', shows: 'the least subnormal' },
  { value: 1.7976931348623157e308, digits: 17, text: '1.7976931348623157e+308',
    shows: 'the largest double' },
  { value: 100000, digits: 6, text: '100000', shows: 'trailing zeros of an integer kept' },
  { value: 1e21, digits: 17, text: '1e+21', shows: 'trailing zeros of the mantissa dropped' },
  { value: 9.9999995, digits: 7, text: '9.999999', shows: 'just below the tie' },
  { value: Infinity, digits: 17, text: 'inf', shows: 'printf\'s infinity' },
  { value: -Infinity, digits: 17, text: '-inf', shows: 'printf\'s negative infinity' },
  { value: NaN, digits: 17, text: 'nan', shows: 'printf\'s NaN' },
];

const exponent = [
  { value: 0.125, decimals: 1, text: '1.2e-01', shows: 'a tie to even' },
  { value: 2.5, decimals: 0, text: '2e+00', shows: 'no point without decimals' },
  { value: 9.995, decimals: 2, text: '9.99e+00', shows: 'the double below 9.995' },
  { value: 0, decimals: 3, text: '0.000e+00', shows: 'zero' },
  { value: -1.5e-7, decimals: 6, text: '-1.500000e-07', shows: 'a negative value' },
  { value: 17.849556, decimals: 10, text: '1.7849556000e+01', shows: 'peakseek\'s f\'(0)' },
  { value: 9.9999999999e99, decimals: 3, text: '1.000e+100', shows: 'a carry into the exponent' },
  { value: Infinity, decimals: 3, text: '+INF', shows: 'the program\'s infinity' },
];

const fixed = [
  { value: 0.125, decimals: 2, text: '0.12', shows: 'a tie to even, down' },
  { value: 0.375, decimals: 2, text: '0.38', shows: 'a tie to even, up' },
  { value: 2.5, decimals: 0, text: '2', shows: 'a whole tie, down' },
  { value: 3.5, decimals: 0, text: '4', shows: 'a whole tie, up' },
  { value: -0, decimals: 3, text: '-0.000', shows: 'the sign of zero' },
  { value: 1e22, decimals: 1, text: '10000000000000000000000.0', shows: 'every whole digit' },
];

test('%.Ng writes the digits printf writes', () => {
  for (const { value, digits, text, shows } of general) {
    assert.equal(generalText(value, digits), text, shows);
  }
});

test('%.Ne writes the digits printf writes', () => {
  for (const { value, decimals, text, shows } of exponent) {
    assert.equal(exponentText(value, decimals), text, shows);
  }
});

test('%.Nf writes the digits printf writes', () => {
  for (const { value, decimals, text, shows } of fixed) {
    assert.equal(fixedText(value, decimals), text, shows);
  }
});

test('a NaN takes the sign it is given, as read from the program\'s bits', () => {
  assert.equal(generalText(NaN, 17, true), '-nan');
  assert.equal(exponentText(NaN, 3, true), '-NAN');
});
