// sumorder's exact chopping and the program's departures from it (web/chopping.js), on what the
// Linux program printed and kept at each step for these numbers (native_steps sumorder).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { departures, departureText, programSteps } from '../../../web/chopping.js';

const printed = (forward, backward, difference) =>
  ({ first_to_last: forward, last_to_first: backward, difference });

// The values sumorder hands over (sumorder/chop_steps_page.cpp) with each step's scale and the
// units it kept, from the partial sums it kept: 3, 3, 2, 1 places forward, 1, 2, 3, 3 back.
function handed(forward, backward) {
  const places = [[3, 3, 2, 1], [1, 2, 3, 3]];
  const steps = [forward, backward].flatMap((kept, order) => kept.map((text, step) => {
    const scale = 10 ** places[order][step];
    return [0, scale, 0, Math.round(Number(text) * scale), Number(text), 0];
  }));
  return [0, 0, 0, ...steps.flat()];
}

// [numbers, the program's printed sums and difference, its kept partial sums, the departure the
// key states]
const cases = [
  [['0.1234', '3.4567', '56.7891', '901.2345'], printed('961.5', '961.559', '-0.059'),
    [['0.123', '3.579', '60.36', '961.5'], ['901.2', '957.98', '961.436', '961.559']], null],
  [['0.29', '1.5', '10.2', '100.3'], printed('112.2', '112.29', '-0.09'),
    [['0.29', '1.79', '11.99', '112.2'], ['100.3', '110.5', '112', '112.29']], null],
  // 292.53 + 84.27 is 376.8 by hand; the doubles' scaled sum is 3767.9999999999995.
  [['0.04', '2.53', '81.70', '292.53'], printed('376.7', '376.77', '-0.07'),
    [['0.04', '2.57', '84.27', '376.7'], ['292.5', '374.2', '376.73', '376.77']],
    'suma od pierwszej do ostatniej, krok 4: program zachował 376.7, obcinanie dziesiętne ' +
    'daje 376.8'],
  [['0.17', '2.88', '14.68', '243.98'], printed('261.7', '261.629', '0.071'),
    [['0.17', '3.05', '17.73', '261.7'], ['243.9', '258.58', '261.459', '261.629']],
    'suma od ostatniej do pierwszej, krok 3: program zachował 261.459, obcinanie dziesiętne ' +
    'daje 261.46'],
  // The printed sums are the hand's, but step 3 kept 38.66 where the hand keeps 38.67 (the
  // last step's cut to tenths hides it): a student comparing steps would meet it.
  [['0.86', '3.33', '34.48', '138.89'], printed('177.5', '177.47', '0.03'),
    [['0.86', '4.19', '38.66', '177.5'], ['138.8', '173.28', '176.61', '177.47']],
    'suma od pierwszej do ostatniej, krok 3: program zachował 38.66, obcinanie dziesiętne ' +
    'daje 38.67'],
];

test('a departure from exact decimal chopping is found in the program\'s own steps', () => {
  for (const [numbers, result, kept, expected] of cases) {
    const found = departures(numbers, result, programSteps(handed(...kept)));
    assert.equal(found === null ? null : departureText(found), expected, numbers.join(' '));
  }
});

// A runner that hands nothing over (the Linux program on a pipe) leaves the sums to judge: a
// departure they show is found, without its step; one a later cut hides is not.
test('without the program\'s steps the printed sums are judged', () => {
  assert.equal(programSteps(undefined), null);
  const judged = cases.map(([numbers, result]) => departures(numbers, result, null));
  assert.deepEqual(judged.map((found) => found && departureText(found)), [null, null,
    'suma od pierwszej do ostatniej: inna niż z obcinania dziesiętnego',
    'suma od ostatniej do pierwszej: inna niż z obcinania dziesiętnego', null]);
});

test('a difference the hand cannot write is a departure too', () => {
  const steps = programSteps(handed(...cases[0][2]));
  assert.notEqual(departures(['0.1234', '3.4567', '56.7891', '901.2345'],
    printed('961.5', '961.559', '-0.0590000000001'), steps), null);
  assert.notEqual(departures(['0.5', '1.5', '10.5', '100.5'], printed('113', '113', '1e-13'),
    null), null);
});
