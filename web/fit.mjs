// How large the 640 × 480 picture is shown in a free space, by the same rule as the
// desktop window: a whole factor where it fills most of the space, keeping every pixel
// square and sharp; otherwise it fills the limiting dimension, with pixels kept
// square-edged by scaling up by nearest neighbour first and smoothing only the last
// step; and below one pixel per pixel it is scaled down smoothly, so it is always whole.

export const PICTURE_WIDTH = 640;
export const PICTURE_HEIGHT = 480;
// A whole factor is kept while it fills at least this share of the limiting dimension.
export const WHOLE_FACTOR_SHARE = 0.85;

// The factor for a free space of `width` × `height`: { mode, scale } where mode is
// "whole" (scale a whole number), "fill" (scale above 1, not whole) or "down" (below 1).
export function chooseFit(width, height) {
  const limit = Math.max(0, Math.min(width / PICTURE_WIDTH, height / PICTURE_HEIGHT));
  const whole = Math.floor(limit);
  if (whole >= 1 && whole >= WHOLE_FACTOR_SHARE * limit) return { mode: "whole", scale: whole };
  return { mode: limit >= 1 ? "fill" : "down", scale: limit };
}

// How the page realises a fit on a screen with `pixelRatio` device pixels per CSS pixel:
// the canvas's own size as a multiple of the picture (`canvasFactor`, copied into it by
// nearest neighbour), the size it is shown at in CSS pixels (a whole number of device
// pixels, never larger than the fit), and whether the browser smooths that last step.
// A whole number of device pixels per picture pixel needs no smoothing at all; between
// whole numbers the canvas holds the next whole factor above and the browser scales it
// down smoothly; below one device pixel per picture pixel only smoothing is left.
export function planDisplay(fit, pixelRatio) {
  const ratio = pixelRatio > 0 ? pixelRatio : 1;
  const device = fit.scale * ratio;
  const nearest = Math.round(device);
  const exact = nearest >= 1 && Math.abs(device - nearest) < 1e-9;
  const deviceWidth = exact ? PICTURE_WIDTH * nearest : Math.floor(PICTURE_WIDTH * device);
  const deviceHeight = exact ? PICTURE_HEIGHT * nearest : Math.floor(PICTURE_HEIGHT * device);
  return {
    canvasFactor: exact || device < 1 ? 1 : Math.ceil(device),
    shownWidth: deviceWidth / ratio,
    shownHeight: deviceHeight / ratio,
    smooth: !exact,
  };
}
