// The speaker in the page, in real time (the test takes the tour's first ten
// seconds): the tones reach the audio graph, and after "S" none does.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import * as web from './support.js';

let server, browser, page;

before(async () => {
  server = await web.serveSite();
  browser = await web.startBrowser();
  ({page} = await web.openPage(browser.browser, server.origin, '?seed=7&clock=09:07:05'));
  await web.waitForState(page, 'ready');
  await page.click('#play');
});

after(async () => {
  await browser?.close();
  server?.close();
});

// The loudest sample the analyser sees over `ms` milliseconds.
function loudest(ms) {
  return page.evaluate(async (duration) => {
    const analyser = veltdemo.audio.analyser;
    const samples = new Float32Array(analyser.fftSize);
    let peak = 0;
    const end = performance.now() + duration;
    while (performance.now() < end) {
      analyser.getFloatTimeDomainData(samples);
      for (const s of samples) peak = Math.max(peak, Math.abs(s));
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    return peak;
  }, ms);
}

test('a tone is heard, and after "S" none is', async () => {
  // The title window's tones (0.16 s to 0.43 s of machine time) are heard.
  await page.waitForFunction(() => veltdemo.audio && veltdemo.toneHz > 0, {timeout: 10000, polling: 5});
  assert.ok((await loudest(100)) > 0.05, 'no level while the title window sounds its tones');
  await page.keyboard.press('KeyS');
  assert.equal(await page.$eval('#sound', (b) => b.textContent), 'Sound: off');
  // The next window sounds 22 tones from 9.35 s to 9.65 s: none of them is heard.
  await page.evaluate(() => veltdemo.holdAt(9.3));
  await page.evaluate(() => veltdemo.release());
  assert.equal(await loudest(600), 0);
});
