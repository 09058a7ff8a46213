// skarveld in the browser: the car's body where the desktop shows it at
// rest, Up driving it up the window, and Esc ending the run.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './harness.mjs';

const BODY = 0xfc7c7c; // light red's palette entry
const CENTRE_COLUMN = 400;
const START_TOP_ROW = 277;

const session = web.useBrowser(web.siteDir);

// The first row from the top where column 400 shows the body; -1 if none.
async function firstBodyRow(page) {
  const points = [];
  for (let y = 0; y < 600; ++y) points.push([CENTRE_COLUMN, y]);
  return (await web.readPixels(page, points)).indexOf(BODY);
}

test('the car rests in the middle, Up drives it up the window and Esc ends the run', async () => {
  const page = await web.openPage(session, 'skarveld.html');
  await web.waitForPixels(page, "the body's front edge at rest", [[CENTRE_COLUMN, START_TOP_ROW]], [BODY]);
  assert.equal(await firstBodyRow(page), START_TOP_ROW);

  for (let press = 0; press < 10; ++press) await page.keyboard.press('ArrowUp');
  await web.pollUntil(`the car's front rising above row ${START_TOP_ROW}`, async () => {
    const row = await firstBodyRow(page);
    return row >= 0 && row < START_TOP_ROW;
  });

  await page.keyboard.press('Escape');
  assert.equal(await web.waitForEnd(page), 'SKARVELD ended.');
  assert.deepEqual(page.errors, []);
  assert.equal((await web.pageState(page)).messages, '');
});
