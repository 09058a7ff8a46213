// Shared by the browser tests: serves a built folder on the loopback
// address, drives headless Chromium through puppeteer-core, and reads the
// canvas the way a person sees it, pixel by pixel of the drawing area.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

const BAR_HEIGHT = 24; // the toy page's bar above the canvas (site.css)
const WAIT_MS = 10000;
const POLL_MS = 50;

function folder(name) {
  const dir = process.env[name];
  assert.ok(dir, `${name} is not set: run the browser tests through ctest`);
  return dir;
}

export const siteDir = () => folder('SITE_DIR');
export const probeDir = () => folder('PROBE_DIR');

// The toys the build put on the site.
export function builtToys() {
  return readdirSync(siteDir())
    .filter((file) => file.endsWith('.wasm'))
    .map((file) => file.slice(0, -'.wasm'.length))
    .sort();
}

// A served folder and a browser; close() ends both.
export async function startBrowser(dir) {
  const server = await serve(dir, 0);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--mute-audio'],
  });
  return {
    browser,
    base: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// A browser on `dir()` for the tests of one file: started before the first,
// closed after the last.
export function useBrowser(dir) {
  const session = {};
  before(async () => {
    Object.assign(session, await startBrowser(dir()));
  });
  after(async () => session.close?.());
  return session;
}

// Opens `path` in a new page whose canvas gets exactly width x height CSS
// pixels; the page's errors are collected in page.errors.
export async function openPage(session, path, { width = 800, height = 600 } = {}) {
  const page = await session.browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.setViewport({ width, height: height + BAR_HEIGHT });
  await page.goto(session.base + path);
  return page;
}

export async function waitFor(page, what, predicate, ...args) {
  try {
    await page.waitForFunction(predicate, { timeout: WAIT_MS, polling: POLL_MS }, ...args);
  } catch (error) {
    const state = await pageState(page);
    throw new Error(`${what}: not seen within ${WAIT_MS} ms (${JSON.stringify(state)})`);
  }
}

// Polls `check` (an async function of the test) until it holds, with pauses
// that leave the page its time.
export async function pollUntil(what, check) {
  const deadline = Date.now() + WAIT_MS;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`${what}: not seen within ${WAIT_MS} ms`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

export async function pageState(page) {
  return page.evaluate(() => ({
    flips: window.toy?.graphics?.stats.flips ?? 0,
    ended: document.getElementById('ended').hidden ? null : document.getElementById('ended-text').textContent,
    messages: document.getElementById('messages').textContent,
  }));
}

export const flips = async (page) => (await pageState(page)).flips;

export async function waitForFlips(page, count) {
  await waitFor(page, `${count} flips`, (n) => (window.toy?.graphics?.stats.flips ?? 0) >= n, count);
}

export async function waitForEnd(page) {
  await waitFor(page, 'the page saying the program ended', () => !document.getElementById('ended').hidden);
  return (await pageState(page)).ended;
}

// The largest rectangle of the drawing area's aspect that fits the canvas,
// centred: where the picture must be, in canvas pixels.
export function letterbox(areaWidth, areaHeight, canvasWidth, canvasHeight) {
  if (canvasWidth * areaHeight <= canvasHeight * areaWidth) {
    const height = Math.max(1, Math.floor((areaHeight * canvasWidth) / areaWidth));
    return { x: 0, y: Math.floor((canvasHeight - height) / 2), width: canvasWidth, height };
  }
  const width = Math.max(1, Math.floor((areaWidth * canvasHeight) / areaHeight));
  return { x: Math.floor((canvasWidth - width) / 2), y: 0, width, height: canvasHeight };
}

async function geometry(page) {
  await waitFor(page, 'the program opening its window', () => window.toy?.graphics !== undefined);
  // After the browser window changes size the canvas takes its new pixel
  // size on the page's next resize event; measure only once it has.
  await waitFor(page, 'the canvas taking its new size', () => {
    const canvas = document.getElementById('screen');
    return (
      canvas.width === Math.max(1, Math.round(canvas.clientWidth)) &&
      canvas.height === Math.max(1, Math.round(canvas.clientHeight))
    );
  });
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const bounds = canvas.getBoundingClientRect();
    const area = window.toy.graphics.area;
    return {
      areaWidth: area.width,
      areaHeight: area.height,
      canvasWidth: canvas.width,
      canvasHeight: canvas.height,
      left: bounds.left,
      top: bounds.top,
      cssWidth: bounds.width,
      cssHeight: bounds.height,
    };
  });
}

// The canvas pixel at the centre of drawing-area pixel (x, y), for a picture
// no smaller than the drawing area.
function canvasPoint(g, x, y) {
  const fit = letterbox(g.areaWidth, g.areaHeight, g.canvasWidth, g.canvasHeight);
  return {
    x: Math.floor(fit.x + ((x + 0.5) * fit.width) / g.areaWidth),
    y: Math.floor(fit.y + ((y + 0.5) * fit.height) / g.areaHeight),
  };
}

// The colours (0xRRGGBB) the canvas shows at the centres of the given
// drawing-area pixels, read from one snapshot of the canvas.
export async function readPixels(page, points) {
  const g = await geometry(page);
  const spots = points.map(([x, y]) => canvasPoint(g, x, y));
  return page.evaluate((list) => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return list.map(({ x, y }) => {
      const at = (y * canvas.width + x) * 4;
      return (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
    });
  }, spots);
}

// Whether any canvas pixel showing the drawing-area rectangle from (left,
// top) to (right, bottom) has `colour`; one small read, so that polling it
// leaves the page its time.
export async function regionShows(page, colour, [left, top, right, bottom]) {
  const g = await geometry(page);
  const from = canvasPoint(g, left, top);
  const to = canvasPoint(g, right, bottom);
  return page.evaluate(
    (rect, wanted) => {
      const context = document.getElementById('screen').getContext('2d');
      const data = context.getImageData(rect.x, rect.y, rect.width, rect.height).data;
      for (let at = 0; at < data.length; at += 4) {
        if (((data[at] << 16) | (data[at + 1] << 8) | data[at + 2]) === wanted) return true;
      }
      return false;
    },
    { x: from.x, y: from.y, width: to.x - from.x + 1, height: to.y - from.y + 1 },
    colour,
  );
}

export async function readPixel(page, x, y) {
  return (await readPixels(page, [[x, y]]))[0];
}

// Waits until the pixels at `points` show `colours`.
export async function waitForPixels(page, what, points, colours) {
  const g = await geometry(page);
  const spots = points.map(([x, y]) => canvasPoint(g, x, y));
  await waitFor(
    page,
    what,
    (list, expected) => {
      const context = document.getElementById('screen').getContext('2d');
      return list.every(({ x, y }, i) => {
        const [r, gr, b] = context.getImageData(x, y, 1, 1).data;
        return ((r << 16) | (gr << 8) | b) === expected[i];
      });
    },
    spots,
    colours,
  );
}

// Moves the real pointer over the centre of drawing-area pixel (x, y); the
// browser reports whole CSS pixels.
export async function pointAt(page, x, y) {
  const g = await geometry(page);
  const spot = canvasPoint(g, x, y);
  const scaleX = g.cssWidth / g.canvasWidth;
  const scaleY = g.cssHeight / g.canvasHeight;
  await page.mouse.move(
    Math.floor(g.left + (spot.x + 0.5) * scaleX),
    Math.floor(g.top + (spot.y + 0.5) * scaleY),
  );
}

export const hex = (colour) => `#${colour.toString(16).padStart(6, '0')}`;
