// What the page's tests and benchmark share: a static file server on
// 127.0.0.1, and how Debian's Chromium is started headless.
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".png": "image/png", ".wasm": "application/wasm",
};

// Serves the folder `root` on 127.0.0.1, on a port of the system's choice,
// with the content types of TYPES, or of `types` where it names the
// extension; resolves with the server, whose `url` is the site's address.
function serve(folder, types = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(root, path.normalize(wanted === "/" ? "/index.html" : wanted));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const extension = path.extname(file);
      response.writeHead(200, { "Content-Type": types[extension] ?? TYPES[extension] ?? "application/octet-stream" });
      response.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

// Launch options for Debian's Chromium, headless, with nothing reaching for
// the network; as root it runs only without its sandbox.
function launchOptions() {
  return {
    executablePath: process.env.DLIST_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: [
      "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
    ],
  };
}

module.exports = { serve, launchOptions };
