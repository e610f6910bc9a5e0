// The first script of the page (main.js in the site): the page with its terminal link, its
// transcript and the app's worker; the pictures, step views and exports come later (views.js).

import './page.js';
import './app.js';
