// Drives the web page in the system's Chromium and checks it against the headless runner:
// after the painting the canvas must equal the runner's screen for the same clock reading
// and answers, pixel for pixel; then z (fire palette or not), and Esc (the ended page).
// Around that: the words a screen reader hears and axe-core's verdict in every phase, the
// keyboard (Tab, buttons, held keys, other alphabets), a mouse alone, a ?clock= the page
// cannot use, a shared link and a saved picture, a failed load, a new site reaching a
// returning visitor and a broken one leaving its working copy alone.
//
//   node browser-test.mjs --site DIR --runner PATH [--screenshots DIR] [--measure SECONDS]
//                         [--clocks S1,S2,...]   (more readings, answered n t, for a sweep)
//                         [--only GROUP,...]     (some of: cases phones desktop mouse clock keys share
//                                                 failures updates)
import { execFileSync, spawn } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import { accessSync, constants, cpSync, mkdtempSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { delimiter, join, normalize } from "node:path";
import { inflateSync } from "node:zlib";
import { chromium } from "playwright-core";

import { contentType, requestPath, siteFile } from "./site-files.mjs";

const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

const WIDTH = 640;
const HEIGHT = 480;

// The fire set differs from the calm one in attributes 2, 3 and 4 only (six-bit values).
const CALM = { 2: [20, 15, 20], 3: [20, 30, 25], 4: [25, 25, 23] };
const FIRE = { 2: [30, 25, 25], 3: [30, 40, 35], 4: [35, 35, 23] };

// Two readings and two sets of answers: the second softens the moon and lets z work.
// The first ends with Esc, the second through the credit screen and one more key.
const CASES = [
  { clock: "45000.5", keys: ["t", "n"], fireWorks: false, credit: false, hidden: true, words: true },
  { clock: "3725.25", keys: ["n", "t"], fireWorks: true, credit: true },
];

// A phone held upright and sideways; both answers n t, so that a tap on z shows the fire.
const PHONES = [
  { viewport: { width: 390, height: 844 }, clock: "3725.25", keys: ["n", "t"] },
  { viewport: { width: 844, height: 390 }, clock: "3725.25", keys: ["n", "t"] },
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

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

const eightBit = (v) => Math.floor((v * 255 + 31) / 63);

// The site over HTTP. Under /wasm-404/, /wasm-abort/ and /wasm-corrupt/ it is the same
// site with its wasm missing, cut off mid-download, or damaged. `headers` go with every
// file (a server that lets browsers keep files).
const FAULTS = ["wasm-404", "wasm-abort", "wasm-corrupt"];
function serve(site, headers = {}) {
  const server = createServer((request, response) => {
    let path = requestPath(request);
    const fault = FAULTS.find((name) => path.startsWith(`/${name}/`));
    if (fault) path = path.slice(fault.length + 1);
    const file = siteFile(site, path);
    if (!file) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = readFileSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const wasm = path === "/ugnikalnis.wasm";
    if (wasm && fault === "wasm-404") {
      response.writeHead(404).end();
      return;
    }
    if (wasm && fault === "wasm-corrupt") body = Buffer.concat([body.subarray(0, 64), Buffer.alloc(body.length - 64, 0x5a)]);
    response.writeHead(200, {
      "Content-Type": contentType(file),
      "Content-Length": body.length,
      ...headers,
    });
    if (wasm && fault === "wasm-abort") {
      response.write(body.subarray(0, body.length >> 1));
      setTimeout(() => response.destroy(), 200);
      return;
    }
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The pixels of a PNG file (8-bit RGB or RGBA, not interlaced) as RGBA bytes.
function decodePng(bytes) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString("latin1", offset + 4, offset + 8);
    const chunk = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = chunk.readUInt32BE(0);
      height = chunk.readUInt32BE(4);
      if (chunk[8] !== 8 || chunk[12] !== 0 || (chunk[9] !== 2 && chunk[9] !== 6)) throw new Error("unexpected PNG format");
      channels = chunk[9] === 2 ? 3 : 4;
    } else if (type === "IDAT") {
      data.push(chunk);
    }
    offset += length + 12;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const value = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      rows[y * stride + i] = (value + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 0xff);
  for (let i = 0; i < width * height; ++i) rows.copy(rgba, i * 4, i * channels, i * channels + 3);
  return { width, height, rgba };
}

// axe-core's violations on the page as it stands.
async function accessibilityViolations(page) {
  // Evaluated rather than added as a script: the page's content policy allows no inline one.
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.evaluate(AXE_SOURCE);
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map((violation) =>
    `${violation.id} (${violation.nodes.map((node) => node.target.join(" ")).join(", ")})`);
}

async function checkAccessibility(page, label, moment, failures) {
  const violations = await accessibilityViolations(page);
  if (violations.length > 0) failures.push(`${label}: axe-core at ${moment}: ${violations.join("; ")}`);
}

// What the live region says now, and the picture's accessible name.
const spoken = (page) => page.evaluate(() => ({
  status: document.getElementById("status").innerText,
  live: document.getElementById("status").getAttribute("aria-live"),
  name: document.getElementById("screen").getAttribute("aria-label"),
  role: document.getElementById("screen").getAttribute("role"),
}));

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

// RGBA bytes of the canvas now (as shown at one canvas pixel per pixel), of the program's
// own picture behind it, or of the copy the page kept as the eruption began. They
// cross from the page as base64: a plain array of a million numbers is slow to pass.
async function pagePixels(page, which) {
  const text = await page.evaluate((source) => {
    const image =
      source === "eruption-ready"
        ? window.ugnikalnisEruptionReady
        : source === "picture"
          ? window.Module.ugnikalnisPictureCopy()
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
  // Wide enough for the picture at twice its size with the words and keys beside it.
  const page = await browser.newPage({ viewport: { width: 1540, height: 1000 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`${base}/?clock=${testCase.clock}`);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== "screen") failures.push(`${label}: the canvas does not have the focus (${focused})`);
  if (testCase.words) {
    // The first question in words: its English meaning in the live region, and the
    // picture named for it.
    await page.waitForFunction(() => document.getElementById("status").innerText.includes("A real moon?"), null,
      { timeout: 5000 }).catch(() => {});
    const words = await spoken(page);
    if (!words.status.includes("A real moon? t = yes, n = no") || words.live !== "polite" || words.role !== "img" ||
        !/real moon/.test(words.name)) {
      failures.push(`${label}: the first question is not told in words: ${JSON.stringify(words)}`);
    }
    await checkAccessibility(page, label, "the first question", failures);
  }
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const box = canvas.getBoundingClientRect();
    return { width: box.width, height: box.height, rendering: getComputedStyle(canvas).imageRendering };
  });
  if (shown.width !== 1280 || shown.height !== 960 || shown.rendering !== "pixelated") {
    failures.push(`${label}: the canvas should show at twice its size, pixelated: ${JSON.stringify(shown)}`);
  }

  await page.keyboard.press(testCase.keys[0]);
  if (testCase.words) {
    await page.waitForFunction(() => document.getElementById("status").innerText.includes("May the colours change?"),
      null, { timeout: 5000 }).catch(() => failures.push(`${label}: the second question is not told in words`));
  }
  for (const key of testCase.keys.slice(1)) await page.keyboard.press(key);
  const answered = Date.now();
  if (settings.screenshots || testCase.words) {
    await page.waitForFunction(() => window.ugnikalnisState === "painting", null, { timeout: 20000 });
    if (testCase.words) {
      const words = await spoken(page);
      if (!words.status.includes("Painting; any key ends")) failures.push(`${label}: the painting is not told: ${words.status}`);
      await checkAccessibility(page, label, "the painting", failures);
    }
  }
  if (settings.screenshots) {
    await page.waitForTimeout(2500);
    await page.screenshot({ path: join(settings.screenshots, `painting-${testCase.clock}.png`) });
  }
  await page.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 60000 });
  if (testCase.words) await checkAccessibility(page, label, "the eruption", failures);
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

  if (testCase.hidden) await restsWhileHidden(page, label, { ...settings, testCase }, failures);

  await page.keyboard.press("z");
  await waitForCycles(page, 3);
  const afterZ = await pagePixels(page, "canvas");
  // The live region says what z did.
  const told = (await spoken(page)).status;
  const expectedNews = testCase.fireWorks ? "Fire on" : "z does nothing";
  if (!told.includes(expectedNews)) failures.push(`${label}: after z the live region says "${told}"`);
  // The longest news of the eruption still leaves the words beside the picture short.
  if (testCase.words && (await statusLines(page)) > 4) {
    failures.push(`${label}: after z the words beside the picture take ${await statusLines(page)} lines`);
  }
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
    const words = await spoken(page);
    if (!words.status.includes("Thank you for watching!") || !words.status.includes("Any key ends")) {
      failures.push(`${label}: the credit is not told in words: ${words.status}`);
    }
  }
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => window.ugnikalnisState === "ended", null, { timeout: 10000 });
  const ended = await page.evaluate(() => ({
    canvasShown: document.getElementById("screen").offsetParent !== null,
    text: document.getElementById("status").innerText,
    again: document.getElementById("again").offsetParent !== null,
    focused: document.activeElement && document.activeElement.id,
  }));
  if (settings.screenshots) {
    await page.screenshot({ path: join(settings.screenshots, `ended-${testCase.clock}.png`) });
  }
  if (ended.canvasShown || !ended.text.includes("Programa baigta") || !ended.text.includes("The program has ended") ||
      !ended.again || ended.focused !== "again") {
    failures.push(`${label}: the ended page is wrong: ${JSON.stringify(ended)}`);
  }
  if (testCase.words) {
    await checkAccessibility(page, label, "the end", failures);
    // Start again: a new run of the same landscape, as the address holds its reading.
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 })
      .catch(() => failures.push(`${label}: Start again did not start a new run`));
  }
  if (errors.length > 0) failures.push(`${label}: page errors: ${errors.join("; ")}`);
  await page.close();
}

