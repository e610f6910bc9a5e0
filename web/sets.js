// The teacher's set page (sets.html): the form or a set's link read and checked, the set made by
// running every variant through its program, a progress bar that counts variants, the key shown
// as a table and saved as CSV, the Moodle question bank and the students' cards. The set object
// also goes to anything else that listens for the numlab-set-ready event. Served, the page offers
// a new build as the programs' page does (app.js).

import './app.js';
import { siteAddressFrom, siteFolder, siteReach } from './cards.js';
import { renderCards } from './cardsview.js';
import {
  buildSet, freshSeed, handedValues, readSetLink, SetError, setLink,
} from './generate.js';
import { keyHeading, keyPartElement } from './keyview.js';
import { moodleXml } from './moodle.js';
import { counted, variantForms } from './plural.js';
import {
  keyCsv, keyParts, keyPolishCsv, keyVariants, savedFileName,
} from './setkey.js';
import { download, saveCsv } from './plot.js';
import { breathe, runUnseen } from './setrun.js';

const form = document.getElementById('set-form');
const programField = document.getElementById('set-program');
const saveButtons = ['save-key', 'save-key-pl', 'save-moodle']
  .map((id) => document.getElementById(id));
// The buttons that need the finished key: its files and its print.
const keyButtons = [...saveButtons, document.getElementById('print-key')];
// Where the cards' links start unless a set's link says: the address the teacher gave last
// time (the browser keeps it for each site, a folder's pages sharing one).
const rememberedSite = 'numlab-set-site';
const query = new URLSearchParams(window.location.search);
// The cards' site as the set's link gave it (its folder; null for none or one refused), or as
// the teacher gave it on this page since.
let siteParameter = siteFolder(query.get('site'));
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
  for (const button of keyButtons) button.disabled = true;
  document.getElementById('set-result').hidden = true;
  document.getElementById('set-key').replaceChildren();
  document.getElementById('set-cards').hidden = true;
  document.getElementById('cards').replaceChildren();
  document.getElementById('moodle-note').hidden = true;
  delete window.numlabSet;
}

// The key is drawn a part of whole variants at a time (keyParts), the page answering input
// between two of them: 200 variants of 6 x 6 in one go held the page for seconds. Each part is
// in a box that the browser may leave unlaid while it is off the screen; it stays in the page's
// text, for a search or a screen reader, and prints. A set asked for meanwhile stops the drawing.
async function showKey(set, stopped) {
  const key = document.getElementById('set-key');
  key.appendChild(keyHeading(document, set));
  for (const part of keyParts(keyVariants(set))) {
    key.appendChild(keyPartElement(document, part));
    await breathe();
    if (stopped()) return false;
  }
  return true;
}

// The page's own link to a set (its query), the cards' site with it when one was given.
function pageLink(setQuery) {
  const params = new URLSearchParams(setQuery);
  if (siteParameter !== null) params.set('site', siteParameter);
  return 'sets.html?' + params;
}

// The address bar shows the set's own link, so that a reload makes the set again. A browser
// that refuses to change a file: page's address keeps the old one; the page's link still shows.
function showInAddressBar(setQuery) {
  try {
    window.history.replaceState(null, '', pageLink(setQuery));
  } catch {
    // The set's link on the page is the way back to it.
  }
}

function showSetLink(setQuery) {
  const link = document.getElementById('set-link');
  link.href = pageLink(setQuery);
  link.textContent = new URL(link.href, window.location.href).href;
}

