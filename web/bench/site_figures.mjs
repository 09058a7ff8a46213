// Figures of the built site, per toy: the size of its .wasm and .js, raw and
// gzipped, and its frames in headless Chromium at its own pace: the median
// time between flips and the median time a frame takes to make and show.
//
//   node web/bench/site_figures.mjs [SITE_DIR] [SECONDS]     (build/web, 5)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import * as web from '../tests/harness.mjs';

const siteDir = process.argv[2] ?? 'build/web';
const seconds = Number(process.argv[3] ?? 5);
process.env.SITE_DIR = siteDir;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length === 0 ? NaN : sorted[Math.floor(sorted.length / 2)];
};
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

const session = await web.startBrowser(siteDir);
console.log('toy        wasm raw / gz        js raw / gz        flips/s  median between flips  median frame work');
for (const toy of web.builtToys()) {
  const sizes = ['wasm', 'js'].map((kind) => {
    const bytes = readFileSync(join(siteDir, `${toy}.${kind}`));
    return `${kb(bytes.length)} / ${kb(gzipSync(bytes, { level: 9 }).length)}`;
  });
  const page = await web.openPage(session, `${toy}.html`);
  await web.waitForFlips(page, 30);
  await page.evaluate(() => {
    const stats = window.toy.graphics.stats;
    stats.intervals.length = 0;
    stats.busy.length = 0;
  });
  const first = await web.flips(page);
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const rate = ((await web.flips(page)) - first) / ((Date.now() - start) / 1000);
  const stats = await page.evaluate(() => window.toy.graphics.stats);
  console.log(
    `${toy.padEnd(10)} ${sizes[0].padEnd(20)} ${sizes[1].padEnd(18)} ${rate.toFixed(1).padStart(7)}  ` +
      `${median(stats.intervals).toFixed(2).padStart(8)} ms            ${median(stats.busy).toFixed(2).padStart(6)} ms`,
  );
  await page.close();
}
await session.close();
