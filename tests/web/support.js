// What the page's tests share: the built site served on 127.0.0.1, Debian's
// Chromium started headless with a fresh profile, the native headless runner for
// the reference, and a PNG reader for its snapshots.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import {serveFolder} from '../../src/host/web/serve.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const source = path.resolve(here, '../..');
export const site = process.env.VELT_SITE || path.join(source, 'build-web/site');
export const veltdemo = process.env.VELT_NATIVE || path.join(source, 'build/veltdemo');
const chromium = process.env.VELT_CHROMIUM || '/usr/bin/chromium';

// Serves the site; `requests` lists every path asked for.
export async function serveSite() {
  const requests = [];
  const server = await serveFolder(site, 0, (pathname) => requests.push(pathname));
  return {origin: `http://127.0.0.1:${server.address().port}`, requests, close: () => server.close()};
}

export async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'veltdemo-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // A whole tour at speed 1 is one long wait for the page.
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, protocolTimeout: 1_000_000});
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// Opens the page with `query`; every request the page makes is kept.
export async function openPage(browser, origin, query) {
  const page = await browser.newPage();
  const requested = [];
  page.on('request', (request) => requested.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(`${origin}/index.html${query}`, {waitUntil: 'load'});
  return {page, requested, errors};
}

export async function waitForState(page, state, timeout = 60000) {
  await page.waitForFunction((s) => window.veltdemo && window.veltdemo.state === s, {timeout, polling: 20}, state);
}

// A run of the native headless runner: its trace lines and its snapshots at
// `snapAt` seconds (RGBA), for the same machine as the page's.
export function headlessRun(args, snapAt = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'veltdemo-dos-'));
  const trace = path.join(dir, 'trace.jsonl');
  const snaps = snapAt.flatMap((t, i) => ['--snap-at', `${t}=${path.join(dir, `snap${i}.png`)}`]);
  execFileSync(veltdemo, ['--headless', '--dir', dir, '--trace', trace, ...snaps, ...args],
      {stdio: ['ignore', 'ignore', 'pipe']});
  const run = {
    trace: fs.readFileSync(trace, 'utf8').trimEnd().split('\n'),
    snapshots: snapAt.map((t, i) => readPng(fs.readFileSync(path.join(dir, `snap${i}.png`)))),
  };
  fs.rmSync(dir, {recursive: true, force: true});
  return run;
}

// A non-interlaced PNG (the snapshots are 4-bit palette pictures), as RGBA.
export function readPng(bytes) {
  let offset = 8;
  let width = 0, height = 0, depth = 0, colourType = 0, palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colourType = body[9];
      if (body[12] !== 0) throw new Error('interlaced PNGs are not read here');
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const channels = {0: 1, 2: 3, 3: 1, 6: 4}[colourType];
  if (!channels || (colourType !== 3 && depth !== 8)) throw new Error(`PNG type ${colourType}/${depth} not read here`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = Math.ceil((width * channels * depth) / 8);
  const step = Math.max(1, (channels * depth) / 8);  // the filters' byte distance
  const lines = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= step ? lines[y * stride + x - step] : 0;
      const b = y > 0 ? lines[(y - 1) * stride + x] : 0;
      const c = x >= step && y > 0 ? lines[(y - 1) * stride + x - step] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      lines[y * stride + x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      if (colourType === 3) {
        const bit = x * depth;
        const index = (lines[y * stride + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        palette.copy(rgba, o, index * 3, index * 3 + 3);
        rgba[o + 3] = 255;
      } else {
        const i = y * stride + x * channels;
        for (let k = 0; k < 3; ++k) rgba[o + k] = lines[i + (channels >= 3 ? k : 0)];
        rgba[o + 3] = channels === 4 ? lines[i + 3] : 255;
      }
    }
  }
  return {width, height, rgba};
}

// Where screenshots of the page go when VELT_WEB_SHOTS names a directory.
export async function screenshot(page, name) {
  const dir = process.env.VELT_WEB_SHOTS;
  if (!dir) return;
  fs.mkdirSync(dir, {recursive: true});
  await page.screenshot({path: path.join(dir, `${name}.png`)});
}

// The canvas's 640 x 350 picture, as RGBA.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// A trace without the host's start line, which names the host.
export function withoutStart(lines) {
  return lines.filter((line) => !line.includes('"ev":"start"'));
}

