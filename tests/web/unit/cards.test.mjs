// The students' cards of a finished set (web/cards.js): every card's link types exactly the
// variant's answers, its QR code decodes to that link (drawn by rsvg-convert, read by zbarimg),
// no card shows a result, and the site's address is taken only from where it may come.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { answersToType } from '../../../web/answers.js';
import {
  cardContent, qrSvg, siteAddressFrom, siteAddressLimit, siteReach,
} from '../../../web/cards.js';
import {
  gaussinvSet, hostileName, peakseekSet, sets, site, sumorderSet, unitroundSet,
} from './set-fixtures.mjs';

const missingTool = ['rsvg-convert', 'zbarimg']
  .find((tool) => spawnSync(tool, ['--version']).error);
const toolsMissing = missingTool
  ? missingTool + ' is not installed (Debian packages librsvg2-bin and zbar-tools)' : false;

// What the page reads from a card's link, as page.js does with URLSearchParams.
function opened(link) {
  const url = new URL(link);
  return { folder: new URL('.', url).href, program: url.searchParams.get('program'),
    answers: url.searchParams.get('answers') };
}

test('every card\'s link opens its program with the variant\'s answers, typed as they are', () => {
  const awkward = { number: 9, answers: '1 + 2&x=%41;#\n', inputs: peakseekSet.variants[0].inputs };
  for (const set of [...sets, { ...peakseekSet, variants: [awkward] }]) {
    for (const variant of set.variants) {
      const card = cardContent(set, variant, site);
      assert.deepEqual(opened(card.link),
        { folder: site, program: set.program, answers: variant.answers });
      assert.equal(answersToType(variant.answers).text, variant.answers);
      assert.match(card.link, /^[\x21-\x7e]+$/, 'printable ASCII, as a QR byte code holds it');
    }
  }
});

// What a program prints that the student is to find: a card shows none of it.
const resultsOf = {
  peakseek: ({ point }) => [point],
  sumorder: ({ first_to_last: forward, last_to_first: backward, difference }) =>
    [forward, backward, difference],
  gaussinv: ({ inverse }) => (inverse ?? []).flat(),
  unitround: ({ epsilon }) => [epsilon],
};

test('a card holds the set\'s name, the number, the task and the inputs, and no result', () => {
  for (const set of sets) {
    for (const variant of set.variants) {
      const card = cardContent({ ...set, name: hostileName }, variant, site);
      assert.equal(card.title, hostileName);
      assert.equal(card.number, variant.number);
      assert.match(card.task, new RegExp('program ' + set.program));
      const shown = [card.title, card.task, ...card.inputs].join('\n');
      // A result of one or two characters ("0") would be found in any text.
      const results = resultsOf[set.program](variant.result).map((value) => value.trim())
        .filter((value) => value.length > 2);
      for (const value of results) assert.ok(!shown.includes(value), set.program + ': ' + value);
    }
  }
  const [variant] = gaussinvSet.variants;
  assert.deepEqual(cardContent(gaussinvSet, variant, site).inputs,
    ['Wymiar: 3', '1  2  0', '0  1  0', '2  0  4']);
  // Columns of unequal widths, each right-aligned to its widest entry.
  assert.deepEqual(cardContent(gaussinvSet, gaussinvSet.variants[2], site).inputs, ['Wymiar: 6',
    '2.5  -1  0     0  0    0', '  0   1  0     0  0  -12', '  0   0  4     0  0    0',
    '  0   0  0  -0.5  0    0', '  0   0  0     0  5    0', '  0   0  0     0  0   10']);
  assert.deepEqual(cardContent(sumorderSet, sumorderSet.variants[0], site).inputs.at(-1),
    'Liczba 4 (100–1000): 901.2345');
  assert.equal(cardContent(gaussinvSet, variant, null).link, null);
  // The program's 10e-17 is 10 · 10^-17, not 10^-17.
  assert.match(cardContent(unitroundSet, unitroundSet.variants[0], site).task,
    /10eN, czyli 10 · 10\^N/);
});

test('the QR code decodes to the card\'s link, the longest (a 6 x 6 matrix) too', (t) => {
  if (toolsMissing) return t.skip(toolsMissing);
  const folder = mkdtempSync(join(tmpdir(), 'numlab-qr-'));
  try {
    const cards = [cardContent(peakseekSet, peakseekSet.variants[0], site),
      cardContent(gaussinvSet, gaussinvSet.variants[2], 'http://localhost:8000/a%20b/')];
    for (const [index, { link }] of cards.entries()) {
      const svg = qrSvg(link);
      assert.match(svg, /^<svg[^>]*>(<rect [^>]*\/>)<path d="[-0-9Mlz, ]*" [^>]*\/><\/svg>$/);
      const png = join(folder, index + '.png');
      writeFileSync(join(folder, index + '.svg'), svg);
      const drawn = spawnSync('rsvg-convert',
        ['--width', '600', '-o', png, join(folder, index + '.svg')]);
      assert.equal(drawn.status, 0, String(drawn.stderr));
      const read = spawnSync('zbarimg', ['--quiet', '--raw', '-Sdisable', '-Sqrcode.enable', png],
        { encoding: 'utf8' });
      assert.equal(read.stdout, link + '\n', read.stderr);
    }
  } finally {
    rmSync(folder, { recursive: true });
  }
});

