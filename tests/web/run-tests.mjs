// Drives the built web site in headless Chromium: serves it on 127.0.0.1 at a free port, runs
// every case of cases.mjs in its own browser context, then checks that no page logged a console
// error and that nothing asked for any origin but the site's own. Prints `N passed, N failed`.
// Usage: node run-tests.mjs [SITE_DIR]   (default: build/web/site of this checkout)
// QUILLORY_CHROMIUM names the browser, else `chromium` on PATH; QUILLORY_BIN the native program
// that tells the layout; QUILLORY_WEB_ONLY runs only the cases whose names contain it.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { kCases } from './cases.mjs';
import { AppPage } from './lib/AppPage.mjs';
import { nativeLayout } from './lib/Layout.mjs';
import { SiteServer } from './lib/SiteServer.mjs';

const kWidth = 1280;
const kHeight = 720;
const kCaseTimeoutMs = 120000;
const kChromiumFlags = [
  '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run',
];

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const output = path.join(root, 'build/web/test-output');

function findChromium() {
  if (process.env.QUILLORY_CHROMIUM) {
    return process.env.QUILLORY_CHROMIUM;
  }
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error('no chromium on PATH; set QUILLORY_CHROMIUM');
}

// What every page and worker of the run did that the last two checks judge.
class Watch {
  constructor() {
    this.origins = new Set();
    this.errors = [];
    this.foreign = [];
    this.current = '';
    this.expected = null; // the console errors the current case provokes on purpose
  }

  attach(context) {
    context.on('page', (page) => {
      page.on('console', (message) => {
        if (message.type() === 'error' && !(this.expected && this.expected.test(message.text()))) {
          this.errors.push(`${this.current}: ${message.text()}`);
        }
      });
      page.on('pageerror', (error) => this.errors.push(`${this.current}: ${error.message}`));
    });
    context.on('request', (request) => {
      const url = request.url();
      if (url.startsWith('data:')) {
        return; // in the page's own bytes: nothing is asked of anyone
      }
      const origin = new URL(url).origin;
      if (!this.origins.has(origin)) {
        this.foreign.push(`${this.current}: ${url}`);
      }
    });
  }
}

async function runCase(browser, testCase, env) {
  const context = await browser.newContext({
    viewport: { width: kWidth, height: kHeight }, deviceScaleFactor: 1, hasTouch: true,
  });
  env.watch.current = testCase.name;
  env.watch.expected = testCase.expectedConsoleError ?? null;
  env.watch.attach(context);
  const t = {
    root, site, server: env.server, context,
    open: (origin = env.origin) => AppPage.open(context, origin, env.layout),
    watchOrigin: (origin) => env.watch.origins.add(origin),
  };
  let timer;
  try {
    await Promise.race([
      testCase.run(t),
      new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`no result in ${kCaseTimeoutMs / 1000} s`)), kCaseTimeoutMs);
      }),
    ]);
  } catch (error) {
    await keepScreens(context, testCase.name);
    throw error;
  } finally {
    clearTimeout(timer);
    await context.close();
  }
}

// On a failure, what each open page showed, for whoever reads the log.
async function keepScreens(context, name) {
  mkdirSync(output, { recursive: true });
  const stem = name.replace(/[^a-z0-9]+/gi, '-');
  let i = 0;
  for (const page of context.pages()) {
    try {
      writeFileSync(path.join(output, `${stem}-${i++}.png`), await page.screenshot());
    } catch {
      // a closed or crashed page has nothing to show
    }
  }
}

async function main() {
  if (!existsSync(path.join(site, 'index.html'))) {
    console.error(`no built site at ${site} (scripts/web.sh build writes it)`);
    process.exit(2);
  }
  const server = new SiteServer(site);
  const origin = await server.start();
  const layout = await nativeLayout(root, kWidth, kHeight);
  const watch = new Watch();
  watch.origins.add(origin);
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: kChromiumFlags });
  console.log(`site ${site} on ${origin}; layout from ${layout.source}; ${browser.version()}`);
  const env = { server, origin, layout, watch };
  const only = process.env.QUILLORY_WEB_ONLY || '';
  const results = [];
  for (const testCase of kCases.filter((c) => c.name.includes(only))) {
    const started = Date.now();
    try {
      await runCase(browser, testCase, env);
      results.push(true);
      console.log(`ok      ${testCase.name} (${Date.now() - started} ms)`);
    } catch (error) {
      results.push(false);
      console.log(`FAILED  ${testCase.name}: ${error.message}`);
    }
  }
  await browser.close();
  await server.stop();
  for (const [name, found] of [['no console error', watch.errors], ['no request outside the page\'s origin', watch.foreign]]) {
    results.push(found.length === 0);
    console.log(found.length === 0 ? `ok      ${name}` : `FAILED  ${name}:\n  ${found.slice(0, 20).join('\n  ')}`);
  }
  const passed = results.filter(Boolean).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  process.exit(passed === results.length ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
