// Polish counts (web/plural.js), judged by the grammar's own rule: 1 takes the singular, a
// number ending in 2 to 4 (but not 12 to 14) the "few" form, every other the "many".
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { counted, variantForms } from '../../../web/plural.js';

function expectedForm(count) {
  if (count === 1) return 'wariant';
  const last = count % 10;
  const lastTwo = count % 100;
  return last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? 'warianty' : 'wariantów';
}

test('a count of variants in Polish, 0 to 200', () => {
  assert.equal(counted(3, variantForms), '3 warianty');
  assert.equal(counted(22, variantForms), '22 warianty');
  for (let count = 0; count <= 200; count++) {
    assert.equal(counted(count, variantForms), count + ' ' + expectedForm(count), String(count));
  }
});