// The page as the browser shows it when its tab is in the background. A headless browser
// keeps every page visible, so the test tells the page as a hidden tab is told.
function setHidden(page, hidden) {
  return page.evaluate((hide) => {
    if (hide) {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// A hidden page's eruption stops where it is, takes next to nothing of the machine, and
// carries on at its pace when shown again instead of catching up on the time away. The
// share of time busy comes two ways: the program's own (the time it did not sleep, as of
// the cycles shown before and after the rest) and the page's main thread (the browser's
// count of time spent in tasks).
async function restsWhileHidden(page, label, settings, failures) {
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const taskSeconds = async () =>
    (await session.send("Performance.getMetrics")).metrics.find((metric) => metric.name === "TaskDuration").value;
  const lastCycle = () =>
    page.evaluate(() => [window.ugnikalnisCycles, window.ugnikalnisSleptSeconds, window.ugnikalnisCycleShownAt]);
  const now = () => page.evaluate(() => performance.now() / 1000);

  const tasksShown = [await taskSeconds(), await now()];
  await page.waitForTimeout(settings.measure > 0 ? 2000 : 0);
  const tasksShownEnd = [await taskSeconds(), await now()];
  await setHidden(page, true);
  await page.waitForTimeout(200);  // the cycle under way when it was hidden ends
  const before = await lastCycle();
  const tasksBefore = [await taskSeconds(), await now()];
  await page.waitForTimeout(Math.max(settings.measure, 2) * 1000);
  const tasksDuring = [await taskSeconds(), await now()];
  const during = await lastCycle();
  // The picture stands still: Save picture gives the runner's PNG of that very cycle.
  if (settings.testCase) await savesThePicture(page, label, settings, during[0], failures);
  await setHidden(page, false);
  await page.waitForFunction((cycle) => window.ugnikalnisCycles > cycle, during[0], { timeout: 5000 });
  const back = await lastCycle();
  await page.waitForTimeout(1000);
  const after = await lastCycle();
  await session.detach();

  const programBusy = 1 - (back[1] - before[1]) / (back[2] - before[2]);
  const share = (from, to) => (((to[0] - from[0]) / (to[1] - from[1])) * 100).toFixed(2);
  const shownRate = (after[0] - back[0]) / (after[2] - back[2]);
  if (settings.measure > 0) {
    console.log(`${label}: hidden ${(tasksDuring[1] - tasksBefore[1]).toFixed(1)} s: ${during[0] - before[0]} cycles, ` +
      `program busy ${(programBusy * 100).toFixed(2)} %, page main thread busy ${share(tasksBefore, tasksDuring)} % ` +
      `of the time (${share(tasksShown, tasksShownEnd)} % while shown); shown again: ${shownRate.toFixed(1)} cycles/s`);
  }
  if (during[0] !== before[0]) failures.push(`${label}: ${during[0] - before[0]} cycles ran while hidden`);
  // Shown again, it runs at its own pace (30 cycles/s): a catch-up burst would run the
  // missed cycles at several times that.
  if (!(shownRate > 5 && shownRate < 45)) failures.push(`${label}: shown again it ran ${shownRate.toFixed(1)} cycles/s`);
}

// Save picture's file, decoded, against the runner's PNG after as many cycles.
async function savesThePicture(page, label, settings, cycle, failures) {
  const { clock, keys } = settings.testCase;
  const [download] = await Promise.all([page.waitForEvent("download", { timeout: 10000 }), page.click("#save")]);
  const saved = decodePng(readFileSync(await download.path()));
  const png = join(settings.folder, `runner-${clock}-${cycle}.png`);
  execFileSync(settings.runner, ["--clock", clock, "--keys", keys.join(" "), "--cycles", String(cycle), "--png", png]);
  const expected = decodePng(readFileSync(png));
  const differing = saved.width !== 640 || saved.height !== 480 ? -1
    : [...Array(640 * 480).keys()].filter((i) => [0, 1, 2].some((c) => saved.rgba[i * 4 + c] !== expected.rgba[i * 4 + c])).length;
  if (differing !== 0) {
    failures.push(`${label}: the saved picture (${saved.width}x${saved.height}, ${download.suggestedFilename()}) ` +
      `differs from the runner's PNG at cycle ${cycle} in ${differing} pixels`);
  }
  if (download.suggestedFilename() !== `ugnikalnis-${clock}.png`) failures.push(`${label}: saved as ${download.suggestedFilename()}`);
  // The page knows only that it handed the file over, and says no more.
  const told = (await spoken(page)).status;
  if (!told.includes("Download started") || !told.includes("Atsisiuntimas pradėtas") || /saved|išsaugotas/i.test(told)) {
    failures.push(`${label}: after Save picture the live region says "${told}"`);
  }
}

// A link from Share paints the same landscape: a run by the real clock shares its
// reading through the Web Share API, and the link, opened, paints what the first run
// painted and what the runner paints for that reading. Where the browser cannot share,
// the link goes to the clipboard and the page says so.
async function sharesTheLandscape(browser, base, settings, failures) {
  const label = "share";
  const context = await browser.newContext();
  await context.addInitScript(() => {
    navigator.share = async (data) => {
      window.sharedData = data;
    };
  });
  const first = await context.newPage();
  await first.goto(`${base}/`);
  await first.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  await first.keyboard.press("t");
  await first.keyboard.press("n");
  await first.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 60000 });
  const painted = await pagePixels(first, "eruption-ready");
  await first.click("#share");
  await first.waitForFunction(() => window.sharedData !== undefined, null, { timeout: 5000 }).catch(() => {});
  const shared = await first.evaluate(() => [window.sharedData && window.sharedData.url, document.activeElement.id]);
  await context.close();
  const link = shared[0] ? new URL(shared[0]) : null;
  const clock = link && link.searchParams.get("clock");
  if (!clock || link.origin !== base || shared[1] !== "screen") {
    failures.push(`${label}: Share gave ${shared[0]} (focus then on ${shared[1]})`);
    return;
  }
  const second = await browser.newContext();
  await second.grantPermissions(["clipboard-read", "clipboard-write"], { origin: base });
  const page = await second.newPage();
  await page.goto(link.href);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  await page.keyboard.press("t");
  await page.keyboard.press("n");
  await page.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 60000 });
  const again = await pagePixels(page, "eruption-ready");
  if (Buffer.compare(again, painted) !== 0) failures.push(`${label}: the link ${link.href} paints another landscape`);
  const difference = compareWithDump(again, runnerDump(settings.runner, clock, ["t", "n"], settings.folder));
  if (difference.count > 0) failures.push(`${label}: the link's landscape differs from the runner's for ${clock}`);
  await page.click("#share");
  await page.waitForFunction(() => document.getElementById("status").innerText.includes("Link copied"), null,
    { timeout: 5000 }).catch(() => {});
  const copied = await page.evaluate(async () => [await navigator.clipboard.readText(), document.getElementById("status").innerText]);
  if (copied[0] !== link.href || !copied[1].includes(`Link copied: ${link.href}`)) {
    failures.push(`${label}: without the Web Share API the link was not copied: ${JSON.stringify(copied)}`);
  }
  await second.close();
}

