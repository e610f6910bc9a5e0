// The set's answer key drawn for a teacher (setkey.js's keyVariants): a heading, then parts of
// whole variants, each variant a block of its inputs, its matrices as grids and its results
// under Polish labels. Every text goes in as text.

function element(document, tag, className, text = null) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== null) made.textContent = text;
  return made;
}

// Label and value rows under a heading that spans both columns.
function factsTable(document, heading, facts) {
  const table = element(document, 'table', 'key-facts');
  const body = table.createTBody();
  const group = body.insertRow().appendChild(element(document, 'th', '', heading));
  group.colSpan = 2;
  group.scope = 'colgroup';
  for (const [label, value] of facts) {
    const row = body.insertRow();
    row.appendChild(element(document, 'th', '', label)).scope = 'row';
    row.insertCell().textContent = value;
  }
  return table;
}

function matrixGrid(document, { caption, cells }) {
  const table = element(document, 'table', 'key-matrix');
  table.createCaption().textContent = caption;
  const body = table.createTBody();
  for (const row of cells) {
    const line = body.insertRow();
    for (const cell of row) line.insertCell().textContent = cell;
  }
  return table;
}

function variantBlock(document, block) {
  const section = element(document, 'section', 'key-variant');
  section.appendChild(element(document, 'h4', '', `Wariant ${block.number}`));
  if (block.inputs.length > 0) section.appendChild(factsTable(document, 'Dane', block.inputs));
  if (block.matrices.length > 0) {
    const grids = section.appendChild(element(document, 'div', 'key-matrices'));
    grids.append(...block.matrices.map((matrix) => matrixGrid(document, matrix)));
  }
  if (block.results.length > 0) {
    section.appendChild(factsTable(document, 'Wyniki', block.results));
  }
  return section;
}

export function keyHeading(document, set) {
  return element(document, 'h3', '', `Klucz odpowiedzi: ${set.name}`);
}

// A part of the key in the box the page's style leaves unlaid while it is off the screen.
export function keyPartElement(document, blocks) {
  const box = element(document, 'div', 'key-part');
  box.append(...blocks.map((block) => variantBlock(document, block)));
  return box;
}
