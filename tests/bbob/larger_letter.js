// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team
//
// huewhirl's BBCode read by @bbob's parser, in each notation of the larger
// letter's size (--bbcode-size): the letters that start a word must come
// out larger than the others on the engines the notation is for, and
// @bbob's own HTML5 renderer must show the notation meant for it larger.
//
//   node larger_letter.js <path to huewhirl>
// Exits with 77 (skipped) when the packages of package.json are missing
// (scripts/setup --for-tests installs them).
'use strict';
const { execFileSync } = require('child_process');

let parse, render, html5;
try {
  ({ parse } = require('@bbob/parser'));
  render = require('@bbob/html').default;
  html5 = require('@bbob/preset-html5').default;
} catch (e) {
  console.log('SKIP: @bbob is not installed (scripts/setup --for-tests)');
  process.exit(77);
}

const huewhirl = process.argv[2];
const base = 16; // a page's usual text size in pixels

// What each notation's number means, in pixels, on the engines it is for.
const legacyPixels = [10, 13, 16, 18, 24, 32, 48]; // <font size=1..7>, 3 the text's own
const cssNames = { 'xx-small': 9, 'x-small': 10, small: 13, medium: 16, large: 18, 'x-large': 24, 'xx-large': 32 };
const meanings = {
  scale: (v) => legacyPixels[Number(v) - 1], // vBulletin, XenForo, SMF
  percent: (v) => (base * Number(v)) / 100, // phpBB
  named: (v) => cssNames[v], // MyBB
  tenths: (v) => html5Pixels(v), // @bbob's HTML5 preset
};

// The size @bbob's HTML5 preset gives [size=v], in pixels; NaN if it
// writes no size a browser reads.
function html5Pixels(value) {
  const out = render(`[size=${value}]x[/size]`, html5());
  const m = /font-size:\s*([0-9.]+)em/.exec(out);
  return m ? Number(m[1]) * base : NaN;
}

// Every character with the [size] value around it (or none).
function sized(nodes, size, out) {
  for (const node of nodes) {
    if (typeof node === 'string') {
      for (const c of node) out.push({ c, size });
    } else if (node && node.content) {
      const inner = node.tag === 'size' ? Object.keys(node.attrs)[0] : size;
      sized(node.content, inner, out);
    }
  }
  return out;
}

const faults = [];
const text = 'Hi there, all';
for (const [notation, meaning] of Object.entries(meanings)) {
  for (const flags of ['-l', '-cl']) {
    const bbcode = execFileSync(huewhirl, [flags, '-f', 'bbcode', '--bbcode-size', notation], { input: text })
      .toString()
      .replace(/\n$/, '');
    const chars = sized(parse(bbcode), undefined, []).filter((x) => x.c !== ' ');
    const shown = chars.map((x) => (x.size === undefined ? base : meaning(x.size)));
    const seen = chars.map((x) => x.c).join('');
    if (seen !== text.replace(/ /g, '')) faults.push(`${notation} ${flags}: the parser reads "${seen}"`);
    // The word starts: H, t, a.
    const starts = new Set([0, 2, 8]);
    chars.forEach((x, i) => {
      const larger = starts.has(i);
      if (larger ? !(shown[i] > base) : shown[i] !== base)
        faults.push(`${notation} ${flags}: "${x.c}" is ${shown[i]}px ([size=${x.size}]), the text ${base}px`);
    });
  }
}

// The default, the legacy scale, is what @bbob's HTML5 preset reads as
// tenths of an em: there [size=4] is small, which is why it has a
// notation of its own.
const defaultInHtml5 = html5Pixels(4);
if (!(defaultInHtml5 < base)) faults.push(`@bbob's HTML5 preset shows [size=4] at ${defaultInHtml5}px`);
if (!(html5Pixels(12) > base)) faults.push(`@bbob's HTML5 preset shows [size=12] at ${html5Pixels(12)}px`);

if (faults.length) {
  console.log(faults.join('\n'));
  process.exit(1);
}
console.log(`${Object.keys(meanings).length} notations, each larger letter larger as its engines read it`);