// Another alphabet and a held key: a Russian layout types Cyrillic letters on the keys
// the program names by Latin ones; the page takes the physical key's letter. A held z
// switches the fire once, however many repeats the keyboard sends; Shift gives Z, which
// does nothing.
async function keysAsPeoplePressThem(browser, base, dump, failures) {
  const label = "layouts and held keys";
  const page = await browser.newPage();
  const session = await page.context().newCDPSession(page);
  const key = async (text, code, { repeat = false, up = true, shift = false } = {}) => {
    const common = { key: text, code, modifiers: shift ? 8 : 0, windowsVirtualKeyCode: code.charCodeAt(3) };
    await session.send("Input.dispatchKeyEvent", { type: "keyDown", text, autoRepeat: repeat, ...common });
    if (up) await session.send("Input.dispatchKeyEvent", { type: "keyUp", ...common });
  };
  await page.goto(`${base}/?clock=3725.25`);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  await key("т", "KeyN");  // no: a softened moon
  await key("е", "KeyT");  // yes: the colours may change
  await page.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 60000 });
  if (compareWithDump(await pagePixels(page, "eruption-ready"), dump).count > 0) {
    failures.push(`${label}: Cyrillic letters on the N and T keys did not answer n and t`);
  }
  await key("я", "KeyZ", { up: false });
  for (let i = 0; i < 20; ++i) {
    await page.waitForTimeout(33);
    await key("я", "KeyZ", { repeat: true, up: false });
  }
  await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: "я", code: "KeyZ", windowsVirtualKeyCode: 90 });
  await waitForCycles(page, 5);
  if (shareInColour(await pagePixels(page, "picture"), dump, 2, FIRE[2]) < 0.95) {
    failures.push(`${label}: holding z (Cyrillic я) did not leave the fire on: it switched an even number of times`);
  }
  await key("Я", "KeyZ", { shift: true });
  await waitForCycles(page, 5);
  if (shareInColour(await pagePixels(page, "picture"), dump, 2, FIRE[2]) < 0.95) {
    failures.push(`${label}: Shift with the Z key (Cyrillic Я) switched the fire: it should be Z, which does nothing`);
  }
  await page.close();
}

