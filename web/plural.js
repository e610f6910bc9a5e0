// A Polish noun after a number takes one of three forms (1 wariant, 2 to 4 warianty, 5 to 21
// wariantów, 22 warianty again): Intl.PluralRules knows which number takes which.
const polish = new Intl.PluralRules('pl');

export const variantForms = { one: 'wariant', few: 'warianty', many: 'wariantów' };

// "3 warianty": the count and the form of `forms` ({ one, few, many }) that follows it.
export function counted(count, forms) {
  return count + ' ' + (forms[polish.select(count)] ?? forms.many);
}
