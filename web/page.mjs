// The page around the picture: fits the canvas to the window, takes the keys meant for
// the program (typed while the picture has the focus, or pressed as buttons) and leaves the browser
// and the page's buttons their own, says in words (Lithuanian and English) what the
// picture shows, offers full screen, a link and a saved picture, and loads the program
// (ugnikalnis.js and its wasm), saying so plainly when it cannot.
import { PICTURE_HEIGHT, PICTURE_WIDTH, chooseFit, planDisplay } from "./fit.mjs";

// Asked for at once: the preload in index.html has already started it.
const wasmResponse = fetch("ugnikalnis.wasm", { credentials: "same-origin" });
wasmResponse.catch(() => {});  // a failure is handled where the program is compiled

const body = document.body;
const canvas = document.getElementById("screen");
const side = document.getElementById("side");
const news = document.getElementById("news");
const phase = document.getElementById("phase");
const failed = document.getElementById("failed");
const notice = document.getElementById("notice");
// A context that may show its changes without waiting for the page's next frame: a
// small changed area then goes to the screen alone instead of taking the whole
// page's compositing with it, about two fifths of the renderer's time in the eruption.
const shown = canvas.getContext("2d", { desynchronized: true });
const GAP = 8;  // between the picture and the words and keys beside or below it (page.css)
const QUEUE_LIMIT = 64;
// With no byte of the program arriving for this long, loading has failed.
const STALL_MILLISECONDS = 8000;

// The program's picture, one pixel per pixel, lies in the program's own memory, which
// it keeps current: only the area it changed is put into the canvas again. A canvas of
// the picture's own size takes it straight; a larger one (as the fit may ask) gets it
// enlarged from a copy one pixel per pixel, which also gives the saved file.
let picture = null;
const onePerPixel = document.createElement("canvas");
onePerPixel.width = PICTURE_WIDTH;
onePerPixel.height = PICTURE_HEIGHT;
const onePerPixelContext = onePerPixel.getContext("2d");
let canvasFactor = 1;

function showPicture(x = 0, y = 0, width = PICTURE_WIDTH, height = PICTURE_HEIGHT) {
  if (picture === null) return;
  if (canvasFactor === 1) {
    shown.putImageData(picture, 0, 0, x, y, width, height);
    return;
  }
  const f = canvasFactor;
  onePerPixelContext.putImageData(picture, 0, 0, x, y, width, height);
  shown.imageSmoothingEnabled = false;
  shown.drawImage(onePerPixel, x, y, width, height, x * f, y * f, width * f, height * f);
}

// A copy of the picture as it is now, one pixel per pixel (empty before the program runs).
function pictureCopy() {
  return picture === null
    ? new ImageData(PICTURE_WIDTH, PICTURE_HEIGHT)
    : new ImageData(picture.data.slice(), PICTURE_WIDTH, PICTURE_HEIGHT);
}

// The space the picture gets with the words and keys beside or below it, or none.
function freeSpace(layout, withSide) {
  let width = document.documentElement.clientWidth;
  let height = document.documentElement.clientHeight;
  if (withSide) {
    if (layout === "beside") width -= side.offsetWidth + GAP;
    else height -= side.offsetHeight + GAP;
  }
  return { width, height };
}

function place() {
  const touch = body.classList.contains("touch");
  // The words and keys go beside the picture where that leaves it larger (a wide
  // window, a phone held sideways); in full screen too, where a mouse still needs its
  // buttons (a screen of 16:9 loses nothing by them: its height is the limit).
  let best = null;
  for (const layout of ["below", "beside"]) {
    body.dataset.layout = layout;
    let space = freeSpace(layout, true);
    // Words that would take a third of the height move below the fold instead.
    if (!touch && space.height < (2 / 3) * document.documentElement.clientHeight) {
      space = freeSpace(layout, false);
    }
    const fit = chooseFit(space.width, space.height);
    if (!best || fit.scale > best.fit.scale) best = { layout, fit };
  }
  body.dataset.layout = best.layout;
  body.dataset.fit = best.fit.mode;
  const plan = planDisplay(best.fit, window.devicePixelRatio);
  canvas.style.width = `${plan.shownWidth}px`;
  canvas.style.height = `${plan.shownHeight}px`;
  canvas.classList.toggle("sharp", !plan.smooth);
  if (plan.canvasFactor !== canvasFactor) {
    canvasFactor = plan.canvasFactor;
    canvas.width = PICTURE_WIDTH * canvasFactor;
    canvas.height = PICTURE_HEIGHT * canvasFactor;
  }
  showPicture();
}

