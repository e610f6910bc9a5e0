// A student's card of a finished set: the set's name, the variant's number, the task, the
// inputs and the link (drawn as a QR code) that opens the page with the program started and
// the variant's answers typed. No results: the card is what the student starts from. Nothing
// here touches the page, so that Node's tests can take it as it is.
/*! qrcode-generator: QR Code Generator for JavaScript, Copyright (c) 2009 Kazuhiko Arase,
 * licensed under the MIT license (https://opensource.org/licenses/MIT). The word "QR Code" is
 * a registered trademark of DENSO WAVE INCORPORATED. */
// The notice above, the library's own, rides with the bundle: esbuild keeps /*! comments and
// drops the library's // ones.
import qrcode from 'qrcode-generator';
import { choppingRules, departureNote } from './chopping.js';
import { sumorderRanges } from './generate.js';

// The QR code's error correction: M takes back 15 % of a code smudged or creased on paper.
const qrCorrection = 'M';
// Version 0: the library picks the smallest code the link fits.
const qrSmallestVersion = 0;
const qrCellSize = 4;
// Four cells of white on every side, the quiet zone a reader needs.
const qrQuietZone = 4 * qrCellSize;
// A site's address that takes more than this would leave a code too dense to print small.
export const siteAddressLimit = 512;

const tasks = {
  peakseek: 'Wykonaj ręcznie dwa pierwsze kroki metody Newtona dla f′(x) = 0, gdzie ' +
    'f(x) = sin(6πx) − cos(2πx) + e^(−x), zaczynając od podanego punktu. Potem uruchom ' +
    'program peakseek (kod QR) i porównaj swoje kroki z wierszami tabeli.',
  sumorder: 'Dodaj ręcznie, z obcinaniem, podane liczby od pierwszej do ostatniej i od ' +
    'ostatniej do pierwszej, a potem odejmij drugą sumę od pierwszej. ' + choppingRules +
    ' Potem uruchom program sumorder (kod QR) i porównaj obie sumy i błąd.',
  gaussinv: 'Odwróć ręcznie podaną macierz metodą Gaussa–Jordana (albo wykaż, że nie ma ' +
    'macierzy odwrotnej). Potem uruchom program gaussinv (kod QR) i porównaj wynik z ' +
    'wypisanym przez program.',
  unitround: 'Oszacuj epsilon maszynowy arytmetyki podwójnej precyzji jako potęgę ' +
    'dziesięciu. Potem uruchom program unitround (kod QR) i porównaj.',
};

// Columns of a matrix right-aligned to their widest entry, as a monospaced card shows them.
function matrixLines(matrix) {
  const width = (column) => Math.max(...matrix.map((row) => String(row[column]).length));
  const widths = matrix[0].map((_, column) => width(column));
  return matrix.map((row) =>
    row.map((cell, column) => String(cell).padStart(widths[column])).join('  '));
}

const inputLines = {
  peakseek: ({ peakseek: { start, accuracy } }) => [
    'Punkt inicjalizujący: ' + start, 'Dokładność: 10^(-' + accuracy + ')'],
  sumorder: ({ sumorder: { numbers } }) =>
    numbers.map((number, index) =>
      'Liczba ' + (index + 1) + ' (' + sumorderRanges[index] + '): ' + number),
  gaussinv: ({ gaussinv: { dimension, matrix } }) =>
    ['Wymiar: ' + dimension, ...matrixLines(matrix)],
  unitround: () => ['Program nie czyta danych.'],
};

// The link that starts `program` with `answers` typed, read back by the page's ?program= and
// &answers= (URLSearchParams: a space encoded as %20 stays a space, a "+" as %2B a plus).
function cardLink(siteAddress, program, answers) {
  return siteAddress + 'index.html?program=' + encodeURIComponent(program) +
    '&answers=' + encodeURIComponent(answers);
}

export function cardContent(set, variant, siteAddress) {
  return {
    title: set.name,
    number: variant.number,
    task: tasks[set.program],
    inputs: [...inputLines[set.program](variant.inputs),
      ...(variant.departure ? [departureNote(variant.departure)] : [])],
    link: siteAddress ? cardLink(siteAddress, set.program, variant.answers) : null,
  };
}

// The code as an SVG of the library's own making: squares and numbers, no text of ours.
export function qrSvg(link) {
  const code = qrcode(qrSmallestVersion, qrCorrection);
  code.addData(link, 'Byte');
  code.make();
  return code.createSvgTag({ cellSize: qrCellSize, margin: qrQuietZone, scalable: true });
}

// An address where the students open the site: http(s) only, no user or password in it, its
// folder (a page's name, a query or a fragment dropped); null when there is none.
export function siteFolder(text) {
  if (typeof text !== 'string' || text.length === 0 || text.length > siteAddressLimit) return null;
  let url;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
  if (url.username || url.password) return null;
  const folder = new URL(url.pathname.endsWith('/') ? '.' : url.pathname + '/', url);
  if (/\/index\.html?\/$/.test(folder.pathname)) return new URL('..', folder).href;
  return folder.href;
}

// The site's address the cards' links start from: served over HTTP(S), the page's own folder;
// opened from a folder (file://), the address the set's link gives (site=) or else the one the
// browser remembers; otherwise null, and the page asks.
export function siteAddressFrom(location, remembered, linkParameter) {
  const protocol = location.protocol;
  if (protocol === 'http:' || protocol === 'https:') return new URL('.', location.href).href;
  if (protocol !== 'file:') return null;
  return siteFolder(linkParameter) ?? siteFolder(remembered);
}
