// ormundai in the browser: with the pointer on the standstill row the sky's
// top row shows where the desktop shows it, the ball comes after standing
// still for the time its pace gives, Shift alone is no key, and a key ends
// the run.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './harness.mjs';

const STANDSTILL_ROW = 488;
const SKY_TOP = 0x8dc3d3; // (141, 195, 211): horizon at mid-height
const BALL = 0xe1c896; // (225, 200, 150)
// At its own pace of 125 frames a second the 500 frames of standstill take
// 4 s; the layer's default of 60 would take 8.3 s.
const FEWEST_SECONDS = 3.5;
const MOST_SECONDS = 7.0;

const session = web.useBrowser(web.siteDir);

const POLL_MS = 100;
const ballShows = (page) => web.regionShows(page, BALL, [0, 300, 799, 450]);

test('standstill sky, then the ball at the pace, and a key ends the run', async () => {
  const page = await web.openPage(session, 'ormundai.html');
  await web.pointAt(page, 400, STANDSTILL_ROW);
  await web.waitForPixels(page, "the sky's top row at standstill", [[0, 0], [400, 0], [799, 0]], [SKY_TOP, SKY_TOP, SKY_TOP]);
  const standing = Date.now();

  await page.keyboard.press('Shift');
  let seconds = 0;
  while (!(await ballShows(page))) {
    seconds = (Date.now() - standing) / 1000;
    assert.ok(seconds < 15, 'no ball after standing still for 15 s');
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
  seconds = (Date.now() - standing) / 1000;
  assert.ok(seconds >= FEWEST_SECONDS && seconds <= MOST_SECONDS, `the ball came after ${seconds} s`);
  assert.equal((await web.pageState(page)).ended, null, 'Shift alone ended the run');

  await page.keyboard.press('a');
  assert.equal(await web.waitForEnd(page), 'ORMUNDAI ended.');
  assert.deepEqual(page.errors, []);
  assert.equal((await web.pageState(page)).messages, '');
});
