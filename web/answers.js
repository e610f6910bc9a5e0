// What a run types and records, apart from the page: a link's answers as they are typed, the
// record of what the keyboard sent that a copied link carries, and ?columns= kept within reach.
// Nothing here touches the page, so that Node's tests can take it as it is.

// ?columns= is taken within these: a terminal narrower than a prompt is of no use, and the
// widest table (35 columns of 11 characters) fits in the widest.
export const fewestColumns = 20;
export const mostColumns = 400;

// ?columns= as asked, rounded and kept within reach; no number (or none asked) is `standard`.
export function columnsWithin(text, standard) {
  const asked = Number(text);
  if (!text || !Number.isFinite(asked)) return standard;
  return Math.min(mostColumns, Math.max(fewestColumns, Math.round(asked)));
}

// Answers from a link are typed up to this many characters (UTF-16 units, as JavaScript counts
// them): a 35 x 35 matrix's answers take about 5,000, so a typed exercise never reaches it,
// while a link cannot make the page type without end. The answers a run records for its link
// stop there too.
export const answersLimit = 64 * 1024;
// A control character in a link's answers is dropped, Enter (a line feed, or CR LF), Tab and
// Ctrl+H excepted: a link types what a student could, and carries no keys or escape sequences.
// Ctrl+H is no erase key at the terminal (only DEL is): the line keeps it and the word is
// refused, so a replayed run needs it.
export const droppedControls = /(?![\t\n\b])\p{Cc}/gu;
// What the keyboard sends for a key rather than a character (arrows, function keys): a run's
// recorded answers leave these out.
const keySequences = /\x1b(?:\[[0-?]*[ -/]*[@-~]|O.)?/g;
const eraseKey = '\x7f';
const lineKillKey = '\x15';
// A key a link can carry, at a key wait: text, Enter, Tab or Ctrl+H.
const linkKey = /^(?:[\t\n\b]|\P{Cc})$/u;

// A link's answers as they are typed: CR LF is one Enter, the other controls are dropped, and
// the rest is cut at the limit, never between the halves of a surrogate pair.
export function answersToType(asked) {
  const lines = asked.replace(/\r\n/g, '\n');
  const kept = lines.replace(droppedControls, '');
  let text = kept.slice(0, answersLimit);
  if (text.length < kept.length && /[\ud800-\udbff]$/.test(text)) text = text.slice(0, -1);
  return { text, dropped: kept.length < lines.length, cut: text.length < kept.length };
}

// What the keyboard sent, whole characters only: a character beyond the Basic Multilingual
// Plane may come as two events, one UTF-16 unit each (Firefox types an emoji so), and a half
// on its own would go to the program as U+FFFD, another key. A trailing high surrogate is held
// until its other half comes; `held` is what the last call kept.
export function wholeCharacters(held, text) {
  const joined = held + text;
  if (!/[\ud800-\udbff]$/.test(joined)) return { text: joined, held: '' };
  return { text: joined.slice(0, -1), held: joined.slice(-1) };
}

// The erase key takes back the line's last character, as the line discipline does, and never
// a line already sent.
function withoutLastCharacter(record) {
  if (record === '' || record.endsWith('\n')) return record;
  return record.slice(0, /[\udc00-\udfff]$/.test(record) ? -2 : -1);
}

// A run's answers with what the keyboard just sent, as the program received them: Enter as a
// line feed, erased characters and killed lines taken back, keys that are no text left out.
// At a key wait the program takes the first key and drops the rest.
export function recordTyped(record, text, keyWait = null) {
  if (keyWait !== null) {
    // A key outside the Basic Multilingual Plane is two UTF-16 units: it goes in whole or not
    // at all, as half of it would reach the link as U+FFFD, another key.
    const key = recordedKey(text, keyWait);
    return record.length + key.length > answersLimit ? record : record + key;
  }
  let kept = record;
  for (const character of text.replace(keySequences, '')) {
    if (kept.length >= answersLimit) break;
    if (character === eraseKey) kept = withoutLastCharacter(kept);
    else if (character === lineKillKey) kept = kept.slice(0, kept.lastIndexOf('\n') + 1);
    else kept += character === '\r' ? '\n' : character;
  }
  return kept;
}

// The key a key wait took. One a link cannot carry (Escape, an arrow, a control) is recorded as
// Enter at a wait in mid-dialogue, which is there for a message to be read and ends the same
// for any key; at the closing wait it is left out, as its code is the exit status, and the
// link's run waits there for its reader's key.
function recordedKey(text, keyWait) {
  if (text === '') return '';
  const key = text.startsWith('\x1b') ? '\x1b' : String.fromCodePoint(text.codePointAt(0));
  const carried = key === '\r' ? '\n' : key;
  if (linkKey.test(carried)) return carried;
  return keyWait === 'closing key' ? '' : '\n';
}
