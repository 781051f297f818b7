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
  { clock: "45000.5", keys: ["t", "n"], fireWorks: false, credit: false, hidden: true },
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

// RGBA bytes of the canvas now (as shown at one canvas pixel per pixel), of the program's
// own picture behind it, or of the copy the page kept as the eruption began. They
// cross from the page as base64: a plain array of a million numbers is slow to pass.
async function pagePixels(page, which) {
  const text = await page.evaluate((source) => {
    const image =
      source === "eruption-ready"
        ? window.ugnikalnisEruptionReady
        : source === "picture"
          ? window.Module.ugnikalnisPicture.getImageData(0, 0, 640, 480)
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

  if (testCase.hidden) await restsWhileHidden(page, label, settings, failures);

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
// and to be large enough for a thumb.
async function shownKeys(page, label, failures) {
  const keys = await page.evaluate(() =>
    [...document.querySelectorAll("#pad button[data-key]")]
      .filter((button) => button.getBoundingClientRect().width > 0)
      .map((button) => button.dataset.key));
  for (const key of keys) {
    const box = await boxOf(page, `#pad button[data-key="${key}"]`);
    if (!box.inside || box.width < 48 || box.height < 48) {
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
    legend: document.getElementById("keys").getBoundingClientRect().bottom <= document.documentElement.clientHeight,
    pad: document.getElementById("pad").getBoundingClientRect().width,
  }));
  const canvas = await boxOf(page, "#screen");
  if (layout.fit !== "fill" || !canvas.inside || canvas.height < 0.9 * 768 || !layout.legend || layout.pad !== 0) {
    failures.push(`${label}: expected the picture filling the height, the legend in view and no keys to tap: ` +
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
  await page.click("#keys button.full-screen");
  try {
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 3000 });
    const full = await boxOf(page, "#screen");
    if (!full.inside) failures.push(`${label}: in full screen the canvas is out of view: ${JSON.stringify(full)}`);
    await page.waitForFunction(() => window.lockedKeys !== undefined, null, { timeout: 2000 }).catch(() => {});
    const locked = await page.evaluate(() => window.lockedKeys);
    if (JSON.stringify(locked) !== '["Escape"]') failures.push(`${label}: full screen keeps ${locked} for the page, not Esc`);
    await page.evaluate(() => document.exitFullscreen());
  } catch {
    failures.push(`${label}: the full-screen button did not switch to full screen`);
  }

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
    legend: document.getElementById("keys").getBoundingClientRect().width > 0,
  }));
  const inView = (await boxOf(page, "#screen")).inside && (await boxOf(page, "#pad")).inside;
  if (!touched.pad || touched.legend || !inView) {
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
    for (const phone of PHONES) {
      const dump = runnerDump(settings.runner, phone.clock, phone.keys, folder);
      await phoneCase(browser, base, dump, phone, settings, failures);
    }
    await desktopAppCase(browser, base, settings, failures);
    await refusesAValueCutByTheLengthRule(browser, base, runnerDump(settings.runner, "45000", ["t", "n"], folder), failures);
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
