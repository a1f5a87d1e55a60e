// The English edition in the page: ?lang=en plays the tour that --lang en plays.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import * as web from './support.js';

let server, browser, run, reference;

before(async () => {
  reference = web.headlessRun(['--lang', 'en', '--seed', '7', '--clock', '09:07:05']);
  server = await web.serveSite();
  browser = await web.startBrowser();
  run = await web.openPage(browser.browser, server.origin, '?virtual=1&seed=7&clock=09:07:05&lang=en&trace=1');
  await web.waitForState(run.page, 'ready');
  await run.page.click('#play');
  await web.waitForState(run.page, 'ended');
  await web.screenshot(run.page, 'english-end');
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('?lang=en traces the English tour line for line as --lang en does', async () => {
  const trace = await run.page.evaluate(() => veltdemo.traces[0]);
  assert.deepEqual(web.withoutStart(trace), web.withoutStart(reference.trace));
  // Its own window script, not the original's.
  assert.ok(trace.some((line) => line.includes('"text":["A tour of the VELT environment"')));
  assert.ok(server.requests.includes('/veltdemo.en.win'));
  assert.deepEqual(run.errors, []);
});
