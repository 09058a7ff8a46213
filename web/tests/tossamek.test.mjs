// tossamek in the browser: held keys drive the car where the desktop shows
// its wheel lines, the mouse drags a slider, Enter held keeps the frame
// waiting (while the page still takes its release), and Escape ends the run.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './harness.mjs';

const BLACK = 0x000000;
const YELLOW = 0xfcfc00; // palette entry nearest (255, 255, 0)
const WHITE = 0xfcfcfc;
const STILL_HOLD_MS = 500;

const session = web.useBrowser(web.siteDir);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function litPixels(page, left, right, top, bottom) {
  const points = [];
  for (let y = top; y <= bottom; ++y) for (let x = left; x <= right; ++x) points.push([x, y]);
  return (await web.readPixels(page, points)).map((colour) => colour !== BLACK);
}
const driveLabel = (page) => litPixels(page, 45, 300, 8, 28);
const massReadout = (page) => litPixels(page, 540, 685, 8, 28);

// The front-left wheel line runs down column 410 to row 343 at the start.
async function openAtStart() {
  const page = await web.openPage(session, 'tossamek.html');
  await web.waitForPixels(page, 'the wheels at their start', [[410, 330], [410, 343]], [YELLOW, YELLOW]);
  assert.notEqual(await web.readPixel(page, 410, 344), YELLOW);
  return page;
}

async function holdEscapeToEnd(page) {
  // Escape counts when it is down at the end of a frame, so it is held.
  await page.keyboard.down('Escape');
  assert.equal(await web.waitForEnd(page), 'TOSSAMEK ended.');
  await page.keyboard.up('Escape');
  assert.deepEqual(page.errors, []);
  assert.equal((await web.pageState(page)).messages, '');
}

test('held Up drives the car down, a slider drags, and Escape ends', async () => {
  const page = await openAtStart();
  await page.keyboard.down('ArrowUp');
  await web.waitForPixels(page, 'the wheel lines moved down', [[410, 345], [388, 345]], [YELLOW, YELLOW]);
  await page.keyboard.up('ArrowUp');

  // Press on the mass knob (724, 15): the inner ring shows it is held; then
  // the knob follows the pointer to 744 and the readout changes.
  const massBefore = await massReadout(page);
  await web.pointAt(page, 724, 15);
  await page.mouse.down();
  await web.waitForPixels(page, 'the mass knob grabbed', [[724, 10]], [WHITE]);
  await web.pointAt(page, 744, 15);
  await web.waitForPixels(page, 'the knob following the pointer', [[744, 5], [724, 5]], [WHITE, BLACK]);
  await web.pollUntil('the mass readout changing', async () =>
    (await massReadout(page)).some((lit, i) => lit !== massBefore[i]),
  );
  await page.mouse.up();
  await holdEscapeToEnd(page);
});

test('Enter held keeps the frame waiting; once it is up the next drive type shows', async () => {
  const page = await openAtStart();
  const allWheels = await driveLabel(page);
  await page.keyboard.down('Enter');
  await sleep(STILL_HOLD_MS);
  const flipsWhileHeld = await web.flips(page);
  await sleep(STILL_HOLD_MS);
  assert.equal(await web.flips(page), flipsWhileHeld, 'the frames went on while Enter was held');
  assert.deepEqual(await driveLabel(page), allWheels);
  await page.keyboard.up('Enter');
  await web.pollUntil('the label changing after Enter was let go', async () =>
    (await driveLabel(page)).some((lit, i) => lit !== allWheels[i]),
  );
  await holdEscapeToEnd(page);
});
