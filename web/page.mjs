// The page around the picture: fits the canvas to the window, takes the keys meant for
// the program (typed or tapped) and leaves the browser its own, offers full screen from
// a button, and loads the program (ugnikalnis.js and its wasm) once all this is ready.
import { PICTURE_HEIGHT, PICTURE_WIDTH, chooseFit, planDisplay } from "./fit.mjs";

const body = document.body;
const canvas = document.getElementById("screen");
const pad = document.getElementById("pad");
const legend = document.getElementById("keys");
const shown = canvas.getContext("2d");
const GAP = 8;  // between the picture and the keys beside or below it (page.css)
const QUEUE_LIMIT = 64;

// The program draws into a canvas of its own, one pixel per pixel; the shown canvas
// holds it enlarged as the fit asks.
const picture = document.createElement("canvas");
picture.width = PICTURE_WIDTH;
picture.height = PICTURE_HEIGHT;
const pictureContext = picture.getContext("2d");
let canvasFactor = 1;

function showPicture() {
  shown.imageSmoothingEnabled = false;
  shown.drawImage(picture, 0, 0, canvas.width, canvas.height);
}

// The space the picture gets with `side` (the keys) beside or below it, or none.
function freeSpace(layout, side) {
  let width = document.documentElement.clientWidth;
  let height = document.documentElement.clientHeight;
  if (side) {
    if (layout === "beside") width -= side.offsetWidth + GAP;
    else height -= side.offsetHeight + GAP;
  }
  return { width, height };
}

function place() {
  const touch = body.classList.contains("touch");
  const full = document.fullscreenElement !== null;
  const side = touch ? pad : full ? null : legend;
  // Keys go beside the picture where that leaves it larger (a phone held sideways).
  let best = null;
  for (const layout of touch ? ["below", "beside"] : ["below"]) {
    body.dataset.layout = layout;
    let space = freeSpace(layout, side);
    // A legend that would take a third of the height moves below the fold instead.
    if (!touch && side && space.height < (2 / 3) * document.documentElement.clientHeight) {
      space = freeSpace(layout, null);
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

// Touch screens get keys to tap: at once where the pointer is coarse, else at the first
// touch seen.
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

// Every key for the program, typed or tapped, waits here until the program takes it.
const keys = [];
let running = false;
function typeKey(key) {
  if (running && keys.length < QUEUE_LIMIT) keys.push(key);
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
  place();
});

// The program takes keys typed without Ctrl, Alt or Meta (AltGr, which some systems
// report as Ctrl with Alt, types characters and counts as none), except the function
// keys, which keep their meaning in the browser (F5 reloads, F12 opens its tools);
// F11 switches full screen here.
const FUNCTION_KEY = /^F\d+$/;
window.addEventListener("keydown", (event) => {
  const altGraph = event.getModifierState && event.getModifierState("AltGraph");
  const modified = !altGraph && (event.ctrlKey || event.altKey || event.metaKey);
  if (event.key === "F11" && !modified) {
    event.preventDefault();
    toggleFullScreen();
    return;
  }
  if (modified || FUNCTION_KEY.test(event.key) || !running) return;
  event.preventDefault();
  typeKey(event.key);
});

for (const button of pad.querySelectorAll("button[data-key]")) {
  button.addEventListener("click", () => {
    typeKey(button.dataset.key);
    canvas.focus();
  });
}
for (const button of document.querySelectorAll("button.full-screen")) {
  // Some phones' browsers have no full screen for a page: no button that does nothing.
  button.hidden = !document.fullscreenEnabled;
  button.addEventListener("click", () => {
    toggleFullScreen();
    canvas.focus();
  });
}

function showState(state) {
  window.ugnikalnisState = state;
  body.dataset.state = state;
  running = state !== "loading" && state !== "ended" && state !== "failed";
  // Each phase has its own keys; where they sit, the picture keeps its size.
  if (body.classList.contains("touch")) place();
}

window.addEventListener("resize", place);
window.matchMedia("(orientation: portrait)").addEventListener("change", place);
place();
showState("loading");
canvas.focus();

// A copy of the page, the program and its wasm for offline use, once they are loaded.
if ("serviceWorker" in navigator) {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("service-worker.js").catch((error) => console.warn(error));
  });
}

// What the program reaches on the page (platform/web/WebBackend.cpp).
window.Module = {
  canvas,
  ugnikalnisKeys: keys,
  ugnikalnisPicture: pictureContext,
  ugnikalnisShowPicture: showPicture,
  ugnikalnisShowState: showState,
  printErr: (text) => console.error(text),
  onAbort: () => showState("failed"),
};
const program = document.createElement("script");
program.src = "ugnikalnis.js";
program.addEventListener("error", () => showState("failed"));
document.body.appendChild(program);
