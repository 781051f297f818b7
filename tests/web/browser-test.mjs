// Drives the web page in the system's Chromium and checks it against the headless runner:
// after the painting the canvas must equal the runner's screen for the same clock reading
// and answers, pixel for pixel; then z (fire palette or not), and Esc (the ended page).
//
//   node browser-test.mjs --site DIR --runner PATH [--screenshots DIR] [--measure SECONDS]
//                         [--clocks S1,S2,...]   (more readings, answered n t, for a sweep)
import { execFileSync } from "node:child_process";
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { delimiter, extname, join, normalize } from "node:path";
import { chromium } from "playwright-core";

const WIDTH = 640;
const HEIGHT = 480;

// The fire set differs from the calm one in attributes 2, 3 and 4 only (six-bit values).
const CALM = { 2: [20, 15, 20], 3: [20, 30, 25], 4: [25, 25, 23] };
const FIRE = { 2: [30, 25, 25], 3: [30, 40, 35], 4: [35, 35, 23] };

// Two readings and two sets of answers: the second softens the moon and lets z work.
// The first ends with Esc, the second through the credit screen and one more key.
const CASES = [
  { clock: "45000.5", keys: ["t", "n"], fireWorks: false, credit: false },
  { clock: "3725.25", keys: ["n", "t"], fireWorks: true, credit: true },
];

function options() {
  const args = process.argv.slice(2);
  const result = { measure: 0 };
  for (let i = 0; i < args.length; i += 2) result[args[i].replace(/^--/, "")] = args[i + 1];
  if (!result.site || !result.runner) throw new Error("usage: --site DIR --runner PATH");
  result.measure = Number(result.measure || 0);
  return result;
}

function onPath(name) {
  for (const folder of (process.env.PATH || "").split(delimiter)) {
    const candidate = join(folder, name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error(`${name} is not on PATH`);
}

const eightBit = (v) => Math.floor((v * 255 + 31) / 63);

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

function serve(site) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(site, path === "/" ? "index.html" : path);
    if (!file.startsWith(site)) {
      response.writeHead(403).end();
      return;
    }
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

function runnerDump(runner, clock, keys, folder) {
  const dump = join(folder, `dump-${clock}.bin`);
  execFileSync(runner, ["--clock", clock, "--keys", keys.join(" "), "--cycles", "0", "--dump", dump]);
  const bytes = readFileSync(dump);
  if (bytes.length !== WIDTH * HEIGHT + 48) throw new Error(`dump ${dump} has ${bytes.length} bytes`);
  return { attributes: bytes.subarray(0, WIDTH * HEIGHT), palette: bytes.subarray(WIDTH * HEIGHT) };
}

// The first pixel where the canvas differs from the runner's screen, and how many differ.
function compareWithDump(rgba, dump) {
  let first = null;
  let count = 0;
  for (let i = 0; i < WIDTH * HEIGHT; ++i) {
    const attribute = dump.attributes[i];
    const expected = [0, 1, 2].map((c) => eightBit(dump.palette[attribute * 3 + c]));
    const actual = [rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]];
    if (expected.some((v, c) => v !== actual[c])) {
      ++count;
      if (!first) first = { x: i % WIDTH, y: Math.floor(i / WIDTH), attribute, expected, actual };
    }
  }
  return { first, count };
}

// Of the pixels that held `attribute` when the eruption began, the share now shown in
// `colour` (the eruption repaints only a few of them near the crater).
function shareInColour(rgba, dump, attribute, colour) {
  const expected = colour.map(eightBit);
  let total = 0;
  let matching = 0;
  for (let i = 0; i < WIDTH * HEIGHT; ++i) {
    if (dump.attributes[i] !== attribute) continue;
    ++total;
    if (expected.every((v, c) => rgba[i * 4 + c] === v)) ++matching;
  }
  return total === 0 ? 0 : matching / total;
}

// RGBA bytes of the canvas now, or of the copy the page kept as the eruption began. They
// cross from the page as base64: a plain array of a million numbers is slow to pass.
async function pagePixels(page, which) {
  const text = await page.evaluate((source) => {
    const image =
      source === "eruption-ready"
        ? window.ugnikalnisEruptionReady
        : document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480);
    let binary = "";
    for (let i = 0; i < image.data.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, image.data.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  }, which);
  return Buffer.from(text, "base64");
}

const state = (page) => page.evaluate(() => window.ugnikalnisState);
const cycles = (page) => page.evaluate(() => window.ugnikalnisCycles);

async function waitForCycles(page, more) {
  const start = await cycles(page);
  await page.waitForFunction((target) => window.ugnikalnisCycles >= target, start + more, { timeout: 20000 });
}

async function runCase(browser, base, dump, testCase, settings, failures) {
  const label = `clock ${testCase.clock}, answers ${testCase.keys.join(" ")}`;
  const page = await browser.newPage({ viewport: { width: 1300, height: 1040 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`${base}/?clock=${testCase.clock}`);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== "screen") failures.push(`${label}: the canvas does not have the focus (${focused})`);
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const box = canvas.getBoundingClientRect();
    return { width: box.width, height: box.height, rendering: getComputedStyle(canvas).imageRendering };
  });
  if (shown.width !== 1280 || shown.height !== 960 || shown.rendering !== "pixelated") {
    failures.push(`${label}: the canvas should show at twice its size, pixelated: ${JSON.stringify(shown)}`);
  }

  for (const key of testCase.keys) await page.keyboard.press(key);
  const answered = Date.now();
  if (settings.screenshots) {
    await page.waitForFunction(() => window.ugnikalnisState === "painting", null, { timeout: 20000 });
    await page.waitForTimeout(2500);
    await page.screenshot({ path: join(settings.screenshots, `painting-${testCase.clock}.png`) });
  }
  await page.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 60000 });
  const paintingSeconds = (Date.now() - answered) / 1000;

  const ready = await pagePixels(page, "eruption-ready");
  const difference = compareWithDump(ready, dump);
  if (difference.count > 0) {
    const f = difference.first;
    failures.push(
      `${label}: ${difference.count} pixels differ from the runner; first at (${f.x}, ${f.y}), ` +
        `attribute ${f.attribute}: expected rgb ${f.expected}, canvas ${f.actual}`,
    );
  }

  if (settings.measure > 0) {
    const sample = () =>
      page.evaluate(() => [window.ugnikalnisCycles, window.ugnikalnisSleptSeconds, performance.now() / 1000]);
    const before = await sample();
    await page.waitForTimeout(settings.measure * 1000);
    const after = await sample();
    const seconds = after[2] - before[2];
    const rate = (after[0] - before[0]) / seconds;
    const busy = 1 - (after[1] - before[1]) / seconds;
    console.log(
      `${label}: painting ${paintingSeconds.toFixed(2)} s, eruption ${rate.toFixed(2)} cycles/s, ` +
        `busy ${(busy * 100).toFixed(1)} % of the time (about ${(rate / busy).toFixed(0)} cycles/s unpaced)`,
    );
  } else {
    console.log(`${label}: painting ${paintingSeconds.toFixed(2)} s`);
  }

  await page.keyboard.press("z");
  await waitForCycles(page, 3);
  const afterZ = await pagePixels(page, "canvas");
  const palette = testCase.fireWorks ? FIRE : CALM;
  for (const attribute of [2, 3, 4]) {
    const share = shareInColour(afterZ, dump, attribute, palette[attribute]);
    if (share < 0.95) {
      failures.push(
        `${label}: after z only ${(share * 100).toFixed(1)} % of attribute ${attribute} ` +
          `shows the ${testCase.fireWorks ? "fire" : "calm"} colour ${palette[attribute]}`,
      );
    }
  }
  if (settings.screenshots) {
    await page.screenshot({ path: join(settings.screenshots, `eruption-${testCase.clock}.png`) });
  }

  if (testCase.credit) {
    await page.keyboard.press("?");
    await page.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 2000 });
    await page.waitForTimeout(500);
    const credit = await pagePixels(page, "canvas");
    const lit = credit.subarray(WIDTH * 16 * 4).some((v, i) => i % 4 !== 3 && v !== 0);
    if (lit) failures.push(`${label}: after ? the picture below the first text row is not cleared`);
    if ((await state(page)) !== "eruption") failures.push(`${label}: ? ended the program without a key`);
  }
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => window.ugnikalnisState === "ended", null, { timeout: 10000 });
  const ended = await page.evaluate(() => ({
    canvasShown: document.getElementById("screen").offsetParent !== null,
    text: document.getElementById("ended").innerText,
    textShown: document.getElementById("ended").offsetParent !== null,
  }));
  if (settings.screenshots) {
    await page.screenshot({ path: join(settings.screenshots, `ended-${testCase.clock}.png`) });
  }
  if (ended.canvasShown || !ended.textShown || ended.text !== "Programa baigta") {
    failures.push(`${label}: the ended page is wrong: ${JSON.stringify(ended)}`);
  }
  if (errors.length > 0) failures.push(`${label}: page errors: ${errors.join("; ")}`);
  await page.close();
}

