// The browser tests, one named case each. A case gets a fresh browser context (its own storage)
// unless it says otherwise, and fails by throwing.
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { AppPage, changedPixels, redPixels, sleep } from './lib/AppPage.mjs';
import { SiteServer } from './lib/SiteServer.mjs';

const kStrokeMinPixels = 500; // a 300-pixel stroke of the starting size covers several thousand
const kQuietForAutosaveMs = 3000; // the board stores a picture 2 s after painting stops

function expect(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

async function boardWithStroke(t, app) {
  await app.openBlankSheet();
  const canvas = await app.rect('canvas');
  const before = await app.shot();
  await app.mouseDrag(await app.onCanvas(0.3, 0.35), await app.onCanvas(0.6, 0.6));
  const after = await app.shot();
  const red = redPixels(after, canvas);
  expect(red.count >= kStrokeMinPixels, `the stroke left ${red.count} red pixels on the page`);
  return { canvas, before, after, red };
}

async function expectStrokeKept(app, painted) {
  await app.openBlankSheet();
  const red = redPixels(await app.shot(), painted.canvas);
  expect(red.count >= 0.8 * painted.red.count,
    `the sheet shows ${red.count} red pixels where ${painted.red.count} were painted`);
}

async function workerReady(page) {
  return pollPage(page, 'an active service worker', async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && registration.active.state === 'activated' &&
      registration.active.scriptURL;
  });
}

async function pollPage(page, what, probe, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(probe);
    if (value) {
      return value;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}`);
    }
    await sleep(200);
  }
}

export const kCases = [
  {
    name: 'a mouse drag paints',
    async run(t) {
      const app = await t.open();
      const { canvas, before, after } = await boardWithStroke(t, app);
      const changed = changedPixels(before, after, canvas);
      expect(changed >= kStrokeMinPixels, `only ${changed} pixels of the page changed`);
    },
  },
  {
    name: 'a touch drag paints',
    async run(t) {
      const app = await t.open();
      await app.openBlankSheet();
      const canvas = await app.rect('canvas');
      const before = await app.shot();
      await app.touchDrag(await app.onCanvas(0.3, 0.6), await app.onCanvas(0.7, 0.4));
      const after = await app.shot();
      const changed = changedPixels(before, after, canvas);
      expect(changed >= kStrokeMinPixels, `only ${changed} pixels of the page changed`);
      const red = redPixels(after, canvas);
      expect(red.width > 0.3 * canvas.w, `the stroke spans ${red.width} of the page's ${canvas.w} pixels`);
    },
  },
  {
    name: 'a pinch zooms',
    async run(t) {
      const app = await t.open();
      const { canvas, red } = await boardWithStroke(t, app);
      await app.pinch(await app.onCanvas(0.45, 0.475), 120, 420);
      const zoomed = redPixels(await app.shot(), canvas);
      // A zoomed view shows the same stroke larger every way; a pinch that painted instead would
      // add a level line, no taller than a dab.
      expect(zoomed.count > 1.5 * red.count, `red pixels ${red.count} -> ${zoomed.count}`);
      expect(zoomed.height > 1.3 * red.height, `the stroke's height ${red.height} -> ${zoomed.height}`);
    },
  },
  {
    name: 'a stroke is still there after a reload',
    async run(t) {
      const app = await t.open();
      const painted = await boardWithStroke(t, app);
      await sleep(kQuietForAutosaveMs);
      await app.reload();
      await expectStrokeKept(app, painted);
    },
  },
  {
    name: 'a page closed without the Home button keeps its picture',
    async run(t) {
      const app = await t.open();
      const painted = await boardWithStroke(t, app);
      await app.close(); // at once: before the quiet-time autosave would have run
      await expectStrokeKept(await t.open(), painted);
    },
  },
  {
    name: 'an offline reload starts the app from the service worker',
    async run(t) {
      const app = await t.open();
      await workerReady(app.page);
      t.server.refusing = true;
      await app.page.context().setOffline(true);
      try {
        await app.reload();
        const controlled = await app.page.evaluate(() => navigator.serviceWorker.controller !== null);
        expect(controlled, 'the reloaded page has no service worker');
        await boardWithStroke(t, app);
      } finally {
        t.server.refusing = false;
        await app.page.context().setOffline(false);
      }
    },
  },
  {
    name: 'a new version of the site replaces the old cache',
    async run(t) {
      const folder = mkdtempSync(path.join(os.tmpdir(), 'quillory-site-'));
      const server = new SiteServer(folder);
      try {
        cpSync(t.site, folder, { recursive: true });
        const origin = await server.start();
        t.watchOrigin(origin);
        const first = await t.open(origin);
        const firstWorker = await workerReady(first.page);
        const firstCaches = await first.page.evaluate(() => caches.keys());
        expect(firstCaches.length === 1, `caches after the first visit: ${firstCaches}`);

        writeFileSync(path.join(folder, 'version-mark.txt'), 'second\n');
        execFileSync(path.join(t.root, 'web/make-site-list.sh'), [folder]);
        await first.close();
        const second = await t.open(origin); // finds the new version; its worker waits
        await pollPage(second.page, 'the new worker to install', async () => {
          const r = await navigator.serviceWorker.getRegistration();
          return r && r.waiting && r.waiting.scriptURL;
        });
        await second.close();
        const third = await t.open(origin); // no page holds the old worker now
        const worker = await pollPage(third.page, 'a new worker in control', async () => {
          const r = await navigator.serviceWorker.getRegistration();
          return r && r.active && navigator.serviceWorker.controller && r.active.scriptURL;
        });
        expect(worker !== firstWorker, `still the first worker ${worker}`);
        const state = await third.page.evaluate(async () => ({
          names: await caches.keys(),
          mark: await (await caches.match('version-mark.txt'))?.text(),
        }));
        expect(state.names.length === 1 && !firstCaches.includes(state.names[0]),
          `caches ${state.names} after ${firstCaches}`);
        expect(state.mark === 'second\n', 'the new version\'s file is not in the cache');
      } finally {
        await server.stop();
        rmSync(folder, { recursive: true, force: true });
      }
    },
  },
];

