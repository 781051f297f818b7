// Measures the web page in the system's Chromium, as a visitor's machine would feel it:
//   - the CPU time of the page's renderer process (and of the browser's GPU process,
//     which composites what the renderer uploads) while the eruption runs with the fire
//     and the smoke on, and while the first question waits, at a 1920 x 1080 viewport;
//   - the time from the start of the navigation to the first picture on a slow link
//     (1.6 Mbit/s both ways, 150 ms latency, through the browser's own throttling), with
//     an empty cache each time.
//
//   node measure-page.mjs --site DIR [--seconds N] [--loads N] [--viewport WxH]
import { readFileSync, readdirSync } from "node:fs";
import { createServer } from "node:http";
import { normalize } from "node:path";
import { chromium } from "playwright-core";

import { contentType, requestPath, siteFile } from "./site-files.mjs";

function options() {
  const args = process.argv.slice(2);
  const result = { seconds: "20", loads: "3", viewport: "1920x1080" };
  for (let i = 0; i < args.length; i += 2) result[args[i].replace(/^--/, "")] = args[i + 1];
  if (!result.site) throw new Error("usage: --site DIR [--seconds N] [--loads N]");
  const [width, height] = result.viewport.split("x").map(Number);
  return { site: normalize(result.site), seconds: Number(result.seconds), loads: Number(result.loads), viewport: { width, height } };
}

// The browser's own cost of showing a canvas that changes 30 times a second, whatever
// the page: one 20 x 20 square put anew each time through a desynchronized context, as
// the page shows its picture, at the size it shows it at this viewport. What the page
// takes above this is the page's doing.
const FLOOR_PAGE = `<!DOCTYPE html><html><body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480" style="width:1280px;height:960px;image-rendering:pixelated"></canvas>
<script src="floor.js"></script></body></html>`;
const FLOOR_SCRIPT = `const context = document.getElementById("screen").getContext("2d", { desynchronized: true });
const square = new ImageData(20, 20);
let cycle = 0;
window.ugnikalnisState = "eruption";
window.ugnikalnisSleptSeconds = 0;
(function tick() {
  square.data.fill(cycle % 2 ? 255 : 0);
  context.putImageData(square, 100, 100);
  window.ugnikalnisCycles = ++cycle;
  window.ugnikalnisSleptSeconds = performance.now() / 1000;
  setTimeout(tick, 33);
})();`;

