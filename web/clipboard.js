// Copying text for the page's copy buttons (the answers' link, the exports). The clipboard where
// the browser allows it; otherwise the text is selected for the older copy command, in the
// caller's own field, shown for Ctrl+C should that command be refused too, or in a field out of
// sight that goes again, the focus back where it was. Resolves to 'clipboard', 'command', or
// '' when nothing was copied.
export async function copyText(text, field = null) {
  try {
    await navigator.clipboard.writeText(text);
    return 'clipboard';
  } catch {
    // No clipboard here (an older browser, a page from file:// in some), or refused.
  }
  const focused = document.activeElement;
  const box = field ?? outOfSight();
  box.value = text;
  box.hidden = false;
  if (field !== null) field.focus();
  box.select();
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch {
    copied = false;
  }
  if (field === null) {
    box.remove();
    if (focused instanceof HTMLElement) focused.focus();
  }
  return copied ? 'command' : '';
}

function outOfSight() {
  const field = document.createElement('textarea');
  field.readOnly = true;
  field.style.position = 'fixed';
  field.style.left = '-9999px';
  document.body.appendChild(field);
  return field;
}
