// The site as a whole: the index page lists every built toy and each page
// runs it; the picture keeps its aspect with sharp pixels at any page size;
// ?GRAPHICS_FPS=N sets the pace as the variable does on the desktop.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './harness.mjs';

const LIGHT_GREY = 0xa8a8a8;

const session = web.useBrowser(web.siteDir);

test('the index lists every built toy and each link runs its toy', async () => {
  const toys = web.builtToys();
  assert.ok(toys.includes('brontale') && toys.includes('velmiro'), `built: ${toys}`);
  const page = await web.openPage(session, 'index.html');
  const listed = await page.$$eval('.toys .toy', (items) =>
    items.map((item) => ({
      name: item.id,
      link: item.querySelector('h2 a').getAttribute('href'),
      line: item.querySelector('p').textContent,
      controls: item.querySelectorAll('.controls tr').length,
    })),
  );
  assert.deepEqual(listed.map((toy) => toy.name).sort(), toys);
  for (const toy of listed) {
    assert.equal(toy.link, `${toy.name}.html`);
    assert.ok(toy.line.length > 10, `${toy.name} has no line`);
    assert.ok(toy.controls > 0, `${toy.name} has no controls`);
  }
  for (const toy of listed) {
    await page.goto(session.base + 'index.html');
    await Promise.all([page.waitForNavigation(), page.click(`#${toy.name} h2 a`)]);
    await web.waitForFlips(page, 10);
    const state = await web.pageState(page);
    assert.equal(state.ended, null, `${toy.name} ended by itself`);
    assert.equal(state.messages, '', `${toy.name} wrote: ${state.messages}`);
  }
  assert.deepEqual(page.errors, []);
});

test('the picture is letterboxed with its aspect kept and sharp pixels, also after a resize', async () => {
  const page = await web.openPage(session, 'brontale.html', { width: 1000, height: 900 });
  await web.waitForFlips(page, 1);
  const check = async () => {
    await web.waitForPixels(page, "the tractor body's corner", [[308, 135]], [LIGHT_GREY]);
    const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
    const fit = web.letterbox(800, 600, size[0], size[1]);
    // A canvas row through the truck's body.
    const rowY = Math.floor(fit.y + (140.5 * fit.height) / 600);
    const seen = await page.evaluate((y) => {
      const canvas = document.getElementById('screen');
      const context = canvas.getContext('2d');
      const rgb = (px, py) => {
        const [r, g, b] = context.getImageData(px, py, 1, 1).data;
        return (r << 16) | (g << 8) | b;
      };
      const middleX = canvas.width >> 1;
      const middleY = canvas.height >> 1;
      const row = context.getImageData(0, y, canvas.width, 1).data;
      const rowColours = [];
      for (let i = 0; i < row.length; i += 4) rowColours.push((row[i] << 16) | (row[i + 1] << 8) | row[i + 2]);
      return {
        corners: [rgb(middleX, 0), rgb(middleX, canvas.height - 1), rgb(0, middleY), rgb(canvas.width - 1, middleY)],
        rowColours,
      };
    }, rowY);
    // Black borders where the picture does not reach.
    const bordersAbove = fit.y > 0;
    assert.deepEqual(bordersAbove ? seen.corners.slice(0, 2) : seen.corners.slice(2), [0, 0]);
    // Sharp pixels: along a row through the picture, every canvas pixel has
    // the colour of some drawing-area pixel's centre, none a blend of two.
    const centres = new Set();
    for (let x = 0; x < 800; ++x) centres.add(seen.rowColours[Math.floor(fit.x + ((x + 0.5) * fit.width) / 800)]);
    assert.ok(centres.size > 1, `the row misses the truck: only ${[...centres].map(web.hex)}`);
    seen.rowColours.slice(fit.x, fit.x + fit.width).forEach((colour, i) => {
      assert.ok(centres.has(colour), `blended colour ${web.hex(colour)} at canvas column ${fit.x + i}`);
    });
  };
  await check();
  await page.setViewport({ width: 700, height: 1000 });
  await check();
});

test('?GRAPHICS_FPS=N paces the flips, and a bad value warns and keeps the default', async () => {
  const rate = async (page) => {
    await web.waitForFlips(page, 5);
    const first = await web.flips(page);
    const start = Date.now();
    await new Promise((resolve) => setTimeout(resolve, 2000));
    return ((await web.flips(page)) - first) / ((Date.now() - start) / 1000);
  };
  const slow = await web.openPage(session, 'brontale.html?GRAPHICS_FPS=20');
  const slowRate = await rate(slow);
  assert.ok(slowRate > 16 && slowRate < 24, `${slowRate} flips a second at GRAPHICS_FPS=20`);
  assert.equal((await web.pageState(slow)).messages, '');
  await slow.close();

  const bad = await web.openPage(session, 'brontale.html?GRAPHICS_FPS=fast');
  const badRate = await rate(bad);
  assert.match((await web.pageState(bad)).messages, /GRAPHICS_FPS="fast" is not a whole number/);
  assert.ok(badRate > 40, `${badRate} flips a second with a bad GRAPHICS_FPS`);
});
