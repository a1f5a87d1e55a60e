// A static file server for the page's folder on 127.0.0.1, for scripts/web and
// the page's tests: only files inside the folder, with the types browsers want
// (application/wasm for the program).
//   node serve.mjs FOLDER [PORT]   (port 0: any free port)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.win': 'application/octet-stream',
  '.png': 'image/png',
};

// Serves `folder`; `onRequest(pathname)` hears of every request.
export function serveFolder(folder, port, onRequest = () => {}) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    onRequest(pathname);
    const file = path.join(root, path.normalize(pathname === '/' ? '/index.html' : pathname));
    let stat = null;
    try {
      stat = file.startsWith(root + path.sep) ? fs.statSync(file) : null;
    } catch {
      stat = null;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
    } else if (!stat || !stat.isFile()) {
      res.writeHead(404).end();
    } else {
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size, 'Cache-Control': 'no-cache'});
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const [folder, port = '8000'] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node serve.mjs FOLDER [PORT]  (FOLDER holds index.html)');
    process.exit(2);
  }
  const server = await serveFolder(folder, Number(port));
  console.log(`Serving ${path.resolve(folder)}: open http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