function serve(site) {
  const server = createServer((request, response) => {
    const path = requestPath(request);
    if (path === "/floor/" || path === "/floor/floor.js") {
      response.writeHead(200, { "Content-Type": path.endsWith(".js") ? "text/javascript" : "text/html" });
      response.end(path.endsWith(".js") ? FLOOR_SCRIPT : FLOOR_PAGE);
      return;
    }
    const file = siteFile(site, path);
    try {
      if (!file) throw new Error("outside the site");
      const body = readFileSync(file);
      response.writeHead(200, { "Content-Type": contentType(file) });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// User and system CPU seconds of this browser's processes whose command line holds
// `type` (renderer, gpu-process): descendants of this script's own process, so that
// other browsers on the machine do not count.
const TICKS = 100;
function cpuSeconds(type) {
  const processes = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      processes.set(Number(entry), { parent: Number(fields[1]), seconds: (Number(fields[11]) + Number(fields[12])) / TICKS });
    } catch {
      // the process ended meanwhile
    }
  }
  const ours = (pid) => {
    for (let at = pid, depth = 0; at > 1 && depth < 10; at = processes.get(at)?.parent ?? 0, ++depth) {
      if (at === process.pid) return true;
    }
    return false;
  };
  let total = 0;
  for (const [pid, { seconds }] of processes) {
    if (!ours(pid)) continue;
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (command.includes(`--type=${type}`) && !command.includes("--extension-process")) total += seconds;
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}

async function cpuOver(page, seconds) {
  const start = [cpuSeconds("renderer"), cpuSeconds("gpu-process"), Date.now()];
  await page.waitForTimeout(seconds * 1000);
  const end = [cpuSeconds("renderer"), cpuSeconds("gpu-process"), Date.now()];
  const wall = (end[2] - start[2]) / 1000;
  return { renderer: (100 * (end[0] - start[0])) / wall, gpu: (100 * (end[1] - start[1])) / wall };
}

async function measureCpu(browser, base, seconds, viewport) {
  const page = await browser.newPage({ viewport });
  await page.goto(`${base}/?clock=3725.25`);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  await page.waitForTimeout(2000);
  const waiting = await cpuOver(page, Math.min(seconds, 10));
  await page.keyboard.press("n");
  await page.keyboard.press("t");
  await page.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 60000 });
  await page.keyboard.press("z");
  await page.keyboard.press("x");
  await page.waitForTimeout(3000);  // the smoke column builds up
  const program = () => page.evaluate(() => [window.ugnikalnisCycles, window.ugnikalnisSleptSeconds, performance.now() / 1000]);
  const before = await program();
  const erupting = await cpuOver(page, seconds);
  const shownAt = await page.evaluate(() => { const c = document.getElementById("screen"); return `${c.width}x${c.height} shown at ${c.style.width} x ${c.style.height}`; });
  const after = await program();
  const cycles = after[0] - before[0];
  // What the program itself spent (the time it did not sleep), within the renderer's.
  const programShare = 100 * (1 - (after[1] - before[1]) / (after[2] - before[2]));
  await page.close();
  console.log(`waiting at the first question: renderer ${waiting.renderer.toFixed(2)} % of a core, ` +
    `GPU process ${waiting.gpu.toFixed(2)} %`);
  console.log(`viewport ${viewport.width}x${viewport.height}: canvas ${shownAt}`);
  console.log(`eruption with fire and smoke, ${seconds} s: renderer ${erupting.renderer.toFixed(2)} % of a core, ` +
    `GPU process ${erupting.gpu.toFixed(2)} %, ${(cycles / seconds).toFixed(1)} cycles/s ` +
    `(the program's own work ${programShare.toFixed(2)} % of the time)`);
}

// The first picture is the first question: the moment the page's state becomes
// "questions" (the program has started and shows its first screen).
async function firstPicture(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  await context.addInitScript(() => {
    let current;
    Object.defineProperty(window, "ugnikalnisState", {
      configurable: true,
      get: () => current,
      set: (value) => {
        current = value;
        if (value === "questions" && window.firstPictureAt === undefined) window.firstPictureAt = performance.now();
      },
    });
  });
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send("Network.enable");
  await session.send("Network.setCacheDisabled", { cacheDisabled: true });
  await session.send("Network.emulateNetworkConditions", {
    offline: false,
    latency: 150,
    downloadThroughput: 1.6e6 / 8,
    uploadThroughput: 1.6e6 / 8,
  });
  await page.goto(`${base}/?clock=3725.25`, { waitUntil: "commit" });
  await page.waitForFunction(() => window.firstPictureAt !== undefined, null, { timeout: 60000, polling: 50 });
  const seconds = await page.evaluate(() => window.firstPictureAt / 1000);
  await context.close();
  return seconds;
}

async function main() {
  const settings = options();
  const server = await serve(settings.site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  try {
    await measureCpu(browser, base, settings.seconds, settings.viewport);
    const floor = await browser.newPage({ viewport: settings.viewport });
    await floor.goto(`${base}/floor/`);
    await floor.waitForTimeout(2000);
    const floorCpu = await cpuOver(floor, settings.seconds);
    await floor.close();
    console.log(`the browser's floor (a canvas shown at 1280 x 960, 400 pixels put anew 30 times a second): ` +
      `renderer ${floorCpu.renderer.toFixed(2)} % of a core, GPU process ${floorCpu.gpu.toFixed(2)} %`);
    const times = [];
    for (let i = 0; i < settings.loads; ++i) times.push(await firstPicture(browser, base));
    times.sort((a, b) => a - b);
    console.log(`first picture at 1.6 Mbit/s, 150 ms latency: median ${times[Math.floor(times.length / 2)].toFixed(2)} s ` +
      `(${times.map((t) => t.toFixed(2)).join(", ")})`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
