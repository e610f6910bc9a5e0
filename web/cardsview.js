// The students' cards drawn on the set page, one article per variant, printed by the browser's
// own print (page.css: several to an A4 sheet, cut lines, none split). Every text goes in as
// text; the only markup is the QR code's SVG, the library's squares with no text of ours.
import { cardContent, qrSvg } from './cards.js';

function element(document, tag, className, text = null) {
  const made = document.createElement(tag);
  made.className = className;
  if (text !== null) made.textContent = text;
  return made;
}

// The code with a text alternative that says what it opens, and the link itself beneath it for
// whoever has no reader at hand.
function codeFigure(document, card) {
  const figure = element(document, 'figure', 'card-code');
  if (card.link === null) {
    figure.append(element(document, 'p', 'card-no-code',
      'Brak kodu QR: podaj adres, pod którym studenci otwierają stronę.'));
    return figure;
  }
  const picture = element(document, 'div', 'card-qr');
  picture.setAttribute('role', 'img');
  picture.setAttribute('aria-label', 'Kod QR z linkiem do wariantu ' + card.number);
  picture.innerHTML = qrSvg(card.link);
  const caption = element(document, 'figcaption', 'card-link');
  const link = element(document, 'a', '', card.link);
  link.href = card.link;
  caption.append(link);
  figure.append(picture, caption);
  return figure;
}

function cardArticle(document, card) {
  const article = element(document, 'article', 'card');
  article.setAttribute('aria-label', 'Karta, wariant ' + card.number);
  article.append(
    element(document, 'h3', 'card-title', card.title),
    element(document, 'p', 'card-number', 'Wariant ' + card.number),
    element(document, 'p', 'card-task', card.task),
    element(document, 'pre', 'card-inputs', card.inputs.join('\n')),
    codeFigure(document, card));
  return article;
}

// The set's cards in place of whatever `container` held; `site` is the address the links start
// from, or null when the page has none yet.
export function renderCards(container, set, site) {
  const document = container.ownerDocument;
  const cards = set.variants.map((variant) =>
    cardArticle(document, cardContent(set, variant, site)));
  container.classList.add('cards');
  container.replaceChildren(...cards);
}
