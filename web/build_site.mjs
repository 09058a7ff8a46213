// Writes the static site around the built toys: the index page and one page
// per toy, from toys.json and the templates in site/.
//
//   node build_site.mjs site OUT_DIR TOY...
//   node build_site.mjs probe OUT_DIR
//
// TOY... are the toys whose .js and .wasm the build put into OUT_DIR; only
// they are listed. "probe" writes the page of the layer's test program
// (window_probe) for the browser tests, which is no part of the site.
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [what, outDir, ...built] = process.argv.slice(2);
if (!['site', 'probe'].includes(what) || !outDir) {
  console.error('usage: node build_site.mjs site OUT_DIR TOY... | probe OUT_DIR');
  process.exit(2);
}

const escapeHtml = (text) =>
  String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);

const fill = (template, values) =>
  template.replace(/@([A-Z_]+)@/g, (whole, name) => {
    if (!(name in values)) throw new Error(`no value for ${whole}`);
    return values[name];
  });

const controlsTable = (controls) =>
  '<table class="controls">' +
  controls.map(([input, effect]) => `<tr><th>${escapeHtml(input)}</th><td>${escapeHtml(effect)}</td></tr>`).join('') +
  '</table>';

const site = join(here, 'site');
const toyTemplate = readFileSync(join(site, 'toy.html.in'), 'utf8');
const copyScripts = () => {
  for (const file of ['toy.js', 'site.css']) copyFileSync(join(site, file), join(outDir, file));
};

// A page that runs `name`.js; `environment` names the query parameters that
// reach the program as environment variables.
const writeToyPage = (name, caption, line, controls, environment) =>
  writeFileSync(
    join(outDir, `${name}.html`),
    fill(toyTemplate, {
      NAME: escapeHtml(name),
      CAPTION: escapeHtml(caption),
      LINE: escapeHtml(line),
      CONTROLS: controlsTable(controls),
      ENVIRONMENT: escapeHtml(environment.join(' ')),
    }),
  );

if (what === 'probe') {
  writeToyPage('window_probe', 'GRAPHICS PROBE', 'the drawing layer reports its input', [],
               ['GRAPHICS_FPS', 'PROBE_MODE', 'PROBE_COLOR']);
  copyScripts();
  process.exit(0);
}

const { toys } = JSON.parse(readFileSync(join(here, 'toys.json'), 'utf8'));
const unknown = built.filter((name) => !toys.some((toy) => toy.name === name));
if (unknown.length > 0) {
  console.error(`toys.json has no entry for: ${unknown.join(', ')}`);
  process.exit(1);
}
const listed = toys.filter((toy) => built.includes(toy.name));

const indexTemplate = readFileSync(join(site, 'index.html.in'), 'utf8');

const entries = listed.map(
  (toy) =>
    `<li class="toy" id="${escapeHtml(toy.name)}">` +
    `<h2><a href="${escapeHtml(toy.name)}.html">${escapeHtml(toy.name)}</a></h2>` +
    `<p>${escapeHtml(toy.line)}</p>${controlsTable(toy.controls)}` +
    `<p><a class="play" href="${escapeHtml(toy.name)}.html">Play ${escapeHtml(toy.name)}</a></p></li>`,
);
writeFileSync(join(outDir, 'index.html'), fill(indexTemplate, { TOYS: entries.join('\n') }));

for (const toy of listed) writeToyPage(toy.name, toy.caption, toy.line, toy.controls, ['GRAPHICS_FPS']);
copyScripts();