// A load that fails says so within 10 s, in both languages, with a button to try again:
// the wasm missing, cut off or damaged, or a browser without WebAssembly.
async function failuresSpeak(browser, base, settings, failures) {
  const variants = [...FAULTS.map((fault) => [fault, `/${fault}/`]), ["no-webassembly", "/"]];
  for (const [fault, path] of variants) {
    const label = `failed load (${fault})`;
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    if (fault === "no-webassembly") {
      await context.addInitScript(() => {
        delete globalThis.WebAssembly;
      });
    }
    const page = await context.newPage();
    const start = Date.now();
    await page.goto(`${base}${path}?clock=45000.5`);
    try {
      await page.waitForSelector("#failed button", { state: "visible", timeout: 10000 });
      const shown = await page.evaluate(() => ({
        text: document.getElementById("failed").innerText,
        role: document.getElementById("failed").getAttribute("role"),
        focused: document.activeElement.id,
        state: window.ugnikalnisState,
      }));
      if (!shown.text.includes("nepavyko") || !shown.text.includes("could not be loaded") ||
          !shown.text.includes("Bandyti dar kartą") || !shown.text.includes("Try again") || shown.role !== "alert" ||
          shown.focused !== "retry" || shown.state !== "failed") {
        failures.push(`${label}: the message is wrong: ${JSON.stringify(shown)}`);
      }
      if (settings.screenshots) await page.screenshot({ path: join(settings.screenshots, `failed-${fault}.png`) });
      await checkAccessibility(page, label, "the failure", failures);
      await Promise.all([page.waitForEvent("load", { timeout: 10000 }), page.click("#retry")]);
    } catch (error) {
      failures.push(`${label}: no message with a button within ${((Date.now() - start) / 1000).toFixed(1)} s ` +
        `(state ${await state(page)}): ${String(error).split("\n")[0]}`);
    }
    await context.close();
  }
}

// A python http.server (Last-Modified only) or a server that lets browsers keep files for
// ten minutes, a visitor who has the site, and a new build that changes one file: the
// second reload shows the new file.
function startPythonServer(folder) {
  const child = spawn("python3", ["-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder],
    { stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, PYTHONUNBUFFERED: "1" } });
  return new Promise((resolve, reject) => {
    let output = "";
    let requests = "";
    child.stderr.on("data", (data) => { requests += data; });
    const timer = setTimeout(() => reject(new Error(`python3 -m http.server did not start: ${output}`)), 10000);
    child.stdout.on("data", (data) => {
      output += data;
      const port = /port (\d+)/.exec(output);
      if (port) {
        clearTimeout(timer);
        resolve({ base: `http://127.0.0.1:${port[1]}`, close: () => child.kill(), log: () => requests });
      }
    });
  });
}

async function updatesArrive(browser, site, folder, failures) {
  const kinds = [
    ["python3 -m http.server", async (copy) => startPythonServer(copy)],
    ["Cache-Control: max-age=600", async (copy) => {
      const server = await serve(copy, { "Cache-Control": "max-age=600" });
      return { base: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
    }],
  ];
  for (const [kind, start] of kinds) {
    const label = `update (${kind})`;
    const copy = join(folder, `update-${kinds.findIndex(([name]) => name === kind)}`);
    cpSync(site, copy, { recursive: true });
    const server = await start(copy);
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(`${server.base}/?clock=45000.5`);
      await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
      // The second build: one file changed, and the worker's stamp and digest with it. The worker
      // keeps its old modification time, as when a build is published within the second
      // of the last one or copied with its own older times: a server that judges by the
      // time alone (python's, to the second) answers the browser's check with 304.
      const worker = readFileSync(join(copy, "service-worker.js"), "utf8");
      const oldVersion = /const VERSION = "([^"]+)"/.exec(worker)[1];
      const newVersion = `${oldVersion}-2`;
      const css = readFileSync(join(copy, "page.css"));
      const newCss = Buffer.concat([css, Buffer.from("\nbody { --site-build: 2; }\n")]);
      writeFileSync(join(copy, "page.css"), newCss);
      const was = statSync(join(copy, "service-worker.js")).mtime;
      writeFileSync(join(copy, "service-worker.js"), worker.replace(oldVersion, newVersion).replace(sha256(css), sha256(newCss)));
      utimesSync(join(copy, "service-worker.js"), was, was);
      const build = () => page.evaluate(() => getComputedStyle(document.body).getPropertyValue("--site-build").trim());
      await page.reload();
      // The new worker fills its cache and takes over; the old cache goes.
      const onlyNew = () => page.evaluate(async (name) => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === name;
      }, `ugnikalnis-${newVersion}`);
      let cleaned = false;
      for (let tries = 0; tries < 150 && !(cleaned = await onlyNew()); ++tries) await page.waitForTimeout(200);
      if (!cleaned) {
        failures.push(`${label}: the old copy outlived the new one's arrival (caches ${(await page.evaluate(() => caches.keys())).join(", ")})`);
      }
      await page.reload();
      await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
      if ((await build()) !== "2") {
        const names = await page.evaluate(() => caches.keys());
        // python's own log says what the server answered to the worker's checks.
        const checks = server.log ? server.log().split("\n").filter((line) => line.includes("service-worker.js")) : [];
        failures.push(`${label}: the second reload still shows the old page.css (caches ${names.join(", ")})` +
          (checks.length ? `; the worker's requests: ${checks.map((line) => line.replace(/^.*\] /, "")).join(", ")}` : ""));
      }
    } catch (error) {
      failures.push(`${label}: ${String(error).split("\n")[0]}`);
    } finally {
      await context.close();
      server.close();
    }
  }
}