// Touch screens get keys the size of a thumb: at once where the pointer is coarse, else
// at the first touch seen.
function useTouch() {
  if (body.classList.contains("touch")) return;
  body.classList.add("touch");
  place();
}
if (window.matchMedia("(pointer: coarse)").matches) body.classList.add("touch");
window.addEventListener("touchstart", useTouch, { passive: true, once: true });
window.addEventListener("pointerdown", (event) => {
  if (event.pointerType === "touch") useTouch();
}, { passive: true });

// Words in both languages: the Lithuanian as the page's own, the English marked as such.
function say(element, lithuanian, english) {
  const translation = document.createElement("span");
  translation.lang = "en";
  translation.textContent = english;
  element.replaceChildren(`${lithuanian} · `, translation);
}

// Every key for the program, typed or tapped, waits here until the program takes it; a
// program waiting for a key is woken by it.
const keys = [];
let running = false;
function typeKey(key) {
  if (!running || keys.length >= QUEUE_LIMIT) return;
  keys.push(key);
  if (window.Module.ugnikalnisKeyArrived) window.Module.ugnikalnisKeyArrived();
}

// Full screen of the whole page, so that the tapped keys stay in reach. Where the
// browser can lock keys, Esc is kept for the program; holding Esc still leaves.
function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
    return;
  }
  if (!document.documentElement.requestFullscreen) return;
  document.documentElement.requestFullscreen().then(() => {
    if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock(["Escape"]);
    return undefined;
  }).catch(() => {});
}
document.addEventListener("fullscreenchange", () => {
  if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  body.classList.toggle("full", document.fullscreenElement !== null);
  place();
});

// A layout that types letters of another alphabet (Cyrillic, Greek, ...) still has the
// Latin letter printed beside them, which is the one the program's keys are named by: the
// physical key's Latin letter, in the case the layout typed (Shift and Caps Lock).
const LETTER = /^\p{L}$/u;
const LATIN = /^\p{Script=Latin}$/u;
const PHYSICAL_LETTER = /^Key([A-Z])$/;
function programKey(event) {
  const key = event.key;
  if (LETTER.test(key) && !LATIN.test(key)) {
    const physical = PHYSICAL_LETTER.exec(event.code || "");
    if (physical) return key === key.toLowerCase() ? physical[1].toLowerCase() : physical[1];
  }
  return key;
}

// The program takes keys typed while the picture has the focus, without Ctrl, Alt or
// Meta (AltGr, which some systems report as Ctrl with Alt, types characters and counts as
// none), except Tab, which moves the focus, and the function keys, which keep their
// meaning in the browser (F5 reloads, F12 opens its tools); F11 switches full screen
// wherever the focus is. A key held down counts once: its repeats go nowhere.
const FUNCTION_KEY = /^F\d+$/;
window.addEventListener("keydown", (event) => {
  const altGraph = event.getModifierState && event.getModifierState("AltGraph");
  const modified = !altGraph && (event.ctrlKey || event.altKey || event.metaKey);
  if (event.key === "F11" && !modified) {
    event.preventDefault();
    if (!event.repeat) toggleFullScreen();
    return;
  }
  if (modified || event.key === "Tab" || FUNCTION_KEY.test(event.key)) return;
  if (document.activeElement !== canvas || !running) return;
  event.preventDefault();
  if (!event.repeat) typeKey(programKey(event));
});

// The program's keys as buttons, for a mouse or a finger: a pressed one acts as its key
// and hands the focus back to the picture, where the keys go.
for (const button of side.querySelectorAll("#pad button[data-key]")) {
  button.addEventListener("click", () => {
    typeKey(button.dataset.key);
    canvas.focus();
  });
}
for (const button of side.querySelectorAll("button.full-screen")) {
  // Some phones' browsers have no full screen for a page: no button that does nothing.
  button.hidden = !document.fullscreenEnabled;
  button.addEventListener("click", () => {
    toggleFullScreen();
    canvas.focus();
  });
}

// The clock reading the landscape grows from, as the program reports it: a link with it
// brings the same landscape back.
let reading = null;
function landscapeLink() {
  const link = new URL(window.location.href);
  link.search = "";
  link.hash = "";
  link.searchParams.set("clock", reading);
  return link.href;
}

document.getElementById("share").addEventListener("click", async () => {
  canvas.focus();
  if (reading === null) return;
  const link = landscapeLink();
  if (navigator.share && (!navigator.canShare || navigator.canShare({ url: link }))) {
    try {
      await navigator.share({ title: "Ugnikalnis", url: link });
      return;
    } catch (error) {
      if (error && error.name === "AbortError") return;  // the visitor changed their mind
    }
  }
  try {
    await navigator.clipboard.writeText(link);
    say(news, "Nuoroda nukopijuota", `Link copied: ${link}`);
  } catch {
    say(news, "Nuoroda", `Link: ${link}`);
  }
});