async function showSet(set, stopped) {
  document.getElementById('set-heading').textContent = set.name;
  showSetLink(set.link);
  document.getElementById('set-result').hidden = false;
  if (!await showKey(set, stopped)) return;
  for (const button of keyButtons) button.disabled = false;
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
  showInAddressBar(setLink(request));
  // The form shows the options the set is made with, every one of them: a link without
  // `short=` makes a set without short inverses, while the form's box starts ticked.
  fillForm(new URLSearchParams(setLink(request)));
  showProgress(0, request.count);
  const stopped = () => thisMaking !== making;
  // A variant that ends after a newer set was asked for says nothing over that set's status.
  const progress = (done, count) => {
    if (!stopped()) showProgress(done, count);
  };
  const run = async (program, answers) => {
    const ran = await runUnseen(program, answers, handedValues[program]);
    await breathe();
    return ran;
  };
  try {
    const set = await buildSet(request, run, progress, stopped);
    if (set === null || stopped()) return;
    await showSet(set, stopped);
    if (stopped()) return;
    setStatus(`Zestaw gotowy: ${counted(set.variants.length, variantForms)}.`);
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

// Why the cards' links are of no use to a student's phone, by who can open them (siteReach).
const siteWarnings = {
  'none': () => 'Strona jest otwarta z pliku, więc karty nie mają kodów QR: link file:// ' +
    'działałby tylko na tym komputerze. Podaj adres, pod którym studenci otwierają stronę.',
  'this computer': (site) => `Linki na kartach prowadzą do ${site}, czyli do tego komputera: ` +
    'telefon studenta ich nie otworzy. Podaj adres, pod którym studenci otwierają stronę.',
  'local network': (site) => `Linki na kartach prowadzą do ${site}, adresu sieci lokalnej: ` +
    'otworzy je tylko telefon w tej samej sieci. Jeśli studenci otwierają stronę pod innym ' +
    'adresem, podaj go.',
};

// The cards, their links from the set link's site=, or the address given on this page, or the
// served page's own folder; beside them, a warning while no student's phone could open them.
function showCards(set, site = siteAddressFrom(window.location, remembered(), siteParameter)) {
  if (site !== null) document.getElementById('set-site').value = site;
  const warning = document.getElementById('site-warning');
  const reach = siteReach(site);
  warning.hidden = !(reach in siteWarnings);
  warning.textContent = warning.hidden ? '' : siteWarnings[reach](site);
  renderCards(document.getElementById('cards'), set, site);
  document.getElementById('set-cards').hidden = false;
}

function useSite(event) {
  event.preventDefault();
  const note = document.getElementById('site-note');
  const confirmation = document.getElementById('site-status');
  const site = siteFolder(document.getElementById('set-site').value.trim());
  note.hidden = site !== null;
  if (site === null) {
    confirmation.textContent = '';
    note.textContent = 'To nie jest adres strony w sieci: podaj adres zaczynający się od ' +
      'http:// albo https://, bez nazwy użytkownika i hasła.';
    return;
  }
  try {
    window.localStorage.setItem(rememberedSite, site);
  } catch {
    // A browser that keeps nothing still draws the cards with the address given now.
  }
  siteParameter = site;
  if (finished !== null) {
    showCards(finished, site);
    showInAddressBar(finished.link);
    showSetLink(finished.link);
  }
  confirmation.textContent = `Linki na kartach prowadzą teraz do ${site}.`;
}

// A print button prints its part of the page alone (page.css reads the body's data-print);
// the browser's own print, from its menu, prints the key and then the cards.
function printPart(part) {
  document.body.dataset.print = part;
  window.print();
}

function saveMoodle() {
  const note = document.getElementById('moodle-note');
  try {
    const xml = moodleXml(finished);
    note.hidden = true;
    download(new Blob([xml], { type: 'application/xml;charset=utf-8' }),
      savedFileName(finished, 'set-moodle', 'xml'));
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
saveButtons[0].addEventListener('click',
  () => saveCsv(keyCsv(finished), savedFileName(finished, 'set-key', 'csv')));
saveButtons[1].addEventListener('click',
  () => saveCsv(keyPolishCsv(finished), savedFileName(finished, 'set-key-pl', 'csv')));
saveButtons[2].addEventListener('click', saveMoodle);
document.getElementById('site-form').addEventListener('submit', useSite);
document.getElementById('print-key').addEventListener('click', () => printPart('key'));
document.getElementById('print-cards').addEventListener('click', () => printPart('cards'));
window.addEventListener('afterprint', () => delete document.body.dataset.print);

if (query.has('set')) {
  fillForm(query);
  make(query);
} else {
  showProgramOptions();
  newSeed();
}
