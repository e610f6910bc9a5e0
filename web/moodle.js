// A finished set as a Moodle XML question bank (Moodle's "Import → Moodle XML"): a category
// named after the set, then one question per variant, its answers taken from what the program
// printed. Nothing here touches the page, so that Node's tests can take it as it is.

import { choppingRules, departureNote } from './chopping.js';
import { sumorderRanges } from './generate.js';
import { epsilonExponent } from './setkey.js';

const categoryRoot = '$course$/top/';
// A printed value Moodle's numerical question accepts as its answer: the digits of printf's
// %g and %.2f, with a sign and an exponent.
const printedNumber = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/;
// peakseek prints its point with %g: six significant digits, trailing zeros dropped, so
// "-0.40207" stands for -0.402070 and its last digit is still the sixth.
const pointDigits = 6;
const matrixLabel = 'A';

// ---- escaping

const xmlEntities = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&apos;' };
// What XML 1.0 allows in a document at all, escaped or not: a control character (but tab and
// line ends) or an unpaired surrogate in a name or seed would leave the file unreadable.
const notXmlCharacters = /[^\t\n\r\u0020-\ud7ff\ue000-\ufffd\u{10000}-\u{10ffff}]/gu;

function xmlCharacters(text) {
  return String(text).replace(notXmlCharacters, '');
}

