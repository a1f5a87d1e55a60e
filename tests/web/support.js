// What the page's tests share: the built site served on 127.0.0.1, Debian's
// Chromium started headless with a fresh profile, the native headless runner for
// the reference, and a PNG reader for its snapshots.
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const here = path.dirname(new URL(import.meta.url).pathname);
const source = path.resolve(here, '../..');
export const site = process.env.VELT_SITE || path.join(source, 'build-web/site');
export const veltdemo = process.env.VELT_NATIVE || path.join(source, 'build/veltdemo');
const chromium = process.env.VELT_CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.win': 'application/octet-stream', '.png': 'image/png',
};

// Serves the site; `requests` lists every path asked for.
export async function serveSite() {
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const file = path.join(site, path.normalize(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {origin: `http://127.0.0.1:${server.address().port}`, requests, close: () => server.close()};
}

export async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'veltdemo-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    // Sound without a sound card, and no wait for a gesture the test gives anyway.
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, ignoreDefaultArgs: false});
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

// The native headless runner's trace for the same machine, as lines.
export function headlessTrace(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'veltdemo-dos-'));
  const trace = path.join(dir, 'trace.jsonl');
  execFileSync(veltdemo, ['--headless', '--dir', dir, '--trace', trace, ...args], {stdio: ['ignore', 'ignore', 'pipe']});
  const lines = fs.readFileSync(trace, 'utf8').trimEnd().split('\n');
  fs.rmSync(dir, {recursive: true, force: true});
  return lines;
}

// The headless runner's snapshot at `seconds`, as RGBA.
export function headlessSnapshot(seconds, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'veltdemo-dos-'));
  const file = path.join(dir, 'snap.png');
  execFileSync(veltdemo, ['--headless', '--dir', dir, '--snap-at', `${seconds}=${file}`, ...args],
      {stdio: ['ignore', 'ignore', 'pipe']});
  const image = readPng(fs.readFileSync(file));
  fs.rmSync(dir, {recursive: true, force: true});
  return image;
}

// An 8-bit RGB or RGBA PNG without interlacing (what the snapshots are), as RGBA.
export function readPng(bytes) {
  let offset = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      colourType = body[9];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const channels = {2: 3, 6: 4}[colourType];
  if (!channels) throw new Error(`PNG colour type ${colourType} not read here`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = pixels[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? pixels[i * channels + 3] : 255;
  }
  return {width, height, rgba};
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

export {spawn};
