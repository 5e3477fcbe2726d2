// One page of the app in the browser, driven as a child would: the mouse, one finger, two
// fingers, on window pixels taken from the app's layout; and the screen read back as pixels.
import { decodePng } from './Png.mjs';
import { hookRect } from './Layout.mjs';

const kStartTimeoutMs = 30000;
const kSplashMs = 1500; // the splash gives way to the menu after half a second
const kSceneMs = 1200; // a panel or the board has come in and settled

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class AppPage {
  constructor(page, layout) {
    this.page = page;
    this.layout = layout;
    this.cdp = null;
  }

  static async open(context, origin, layout) {
    const app = new AppPage(await context.newPage(), layout);
    await app.page.goto(`${origin}/`);
    await app.waitForFirstFrame();
    return app;
  }

  async reload() {
    await this.page.reload();
    await this.waitForFirstFrame();
  }

  // The app is up once its test hook says so (window.quillory: ready, frames drawn) or, on a
  // page without one, once the screen shows more than one colour; then the splash goes by.
  async waitForFirstFrame() {
    const deadline = Date.now() + kStartTimeoutMs;
    await this.page.waitForSelector('canvas', { timeout: kStartTimeoutMs });
    for (;;) {
      const hook = await this.hook();
      if (hook ? hook.ready && hook.frames > 0 : !isUniform(await this.shot())) {
        break;
      }
      if (Date.now() > deadline) {
        throw new Error('the app drew no frame');
      }
      await sleep(100);
    }
    await sleep(kSplashMs);
  }

  // What the page's test hook says, or null on a page without one.
  async hook() {
    return this.page.evaluate(() => {
      const hook = window.quillory;
      return hook
        ? {
            ready: Boolean(hook.ready), frames: Number(hook.frames), synced: Number(hook.synced),
            keeping: hook.keeping !== false,
          }
        : null;
    });
  }

  // Once the app has synced its store to the page's storage since SINCE (a hook's synced count);
  // a page without the hook is given the time.
  async waitForSync(since, timeoutMs = 10000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const hook = await this.hook();
      if (!hook || hook.synced > since) {
        return;
      }
      if (Date.now() > deadline) {
        throw new Error(`the store was not synced (${hook.synced} syncs)`);
      }
      await sleep(100);
    }
  }

  async rect(name) {
    return (await hookRect(this.page, name)) || this.layout.rects[name];
  }

  async centre(name) {
    const r = await this.rect(name);
    if (!r) {
      throw new Error(`no place known for ${name}`);
    }
    return { x: r.x + r.w / 2, y: r.y + r.h / 2 };
  }

  async tap(name) {
    const { x, y } = await this.centre(name);
    await this.page.mouse.click(x, y);
  }

  // Menu, the painting panel, its first blank sheet, the first colour (red).
  async openBlankSheet() {
    await this.tap('PaintingMenuButton');
    await sleep(kSceneMs);
    await this.tap('PaintingTile0');
    await sleep(kSceneMs);
    await this.tap('ColorButton0');
    await sleep(200);
  }

  // A point of the shown page, as fractions of its width and height.
  async onCanvas(fx, fy) {
    const r = await this.rect('canvas');
    return { x: r.x + fx * r.w, y: r.y + fy * r.h };
  }

  async mouseDrag(from, to, steps = 20) {
    await this.page.mouse.move(from.x, from.y);
    await this.page.mouse.down();
    await this.page.mouse.move(to.x, to.y, { steps });
    await this.page.mouse.up();
    await sleep(300);
  }

  async touch(type, points) {
    if (!this.cdp) {
      this.cdp = await this.page.context().newCDPSession(this.page);
    }
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id, radiusX: 5, radiusY: 5, force: 1 })),
    });
  }

  // Fingers land (all in one touch event, or LAND_APART_MS apart, as a hand often puts them),
  // then move from their start points to their end points together, a frame or so a step.
  async fingers(starts, ends, { steps = 20, landApartMs = 0 } = {}) {
    if (landApartMs > 0) {
      for (let n = 1; n <= starts.length; ++n) {
        await this.touch('touchStart', starts.slice(0, n));
        await sleep(landApartMs);
      }
    } else {
      await this.touch('touchStart', starts);
      await sleep(50);
    }
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.touch('touchMove', starts.map((s, k) => ({ x: s.x + (ends[k].x - s.x) * t, y: s.y + (ends[k].y - s.y) * t })));
      await sleep(20);
    }
    await this.touch('touchEnd', []);
    await sleep(400);
  }

  async touchDrag(from, to) {
    await this.fingers([from], [to]);
  }

  async pinch(centre, fromApart, toApart, landApartMs = 0) {
    const pair = (d) => [{ x: centre.x - d / 2, y: centre.y }, { x: centre.x + d / 2, y: centre.y }];
    await this.fingers(pair(fromApart), pair(toApart), { steps: 25, landApartMs });
  }

  async shot() {
    return decodePng(await this.page.screenshot({ type: 'png' }));
  }

  async close() {
    await this.page.close();
  }
}

export function isUniform(shot) {
  const { rgba } = shot;
  for (let i = 4; i < rgba.length; i += 4) {
    if (rgba[i] !== rgba[0] || rgba[i + 1] !== rgba[1] || rgba[i + 2] !== rgba[2]) {
      return false;
    }
  }
  return true;
}

function eachPixelIn(shot, rect, visit) {
  const x0 = Math.max(0, Math.ceil(rect.x));
  const y0 = Math.max(0, Math.ceil(rect.y));
  const x1 = Math.min(shot.width, Math.floor(rect.x + rect.w));
  const y1 = Math.min(shot.height, Math.floor(rect.y + rect.h));
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      visit((y * shot.width + x) * 4, x, y);
    }
  }
}

// Pixels of RECT that differ between two screenshots by more than a faint rounding.
export function changedPixels(before, after, rect) {
  let changed = 0;
  eachPixelIn(before, rect, (i) => {
    const d = Math.abs(before.rgba[i] - after.rgba[i]) + Math.abs(before.rgba[i + 1] - after.rgba[i + 1]) +
      Math.abs(before.rgba[i + 2] - after.rgba[i + 2]);
    changed += d > 24 ? 1 : 0;
  });
  return changed;
}

// The first palette colour's pixels inside RECT: their count and the box around them.
export function redPixels(shot, rect) {
  const found = { count: 0, left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  eachPixelIn(shot, rect, (i, x, y) => {
    const [r, g, b] = [shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]];
    if (r > 190 && g < 90 && b < 90) {
      found.count += 1;
      found.left = Math.min(found.left, x);
      found.top = Math.min(found.top, y);
      found.right = Math.max(found.right, x);
      found.bottom = Math.max(found.bottom, y);
    }
  });
  found.width = found.count ? found.right - found.left + 1 : 0;
  found.height = found.count ? found.bottom - found.top + 1 : 0;
  return found;
}
