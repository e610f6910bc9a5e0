// The second script of the page (views.js in the site): the pictures, step views and exports,
// handed to the page's first script (later.js) by an event.

import { createPictures } from './pictures.js';

window.dispatchEvent(new CustomEvent('numlab-views-loaded', { detail: { createPictures } }));
