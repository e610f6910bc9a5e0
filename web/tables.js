// A table with its caption and a head row of column headers: the step views' tables are built
// on it, texts always as text.
export function headedTable(caption, headers) {
  const table = document.createElement('table');
  table.createCaption().textContent = caption;
  const headRow = table.createTHead().insertRow();
  for (const text of headers) {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.textContent = text;
    headRow.appendChild(cell);
  }
  return table;
}
