// sumorder's exact chopping and the program's departures from it (web/chopping.js), on what the
// Linux program printed for these numbers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { departures, departureText } from '../../../web/chopping.js';

const printed = (forward, backward, difference) =>
  ({ first_to_last: forward, last_to_first: backward, difference });

// [numbers, the program's printed sums and difference, the departure the key states]
const cases = [
  [['0.1234', '3.4567', '56.7891', '901.2345'], printed('961.5', '961.559', '-0.059'), null],
  [['0.29', '1.5', '10.2', '100.3'], printed('112.2', '112.29', '-0.09'), null],
  // 292.53 + 84.27 is 376.8 by hand; the doubles' scaled sum is 3767.9999999999995.
  [['0.04', '2.53', '81.70', '292.53'], printed('376.7', '376.77', '-0.07'),
    'suma od pierwszej do ostatniej, krok 4: program zachował 376.7, obcinanie dziesiętne ' +
    'daje 376.8'],
  [['0.17', '2.88', '14.68', '243.98'], printed('261.7', '261.629', '0.071'),
    'suma od ostatniej do pierwszej, krok 3: program zachował 261.459, obcinanie dziesiętne ' +
    'daje 261.46'],
  // The printed sums are the hand's, but step 3 kept 38.66 where the hand keeps 38.67 (the
  // last step's cut to tenths hides it): a student comparing steps would meet it.
  [['0.86', '3.33', '34.48', '138.89'], printed('177.5', '177.47', '0.03'),
    'suma od pierwszej do ostatniej, krok 3: program zachował 38.66, obcinanie dziesiętne ' +
    'daje 38.67'],
];

test('a departure from exact decimal chopping is found and named by its step', () => {
  for (const [numbers, result, expected] of cases) {
    const found = departures(numbers, result);
    assert.equal(found === null ? null : departureText(found), expected, numbers.join(' '));
  }
});

test('a difference the hand cannot write is a departure too', () => {
  const found = departures(['0.1234', '3.4567', '56.7891', '901.2345'],
    printed('961.5', '961.559', '-0.0590000000001'));
  assert.notEqual(found, null);
  assert.notEqual(departures(['0.5', '1.5', '10.5', '100.5'], printed('113', '113', '1e-13')),
    null);
});
