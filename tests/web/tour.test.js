// The whole tour in the page, in virtual time: the same trace as the headless
// runner, the same pictures, and nothing asked of any other origin.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import * as web from './support.js';

const machine = ['--seed', '7', '--clock', '09:07:05'];
// The title, a dialog, the text screen of the program run, the statistics, the end.
const moments = [3, 100.25, 270, 420];

let server, browser, run, reference;

before(async () => {
  reference = web.headlessRun(machine, moments);
  server = await web.serveSite();
  browser = await web.startBrowser();
  run = await web.openPage(browser.browser, server.origin, '?virtual=1&seed=7&clock=09:07:05&trace=1');
  await web.waitForState(run.page, 'ready');
  await web.screenshot(run.page, 'start');
  run.pictures = [];
  const page = run.page;
  const held = moments.map((t) => page.evaluate((s) => veltdemo.holdAt(s), t));
  await page.click('#play');
  for (let i = 0; i < moments.length; ++i) {
    const at = await held[i];
    run.pictures.push({at, rgba: await web.canvasPixels(page)});
    await web.screenshot(page, `at${moments[i]}`);
    await page.evaluate(() => veltdemo.release());
  }
  await web.waitForState(page, 'ended');
  await web.screenshot(page, 'end');
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('the page traces the tour line for line as the headless runner does', async () => {
  const trace = await run.page.evaluate(() => veltdemo.traces[0]);
  assert.equal(trace[0], '{"t":0.0,"ev":"start","host":"web"}');
  assert.deepEqual(web.withoutStart(trace), web.withoutStart(reference.trace));
  const shown = await run.page.$eval('#trace', (pre) => pre.textContent.trimEnd().split('\n'));
  assert.deepEqual(shown, trace);
});

test('the canvas at a machine time is the snapshot at that time, pixel for pixel', () => {
  for (let i = 0; i < moments.length; ++i) {
    assert.equal(run.pictures[i].at, moments[i]);
    const want = reference.snapshots[i];
    assert.equal(want.width, 640);
    assert.equal(want.height, 350);
    const got = run.pictures[i].rgba;
    let differing = 0;
    for (let p = 0; p < got.length; ++p) differing += got[p] !== want.rgba[p];
    assert.equal(differing, 0, `${differing} bytes differ at ${moments[i]} s`);
  }
});

test('the page asks nothing of any other origin and throws nothing', () => {
  const foreign = run.requested.filter((url) => !url.startsWith(server.origin + '/'));
  assert.deepEqual(foreign, []);
  assert.deepEqual(run.errors, []);
  for (const file of ['/index.html', '/veltdemo.js', '/veltdemo.wasm', '/veltdemo.win', '/page.js', '/page.css']) {
    assert.ok(server.requests.includes(file), file);
  }
});

test('the live region reads out what the headless runner narrates', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'veltdemo-dos-'));
  const narrated = execFileSync(web.veltdemo, ['--headless', '--dir', dir, '--narrate', ...machine],
      {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']}).trimEnd().split('\n');
  fs.rmSync(dir, {recursive: true, force: true});
  const said = await run.page.evaluate(() => veltdemo.narration);
  assert.deepEqual(said, narrated);
  const region = await run.page.$eval('#narration', (e) => ({live: e.getAttribute('aria-live'),
    lines: [...e.children].map((p) => p.textContent)}));
  assert.equal(region.live, 'polite');
  assert.deepEqual(region.lines, narrated.slice(-region.lines.length));
  assert.ok(region.lines.length > 0);
});
