// The browser tests, one named case each. A case gets a fresh browser context (its own storage)
// unless it says otherwise, and fails by throwing.
import { cpSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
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

// A blank sheet with one red stroke on it, drawn with the mouse or, BY: 'touch', a finger.
async function boardWithStroke(t, app, by = 'mouse') {
  await app.openBlankSheet();
  const canvas = await app.rect('canvas');
  const before = await app.shot();
  const [from, to] = [await app.onCanvas(0.3, 0.35), await app.onCanvas(0.6, 0.6)];
  await (by === 'touch' ? app.touchDrag(from, to) : app.mouseDrag(from, to));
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

// A pinch on a sheet with a finger's stroke on it (as on a tablet), the fingers landing as named.
const kPinches = [
  { name: 'a pinch zooms', landApartMs: 30 },
  { name: 'a pinch whose fingers land together zooms', landApartMs: 0 },
];

function pinchCase({ name, landApartMs }) {
  return {
    name,
    async run(t) {
      const app = await t.open();
      const { canvas, red } = await boardWithStroke(t, app, 'touch');
      await app.pinch(await app.onCanvas(0.45, 0.475), 120, 420, landApartMs);
      const zoomed = redPixels(await app.shot(), canvas);
      // A zoomed view shows the same stroke larger every way; a pinch that painted instead would
      // add a level line, no taller than a dab.
      expect(zoomed.count > 1.5 * red.count, `red pixels ${red.count} -> ${zoomed.count}`);
      expect(zoomed.height > 1.3 * red.height, `the stroke's height ${red.height} -> ${zoomed.height}`);
    },
  };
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
  ...kPinches.map(pinchCase),
  {
    name: 'a stroke is still there after a reload',
    async run(t) {
      const app = await t.open();
      const synced = (await app.hook())?.synced ?? 0;
      const painted = await boardWithStroke(t, app);
      await sleep(kQuietForAutosaveMs);
      await app.waitForSync(synced);
      expect((await app.hook())?.keeping === true, 'a page with storage says its pictures are not kept');
      await app.reload();
      await expectStrokeKept(app, painted);
    },
  },
  {
    // A browser that refuses the page its storage (a private window, storage switched off):
    // the pictures last only this visit, and the app says so with its storage warning.
    name: 'a page without storage says its pictures are not kept',
    // The app's own line for a picture it could not store; any other error still counts.
    expectedConsoleError: /^quillory: the picture '[A-Za-z]+[0-9]+' could not be written to storage yet$/,
    async run(t) {
      await t.context.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
      });
      const app = await t.open();
      await boardWithStroke(t, app);
      await sleep(kQuietForAutosaveMs);
      expect((await app.hook())?.keeping === false, 'the hook says the pictures are kept');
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
    name: 'the offline list names every file of the site',
    async run(t) {
      const list = await (await fetch(`${t.server.origin}/site-files.json`)).json();
      const files = readdirSync(t.site, { recursive: true, withFileTypes: true })
        .filter((entry) => entry.isFile())
        .map((entry) => path.relative(t.site, path.join(entry.parentPath ?? entry.path, entry.name)))
        .filter((file) => file !== 'site-files.json')
        .sort();
      expect(/^[0-9a-f]{16}$/.test(list.version), `version key ${list.version}`);
      expect(JSON.stringify([...list.files].sort()) === JSON.stringify(files),
        `the list ${list.files.join(' ')} is not the site's ${files.join(' ')}`);
    },
  },
  {
    name: 'the browser finds the page installable',
    async run(t) {
      const app = await t.open();
      await workerReady(app.page);
      const cdp = await app.page.context().newCDPSession(app.page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      // Each test context is a private profile, which no browser installs from: that one is the
      // test's, not the site's.
      const errors = installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito');
      expect(errors.length === 0, `installability errors: ${errors.join(', ')}`);
      const { url, data } = await cdp.send('Page.getAppManifest');
      const manifest = JSON.parse(data);
      expect(manifest.name === 'Quillory' && manifest.display === 'standalone', `the manifest at ${url}`);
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

