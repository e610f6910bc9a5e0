// A page's print read back as a student's phone and scissors would: Chromium prints it on A4
// (its protocol's print to PDF), pdftoppm (poppler-utils) draws each sheet, zbarimg
// (zbar-tools) reads the QR codes on it and pdftotext the text, sheet by sheet.
'use strict';

const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// Enough dots a millimetre for a cell of half a millimetre to be four pixels or more.
const sheetResolution = 200;
// zbarimg's exit status when it read the picture but found no code on it.
const zbarNoCode = 4;

function sheetCodes(png) {
  const read = spawnSync(process.env.NUMLAB_ZBARIMG || 'zbarimg',
    ['--quiet', '--raw', '-Sdisable', '-Sqrcode.enable', png], { encoding: 'utf8' });
  if (read.status === zbarNoCode) return [];
  if (read.status !== 0) throw new Error('zbarimg ' + png + ': ' + (read.error ?? read.stderr));
  return read.stdout.split('\n').filter((line) => line !== '');
}

// Each sheet's text in its layout, from one run of pdftotext, which ends every sheet with a
// form feed.
function sheetTexts(pdf) {
  return execFileSync(process.env.NUMLAB_PDFTOTEXT || 'pdftotext', ['-layout', pdf, '-'],
    { encoding: 'utf8' }).split('\f');
}

// The sheets of the page's print, in order, each as { text, codes }: its text in its layout
// and the text of every QR code found on it.
async function printedSheets(page) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'numlab-sheets-'));
  try {
    const pdf = path.join(folder, 'print.pdf');
    await page.pdf({ path: pdf, format: 'A4', preferCSSPageSize: true });
    execFileSync(process.env.NUMLAB_PDFTOPPM || 'pdftoppm',
      ['-r', String(sheetResolution), '-gray', '-png', pdf, path.join(folder, 'sheet')]);
    // pdftoppm numbers the files with as many digits as the last sheet's number needs.
    const pngs = fs.readdirSync(folder).filter((name) => name.endsWith('.png')).sort();
    const texts = sheetTexts(pdf);
    return pngs.map((name, index) => ({
      text: texts[index],
      codes: sheetCodes(path.join(folder, name)),
    }));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

module.exports = { printedSheets };
