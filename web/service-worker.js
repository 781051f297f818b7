// Keeps the page, its program and its icons for use offline. Every file comes from the
// cache of this version of the site; a new site brings a new version of this file (its
// stamp is the digest of the site's files), which the browser installs beside the old
// one and which then replaces the old cache and takes over the open pages. The new
// cache is filled from the server itself, past the browser's HTTP cache: a server that
// lets browsers keep files for a while would otherwise fill it with the old site.
const VERSION = "@SITE_VERSION@";
const CACHE = `ugnikalnis-${VERSION}`;
const FILES = [
  "./",
  "index.html",
  "page.css",
  "page.mjs",
  "fit.mjs",
  "ugnikalnis.js",
  "ugnikalnis.wasm",
  "manifest.webmanifest",
  "icons/ugnikalnis-16.png",
  "icons/ugnikalnis-32.png",
  "icons/ugnikalnis-48.png",
  "icons/ugnikalnis-64.png",
  "icons/ugnikalnis-128.png",
  "icons/ugnikalnis-256.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
  );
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

// The page's own query (?clock=) selects nothing in the cache: the page is one file.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)),
  );
});
