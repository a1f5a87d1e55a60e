// The viewer's time controls in the page: ?start= and the chapter keys land on
// the picture the headless runner snaps at that machine time, a pause stops
// machine time, and a seek back replays the run to the chapter it left for.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import * as web from './support.js';

const machine = ['--seed', '7', '--clock', '09:07:05'];
const startAt = 200, heldAt = 250, pausedHold = 260;
// How long the run plays on after a seek's arrival before its picture is taken.
const playOn = 0.5;

let server, browser, page, errors;
const seen = {};

function differingBytes(got, want) {
  let differing = 0;
  for (let p = 0; p < got.length; ++p) differing += got[p] !== want.rgba[p];
  return differing;
}

function controls() {
  return page.evaluate(() => ({...veltdemo.controls, chapters: veltdemo.chapters.map((c) => c.seconds)}));
}

// Presses a host key while paused and waits for the seek it starts to arrive;
// then plays on for a moment and pauses again, with the picture of that moment.
async function pressAndArrive(key) {
  const before = await controls();
  await page.keyboard.press(key);
  await page.waitForFunction((n) => veltdemo.controls.arrivals > n, {polling: 20, timeout: 60000}, before.arrivals);
  const arrived = await controls();
  // The hold is asked for before the key: a page script and a key press are not
  // kept in order by the browser's protocol.
  await page.evaluate((t) => { window.playedOn = veltdemo.holdAt(t); }, arrived.seconds + playOn);
  await page.keyboard.press('KeyP');
  arrived.playedOnTo = await page.evaluate(() => window.playedOn);
  const rgba = await web.canvasPixels(page);
  await page.keyboard.press('KeyP');
  await page.evaluate(() => veltdemo.release());
  return {...arrived, rgba};
}

before(async () => {
  server = await web.serveSite();
  browser = await web.startBrowser();
  ({page, errors} = await web.openPage(browser.browser, server.origin,
      `?virtual=1&seed=7&clock=09:07:05&start=${startAt}`));
  await web.waitForState(page, 'ready');
  seen.readyAt = await page.evaluate(() => veltdemo.heldAt);
  seen.ready = await web.canvasPixels(page);
  const held = page.evaluate((t) => veltdemo.holdAt(t), heldAt);
  await page.click('#play');
  seen.heldAt = await held;
  seen.held = await web.canvasPixels(page);

  // Paused, the run stays short of a hold that virtual time would reach at once.
  await page.click('#controls button[data-command="pause"]');
  await page.evaluate((t) => { window.pausedHeld = veltdemo.holdAt(t); }, pausedHold);
  await page.evaluate(() => veltdemo.release());
  await new Promise((resolve) => setTimeout(resolve, 1000));
  seen.whilePaused = await page.evaluate(() => ({state: veltdemo.state, heldAt: veltdemo.heldAt,
    status: document.getElementById('status').textContent, pressed: document.getElementById('pause').ariaPressed}));
  await web.screenshot(page, 'paused');
  await page.keyboard.press('KeyP');
  seen.afterPause = await page.evaluate(() => window.pausedHeld);

  // The chapter keys, paused so that each arrival stays on the canvas.
  await page.keyboard.press('KeyP');
  await page.evaluate(() => veltdemo.release());
  seen.next = await pressAndArrive('ArrowRight');
  await web.screenshot(page, 'next-chapter');
  seen.next2 = await pressAndArrive('PageDown');
  seen.previous = await pressAndArrive('ArrowLeft');
  seen.home = await pressAndArrive('Home');
  seen.timeline = await page.$$eval('#timeline button', (buttons) => buttons.map((b) => b.textContent));
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('?start= and a hold after it show the pictures the headless runner snaps then', () => {
  assert.equal(seen.readyAt, startAt);
  assert.equal(seen.heldAt, heldAt);
  const reference = web.headlessRun(machine, [startAt, heldAt]).snapshots;
  assert.equal(differingBytes(seen.ready, reference[0]), 0, `at ${startAt} s`);
  assert.equal(differingBytes(seen.held, reference[1]), 0, `at ${heldAt} s`);
});

test('a pause stops machine time and says so over the canvas', () => {
  assert.equal(seen.whilePaused.state, 'playing');
  assert.equal(seen.whilePaused.heldAt, heldAt);
  assert.match(seen.whilePaused.status, /Paused/);
  assert.equal(seen.whilePaused.pressed, 'true');
  assert.equal(seen.afterPause, pausedHold);
});

test('the chapter keys go to the chapters\' starts, forward and back, with the picture of the unbroken run', () => {
  const {next, next2, previous, home} = seen;
  for (const arrival of [next, next2, previous, home]) assert.equal(arrival.playedOnTo, arrival.seconds + playOn);
  assert.ok(next.seconds > pausedHold, `next chapter at ${next.seconds}`);
  assert.equal(next.chapters.at(-1), next.seconds);
  assert.ok(next2.seconds > next.seconds);
  assert.equal(next2.chapters.at(-1), next2.seconds);
  // Within two seconds of a chapter's start "previous" goes to the one before:
  // a seek back, replayed from power-on.
  assert.equal(previous.seconds, next.seconds);
  assert.ok(home.seconds < startAt);
  assert.match(home.where, /start|Title/i);
  const reference = web.headlessRun(machine, [next.seconds + playOn, next2.seconds + playOn]).snapshots;
  assert.equal(differingBytes(next.rgba, reference[0]), 0, `after ${next.seconds} s`);
  assert.equal(differingBytes(next2.rgba, reference[1]), 0, `after ${next2.seconds} s`);
  assert.equal(differingBytes(previous.rgba, reference[0]), 0, `back after ${next.seconds} s`);
});

test('the timeline lists the tour\'s chapters, and the page throws nothing', () => {
  assert.ok(seen.timeline.length >= 10, seen.timeline.join(', '));
  assert.ok(seen.timeline.includes('First compilation'), seen.timeline.join(', '));
  assert.deepEqual(errors, []);
});
