// Where the app's controls are at the test's window size. The app draws its menu and buttons on
// its canvas, so a test aims at window pixels: asked of the page's own test hook when it has one
// (window.quillory.locate(NAME) giving x, y, w, h in window pixels), else learnt from the native
// program run headless at the same size with `locate` commands (the same layout code), else taken
// from the table below, measured that way at 1280 x 720.
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

export const kNames = ['PaintingMenuButton', 'PaintingTile0', 'canvas', 'ColorButton0', 'HomeButton'];

const kMeasured1280x720 = {
  PaintingMenuButton: { x: 668.8, y: 295.2, w: 273.6, h: 273.6 },
  PaintingTile0: { x: 332.8, y: 158.4, w: 614.4, h: 345.6 },
  canvas: { x: 167, y: 94, w: 946, h: 532 },
  ColorButton0: { x: 121.5, y: 633, w: 80, h: 80 },
  HomeButton: { x: 7, y: 15.5, w: 80, h: 80 },
};

// The path from the menu to a blank sheet, as a script: each control located on the screen it
// shows on.
const kScript = `wait 40
locate PaintingMenuButton
click PaintingMenuButton
wait 30
locate PaintingTile0
click PaintingTile0
wait 5
locate canvas
locate ColorButton0
locate HomeButton
`;

export function parseLocated(text) {
  const found = {};
  for (const match of text.matchAll(/locate (\S+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+)/g)) {
    const [, name, x, y, w, h] = match;
    found[name] = { x: Number(x), y: Number(y), w: Number(w), h: Number(h) };
  }
  return found;
}

async function fromNativeProgram(program, width, height) {
  const scratch = mkdtempSync(path.join(os.tmpdir(), 'quillory-layout-'));
  try {
    const script = path.join(scratch, 'layout.txt');
    writeFileSync(script, kScript);
    const { stdout } = await promisify(execFile)(program, [
      '--headless', '--size', `${width}x${height}`, '--data-dir', path.join(scratch, 'data'), '--script', script,
    ]);
    const found = parseLocated(stdout);
    const missing = kNames.filter((name) => !found[name]);
    if (missing.length > 0) {
      throw new Error(`the native program did not locate ${missing.join(', ')}`);
    }
    return found;
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// Returns { source, rects } for a window of WIDTH x HEIGHT window pixels.
export async function nativeLayout(repoRoot, width, height) {
  const program = process.env.QUILLORY_BIN || path.join(repoRoot, 'build/release/app/quillory');
  if (existsSync(program)) {
    return { source: `${path.basename(program)} --script`, rects: await fromNativeProgram(program, width, height) };
  }
  if (width === 1280 && height === 720) {
    return { source: 'the table measured at 1280x720', rects: kMeasured1280x720 };
  }
  throw new Error(`no native program at ${program} to learn the layout at ${width}x${height}`);
}

// The page's own hook, when it has one, answers for the screen it shows now.
export async function hookRect(page, name) {
  return page.evaluate((wanted) => {
    const hook = window.quillory;
    if (!hook || typeof hook.locate !== 'function') {
      return null;
    }
    const r = hook.locate(wanted);
    if (!r) {
      return null;
    }
    const [x, y, w, h] = Array.isArray(r) ? r : [r.x, r.y, r.w ?? r.width, r.h ?? r.height];
    const ratio = window.devicePixelRatio || 1;
    return { x: x / ratio, y: y / ratio, w: w / ratio, h: h / ratio };
  }, name);
}