function escapeXml(text) {
  return xmlCharacters(text).replace(/[&<>"']/g, (character) => xmlEntities[character]);
}

// Text inside HTML: braces too, as Moodle's Cloze reader would take "{1:NUMERICAL:...}" in a
// set's name or a typed cell for a field of its own.
function escapeHtml(text) {
  return escapeXml(text).replace(/[{}]/g, (brace) => '&#' + brace.charCodeAt(0) + ';');
}

// CDATA ends at the first "]]>", so one inside the text is split across two sections.
export function cdata(text) {
  return '<![CDATA[' + xmlCharacters(text).replaceAll(']]>', ']]]]><![CDATA[>') + ']]>';
}

// A category path separates levels by "/", and Moodle reads "//" as a slash in a name; a name
// that starts or ends with a slash is padded with a space, as Moodle's own export does.
function categoryName(name) {
  let escaped = String(name).replaceAll('/', '//');
  if (escaped.startsWith('/')) escaped = ' ' + escaped;
  if (escaped.endsWith('/')) escaped += ' ';
  return escaped;
}

// ---- tolerances, as decimal text: 0.1 * 0.05 would print 0.005000000000000001

function parsedNumber(text) {
  const trimmed = String(text).trim();
  const parts = printedNumber.exec(trimmed);
  if (!parts || (parts[2] === '' && !parts[3])) {
    throw new Error('Wartość „' + trimmed + '” nie jest liczbą, którą Moodle przyjmie jako ' +
      'odpowiedź.');
  }
  const [, , whole, decimals = '', exponent = '0'] = parts;
  return { text: trimmed, whole, decimals, exponent: Number(exponent) };
}

// The power of ten of a printed number's last digit: -6 for "-0.402068", 1 for "1.5e+02".
function lastDigitPower(number) {
  return number.exponent - number.decimals.length;
}

// The power of ten of the digit `count` places after the first significant one; for a zero,
// its last printed digit.
function significantDigitPower(number, count) {
  const digits = number.whole + number.decimals;
  const first = digits.search(/[1-9]/);
  if (first < 0) return lastDigitPower(number);
  return number.exponent + number.whole.length - 1 - first - (count - 1);
}

// Half a unit of the digit at 10^power, written out in full: power -2 gives "0.005".
export function halfUnit(power) {
  const fivePower = power - 1;
  if (fivePower >= 0) return '5' + '0'.repeat(fivePower);
  return '0.' + '0'.repeat(-fivePower - 1) + '5';
}

// Half a unit in the sixth significant digit of peakseek's point, or in its last printed one
// when that is finer.
function pointTolerance(text) {
  const number = parsedNumber(text);
  return halfUnit(Math.min(significantDigitPower(number, pointDigits), lastDigitPower(number)));
}

// Half a unit in the last printed digit of the finest of the texts.
export function printedTolerance(...texts) {
  return halfUnit(Math.min(...texts.map((text) => lastDigitPower(parsedNumber(text)))));
}

// ---- questions

function textElement(tag, text) {
  return '<' + tag + '><text>' + escapeXml(text) + '</text></' + tag + '>';
}

function htmlElement(tag, html) {
  return '<' + tag + ' format="html"><text>' + cdata(html) + '</text></' + tag + '>';
}

function question(type, name, html, body) {
  return [
    '  <question type="' + type + '">',
    '    ' + textElement('name', name),
    '    ' + htmlElement('questiontext', html),
    '    ' + htmlElement('generalfeedback', ''),
    '    <defaultgrade>1</defaultgrade>',
    '    <penalty>0.3333333</penalty>',
    '    <hidden>0</hidden>',
    ...body.map((line) => '    ' + line),
    '  </question>',
  ].join('\n');
}

function numerical(name, html, value, tolerance) {
  const answer = parsedNumber(value).text;
  return question('numerical', name, html, [
    '<answer fraction="100" format="moodle_auto_format">',
    '  <text>' + escapeXml(answer) + '</text>',
    '  ' + htmlElement('feedback', ''),
    '  <tolerance>' + tolerance + '</tolerance>',
    '</answer>',
    '<unitgradingtype>0</unitgradingtype>',
    '<unitpenalty>0.1000000</unitpenalty>',
    '<showunits>3</showunits>',
    '<unitsleft>0</unitsleft>',
  ]);
}

// One right choice among `choices` ([text, right] pairs), shuffled by Moodle.
function multichoice(name, html, choices) {
  const answers = choices.flatMap(([text, right]) => [
    '<answer fraction="' + (right ? 100 : 0) + '" format="html">',
    '  <text>' + cdata(escapeHtml(text)) + '</text>',
    '  ' + htmlElement('feedback', ''),
    '</answer>',
  ]);
  return question('multichoice', name, html, [
    '<single>true</single>',
    '<shuffleanswers>true</shuffleanswers>',
    '<answernumbering>abc</answernumbering>',
    ...answers,
  ]);
}

// ---- one question per program

function paragraph(text) {
  return '<p>' + escapeHtml(text) + '</p>';
}

export const noExtremum = 'nie znaleziono ekstremum z zadaną dokładnością';
export const noInverse = 'nie ma macierzy odwrotnej';

function peakseekQuestion(name, variant) {
  const { start, accuracy } = variant.inputs.peakseek;
  const html = paragraph('Uruchom program peakseek z punktem inicjalizującym ' + start +
    ' i dokładnością 10^(-' + accuracy + ').');
  const point = variant.result.point;
  if (point === 'none') {
    return multichoice(name, html + paragraph('Jak kończy się poszukiwanie ekstremum?'), [
      ['znaleziono ekstremum', false], [noExtremum, true]]);
  }
  const asked = paragraph('W jakim punkcie program znalazł ekstremum? Podaj liczbę tak, ' +
    'jak ją wypisał.');
  return numerical(name, html + asked, point, pointTolerance(point));
}

// The backward order's last step keeps thousandths and the forward order's tenths, so every
// difference is a whole number of thousandths, however many of its digits %g printed: "0" of
// two equal sums too, whose neighbours are 0.001 and -0.001, not 0.05 away.
const differencePower = -3;

function sumorderQuestion(name, variant) {
  const numbers = variant.inputs.sumorder.numbers;
  const items = numbers.map((number, index) =>
    '<li>' + escapeHtml(number) + ' (z przedziału ' + sumorderRanges[index] + ')</li>');
  const html = paragraph('Dodaj z obcinaniem liczby:') + '<ol>' + items.join('') + '</ol>' +
    paragraph('od pierwszej do ostatniej i od ostatniej do pierwszej, a wynik sprawdź programem ' +
      'sumorder. ' + choppingRules) +
    (variant.departure ? paragraph(departureNote(variant.departure)) : '') +
    paragraph('Ile wynosi błąd w dodawaniu (suma pierwsza minus druga)?');
  const { difference } = variant.result;
  return numerical(name, html, difference, halfUnit(differencePower));
}

function htmlTable(rows) {
  const body = rows.map((row) =>
    '<tr>' + row.map((cell) => '<td>' + cell + '</td>').join('') + '</tr>');
  return '<table border="1" cellpadding="4">' + body.join('') + '</table>';
}

function matrixHtml(input) {
  return paragraph('Macierz ' + matrixLabel + ':') +
    htmlTable(input.map((row) => row.map((cell) => escapeHtml(String(cell).trim()))));
}

// One Cloze NUMERICAL field per element; a value is no more than sign, digits, point and
// exponent, none of which Cloze's syntax reads as its own.
function clozeField(cell) {
  const value = parsedNumber(cell).text;
  return '{1:NUMERICAL:=' + value + ':' + printedTolerance(value) + '}';
}

// The choices of the first field, in this order for every variant (Moodle does not shuffle a
// MULTICHOICE field without S), so that neither its place nor the question's kind tells which.
const inverseChoices = ['ma macierz odwrotną', noInverse];
// A singular matrix's fields hold zeros, which no inverse is all of, written as the program
// writes an element, so that they take an element's tolerance.
const singularCell = '0.00';

// Both kinds one Cloze: first whether A has an inverse, weighted as all the elements together,
// then n x n fields. An invertible A's fields are the printed inverse; a singular A's are
// zeros, as the text asks, so a student who sees it singular fills them and one who does not
// loses the choice and the fields alike.
function gaussinvQuestion(name, variant) {
  const { singular, input, inverse } = variant.result;
  const n = input.length;
  const choices = inverseChoices.map((text) =>
    ((text === noInverse) === singular ? '=' : '') + text).join('~');
  const html = paragraph('Program gaussinv odwraca macierz metodą Gaussa–Jordana.') +
    matrixHtml(input) +
    '<p>' + escapeHtml('Czy macierz ' + matrixLabel + ' ma macierz odwrotną?') + ' {' + n * n +
      ':MULTICHOICE:' + choices + '}</p>' +
    paragraph('Wpisz elementy macierzy odwrotnej ' + matrixLabel + '⁻¹ tak, jak je wypisuje ' +
      'program (dwa miejsca po kropce). Jeśli ' + matrixLabel + ' nie ma macierzy odwrotnej, ' +
      'wpisz 0 w każde pole.');
  const cells = singular ? input.map((row) => row.map(() => singularCell)) : inverse;
  return question('cloze', name, html + htmlTable(cells.map((row) => row.map(clozeField))), []);
}

function unitroundQuestion(name, variant) {
  const exponent = epsilonExponent(variant.result.epsilon);
  const html = paragraph('Epsilon maszynowy arytmetyki podwójnej precyzji oszacuj jako potęgę ' +
    'dziesięciu 10^K (program unitround wypisuje ją jako 10eN, czyli 10 · 10^N, więc ' +
    'K = N + 1). Ile wynosi K?');
  return numerical(name, html, exponent, printedTolerance(exponent));
}

const questionFor = {
  peakseek: peakseekQuestion,
  sumorder: sumorderQuestion,
  gaussinv: gaussinvQuestion,
  unitround: unitroundQuestion,
};

function category(set) {
  const info = paragraph('Program ' + set.program + ', ziarno: ' + set.seed +
    ', link zestawu: ' + set.link);
  return [
    '  <question type="category">',
    '    ' + textElement('category', categoryRoot + categoryName(set.name)),
    '    ' + htmlElement('info', info),
    '  </question>',
  ].join('\n');
}

// unitround reads nothing, so its every variant is the same one question.
export function moodleXml(set) {
  const make = questionFor[set.program];
  if (!make) throw new Error('Nieznany program zestawu: „' + set.program + '”.');
  const variants = set.program === 'unitround' ? set.variants.slice(0, 1) : set.variants;
  const questions = variants.map((variant) =>
    make(set.name + ' – wariant ' + variant.number, variant));
  const header = '<?xml version="1.0" encoding="UTF-8"?>';
  return [header, '<quiz>', category(set), ...questions, '</quiz>', ''].join('\n');
}
