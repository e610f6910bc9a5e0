// The teacher's set page (sets.html): the form or a set's link read and checked, the set made by
// running every variant through its program, a progress bar that counts variants, the key shown
// as a table and saved as CSV, the Moodle question bank and the students' cards. The set object
// also goes to anything else that listens for the numlab-set-ready event. Served, the page offers
// a new build as the programs' page does (app.js).

import './app.js';
import { siteAddressFrom, siteFolder } from './cards.js';
import { renderCards } from './cardsview.js';
import { buildSet, freshSeed, readSetLink, SetError } from './generate.js';
import { moodleXml } from './moodle.js';
import { keyCsv, keyParts, keyPolishCsv, keyTable } from './setkey.js';
import { download, saveCsv } from './plot.js';
import { breathe, runUnseen } from './setrun.js';
import { headedTable } from './tables.js';

const form = document.getElementById('set-form');
const programField = document.getElementById('set-program');
const saveButtons = ['save-key', 'save-key-pl', 'save-moodle']
  .map((id) => document.getElementById(id));
// Where the cards' links start when the page is opened from a folder: the address the teacher
// gave last time.
const rememberedSite = 'numlab-set-site';
const query = new URLSearchParams(window.location.search);
// The set being made: a newer request makes the older one stop at its next variant.
let making = 0;
let finished = null;

function optionFields(program) {
  return form.querySelector(`fieldset[data-program="${program}"]`);
}

function showProgramOptions() {
  for (const fieldset of form.querySelectorAll('fieldset[data-program]')) {
    fieldset.hidden = fieldset.dataset.program !== programField.value;
  }
}

// The form as a link's parameters: the set's fields and the chosen program's options.
function formParams() {
  const params = new URLSearchParams();
  const fields = [...form.querySelector('fieldset:not([data-program])').elements];
  const chosen = optionFields(programField.value);
  if (chosen) fields.push(...chosen.elements);
  for (const field of fields) {
    if (!field.name) continue;
    if (field.type === 'checkbox') params.set(field.name, field.checked ? '1' : '0');
    else params.set(field.name, field.value);
  }
  return params;
}

// A link's values go into the fields as values (never as markup), the program's first.
function fillForm(params) {
  if ([...programField.options].some((option) => option.value === params.get('set'))) {
    programField.value = params.get('set');
  }
  showProgramOptions();
  const fields = [...form.querySelector('fieldset:not([data-program])').elements,
    ...(optionFields(programField.value)?.elements ?? [])];
  for (const field of fields) {
    if (!field.name || field === programField || !params.has(field.name)) continue;
    if (field.type === 'checkbox') field.checked = params.get(field.name) === '1';
    else field.value = params.get(field.name);
  }
}

function newSeed() {
  document.getElementById('set-seed').value =
    freshSeed(crypto.getRandomValues(new Uint32Array(8)));
}

function showNotes(notes) {
  const box = document.getElementById('set-notes');
  const list = document.createElement('ul');
  for (const note of notes) {
    const item = document.createElement('li');
    item.textContent = note;
    list.append(item);
  }
  box.replaceChildren(list);
  box.hidden = notes.length === 0;
}

function setStatus(text) {
  document.getElementById('set-status').textContent = text;
}

function showProgress(done, count) {
  const bar = document.getElementById('set-progress');
  bar.max = count;
  bar.value = done;
  setStatus(`Gotowe warianty: ${done} z ${count}.`);
}

function clearResult() {
  finished = null;
  for (const button of saveButtons) button.disabled = true;
  document.getElementById('set-result').hidden = true;
  document.getElementById('set-key').replaceChildren();
  document.getElementById('set-cards').hidden = true;
  document.getElementById('cards').replaceChildren();
  document.getElementById('moodle-note').hidden = true;
  delete window.numlabSet;
}

// The key is drawn in tables of whole variants (keyParts): a browser lays a table out as a whole,
// and a 200-variant 6 x 6 key in one table of 14,600 rows held the page for seconds. Each table
// is in a box that the browser may leave unlaid while it is off the screen; it stays in the
// page's text, for a search or a screen reader, and prints.
function keyCaption(set, part, whole) {
  if (whole) return `Klucz odpowiedzi: ${set.name}`;
  const first = part[0][0];
  const last = part.at(-1)[0];
  return `Klucz odpowiedzi: ${set.name}, ` +
    (first === last ? `wariant ${first}` : `warianty ${first}–${last}`);
}

