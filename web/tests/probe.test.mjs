// The layer's web backend through the browser, with the probe program that
// the desktop window tests use: exact colours in the canvas, real key and
// mouse events turned into queue bytes, key state and mouse state, and held
// keys released when the page loses the focus.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './harness.mjs';

// The probe's bars, bar b covering columns b*w/8 .. (b+1)*w/8-1.
const PALETTE_BARS = [0x0000a8, 0x00a800, 0xa80000, 0xfcfc54, 0xfcfcfc, 0x8484fc, 0xfc5454, 0xa8a8a8];
const TRUE_COLOUR_BARS = [0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x123456, 0xffffff, 0x808080, 0x010203];

const session = web.useBrowser(web.probeDir);

const lines = async (page) => (await web.pageState(page)).messages.split('\n').filter((line) => line !== '');

async function waitForLine(page, line) {
  await web.waitFor(
    page,
    `the probe printing "${line}"`,
    (wanted) => document.getElementById('messages').textContent.split('\n').includes(wanted),
    line,
  );
}

async function startProbe(query, size) {
  const page = await web.openPage(session, `window_probe.html?${query}`, size);
  await waitForLine(page, 'ready');
  return page;
}

async function quit(page) {
  await page.keyboard.press('q');
  assert.equal(await web.waitForEnd(page), 'GRAPHICS PROBE ended.');
  assert.deepEqual(page.errors, []);
}

for (const [colour, bars, width, height] of [
  ['palette', PALETTE_BARS, 640, 480],
  ['truecolor', TRUE_COLOUR_BARS, 800, 600],
]) {
  test(`the ${colour} window shows exact colours`, async () => {
    const page = await startProbe(`PROBE_COLOR=${colour}`, { width, height });
    const points = bars.map((_, bar) => [Math.floor(((bar + 0.5) * width) / 8), height >> 1]);
    await web.waitForPixels(page, 'the eight bars', points, bars);
    await quit(page);
  });
}

// A key typed in the browser (with a modifier held, or none) and the bytes
// the program reads for it.
const TYPED = [
  [null, 'a', ['a']],
  ['Shift', 'A', ['A']],
  [null, 'Enter', [13]],
  [null, 'Escape', [27]],
  [null, 'ArrowUp', [0, 72]],
  [null, 'F1', [0, 59]],
  ['Control', 'c', [3]],
  [null, 'Space', [32]],
];

test('typed keys arrive as key-queue bytes', async () => {
  const page = await startProbe('PROBE_MODE=read');
  for (const [modifier, key] of TYPED) {
    if (modifier) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    if (modifier) await page.keyboard.up(modifier);
  }
  await quit(page);
  const bytes = [...TYPED.flatMap(([, , typed]) => typed), 'q'];
  const expected = bytes.map((byte) => `key ${typeof byte === 'string' ? byte.charCodeAt(0) : byte}`);
  assert.deepEqual(await lines(page), ['ready', ...expected]);
});

test('the page does not scroll or act on the keys the toys use', async () => {
  const page = await startProbe('PROBE_MODE=read');
  const prevented = await page.evaluate(() => {
    const results = {};
    for (const key of ['ArrowDown', ' ', 'PageDown', 'End', 'Tab', 'Backspace', 'F5']) {
      const event = new KeyboardEvent('keydown', { key, code: key === ' ' ? 'Space' : key, cancelable: true });
      window.dispatchEvent(event);
      results[key] = event.defaultPrevented;
    }
    return results;
  });
  assert.deepEqual(prevented, {
    ArrowDown: true, ' ': true, PageDown: true, End: true, Tab: true, Backspace: true, F5: false,
  });
  await quit(page);
});

test('the mouse reports drawing-area pixels through the letterbox, with buttons and modifiers', async () => {
  // 640 x 480 shown in 960 x 540 canvas pixels: scaled by 1.125, with borders at the sides.
  const page = await startProbe('PROBE_MODE=poll', { width: 960, height: 540 });
  await web.pointAt(page, 100, 50);
  await waitForLine(page, 'mouse 100 50 0');
  await page.keyboard.down('Shift');
  await page.mouse.down({ button: 'left' });
  await web.pointAt(page, 639, 479);
  await waitForLine(page, 'mouse 639 479 9');
  await page.mouse.up({ button: 'left' });
  await page.keyboard.up('Shift');
  await page.keyboard.down('Control');
  await page.mouse.down({ button: 'right' });
  await web.pointAt(page, 0, 0);
  await waitForLine(page, 'mouse 0 0 18');
  await page.mouse.up({ button: 'right' });
  await page.keyboard.up('Control');
  // On the border beside the picture the position holds to its edge.
  await page.mouse.move(5, 24 + 270);
  await waitForLine(page, 'mouse 0 240 0');
  await quit(page);
});

test('key state follows the keys and a page that loses the focus releases them', async () => {
  const page = await startProbe('PROBE_MODE=poll');
  await page.keyboard.down('ArrowUp');
  await waitForLine(page, 'state 38 1');
  await page.keyboard.up('ArrowUp');
  await waitForLine(page, 'state 38 0');
  await page.keyboard.down('a');
  await page.keyboard.down('Shift');
  await waitForLine(page, 'state 65 1');
  await waitForLine(page, 'state 16 1');
  // Both still down when another tab takes the focus: neither stays held.
  const other = await session.browser.newPage();
  await other.bringToFront();
  await waitForLine(page, 'state 65 0');
  await waitForLine(page, 'state 16 0');
  await other.close();
  await page.bringToFront();
  await page.keyboard.up('Shift');
  await page.keyboard.up('a');
  await quit(page);
});
