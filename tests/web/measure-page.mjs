// Measures the web page in the system's Chromium, as a visitor's machine would feel it:
//   - the CPU time of the page's renderer process (and of the browser's GPU process,
//     which composites what the renderer uploads) while the eruption runs with the fire
//     and the smoke on, and while the first question waits, at a 1920 x 1080 viewport;
//   - the time from the start of the navigation to the first picture on a slow link
//     (1.6 Mbit/s both ways, 150 ms latency, through the browser's own throttling), with
//     an empty cache each time.
//
//   node measure-page.mjs --site DIR [--seconds N] [--loads N]
import { readFileSync, readdirSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";
import { chromium } from "playwright-core";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

function options() {
  const args = process.argv.slice(2);
  const result = { seconds: "20", loads: "3" };
  for (let i = 0; i < args.length; i += 2) result[args[i].replace(/^--/, "")] = args[i + 1];
  if (!result.site) throw new Error("usage: --site DIR [--seconds N] [--loads N]");
  return { site: normalize(result.site), seconds: Number(result.seconds), loads: Number(result.loads) };
}

function serve(site) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(site, path === "/" ? "index.html" : path);
    try {
      const body = readFileSync(file);
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// User and system CPU seconds of every process of the browser whose command line holds
// `type` (renderer, gpu-process), children of `browserPid` or deeper.
const TICKS = 100;
function cpuSeconds(type) {
  let total = 0;
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const command = readFileSync(`/proc/${entry}/cmdline`, "utf8");
      if (!command.includes("chrom") || !command.includes(`--type=${type}`)) continue;
      if (type === "renderer" && command.includes("--extension-process")) continue;
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      total += (Number(fields[11]) + Number(fields[12])) / TICKS;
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

async function measureCpu(browser, base, seconds) {
  const page = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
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
  const cyclesBefore = await page.evaluate(() => window.ugnikalnisCycles);
  const erupting = await cpuOver(page, seconds);
  const cycles = (await page.evaluate(() => window.ugnikalnisCycles)) - cyclesBefore;
  await page.close();
  console.log(`waiting at the first question: renderer ${waiting.renderer.toFixed(2)} % of a core, ` +
    `GPU process ${waiting.gpu.toFixed(2)} %`);
  console.log(`eruption with fire and smoke, ${seconds} s: renderer ${erupting.renderer.toFixed(2)} % of a core, ` +
    `GPU process ${erupting.gpu.toFixed(2)} %, ${(cycles / seconds).toFixed(1)} cycles/s`);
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
    await measureCpu(browser, base, settings.seconds);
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
