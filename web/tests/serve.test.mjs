// The site's static server: it answers on the loopback address only, serves
// files with the types browsers need, and nothing outside its folder.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { HOST, serve } from '../serve.mjs';

let server;
let root;
let base;
before(async () => {
  root = mkdtempSync(join(tmpdir(), 'serve-test-'));
  const site = join(root, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true });
  writeFileSync(join(site, 'index.html'), '<p>index</p>');
  writeFileSync(join(site, 'toy.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(join(site, 'sub', 'index.html'), 'sub');
  writeFileSync(join(root, 'secret.txt'), 'outside');
  server = await serve(site, 0);
  base = `http://${HOST}:${server.address().port}`;
});
after(() => new Promise((resolve) => server.close(resolve)));

// A raw request, so that paths reach the server as written.
async function get(path, method = 'GET') {
  const { request } = await import('node:http');
  return new Promise((resolve, reject) => {
    const req = request(`${base}/`, { method, path }, (response) => {
      let body = '';
      response.on('data', (chunk) => (body += chunk));
      response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'], body }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('listens on the loopback address only', () => {
  assert.equal(server.address().address, '127.0.0.1');
});

test('serves files with their types, a folder by its index', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8', '<p>index</p>'],
    ['/index.html?GRAPHICS_FPS=30', 200, 'text/html; charset=utf-8', '<p>index</p>'],
    ['/toy.wasm', 200, 'application/wasm', '\0asm'],
    ['/sub/', 200, 'text/html; charset=utf-8', 'sub'],
    ['/missing.js', 404, 'text/plain', 'not found\n'],
  ];
  for (const [path, status, type, body] of cases) {
    const response = await get(path);
    assert.deepEqual([response.status, response.type, response.body], [status, type, body], path);
  }
});

test('serves nothing outside its folder', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/sub/..%2f..%2fsecret.txt', '/%00', '/%E0%A4%A']) {
    const response = await get(path);
    assert.equal(response.status, 404, path);
    assert.notEqual(response.body, 'outside', path);
  }
});

test('answers only GET and HEAD', async () => {
  assert.equal((await get('/', 'HEAD')).status, 200);
  assert.equal((await get('/', 'POST')).status, 405);
});
