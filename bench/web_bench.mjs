// The web page's figures, in Debian's Chromium headless from 127.0.0.1:
//   the size of the program (.wasm + .js, gzipped),
//   the first picture after navigation (median of --loads page loads),
//   the whole tour in virtual time (median of --loads runs),
//   the page's main thread while a pause waits (a five-second pause at speed 1),
//   and with --full the whole tour at speed 1: its machine time against the wall.
//     node bench/web_bench.mjs [--loads N] [--full]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as web from '../tests/web/support.js';

const args = process.argv.slice(2);
const loads = Number(args[args.indexOf('--loads') + 1] || 0) || 9;
const full = args.includes('--full');
const machine = '?seed=7&clock=09:07:05';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (bytes) => (bytes / 1024).toFixed(1);

const sizes = ['veltdemo.wasm', 'veltdemo.js'].map((f) => {
  const bytes = fs.readFileSync(path.join(web.site, f));
  return {f, raw: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length};
});
for (const s of sizes) console.log(`${s.f}: ${kb(s.raw)} KB, ${kb(s.gzip)} KB gzipped`);
console.log(`program, gzipped: ${kb(sizes.reduce((n, s) => n + s.gzip, 0))} KB (target 250 KB)`);

const server = await web.serveSite();
const browser = await web.startBrowser();
try {
  const first = [], virtual = [];
  for (let i = 0; i < loads; ++i) {
    const {page} = await web.openPage(browser.browser, server.origin, machine + '&virtual=1');
    await web.waitForState(page, 'ready');
    first.push(await page.evaluate(() => veltdemo.firstPictureMs));
    await page.click('#play');
    await web.waitForState(page, 'ended');
    virtual.push(await page.evaluate(() => veltdemo.endedMs - veltdemo.playMs));
    await page.close();
  }
  console.log(`first picture after navigation: median ${median(first).toFixed(1)} ms of ${loads} loads ` +
      `(${Math.min(...first).toFixed(1)} to ${Math.max(...first).toFixed(1)}; target 150 ms)`);
  console.log(`whole tour in virtual time: median ${(median(virtual) / 1000).toFixed(3)} s of ${loads} runs ` +
      `(${(Math.min(...virtual) / 1000).toFixed(3)} to ${(Math.max(...virtual) / 1000).toFixed(3)}; target 0.3 s)`);

  // Speed 1.  The pause at 10.085 s (5 s, the keys' window) is measured from
  // 10.6 s to 15.1 s: the CPU time of the page's main thread (the renderer's
  // first thread, from the kernel's schedstat, so a busy machine does not count),
  // and the main thread's task time as Chromium counts it (wall time of tasks).
  const {page} = await web.openPage(browser.browser, server.origin, machine + '&trace=1');
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const taskSeconds = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const system = await browser.browser.target().createCDPSession();
  const renderers = (await system.send('SystemInfo.getProcessInfo')).processInfo
      .filter((p) => p.type === 'renderer').map((p) => p.id);
  const onCpuNs = () => renderers.map((pid) => {
    try {
      return Number(fs.readFileSync(`/proc/${pid}/task/${pid}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      return 0;
    }
  });
  await web.waitForState(page, 'ready');
  const pauseStart = page.evaluate(() => veltdemo.holdAt(10.6));
  await page.click('#play');
  await pauseStart;
  const releasedMs = await page.evaluate(() => {
    veltdemo.release();
    return performance.now();
  });
  const busy0 = await taskSeconds(), cpu0 = onCpuNs(), wall0 = Date.now();
  await new Promise((resolve) => setTimeout(resolve, 4500));
  const cpu1 = onCpuNs();
  const busy = (await taskSeconds()) - busy0, wall = (Date.now() - wall0) / 1000;
  const cpu = Math.max(...cpu1.map((n, i) => n - cpu0[i])) / 1e9;
  console.log(`main thread while a pause waits: ${((100 * cpu) / wall).toFixed(2)} % of a core of CPU time ` +
      `(${(cpu * 1000).toFixed(1)} ms in ${wall.toFixed(1)} s; target 1 %); its tasks' wall time ` +
      `${((100 * busy) / wall).toFixed(2)} %`);
  if (full) {
    // From the hold at 10.6 s to the end, machine time against the wall.
    await web.waitForState(page, 'ended', 900_000);
    const endedMs = await page.evaluate(() => veltdemo.endedMs);
    const machineEnd = JSON.parse(await page.evaluate(() => veltdemo.traces.at(-1).at(-1))).t;
    const machineSpan = machineEnd - 10.6, wallSpan = (endedMs - releasedMs) / 1000;
    console.log(`whole tour at speed 1: ${machineSpan.toFixed(3)} s of machine time in ${wallSpan.toFixed(3)} s ` +
        `of wall time, ${((100 * (wallSpan - machineSpan)) / machineSpan).toFixed(3)} % apart (target 0.5 %)`);
  }
} finally {
  await browser.close();
  server.close();
}