// Two builds of the site for a visitor who has the first: the server then gives a broken
// second one with the worker's version bumped, either a wasm of random bytes (the worker
// naming their digest, as a build made from them would) or a script the worker does not
// name. The broken worker is not installed, and the first copy keeps working while the
// server's files are broken. A copy broken in the cache itself (as a worker that checked
// nothing would have kept it) makes the load fail, and "Try again" fetches the site anew,
// after which the worker keeps a sound copy again.
async function brokenDeploymentsKeepTheCopy(browser, site, folder, failures) {
  const copy = join(folder, "deployment");
  cpSync(site, copy, { recursive: true });
  const file = (name) => join(copy, name);
  const good = {
    worker: readFileSync(file("service-worker.js"), "utf8"),
    wasm: readFileSync(file("ugnikalnis.wasm")),
    script: readFileSync(file("ugnikalnis.js")),
  };
  const version = /const VERSION = "([^"]+)"/.exec(good.worker)[1];
  const BROKEN = [
    ["a wasm of random bytes", () => {
      const noise = randomBytes(good.wasm.length);
      writeFileSync(file("ugnikalnis.wasm"), noise);
      return good.worker.replace(sha256(good.wasm), sha256(noise));
    }],
    ["a script of another build", () => {
      writeFileSync(file("ugnikalnis.js"), Buffer.concat([good.script, Buffer.from("\n// another build\n")]));
      return good.worker;
    }],
  ];
  const server = await serve(copy);
  const base = `http://127.0.0.1:${server.address().port}`;
  const context = await browser.newContext();
  const cacheNames = (page) => page.evaluate(() => caches.keys());
  try {
    const page = await context.newPage();
    await page.goto(`${base}/?clock=45000.5`);
    await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    for (const [index, [what, breakTheSite]] of BROKEN.entries()) {
      const label = `broken deployment (${what})`;
      writeFileSync(file("service-worker.js"), breakTheSite().replace(version, `${version}-broken-${index}`));
      // The browser's check finds the new worker; its installation ends one way or the other.
      const fate = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const found = new Promise((resolve) => registration.addEventListener("updatefound", () => resolve(registration.installing), { once: true }));
        await registration.update().catch(() => {});
        const worker = await Promise.race([found, new Promise((resolve) => setTimeout(() => resolve(null), 30000))]);
        if (!worker) return "not found";
        const settled = () => worker.state === "redundant" || worker.state === "activated";
        for (const started = Date.now(); !settled() && Date.now() - started < 30000;) {
          await new Promise((resolve) => worker.addEventListener("statechange", resolve, { once: true }));
        }
        return worker.state;
      });
      const names = await cacheNames(page);
      if (fate !== "redundant" || names.join(" ") !== `ugnikalnis-${version}`) {
        failures.push(`${label}: the new worker ended "${fate}", caches ${names.join(", ")}`);
      }
      await page.reload();
      await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 })
        .catch(() => failures.push(`${label}: the copy the visitor had no longer loads`));
      writeFileSync(file("ugnikalnis.wasm"), good.wasm);
      writeFileSync(file("ugnikalnis.js"), good.script);
    }
    // The sound site again, as a third build: it is installed and replaces the first copy.
    const restored = `ugnikalnis-${version}-restored`;
    writeFileSync(file("service-worker.js"), good.worker.replace(version, `${version}-restored`));
    const onlyRestored = () => page.evaluate(async (name) => {
      await (await navigator.serviceWorker.getRegistration()).update().catch(() => {});
      return (await caches.keys()).join(" ") === name;
    }, restored);
    let arrived = false;
    for (let tries = 0; tries < 150 && !(arrived = await onlyRestored()); ++tries) await page.waitForTimeout(200);
    if (!arrived) failures.push(`restored deployment: not installed (caches ${(await cacheNames(page)).join(", ")})`);

    const label = "broken offline copy";
    await page.evaluate(async (name) => {
      const noise = crypto.getRandomValues(new Uint8Array(4096));
      await (await caches.open(name)).put("ugnikalnis.wasm", new Response(noise, { headers: { "Content-Type": "application/wasm" } }));
    }, restored);
    await page.reload();
    try {
      await page.waitForSelector("#retry", { state: "visible", timeout: 20000 });
      await Promise.all([page.waitForEvent("load", { timeout: 20000 }), page.click("#retry")]);
      await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
      const kept = await page.evaluate(async () => {
        const wasm = await caches.match("ugnikalnis.wasm");
        return wasm ? (await wasm.arrayBuffer()).byteLength : 0;
      });
      if (kept !== good.wasm.length) failures.push(`${label}: after Try again the worker keeps a wasm of ${kept} bytes`);
    } catch (error) {
      failures.push(`${label}: Try again did not bring the site back (state ${await state(page)}, caches ` +
        `${(await cacheNames(page)).join(", ")}): ${String(error).split("\n")[0]}`);
    }
  } finally {
    await context.close();
    server.close();
  }
}

// Where an element lies in the viewport, and whether it is shown at all.
function boxOf(page, selector) {
  return page.evaluate((query) => {
    const element = document.querySelector(query);
    const box = element.getBoundingClientRect();
    const inside = box.left >= 0 && box.top >= 0 &&
      box.right <= document.documentElement.clientWidth + 0.01 &&
      box.bottom <= document.documentElement.clientHeight + 0.01;
    return { left: box.left, top: box.top, width: box.width, height: box.height, inside, shown: box.width > 0 };
  }, selector);
}

// The on-screen keys shown now, by their data-key, each checked to lie in the viewport
// and to be large enough for a thumb (or, given, a mouse).
async function shownKeys(page, label, failures, smallest = 48) {
  const keys = await page.evaluate(() =>
    [...document.querySelectorAll("#pad button[data-key]")]
      .filter((button) => button.getBoundingClientRect().width > 0)
      .map((button) => button.dataset.key));
  for (const key of keys) {
    const box = await boxOf(page, `#pad button[data-key="${key}"]`);
    if (!box.inside || box.width < smallest || box.height < smallest) {
      failures.push(`${label}: the ${key} key is out of view or too small: ${JSON.stringify(box)}`);
    }
  }
  return keys.join(" ");
}

// A phone held either way, touch only: the whole picture in view, the keys to tap for
// each phase, answered and ended by taps alone.
async function phoneCase(browser, base, dump, testCase, settings, failures) {
  const { width, height } = testCase.viewport;
  const label = `phone ${width}×${height}`;
  const context = await browser.newContext({
    viewport: testCase.viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`${base}/?clock=${testCase.clock}`);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  const canvas = await boxOf(page, "#screen");
  // Upright the picture spans the width, sideways the height, with the keys in the rest.
  if (!canvas.inside || Math.max(canvas.width / width, canvas.height / height) < 0.95) {
    failures.push(`${label}: the canvas is not wholly in view or does not fill it: ${JSON.stringify(canvas)}`);
  }
  if (settings.screenshots) {
    await page.screenshot({ path: join(settings.screenshots, `phone-${width}x${height}-questions.png`) });
  }
  const questionKeys = await shownKeys(page, label, failures);
  if (questionKeys !== "t n") failures.push(`${label}: at the questions the keys are "${questionKeys}"`);

  // A tap on the picture neither answers nor switches to full screen.
  await page.tap("#screen");
  await page.waitForTimeout(300);
  const afterTap = await page.evaluate(() => [window.ugnikalnisState, document.fullscreenElement !== null]);
  if (afterTap[0] !== "questions" || afterTap[1]) failures.push(`${label}: a tap on the picture acted: ${afterTap}`);

  for (const key of testCase.keys) await page.tap(`#pad button[data-key="${key}"]`);
  await page.waitForFunction(() => window.ugnikalnisState === "painting", null, { timeout: 10000 });
  const paintingKeys = await shownKeys(page, label, failures);
  if (paintingKeys !== "Escape") failures.push(`${label}: while painting the keys are "${paintingKeys}"`);
  await page.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 60000 });
  const difference = compareWithDump(await pagePixels(page, "eruption-ready"), dump);
  if (difference.count > 0) failures.push(`${label}: the scene differs from the runner in ${difference.count} pixels`);
  const eruptionKeys = await shownKeys(page, label, failures);
  if (eruptionKeys !== "z x ? Escape") failures.push(`${label}: in the eruption the keys are "${eruptionKeys}"`);
  if (!(await boxOf(page, "#screen")).inside) failures.push(`${label}: the canvas left the view in the eruption`);

  // z by a tap goes the typed key's way: the fire palette comes on.
  await page.tap('#pad button[data-key="z"]');
  await waitForCycles(page, 3);
  const afterZ = await pagePixels(page, "picture");
  if (shareInColour(afterZ, dump, 2, FIRE[2]) < 0.95) failures.push(`${label}: a tap on z did not switch the fire on`);
  if (settings.screenshots) {
    await page.screenshot({ path: join(settings.screenshots, `phone-${width}x${height}.png`) });
  }
  await page.tap('#pad button[data-key="Escape"]');
  try {
    await page.waitForFunction(() => window.ugnikalnisState === "ended", null, { timeout: 10000 });
  } catch {
    failures.push(`${label}: a tap on Esc did not end the program (${await state(page)})`);
  }
  if (errors.length > 0) failures.push(`${label}: page errors: ${errors.join("; ")}`);
  await context.close();
}

