// The page's fit rule, the same as the desktop window's, on the sizes that decide it, and
// how the page realises each fit on screens of one and of several device pixels per pixel.
//   node --test fit-rule-test.mjs
import assert from "node:assert/strict";
import { test } from "node:test";
import { chooseFit, planDisplay } from "../../web/fit.mjs";

const near = (a, b) => Math.abs(a - b) < 1e-9;

test("a whole factor where it fills 85 % of the limiting dimension, else fill, else down", () => {
  const cases = [
    // width, height, mode, scale
    [1920, 1080, "whole", 2],
    [2560, 1440, "whole", 3],
    [3840, 2160, "whole", 4],
    [640, 480, "whole", 1],
    [1366, 768, "fill", 1.6],
    [1280, 720, "fill", 1.5],
    // Around 85 %: twice fills 1129 / 480 by 85.03 %, 1130 / 480 by 84.96 %.
    [1920, 1129, "whole", 2],
    [1920, 1130, "fill", 1130 / 480],
    [1279, 2000, "fill", 1279 / 640],  // width limits: just short of twice
    [390, 844, "down", 390 / 640],
    [844, 390, "down", 390 / 480],
    [639, 480, "down", 639 / 640],
    [0, 0, "down", 0],
  ];
  for (const [width, height, mode, scale] of cases) {
    const fit = chooseFit(width, height);
    assert.equal(fit.mode, mode, `${width}×${height}`);
    assert.ok(near(fit.scale, scale), `${width}×${height}: scale ${fit.scale}, not ${scale}`);
  }
});

test("nearest neighbour up to the whole factor above, smoothing only the last step", () => {
  const cases = [
    // scale, device pixels per CSS pixel, canvas factor, shown width, height, smoothed
    [2, 1, 1, 1280, 960, false],      // whole: the browser's own nearest neighbour
    [1.6, 1, 2, 1024, 768, true],     // fill: twice, then smoothly to 1.6
    [1130 / 480, 1, 3, 1506, 1130, true],
    [2, 1.5, 1, 1280, 960, false],    // three device pixels each, by the browser
    [2, 1.25, 3, 1280, 960, true],    // 2.5 device pixels: three, then smoothly
    [390 / 640, 3, 2, 390, 292.3333333333333, true],  // a phone: 1.83 device pixels each
    [0.5, 1, 1, 320, 240, true],      // below one: smoothing only
  ];
  for (const [scale, ratio, factor, width, height, smooth] of cases) {
    const plan = planDisplay({ scale }, ratio);
    const label = `scale ${scale} at ${ratio}`;
    assert.equal(plan.canvasFactor, factor, label);
    assert.ok(near(plan.shownWidth, width) && near(plan.shownHeight, height), `${label}: ${JSON.stringify(plan)}`);
    assert.equal(plan.smooth, smooth, label);
  }
});
