// xterm.js as the page loads it: a classic script of its own, which defines `Terminal`, built
// from the package's ES module edition. That edition is minified harder than the package's
// classic one (344 KB against 489 KB, 87 KB against 120 KB gzipped), and xterm.js is the most
// a phone must download and compile before a program's first prompt.
import { Terminal } from '@xterm/xterm';

window.Terminal = Terminal;