// Keys the browser keeps: the page neither prevents them nor passes them to the program.
const BROWSER_KEYS = ["F5", "Control+r", "F12", "Control+Shift+I", "Alt+t", "Meta+t", "Control+t"];

// A desktop window the size of a common laptop screen: the fit, the icons, the manifest,
// the browser's keys, full screen from its button only, and the page offline after one visit.
async function desktopAppCase(browser, base, settings, failures) {
  const label = "desktop 1366×768";
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  await context.addInitScript(() => {
    // The keys the page asks the browser to keep for it in full screen.
    if (navigator.keyboard && navigator.keyboard.lock) {
      const lock = navigator.keyboard.lock.bind(navigator.keyboard);
      navigator.keyboard.lock = (keys) => {
        window.lockedKeys = keys;
        return lock(keys);
      };
    }
    window.policyViolations = [];
    document.addEventListener("securitypolicyviolation", (event) => {
      window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`${base}/?clock=45000.5`);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });

  const layout = await page.evaluate(() => ({
    fit: document.body.dataset.fit,
    legend: document.getElementById("side").getBoundingClientRect().bottom <= document.documentElement.clientHeight,
    pad: document.getElementById("pad").getBoundingClientRect().width,
  }));
  const canvas = await boxOf(page, "#screen");
  if (layout.fit !== "fill" || !canvas.inside || canvas.height < 0.9 * 768 || !layout.legend || layout.pad === 0) {
    failures.push(`${label}: expected the picture filling the height, the legend and the keys in view: ` +
      JSON.stringify({ layout, canvas }));
  }

  const assets = await page.evaluate(async () => {
    const load = async (url) => {
      const response = await fetch(url);
      const bytes = new Uint8Array(await response.arrayBuffer());
      return { url, ok: response.ok, type: response.headers.get("content-type"), png: bytes[1] === 0x50 && bytes[2] === 0x4e };
    };
    const icon = document.querySelector('link[rel="icon"]').href;
    const manifestUrl = document.querySelector('link[rel="manifest"]').href;
    const manifest = await (await fetch(manifestUrl)).json();
    const icons = await Promise.all(manifest.icons.map((entry) => load(new URL(entry.src, manifestUrl).href)));
    const policy = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
    return { favicon: await load(icon), manifest, icons, policy: policy && policy.content };
  });
  if (!assets.favicon.ok || !assets.favicon.png) failures.push(`${label}: no favicon: ${JSON.stringify(assets.favicon)}`);
  const m = assets.manifest;
  const largest = Math.max(...m.icons.map((entry) => Number(entry.sizes.split("x")[0])));
  if (m.name !== "Ugnikalnis" || !m.short_name || m.display !== "fullscreen" || m.background_color !== "#000000" ||
      largest < 192 || assets.icons.some((icon) => !icon.ok || !icon.png)) {
    failures.push(`${label}: the manifest is incomplete: ${JSON.stringify({ m, icons: assets.icons })}`);
  }
  const scripts = /script-src ([^;]*)/.exec(assets.policy || "");
  if (!scripts || scripts[1].trim() !== "'self' 'wasm-unsafe-eval'") {
    failures.push(`${label}: the scripts are not held to the page's origin: ${assets.policy}`);
  }

  // Full screen only from its button; a click on the picture does nothing.
  await page.click("#screen");
  await page.waitForTimeout(300);
  if (await page.evaluate(() => document.fullscreenElement !== null)) {
    failures.push(`${label}: a click on the picture went full screen`);
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.fullscreenElement === null);
  }
  // Tab leaves the picture for the page's buttons (the keys of the question first, then
  // full screen) and is no program key; Enter presses the focused full-screen button, and
  // the focus goes back to the picture.
  const focusedButton = () => page.evaluate(() => document.activeElement.dataset.key || document.activeElement.className);
  const tabbed = [];
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press("Tab");
    tabbed.push(await focusedButton());
  }
  const queued = await page.evaluate(() => window.Module.ugnikalnisKeys.length);
  if (tabbed.join(" ") !== "t n full-screen" || queued !== 0) failures.push(`${label}: Tab went to ${tabbed}, keys queued ${queued}`);
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Shift+Tab");
  if ((await page.evaluate(() => document.activeElement.id)) !== "screen") failures.push(`${label}: Shift+Tab did not come back`);
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Tab");
  const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  if (ring === "none") failures.push(`${label}: the focused button shows no focus ring`);
  await page.keyboard.press("Enter");
  try {
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 3000 });
    const full = await boxOf(page, "#screen");
    if (!full.inside) failures.push(`${label}: in full screen the canvas is out of view: ${JSON.stringify(full)}`);
    await page.waitForFunction(() => window.lockedKeys !== undefined, null, { timeout: 2000 }).catch(() => {});
    const locked = await page.evaluate(() => window.lockedKeys);
    if (JSON.stringify(locked) !== '["Escape"]') failures.push(`${label}: full screen keeps ${locked} for the page, not Esc`);
    if ((await page.evaluate(() => document.activeElement.id)) !== "screen") {
      failures.push(`${label}: after the full-screen button the focus is not on the picture`);
    }
    await page.evaluate(() => document.exitFullscreen());
  } catch {
    failures.push(`${label}: Enter on the focused full-screen button did not switch to full screen`);
  }
  await page.waitForFunction(() => document.fullscreenElement === null);

  // The browser's keys reach the browser: nothing prevents them and the question waits.
  await page.evaluate(() => {
    window.seenKeys = [];
    window.addEventListener("keydown", (event) => window.seenKeys.push([event.key, event.defaultPrevented]));
  });
  for (const key of BROWSER_KEYS) await page.keyboard.press(key);
  await page.keyboard.press("n");
  const seen = await page.evaluate(() => [window.seenKeys, window.ugnikalnisState]).catch(() => null);
  if (!seen) {
    failures.push(`${label}: the page went away while the browser's keys were pressed`);
  } else {
    const prevented = seen[0].filter(([, wasPrevented]) => wasPrevented).map(([key]) => key);
    if (prevented.join(" ") !== "n") failures.push(`${label}: the page kept keys from the browser: ${prevented.join(" ")}`);
  }
  await page.keyboard.press("n");
  await page.waitForFunction(() => window.ugnikalnisState === "painting", null, { timeout: 10000 });
  const answered = await page.evaluate(() => window.Module.ugnikalnisKeys.length);
  if (answered !== 0) failures.push(`${label}: keys left over after the two answers: ${answered}`);
  if (settings.screenshots) {
    await page.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 60000 });
    await page.keyboard.press("x");
    await page.waitForTimeout(3000);
    await page.screenshot({ path: join(settings.screenshots, "desktop-1366x768.png") });
  }

  // A laptop whose touch screen is not its main pointer: the keys to tap come with the
  // first touch, and the picture makes room for them.
  await page.dispatchEvent("#screen", "pointerdown", { pointerType: "touch" });
  const touched = await page.evaluate(() => ({
    pad: document.getElementById("pad").getBoundingClientRect().width > 0,
    legend: document.getElementById("actions").getBoundingClientRect().width > 0,
  }));
  const inView = (await boxOf(page, "#screen")).inside && (await boxOf(page, "#pad")).inside;
  if (!touched.pad || !touched.legend || !inView) {
    failures.push(`${label}: after a first touch the keys to tap are not in view: ${JSON.stringify(touched)}`);
  }

  // Installed and offline: the service worker controls the page and keeps every file.
  const controlled = await page.evaluate(async () => {
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 100));
    return navigator.serviceWorker.controller !== null;
  });
  if (!controlled) failures.push(`${label}: no service worker controls the page`);
  // The browser's own verdict on whether the page can be installed as an app.
  const session = await context.newCDPSession(page);
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  await session.detach();
  // A test's browser context is a private one, where nothing is ever installed.
  const hindrances = installabilityErrors.filter((error) => error.errorId !== "in-incognito");
  if (hindrances.length > 0) {
    failures.push(`${label}: the browser would not install the page: ${JSON.stringify(hindrances)}`);
  }
  await context.setOffline(true);
  try {
    await page.reload({ timeout: 10000 });
    await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
    if (!(await boxOf(page, "#screen")).inside) failures.push(`${label}: offline the canvas is out of view`);
  } catch (error) {
    failures.push(`${label}: offline the page did not load again: ${String(error).split("\n")[0]}`);
  }
  await context.setOffline(false);
  const violations = await page.evaluate(() => window.policyViolations);
  if (violations.length > 0) failures.push(`${label}: the content policy blocked ${violations.join("; ")}`);
  if (errors.length > 0) failures.push(`${label}: page errors: ${errors.join("; ")}`);
  await context.close();
}

