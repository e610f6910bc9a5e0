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
    'dziesięciu. Potem uruchom program unitround (kod QR) i porównaj: program wypisuje 10eN, ' +
    'czyli 10 · 10^N.',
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

// A page of the site at the end of an address (index.html, sets.html, in any case, a slash after
// it or not): the site is its folder.
const sitePage = /[^/]+\.html?\/?$/i;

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
  const folder = url.pathname.replace(sitePage, '');
  return new URL(folder.endsWith('/') ? folder : folder + '/', url.origin).href;
}

// The site's address the cards' links start from: the one the set's link gives (site=), else
// the one the teacher gave on this page before, else the served page's own folder; null for a
// page opened from a folder (file://) without either, and the page asks.
export function siteAddressFrom(location, remembered, linkParameter) {
  const given = siteFolder(linkParameter) ?? siteFolder(remembered);
  if (given !== null) return given;
  const protocol = location.protocol;
  if (protocol === 'http:' || protocol === 'https:') return new URL('.', location.href).href;
  return null;
}

// The first IPv4 octets (as a prefix of the dotted address) of the networks no phone reaches
// from outside: loopback and "this host" reach the teacher's computer alone; the private
// networks (10/8, 172.16/12, 192.168/16) and link-local (169.254/16) a phone in the same
// network only.
const thisComputerV4 = [/^127\./, /^0\./];
const localNetworkV4 = [/^10\./, /^172\.(1[6-9]|2\d|3[01])\./, /^192\.168\./, /^169\.254\./];

// An IPv4 address held in IPv6 (::ffff:7f00:1, as the URL parser writes ::ffff:127.0.0.1),
// dotted; otherwise null.
function mappedV4(host) {
  const mapped = /^::ffff:([0-9a-f]{1,4}):([0-9a-f]{1,4})$/.exec(host);
  if (mapped === null) return null;
  const word = (parseInt(mapped[1], 16) << 16 | parseInt(mapped[2], 16)) >>> 0;
  return [24, 16, 8, 0].map((shift) => (word >>> shift) & 0xff).join('.');
}

// Who can open the cards' links at `site` (an http(s) folder, or null for none): 'none', 'this
// computer' (localhost, 127/8, ::1), 'local network' (private and link-local addresses, a
// .local name) or 'anyone'. The URL parser has already written every IPv4 form (2130706433,
// 0x7f.1) dotted and every IPv6 one compressed, in lower case.
export function siteReach(site) {
  if (site === null) return 'none';
  const { hostname } = new URL(site);
  const host = hostname.replace(/^\[(.*)\]$/, '$1');
  const v4 = /^\d+\.\d+\.\d+\.\d+$/.test(host) ? host : mappedV4(host);
  if (host === 'localhost' || host.endsWith('.localhost') || host === '::1' || host === '::' ||
    (v4 !== null && thisComputerV4.some((network) => network.test(v4)))) return 'this computer';
  if (host.endsWith('.local') || /^f[c-d][0-9a-f]{2}:|^fe[89ab][0-9a-f]:/.test(host) ||
    (v4 !== null && localNetworkV4.some((network) => network.test(v4)))) return 'local network';
  return 'anyone';
}
