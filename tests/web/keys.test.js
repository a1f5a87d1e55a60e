// The viewer's keys in the page act as in the window: the same trace lines as
// the headless runner's --keys at the same machine times; Esc ends the tour on
// the end screen, and "play again" powers the machine on again in the page.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import * as web from './support.js';

const machine = ['--seed', '7', '--clock', '09:07:05'];
const keysAt = 20, escAt = 60;

let server, browser, page, firstTrace, endShown, againTrace;

// Plays the tour from the start screen or "play again", with the keys.
async function playWithKeys(button) {
  const heldForKeys = page.evaluate((t) => veltdemo.holdAt(t), keysAt);
  const heldForEsc = page.evaluate((t) => veltdemo.holdAt(t), escAt);
  const runs = await page.evaluate(() => veltdemo.traces.length);
  await page.click(button);
  await heldForKeys;
  for (const key of ['Space', 'NumpadAdd', 'NumpadSubtract', 'KeyS']) await page.keyboard.press(key);
  await page.evaluate(() => veltdemo.release());
  await heldForEsc;
  await page.keyboard.press('Escape');
  await page.evaluate(() => veltdemo.release());
  await page.waitForFunction((n) => veltdemo.traces.length > n, {polling: 20}, runs);
  return page.evaluate(() => veltdemo.traces.at(-1));
}

before(async () => {
  server = await web.serveSite();
  browser = await web.startBrowser();
  ({page} = await web.openPage(browser.browser, server.origin, '?virtual=1&seed=7&clock=09:07:05&trace=1'));
  await web.waitForState(page, 'ready');
  firstTrace = await playWithKeys('#play');
  endShown = await page.$eval('#end', (e) => !e.hidden && e.textContent);
  await web.screenshot(page, 'after-esc');
  againTrace = await playWithKeys('#again');
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('Space, "+", "-", "S" and Esc give the trace the headless runner gives for them', () => {
  const keys = `${keysAt}:space,${keysAt}:plus,${keysAt}:minus,${keysAt}:s,${escAt}:esc`;
  const reference = web.headlessRun([...machine, '--keys', keys]).trace;
  assert.deepEqual(web.withoutStart(firstTrace), web.withoutStart(reference));
  const viewerKeys = firstTrace.filter((line) => line.includes('"kind":"viewer"'));
  assert.equal(viewerKeys.length, 5, viewerKeys.join('\n'));
  assert.match(firstTrace.at(-1), /"ev":"exit","code":0,"how":"esc"/);
});

test('after Esc the end screen shows, and "play again" plays the tour again with the same trace', () => {
  assert.match(endShown, /ended with Esc/);
  assert.match(endShown, /Play again/);
  assert.deepEqual(againTrace, firstTrace);
});