// How many lines the words beside the picture take now.
const statusLines = (page) => page.evaluate(() => {
  const status = document.getElementById("status");
  return Math.round(status.getBoundingClientRect().height / parseFloat(getComputedStyle(status).lineHeight));
});

// Each shown key button says what it does in Lithuanian and, marked as such, in English.
async function keyButtonsSpeakBothLanguages(page, label, failures) {
  const mute = await page.evaluate(() =>
    [...document.querySelectorAll("#pad button[data-key]")]
      .filter((button) => button.getBoundingClientRect().width > 0)
      .filter((button) => {
        const english = button.querySelector('span[lang="en"]');
        const lithuanian = button.textContent.replace(english ? english.textContent : "", "")
          .replace(button.querySelector("kbd").textContent, "").replace(/[\s—/]/g, "");
        return !english || english.textContent.trim() === "" || lithuanian === "";
      })
      .map((button) => button.dataset.key));
  if (mute.length > 0) failures.push(`${label}: the buttons ${mute.join(" ")} do not say in both languages what they do`);
}

// A laptop with a mouse and no touch screen, as a new visitor finds it: the questions
// answered and the fire switched by clicks alone, the words beside the picture at most
// four lines in every phase, and axe-core content throughout. The picture is the one the
// runner paints for the same answers typed.
async function mouseAlone(browser, base, dump, settings, failures) {
  const label = "mouse at 1280×800";
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`${base}/?clock=3725.25`);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  const phase = async (moment, keys) => {
    const shown = await shownKeys(page, `${label}, ${moment}`, failures, 24);
    if (shown !== keys) failures.push(`${label}: at ${moment} the buttons are "${shown}", not "${keys}"`);
    await keyButtonsSpeakBothLanguages(page, `${label}, ${moment}`, failures);
    const lines = await statusLines(page);
    if (lines > 4) failures.push(`${label}: at ${moment} the words beside the picture take ${lines} lines`);
    await checkAccessibility(page, label, moment, failures);
    if (settings.screenshots) await page.screenshot({ path: join(settings.screenshots, `mouse-${moment.replace(/\W+/g, "-")}.png`) });
  };
  // The focus goes back to the picture, except where the key ends the program: the end
  // gives it to "Start again".
  const click = async (key) => {
    await page.click(`#pad button[data-key="${key}"]`);
    const focused = await page.evaluate(() => document.activeElement.id);
    if (focused !== "screen" && !(key === "Escape" && focused === "again")) {
      failures.push(`${label}: after the ${key} button the focus is on "${focused}"`);
    }
  };
  const told = (text) => page.waitForFunction((words) => document.getElementById("status").innerText.includes(words),
    text, { timeout: 10000 }).catch(() => failures.push(`${label}: the live region never said "${text}"`));
  const answeredByClicks = async () => {
    if (await page.isVisible("#notice")) failures.push(`${label}: a notice shows for a ?clock= that is a reading`);
    await phase("the first question", "t n");
    await click("n");
    await told("May the colours change?");
    await phase("the second question", "t n");
    await click("t");
    await page.waitForFunction(() => window.ugnikalnisState === "painting", null, { timeout: 10000 });
    await phase("the painting", "Escape");
    await page.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 60000 });
    const difference = compareWithDump(await pagePixels(page, "eruption-ready"), dump);
    if (difference.count > 0) failures.push(`${label}: answered by clicks, ${difference.count} pixels differ from the runner`);
    await click("z");
    await waitForCycles(page, 3);
    if (shareInColour(await pagePixels(page, "picture"), dump, 2, FIRE[2]) < 0.95) failures.push(`${label}: the z button did not switch the fire on`);
    await told("Fire on");
    await phase("the eruption with the fire on", "z x ? Escape");
    await click("?");
    await told("Thank you for watching!");
    await phase("the credit", "Escape");
    await click("Escape");
    await page.waitForFunction(() => window.ugnikalnisState === "ended", null, { timeout: 10000 })
      .catch(() => failures.push(`${label}: the Esc button did not end the program`));
  };
  try {
    await answeredByClicks();
  } catch (error) {
    failures.push(`${label}: ${String(error).split("\n")[0]} (state ${await state(page)})`);
  }
  if (errors.length > 0) failures.push(`${label}: page errors: ${errors.join("; ")}`);
  await context.close();
}

