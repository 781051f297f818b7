// Keeps the page, its program and its icons for use offline. Every file comes from the
// cache of this version of the site; a new site brings a new version of this file (its
// stamp is the digest of the site's files), which the browser installs beside the old
// one and which then replaces the old cache and takes over the open pages. The new
// cache is filled from the server itself, past the browser's HTTP cache: a server that
// lets browsers keep files for a while would otherwise fill it with the old site.
//
// A new version is kept only when every file is the one it was built with: a server
// that answers 200 with damaged or mismatched files (a half-finished upload, a file
// from another build) makes the installation fail, and the copy that works stays.
const VERSION = "@SITE_VERSION@";
const CACHE = `ugnikalnis-${VERSION}`;
// Each file and the SHA-256 digest (hex) the site's build wrote for it; "./" is the
// page under the folder's own address.
const FILES = {
  "./": "@index.html@",
  "index.html": "@index.html@",
  "page.css": "@page.css@",
  "page.mjs": "@page.mjs@",
  "fit.mjs": "@fit.mjs@",
  "ugnikalnis.js": "@ugnikalnis.js@",
  "ugnikalnis.wasm": "@ugnikalnis.wasm@",
  "manifest.webmanifest": "@manifest.webmanifest@",
  "icons/ugnikalnis-16.png": "@icons/ugnikalnis-16.png@",
  "icons/ugnikalnis-32.png": "@icons/ugnikalnis-32.png@",
  "icons/ugnikalnis-48.png": "@icons/ugnikalnis-48.png@",
  "icons/ugnikalnis-64.png": "@icons/ugnikalnis-64.png@",
  "icons/ugnikalnis-128.png": "@icons/ugnikalnis-128.png@",
  "icons/ugnikalnis-256.png": "@icons/ugnikalnis-256.png@",
};

const hex = (buffer) => Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, "0")).join("");

// The file from the server, as a response to keep, once it is known to be sound.
async function soundFile(file, digest) {
  const response = await fetch(new Request(file, { cache: "reload" }));
  if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
  const bytes = await response.arrayBuffer();
  const found = hex(await crypto.subtle.digest("SHA-256", bytes));
  if (found !== digest) throw new Error(`${file}: its digest ${found} is not the build's ${digest}`);
  // The digest names the build's own file; the program is also checked as the page will
  // use it, so that a build made from a damaged one is not kept either.
  if (file.endsWith(".wasm") && !WebAssembly.validate(bytes)) throw new Error(`${file}: not a valid program`);
  // The bytes kept are the file itself, whatever encoding carried them.
  const headers = new Headers(response.headers);
  headers.delete("Content-Encoding");
  headers.delete("Content-Length");
  return new Response(bytes, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    // Every file is fetched and checked before any is kept: nothing half-made is left.
    const files = Object.entries(FILES);
    const responses = await Promise.all(files.map(([file, digest]) => soundFile(file, digest)));
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(files.map(([file], i) => cache.put(file, responses[i])));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith("ugnikalnis-") && name !== CACHE)
          .map((name) => caches.delete(name)),
      ))
      .then(() => self.clients.claim()),
  );
});

// The page's own query (?clock=) selects nothing in the cache: the page is one file. A
// cache the page has dropped as broken is not made again here: its files then come from
// the server.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.match(request, { cacheName: CACHE, ignoreSearch: true })
      .then((cached) => cached || fetch(request)),
  );
});