// The program's own picture, one pixel per pixel, as a PNG file.
document.getElementById("save").addEventListener("click", () => {
  canvas.focus();
  const name = `ugnikalnis-${reading === null ? "picture" : reading}.png`;
  onePerPixelContext.putImageData(pictureCopy(), 0, 0);
  onePerPixel.toBlob((blob) => {
    if (!blob) {
      say(news, "Paveikslo nepavyko paruošti", "The picture could not be made");
      return;
    }
    const address = URL.createObjectURL(blob);
    const link = document.createElement("a");
    link.href = address;
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(address), 10000);
    // The page hands the file to the browser and learns no more: whether and where it
    // is saved is the browser's to say, in its own list of downloads.
    say(news, "Atsisiuntimas pradėtas", `Download started: ${name}`);
  }, "image/png");
});

// A new run: a new landscape by the clock, or the same one where the address holds one.
document.getElementById("again").addEventListener("click", () => window.location.reload());

// What each phase is, in words beside the picture and as the picture's name for a
// screen reader.
const PHASES = {
  question1: ["1 klausimas: ar tikras mėnulis? t – taip, n – ne",
    "Question 1: A real moon? t = yes, n = no",
    "Klausimas: ar tikras mėnulis? · Question: a real moon?"],
  question2: ["2 klausimas: ar spalvos keisis? t – taip, n – ne",
    "Question 2: May the colours change? t = yes, n = no",
    "Klausimas: ar spalvos keisis? · Question: may the colours change?"],
  painting: ["Piešiama; bet kuris klavišas baigia",
    "Painting; any key ends the program",
    "Piešiamas naktinis kraštovaizdis su ugnikalniu · A night landscape with a volcano, being painted"],
  // The keys of the eruption are on their buttons, in both languages, and describe the
  // picture for a screen reader: the words here stay short beside a picture.
  eruption: ["Išsiveržimas", "The eruption",
    "Ugnikalnis išsiveržia naktį · A volcano erupting at night"],
  // The picture shows the credit in Lithuanian: the words give its English.
  credit: ["Padėka; bet kuris klavišas baigia",
    "“Volcano: a night eruption. Thank you for watching!” Any key ends",
    "Padėka · The credit: Volcano: a night eruption. Thank you for watching!"],
  ended: ["Programa baigta", "The program has ended", "Programa baigta · The program has ended"],
  failed: ["Nepavyko įkelti", "Loading failed", "Nepavyko įkelti · Loading failed"],
};
function showPhase(name) {
  const [lithuanian, english, label] = PHASES[name];
  say(phase, lithuanian, english);
  canvas.setAttribute("aria-label", label);
}

const SWITCHES = {
  "fire:1": ["Ugnis įjungta", "Fire on"],
  "fire:0": ["Ugnis išjungta", "Fire off"],
  "smoke:1": ["Dūmai įjungti", "Smoke on"],
  "smoke:0": ["Dūmai išjungti", "Smoke off"],
  "colours-stay:1": ["Spalvos nesikeičia: z nieko nedaro", "The colours stay: z does nothing"],
  "colours-stay:0": ["Spalvos nesikeičia: z nieko nedaro", "The colours stay: z does nothing"],
};

function showState(state) {
  window.ugnikalnisState = state;
  body.dataset.state = state;
  running = state !== "loading" && state !== "ended" && state !== "failed";
  if (state === "painting" || state === "eruption" || state === "ended") {
    news.replaceChildren();
    news.classList.remove("unseen");
    notice.hidden = true;
    showPhase(state);
  }
  if (state === "ended") document.getElementById("again").focus();
  // Each phase has its own keys; where they sit, the picture keeps its size.
  place();
}

// A ?clock= the program cannot read (not a reading, or too long) leaves the real clock;
// the page says so until the painting starts, naming the value as plain text: shortened,
// with the characters that would hide or reorder text shown as marks, and set apart from
// the words around it. It is shown over the picture and told in the live region, whose
// copy takes no room beside the picture.
const SHOWN_VALUE_LENGTH = 40;
function showClockRefused() {
  const value = new URLSearchParams(window.location.search).get("clock") ?? "";
  const characters = Array.from(value.replace(/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/gu, "\uFFFD"));
  const shortened = characters.length > SHOWN_VALUE_LENGTH
    ? `${characters.slice(0, SHOWN_VALUE_LENGTH).join("")}…` : characters.join("");
  const named = `?clock=\u2068${shortened}\u2069`;
  const lithuanian = `Netinkamas ${named}: rodomas šios nakties kraštovaizdis`;
  const english = `${named} cannot be used: tonight's landscape is shown instead`;
  say(notice, lithuanian, english);
  notice.hidden = false;
  say(news, lithuanian, english);
  news.classList.add("unseen");
}