// A ?clock= the page cannot use: a notice over the picture and in the live region, both
// languages, naming the value as text (markup stays text, a long value is shortened), and
// axe-core content. The first one is then answered from the keyboard through the buttons.
// Each value and how the notice names it (set apart from the words around it).
const REFUSED_CLOCKS = [
  ["abc", "abc"],
  ["99999", "99999"],
  ['<img src=x onerror="window.injected=1">', '<img src=x onerror="window.injected=1">'],
  ["7".repeat(200), `${"7".repeat(40)}…`],
];
async function refusedClocksSayWhy(browser, base, settings, failures) {
  for (const [index, [value, named]] of REFUSED_CLOCKS.entries()) {
    const label = `?clock=${value.slice(0, 12)} (${value.length} characters)`;
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    try {
      await refusedClockSaysWhy(page, base, label, value, `?clock=\u2068${named}\u2069`, index === 0 ? { ...settings, keyboard: true } : {}, failures);
    } catch (error) {
      failures.push(`${label}: ${String(error).split("\n")[0]}`);
    }
    await context.close();
  }
}

async function refusedClockSaysWhy(page, base, label, value, shown, settings, failures) {
  await page.goto(`${base}/?clock=${encodeURIComponent(value)}`);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  const told = await page.evaluate(() => {
    const notice = document.getElementById("notice");
    const box = notice.getBoundingClientRect();
    const picture = document.getElementById("screen").getBoundingClientRect();
    return {
      notice: notice.textContent,
      live: document.getElementById("status").textContent,
      overPicture: box.height > 0 && box.left >= picture.left && box.right <= picture.right && box.bottom <= picture.bottom,
      elements: notice.querySelectorAll("*").length,
      injected: window.injected === 1 || document.querySelector("img") !== null,
    };
  });
  const bothLanguages = (text) => text.includes(`Netinkamas ${shown}: rodomas šios nakties kraštovaizdis`) &&
    text.includes(`${shown} cannot be used: tonight's landscape is shown instead`);
  if (!bothLanguages(told.notice) || !bothLanguages(told.live) || !told.overPicture || told.elements !== 1 || told.injected) {
    failures.push(`${label}: the notice is wrong: ${JSON.stringify(told)}`);
  }
  await checkAccessibility(page, label, "the notice", failures);
  if (settings.screenshots) await page.screenshot({ path: join(settings.screenshots, "notice-1280x800.png") });
  if (settings.keyboard) {
    // Keyboard alone, through the buttons: Tab reaches yes, Enter answers it and the
    // focus comes back to the picture.
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("status").innerText.includes("May the colours change?"),
      null, { timeout: 10000 }).catch(() => failures.push(`${label}: Enter on the focused yes button did not answer`));
    if ((await page.evaluate(() => document.activeElement.id)) !== "screen") {
      failures.push(`${label}: after the yes button the focus is not on the picture`);
    }
    await page.keyboard.press("n");
    await page.waitForFunction(() => window.ugnikalnisState === "painting", null, { timeout: 10000 });
    if (await page.isVisible("#notice")) failures.push(`${label}: the notice still covers the painting`);
  }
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

// A value the length rule refuses must leave the real clock, even where its first bytes
// alone would read as a reading (the page once read 25 zeros, 45000 and é as 45000). The
// real time of day gives the seed of 45000 only within 1/32 s of 12:30 or by a 16-bit
// coincidence, so an equal picture means the cut value was read.
async function refusesAValueCutByTheLengthRule(browser, base, dump, failures) {
  const page = await browser.newPage();
  await page.goto(`${base}/?clock=${"0".repeat(25)}45000%C3%A9`);
  await page.waitForFunction(() => window.ugnikalnisState === "questions", null, { timeout: 20000 });
  await page.keyboard.press("t");
  await page.keyboard.press("n");
  await page.waitForFunction(() => window.ugnikalnisState === "eruption", null, { timeout: 60000 });
  const ready = await pagePixels(page, "eruption-ready");
  if (compareWithDump(ready, dump).count === 0) failures.push("a ?clock= value longer than the rule allows was read");
  await page.close();
}

async function main() {
  const settings = options();
  const site = normalize(settings.site);
  const folder = mkdtempSync(join(tmpdir(), "ugnikalnis-web-"));
  settings.folder = folder;
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: onPath("chromium"),
    headless: true,
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  const failures = [];
  try {
    const wanted = (group) => !settings.only || settings.only.split(",").includes(group);
    if (wanted("cases")) {
      for (const testCase of CASES) {
        const dump = runnerDump(settings.runner, testCase.clock, testCase.keys, folder);
        await runCase(browser, base, dump, testCase, settings, failures);
      }
      for (const clock of settings.clocks ? settings.clocks.split(",") : []) {
        const testCase = { clock, keys: ["n", "t"], fireWorks: true, credit: false };
        await runCase(browser, base, runnerDump(settings.runner, clock, testCase.keys, folder), testCase, settings, failures);
      }
      await endsDuringPainting(browser, base, failures);
      await refusesAValueCutByTheLengthRule(browser, base, runnerDump(settings.runner, "45000", ["t", "n"], folder), failures);
    }
    if (wanted("phones")) {
      for (const phone of PHONES) {
        const dump = runnerDump(settings.runner, phone.clock, phone.keys, folder);
        await phoneCase(browser, base, dump, phone, settings, failures);
      }
    }
    if (wanted("desktop")) await desktopAppCase(browser, base, settings, failures);
    if (wanted("mouse")) await mouseAlone(browser, base, runnerDump(settings.runner, "3725.25", ["n", "t"], folder), settings, failures);
    if (wanted("clock")) await refusedClocksSayWhy(browser, base, settings, failures);
    if (wanted("keys")) await keysAsPeoplePressThem(browser, base, runnerDump(settings.runner, "3725.25", ["n", "t"], folder), failures);
    if (wanted("share")) await sharesTheLandscape(browser, base, settings, failures);
    if (wanted("failures")) await failuresSpeak(browser, base, settings, failures);
    if (wanted("updates")) {
      await updatesArrive(browser, site, folder, failures);
      await brokenDeploymentsKeepTheCopy(browser, site, folder, failures);
    }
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
