// brontale in the browser: the truck where the desktop shows it, the arrow
// keys acting on it, and Esc ending the run with the page offering another.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './harness.mjs';

const LIGHT_GREY = 0xa8a8a8;
const WHITE = 0xfcfcfc;

// White pixels where the speed is written: centred on x 320, standing on y 175.
async function speedTextMask(page) {
  const points = [];
  for (let y = 155; y <= 175; ++y) for (let x = 296; x <= 344; ++x) points.push([x, y]);
  return (await web.readPixels(page, points)).map((colour) => colour === WHITE);
}

const session = web.useBrowser(web.siteDir);

test('the truck shows, Up changes the speed text, Esc ends and Play again restarts', async () => {
  const page = await web.openPage(session, 'brontale.html');
  await web.waitForPixels(page, "the tractor body's corner", [[308, 135]], [LIGHT_GREY]);
  const stopped = await speedTextMask(page);
  assert.ok(stopped.some(Boolean), 'no speed text on the truck');

  // Two presses make the speed 0.5, which is written as "1" instead of "0".
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  await web.pollUntil('the speed text changing after Up', async () =>
    (await speedTextMask(page)).some((white, i) => white !== stopped[i]),
  );

  await page.keyboard.press('Escape');
  assert.equal(await web.waitForEnd(page), 'BRONTALE ended.');
  const ended = await web.flips(page);
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal(await web.flips(page), ended, 'frames still flip after the end');

  await page.click('#again');
  await web.waitFor(page, 'a fresh run', () => document.getElementById('ended').hidden && window.toy?.graphics?.stats.flips > 2);
  await web.waitForPixels(page, 'the truck again', [[308, 135]], [LIGHT_GREY]);
  assert.deepEqual(page.errors, []);
  assert.equal((await web.pageState(page)).messages, '');
});
