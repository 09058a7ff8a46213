// Text drawn in the test mode is pixel-identical in the native build and in
// the web build: the same probe, built both ways, prints per text style the
// widths it measured, the pixels it lit and a hash of the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

test('the web build draws every text style the toys use exactly as the desktop does', () => {
  const native = process.env.NATIVE_TEXT_PROBE;
  const web = process.env.WEB_TEXT_PROBE;
  const styles = (process.env.TEXT_STYLES ?? '').split(',').filter((style) => style !== '');
  assert.ok(native && web && styles.length > 0, 'run through ctest: the probes and styles are not set');

  const run = (command, args) => execFileSync(command, args, { encoding: 'utf8' }).trim().split('\n');
  const desktop = run(native, styles);
  const browser = run(process.execPath, ['--no-experimental-fetch', web, ...styles]);
  assert.equal(desktop.length, styles.length);
  for (const [i, style] of styles.entries()) {
    assert.ok(desktop[i].startsWith(`${style} `), desktop[i]);
    const lit = Number(/ lit (\d+) /.exec(desktop[i])?.[1]);
    assert.ok(lit > 0, `${style}: the desktop drew no text`);
    assert.equal(browser[i], desktop[i], `${style} differs`);
  }
});
