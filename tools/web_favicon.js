#!/usr/bin/env node
// Writes a favicon.ico that holds the given PNG pictures as they are: an ICO file may carry PNG
// data in place of a bitmap (every browser since Internet Explorer 9 reads it), so the build
// needs no image tool beyond the one that drew the PNGs.
//   node tools/web_favicon.js OUT.ico PICTURE.png...
'use strict';

const fs = require('node:fs');

const headerSize = 6;
const entrySize = 16;
const iconType = 1;
// The width and height of a PNG, big-endian at these offsets of its IHDR chunk.
const pngWidthOffset = 16;
const pngHeightOffset = 20;
const pngSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
// An ICO entry gives a side in one byte, 0 standing for 256.
const largestSide = 256;

function pictureOf(file) {
  const data = fs.readFileSync(file);
  if (!data.subarray(0, pngSignature.length).equals(pngSignature)) {
    throw new Error(`${file}: not a PNG file`);
  }
  const width = data.readUInt32BE(pngWidthOffset);
  const height = data.readUInt32BE(pngHeightOffset);
  if (width > largestSide || height > largestSide) {
    throw new Error(`${file}: ${width} x ${height} is larger than an icon may be`);
  }
  return { data, width, height };
}

function icoOf(pictures) {
  const header = Buffer.alloc(headerSize);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(iconType, 2);
  header.writeUInt16LE(pictures.length, 4);
  let offset = headerSize + entrySize * pictures.length;
  const entries = pictures.map((picture) => {
    const entry = Buffer.alloc(entrySize);
    entry.writeUInt8(picture.width % largestSide, 0);
    entry.writeUInt8(picture.height % largestSide, 1);
    entry.writeUInt16LE(1, 4); // colour planes
    entry.writeUInt16LE(32, 6); // bits per pixel: RGBA
    entry.writeUInt32LE(picture.data.length, 8);
    entry.writeUInt32LE(offset, 12);
    offset += picture.data.length;
    return entry;
  });
  return Buffer.concat([header, ...entries, ...pictures.map((picture) => picture.data)]);
}

const [out, ...files] = process.argv.slice(2);
if (!out || files.length === 0) {
  console.error('usage: web_favicon.js OUT.ico PICTURE.png...');
  process.exit(64);
}
fs.writeFileSync(out, icoOf(files.map(pictureOf)));
