// velmiro in the browser: the pointer steers the glider where the desktop
// shows it, a key ends the run, and a low pointer lands it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './harness.mjs';

const WHITE = 0xfcfcfc;

const session = web.useBrowser(web.siteDir);

test('the glider shows at its projection and a key ends the run', async () => {
  const page = await web.openPage(session, 'velmiro.html', { width: 640, height: 480 });
  await web.waitForFlips(page, 1);
  // Pointer (320, 240): mouseX 320, mouseHalfY 120, which puts vertices 1,
  // 9 and 12 at cells (162, 98), (75, 97) and (247, 104).
  await web.pointAt(page, 320, 240);
  const cells = [[162, 98], [75, 97], [247, 104]];
  await web.waitForPixels(
    page,
    "the glider's nose and wing tips",
    cells.map(([x, y]) => [2 * x + 1, 2 * y + 1]),
    cells.map(() => WHITE),
  );

  await page.keyboard.press('a');
  assert.equal(await web.waitForEnd(page), 'VELMIRO ended.');
  assert.deepEqual(page.errors, []);
  assert.equal((await web.pageState(page)).messages, '');
});

test('with the pointer in the bottom rows the glider lands and the run ends', async () => {
  // Unpaced, the glider sinks a metre per flip as fast as the page flips.
  const page = await web.openPage(session, 'velmiro.html?GRAPHICS_FPS=0', { width: 640, height: 480 });
  await web.waitForFlips(page, 1);
  await web.pointAt(page, 320, 470);
  assert.equal(await web.waitForEnd(page), 'VELMIRO ended.');
});