// Any key during the painting ends the program at the next poll.
async function endsDuringPainting(browser, base, failures) {
  const page = await browser.newPage();
  await page.goto(`${base}/?clock=45000.5`);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  await page.keyboard.press("t");
  await page.keyboard.press("t");
  await page.waitForFunction(() => window.ugnikalnisState === "painting", null, { timeout: 10000 });
  await page.waitForTimeout(500);
  await page.keyboard.press("q");
  try {
    await page.waitForFunction(() => window.ugnikalnisState === "ended", null, { timeout: 5000 });
  } catch {
    failures.push(`a key during the painting did not end the program (${await state(page)})`);
  }
  await page.close();
}

async function main() {
  const settings = options();
  const site = normalize(settings.site);
  const folder = mkdtempSync(join(tmpdir(), "ugnikalnis-web-"));
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: onPath("chromium"),
    headless: true,
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  const failures = [];
  try {
    for (const testCase of CASES) {
      const dump = runnerDump(settings.runner, testCase.clock, testCase.keys, folder);
      await runCase(browser, base, dump, testCase, settings, failures);
    }
    for (const clock of settings.clocks ? settings.clocks.split(",") : []) {
      const testCase = { clock, keys: ["n", "t"], fireWorks: true, credit: false };
      await runCase(browser, base, runnerDump(settings.runner, clock, testCase.keys, folder), testCase, settings, failures);
    }
    await endsDuringPainting(browser, base, failures);
  } finally {
    await browser.close();
    server.close();
    rmSync(folder, { recursive: true, force: true });
  }
  if (failures.length > 0) {
    for (const failure of failures) console.error(`FAIL ${failure}`);
    process.exit(1);
  }
  console.log("the page matches the runner");
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
