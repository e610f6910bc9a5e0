// Finished sets as the set page hands them on, made by hand; every result is what the Linux
// program printed for the variant's answers (peakseek's "none" is a start of 1e6, which ends
// after 30 rows with "Nie znaleziono ekstremum").

export const site = 'https://lab.example.org/numlab/';

export const peakseekSet = {
  program: 'peakseek', name: 'Newton, grupa 1', seed: 'abc',
  options: { accuracy: 6, from: -1, to: 1 },
  link: '?set=peakseek&count=4&seed=abc&accuracy=6&from=-1&to=1',
  variants: [
    { number: 1, answers: '0\n6\n', inputs: { peakseek: { accuracy: '6', start: '0' } },
      result: { rows: '6', point: '-0.402068' } },
    { number: 2, answers: '0.77\n8\n', inputs: { peakseek: { accuracy: '8', start: '0.77' } },
      result: { rows: '5', point: '0.730666' } },
    { number: 3, answers: '1e6\n8\n', inputs: { peakseek: { accuracy: '8', start: '1e6' } },
      result: { rows: '30', point: 'none' } },
    // 1.09210: %g drops the sixth digit, a zero.
    { number: 4, answers: '1.03\n6\n', inputs: { peakseek: { accuracy: '6', start: '1.03' } },
      result: { rows: '7', point: '1.0921' } },
  ],
};

export const sumorderSet = {
  program: 'sumorder', name: 'Sumy', seed: 's', options: { decimals: 4 },
  link: '?set=sumorder&count=2&seed=s&decimals=4',
  variants: [
    { number: 1, answers: '0.1234\n3.4567\n56.7891\n901.2345\n',
      inputs: { sumorder: { numbers: ['0.1234', '3.4567', '56.7891', '901.2345'] } },
      result: { first_to_last: '961.5', last_to_first: '961.559', difference: '-0.059' } },
    // Equal sums: the difference, 0, shows no decimals of its own.
    { number: 2, answers: '0.2\n1.3\n10.5\n100.5\n',
      inputs: { sumorder: { numbers: ['0.2', '1.3', '10.5', '100.5'] } },
      result: { first_to_last: '112.5', last_to_first: '112.5', difference: '0' } },
  ],
};

const six = [
  ['2.5', '-1', '0', '0', '0', '0'], ['0', '1', '0', '0', '0', '-12'],
  ['0', '0', '4', '0', '0', '0'], ['0', '0', '0', '-0.5', '0', '0'],
  ['0', '0', '0', '0', '5', '0'], ['0', '0', '0', '0', '0', '10'],
];
const sixPrinted = six.map((row) => row.map((cell) => Number(cell).toFixed(2)));
const typed = (dimension, matrix) => [dimension, ...matrix.flat()].join('\n') + '\n';

export const gaussinvSet = {
  program: 'gaussinv', name: 'Odwracanie', seed: 'g',
  options: { dimension: 3, short: 1, singular: 34 },
  link: '?set=gaussinv&count=3&seed=g&dimension=3&short=1&singular=34',
  variants: [
    { number: 1, answers: typed(3, [['1', '2', '0'], ['0', '1', '0'], ['2', '0', '4']]),
      inputs: { gaussinv: { dimension: '3',
        matrix: [['1', '2', '0'], ['0', '1', '0'], ['2', '0', '4']] } },
      result: { singular: false,
        input: [['1.00', '2.00', '0.00'], ['0.00', '1.00', '0.00'], ['2.00', '0.00', '4.00']],
        inverse: [['1.00', '-2.00', '0.00'], ['0.00', '1.00', '0.00'],
          ['-0.50', '1.00', '0.25']] } },
    { number: 2, answers: typed(2, [['1', '2'], ['2', '4']]),
      inputs: { gaussinv: { dimension: '2', matrix: [['1', '2'], ['2', '4']] } },
      result: { singular: true, input: [['1.00', '2.00'], ['2.00', '4.00']], inverse: null } },
    { number: 3, answers: typed(6, six),
      inputs: { gaussinv: { dimension: '6', matrix: six } },
      result: { singular: false, input: sixPrinted,
        inverse: [
          ['0.40', '0.40', '0.00', '0.00', '0.00', '0.48'],
          ['0.00', '1.00', '0.00', '0.00', '0.00', '1.20'],
          ['0.00', '0.00', '0.25', '0.00', '0.00', '0.00'],
          ['0.00', '0.00', '0.00', '-2.00', '0.00', '0.00'],
          ['0.00', '0.00', '0.00', '0.00', '0.20', '0.00'],
          ['0.00', '0.00', '0.00', '0.00', '0.00', '0.10'],
        ] } },
  ],
};

export const unitroundSet = {
  program: 'unitround', name: 'Epsilon', seed: 'u', options: {},
  link: '?set=unitround&count=2&seed=u',
  variants: [1, 2].map((number) =>
    ({ number, answers: '', inputs: {}, result: { epsilon: '10e-17' } })),
};

// What a name may hold that XML, CDATA, HTML, Cloze and Moodle's category path each read as
// their own.
export const hostileName = 'A & B <b>"x"</b> \'y\' ]]> /grupa/ {1:SHORTANSWER:=z} ]]]]>';

export const sets = [peakseekSet, sumorderSet, gaussinvSet, unitroundSet];