// What failed to load may be the offline copy itself (a file damaged in it, or kept by a
// worker that did not check its files): the copy and its worker go, so that "Try again"
// fetches the site anew and the worker then keeps a sound copy again.
async function dropOfflineCopy() {
  if (!("serviceWorker" in navigator) || !navigator.serviceWorker.controller) return;
  try {
    const registration = await navigator.serviceWorker.getRegistration();
    if (registration) await registration.unregister();
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith("ugnikalnis-")).map((name) => caches.delete(name)));
  } catch (error) {
    console.warn(error);
  }
}

// Loading failed: words and a button that loads the page again, read out at once.
let failedAlready = false;
function showFailure(reason) {
  if (failedAlready || (running && reason !== "abort")) return;
  failedAlready = true;
  console.error(`ugnikalnis: ${reason}`);
  const dropped = dropOfflineCopy();
  showState("failed");
  showPhase("failed");
  const message = document.createElement("p");
  say(message, "Ugnikalnio nepavyko įkelti. Patikrinkite ryšį ir bandykite dar kartą",
    "The volcano could not be loaded. Check the connection and try again");
  const retry = document.createElement("button");
  retry.type = "button";
  retry.id = "retry";
  const english = document.createElement("span");
  english.lang = "en";
  english.textContent = "Try again";
  retry.replaceChildren("Bandyti dar kartą / ", english);
  retry.addEventListener("click", () => dropped.then(() => window.location.reload()));
  failed.replaceChildren(message, retry);
  retry.focus();
}

// A download that stops moving counts as failed: the watch is fed by every piece of
// the program that arrives, and ends when the program runs.
let lastProgress = performance.now();
const progress = () => { lastProgress = performance.now(); };
const watch = setInterval(() => {
  if (window.ugnikalnisState !== "loading") clearInterval(watch);
  else if (performance.now() - lastProgress > STALL_MILLISECONDS) showFailure("the download stalled");
}, 1000);

async function instantiate(imports) {
  const response = await wasmResponse;
  if (!response.ok) throw new Error(`ugnikalnis.wasm: HTTP ${response.status}`);
  const watched = new Response(response.body.pipeThrough(new TransformStream({
    transform(chunk, controller) {
      progress();
      controller.enqueue(chunk);
    },
  })), { headers: { "Content-Type": "application/wasm" } });
  if (WebAssembly.instantiateStreaming) return (await WebAssembly.instantiateStreaming(watched, imports)).instance;
  return (await WebAssembly.instantiate(await watched.arrayBuffer(), imports)).instance;
}

window.addEventListener("resize", place);
window.matchMedia("(orientation: portrait)").addEventListener("change", place);
place();
showState("loading");
canvas.focus();

// A copy of the page, the program and its wasm for offline use, once they are loaded.
// Every visit asks the server for the worker's own file in full (past the HTTP cache,
// without a conditional request), so a new site is found at once and serves the next
// load; the browser's own check may wait, and it asks "changed since?", which a server
// that knows only the file's time to the second can answer wrongly with "no". The fresh
// copy lands in the HTTP cache, where the browser's check then finds it.
if ("serviceWorker" in navigator) {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("service-worker.js", { updateViaCache: "none" })
      .then((registration) => (registration.active
        ? fetch("service-worker.js", { cache: "reload" }).then(() => registration.update())
        : undefined))
      .catch((error) => console.warn(error));
  });
}

// What the program reaches on the page (platform/web/WebBackend.cpp).
window.Module = {
  canvas,
  ugnikalnisKeys: keys,
  ugnikalnisKeyArrived: null,
  ugnikalnisPictureAt: (bytes) => {
    picture = new ImageData(bytes, PICTURE_WIDTH, PICTURE_HEIGHT);
  },
  ugnikalnisPictureCopy: pictureCopy,
  ugnikalnisShowPicture: showPicture,
  ugnikalnisShowState: showState,
  ugnikalnisShowQuestion: (number) => showPhase(`question${number}`),
  ugnikalnisShowSwitch: (which, on) => {
    const [lithuanian, english] = SWITCHES[`${which}:${on ? 1 : 0}`];
    say(news, lithuanian, english);
  },
  ugnikalnisShowCredit: () => {
    news.replaceChildren();
    body.classList.add("credit");
    showPhase("credit");
  },
  ugnikalnisClockRefused: showClockRefused,
  ugnikalnisShowReading: (value) => {
    reading = value;
  },
  instantiateWasm: (imports, receiveInstance) => {
    instantiate(imports).then((instance) => receiveInstance(instance), (error) => showFailure(String(error)));
    return {};
  },
  printErr: (text) => console.error(text),
  onAbort: () => showFailure("abort"),
};
if (typeof WebAssembly !== "object") {
  showFailure("this browser has no WebAssembly");
} else {
  const program = document.createElement("script");
  program.src = "ugnikalnis.js";
  program.addEventListener("load", progress);
  program.addEventListener("error", () => showFailure("ugnikalnis.js could not be fetched"));
  document.body.appendChild(program);
}