test('the site\'s address: the given or remembered one, else the served page\'s folder', () => {
  const page = (href) => new URL(href);
  const lab = 'https://lab.example.org/numlab/';
  const served = page('http://127.0.0.1:8000/sets.html?set=a');
  const cases = [
    ['served: the set\'s link first', page('https://x.org/lab/index.html?set=a&site=' + lab),
      'https://r.org/', lab, lab],
    ['served: the remembered one', served, lab, null, lab],
    ['served: its own folder', page('https://x.org/lab/sets.html?set=a'), null, null,
      'https://x.org/lab/'],
    ['served from the root', page('http://localhost:8000/?set=a'), null, null,
      'http://localhost:8000/'],
    ['served: a bad site= falls back to its own folder', served, 'lab.example.org',
      'javascript:alert(1)', 'http://127.0.0.1:8000/'],
    ['a folder: the set\'s link first', page('file:///t/index.html'), 'https://r.org/', lab, lab],
    ['a folder: the remembered one', page('file:///home/t/lab/index.html'), lab, null, lab],
    ['a page\'s name and query dropped', page('file:///x/index.html'), null,
      'https://lab.example.org/numlab/index.html?a=1#b', lab],
    ['the set page\'s name dropped', page('file:///x/sets.html'), null, lab + 'sets.html', lab],
    ['a page\'s name in any case', page('file:///x/sets.html'), null, lab + 'Index.HTML', lab],
    ['a page\'s name with a slash after it', page('file:///x/sets.html'), null,
      lab + 'SETS.htm/', lab],
    ['a folder\'s name kept', page('file:///x/sets.html'), null,
      'https://lab.example.org/a%20b.html.d/', 'https://lab.example.org/a%20b.html.d/'],
    ['a folder without its slash', page('file:///x/index.html'), 'https://lab.example.org/numlab',
      '', lab],
    ['a bad site= falls back to the remembered', page('file:///x/index.html'), lab,
      'javascript:alert(1)', lab],
    ['nothing given', page('file:///x/index.html'), null, null, null],
    ['no http(s)', page('file:///x/index.html'), 'ftp://lab.example.org/', 'file:///x/', null],
    ['no password in a link', page('file:///x/index.html'), null, 'https://u:p@lab.example.org/',
      null],
    ['no user name alone', page('file:///x/index.html'), null, 'https://u@lab.example.org/', null],
    ['no password alone', served, 'https://:p@lab.example.org/', null, 'http://127.0.0.1:8000/'],
    ['not an address', page('file:///x/index.html'), 'lab.example.org', '<b>x</b>', null],
    ['too long', page('file:///x/index.html'), null, lab + 'a'.repeat(siteAddressLimit), null],
    ['neither served nor a folder', page('about:blank'), null, null, null],
  ];
  for (const [name, location, remembered, parameter, expected] of cases) {
    assert.equal(siteAddressFrom(location, remembered, parameter), expected, name);
  }
});

// [address as typed, who can open it]: the URL parser's own spellings of one host included.
const reaches = [
  [null, 'none'],
  ['http://127.0.0.1:8000/', 'this computer'],
  ['http://127.255.3.4/', 'this computer'],
  ['http://2130706433/', 'this computer'],
  ['http://0x7f.1/', 'this computer'],
  ['http://0.0.0.0:8000/', 'this computer'],
  ['http://LocalHost:8000/', 'this computer'],
  ['http://lab.localhost/', 'this computer'],
  ['http://[::1]:8000/', 'this computer'],
  ['http://[::ffff:127.0.0.1]/', 'this computer'],
  ['http://10.0.0.7/', 'local network'],
  ['http://172.16.0.1/', 'local network'],
  ['http://172.31.255.254/', 'local network'],
  ['http://192.168.1.20:8000/', 'local network'],
  ['http://169.254.10.1/', 'local network'],
  ['http://[fe80::1]/', 'local network'],
  ['http://[febf::1]/', 'local network'],
  ['http://[fd12:3456::1]/', 'local network'],
  ['http://[::ffff:192.168.0.1]/', 'local network'],
  ['http://pracownia.local/', 'local network'],
  ['http://172.15.255.255/', 'anyone'],
  ['http://172.32.0.1/', 'anyone'],
  ['http://192.169.0.1/', 'anyone'],
  ['http://11.0.0.1/', 'anyone'],
  ['http://[fec0::1]/', 'anyone'],
  ['http://[2001:db8::1]/', 'anyone'],
  ['https://lab.example.org/numlab/', 'anyone'],
  ['https://127.0.0.1.example.org/', 'anyone'],
  ['https://localhost.example.org/', 'anyone'],
];

test('who can open a card\'s link: this computer, its network or anyone', () => {
  for (const [address, reach] of reaches) assert.equal(siteReach(address), reach, address);
});

// The card states how many places each step keeps; a variant where the program's binary
// chopping departs carries the step, as the key does.
test('a sumorder card gives every rule the hand needs', () => {
  const [variant] = sumorderSet.variants;
  const card = cardContent(sumorderSet, variant, site);
  assert.match(card.task, new RegExp('pierwszą liczbę obetnij do 3 miejsc po kropce, po ' +
    'dodaniu drugiej zachowaj 3 miejsca, po dodaniu trzeciej 2, po dodaniu czwartej 1'));
  assert.match(card.task, new RegExp('czwartą liczbę obetnij do 1 miejsca, po dodaniu ' +
    'trzeciej zachowaj 2 miejsca, po dodaniu drugiej 3, po dodaniu pierwszej 3'));
  assert.match(card.task, /bez zaokrąglania/);
  assert.equal(card.inputs.length, 4);
  const departure = 'suma od ostatniej do pierwszej, krok 3: program zachował 261.459, ' +
    'obcinanie dziesiętne daje 261.46';
  const marked = cardContent(sumorderSet, { ...variant, departure }, site);
  assert.equal(marked.inputs.length, 5);
  assert.ok(marked.inputs[4].includes(departure));
});
