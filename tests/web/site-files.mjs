// What the test servers of the page share: where a request's path lies in the built site
// (never outside it) and the type each of its files is served as.
import { extname, join, normalize } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// The request's path, decoded and normalised.
export const requestPath = (request) => normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));

// The site's file for `path`, or null for one outside the site.
export function siteFile(site, path) {
  const file = join(site, path === "/" ? "index.html" : path);
  return file.startsWith(site) ? file : null;
}

export const contentType = (file) => TYPES[extname(file)] || "application/octet-stream";