function keyElement(caption, header, part) {
  const table = headedTable(caption, header);
  const body = table.createTBody();
  for (const fields of part) {
    const row = body.insertRow();
    for (const field of fields) row.insertCell().textContent = field;
  }
  const box = document.createElement('div');
  box.className = 'key-part';
  box.appendChild(table);
  return box;
}

// One part of the key at a time, the page answering input between two of them; a set asked for
// meanwhile stops the drawing.
async function showKey(set, stopped) {
  const key = document.getElementById('set-key');
  const { header, rows } = keyTable(set);
  const parts = keyParts(rows);
  for (const part of parts) {
    key.appendChild(keyElement(keyCaption(set, part, parts.length === 1), header, part));
    await breathe();
    if (stopped()) return false;
  }
  return true;
}

async function showSet(set, stopped) {
  document.getElementById('set-heading').textContent = set.name;
  const link = document.getElementById('set-link');
  link.href = 'sets.html?' + set.link;
  link.textContent = new URL(link.href, window.location.href).href;
  document.getElementById('set-result').hidden = false;
  if (!await showKey(set, stopped)) return;
  for (const button of saveButtons) button.disabled = false;
  showCards(set);
  finished = set;
  window.numlabSet = set;
  window.dispatchEvent(new CustomEvent('numlab-set-ready', { detail: set }));
}

async function make(params) {
  const thisMaking = ++making;
  clearResult();
  const { request, notes } = readSetLink(params);
  showNotes(notes);
  if (request === null) {
    setStatus('Zestaw nie powstał: popraw wartości opisane wyżej.');
    return;
  }
  showProgress(0, request.count);
  const stopped = () => thisMaking !== making;
  const run = async (program, answers) => {
    const printed = await runUnseen(program, answers);
    await breathe();
    return printed;
  };
  try {
    const set = await buildSet(request, run, showProgress, stopped);
    if (set === null || stopped()) return;
    await showSet(set, stopped);
    if (stopped()) return;
    setStatus(`Zestaw gotowy: ${set.variants.length} wariantów.`);
  } catch (error) {
    if (stopped()) return;
    if (!(error instanceof SetError)) console.error(error);
    showNotes([error instanceof SetError ? error.message
      : 'Nie udało się uruchomić programu, by policzyć klucz: ' + error.message]);
    setStatus('Zestaw nie powstał.');
  }
}

function remembered() {
  try {
    return window.localStorage.getItem(rememberedSite);
  } catch {
    return null;
  }
}

// The cards, their links from the served page's folder, or from the set link's site=, or the
// address remembered; opened from a folder without either, the page asks for it.
function showCards(set, site = siteAddressFrom(window.location, remembered(), query.get('site'))) {
  document.getElementById('site-form').hidden = window.location.protocol !== 'file:';
  if (site !== null) document.getElementById('set-site').value = site;
  renderCards(document.getElementById('cards'), set, site);
  document.getElementById('set-cards').hidden = false;
}

function useSite(event) {
  event.preventDefault();
  const note = document.getElementById('site-note');
  const site = siteFolder(document.getElementById('set-site').value.trim());
  note.hidden = site !== null;
  if (site === null) {
    note.textContent = 'To nie jest adres strony w sieci: podaj adres zaczynający się od ' +
      'http:// albo https://, bez nazwy użytkownika i hasła.';
    return;
  }
  try {
    window.localStorage.setItem(rememberedSite, site);
  } catch {
    // A browser that keeps nothing still draws the cards with the address given now.
  }
  if (finished !== null) showCards(finished, site);
}

function saveMoodle() {
  const note = document.getElementById('moodle-note');
  try {
    const xml = moodleXml(finished);
    note.hidden = true;
    download(new Blob([xml], { type: 'application/xml;charset=utf-8' }), 'set-moodle.xml');
  } catch (error) {
    note.textContent = error.message;
    note.hidden = false;
  }
}

programField.addEventListener('change', showProgramOptions);
document.getElementById('new-seed').addEventListener('click', newSeed);
form.addEventListener('submit', (event) => {
  event.preventDefault();
  const params = formParams();
  make(params);
});
saveButtons[0].addEventListener('click', () => saveCsv(keyCsv(finished), 'set-key.csv'));
saveButtons[1].addEventListener('click',
  () => saveCsv(keyPolishCsv(finished), 'set-key-pl.csv'));
saveButtons[2].addEventListener('click', saveMoodle);
document.getElementById('site-form').addEventListener('submit', useSite);

if (query.has('set')) {
  fillForm(query);
  make(query);
} else {
  showProgramOptions();
  newSeed();
}
