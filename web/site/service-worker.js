// Keeps the whole site in one cache per version, so the app starts with no network: every file
// of site-files.json is cached before this worker takes over, requests are answered from that
// cache first, and when a newer version activates every older Quillory cache is deleted.
// Only requests to this site's own origin are answered or made; any other goes past untouched.
'use strict';

const kCachePrefix = 'quillory-';
const kListFile = 'site-files.json';
const scope = new URL(self.registration.scope);
// register-worker.js puts the site's version key in the script address; the cache is named by it.
const version = new URL(self.location.href).searchParams.get('v') || 'unversioned';
const cacheName = kCachePrefix + version;

// A listed path outside the site (another origin, a folder above) is refused, so nothing the list
// says can make this worker ask anyone else for anything.
function siteUrl(path) {
  const url = new URL(path, scope).href;
  if (!url.startsWith(scope.href)) {
    throw new Error(`${path} is outside the site`);
  }
  return url;
}

async function fetchFresh(path) {
  const response = await fetch(new Request(siteUrl(path), { cache: 'no-store' }));
  if (!response.ok) {
    throw new Error(`${path}: HTTP ${response.status}`);
  }
  return response;
}

// All or nothing: a file that cannot be fetched fails the install, and the running version stays.
async function cacheSite() {
  const listResponse = await fetchFresh(kListFile);
  const list = await listResponse.clone().json();
  if (version !== 'unversioned' && list.version !== version) {
    throw new Error(`the site changed to ${list.version} while ${version} was installing`);
  }
  const cache = await caches.open(cacheName);
  const responses = await Promise.all(list.files.map(async (path) => [path, await fetchFresh(path)]));
  await Promise.all(responses.map(([path, response]) => cache.put(siteUrl(path), response)));
  await cache.put(siteUrl(kListFile), listResponse);
}

async function dropOldCaches() {
  const names = await caches.keys();
  await Promise.all(
    names.filter((name) => name.startsWith(kCachePrefix) && name !== cacheName).map((name) => caches.delete(name)));
}

self.addEventListener('install', (event) => {
  event.waitUntil(cacheSite());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(dropOldCaches().then(() => self.clients.claim()));
});

// The folder's address and a navigation inside the site both mean its start page.
function cacheKey(request, url) {
  if (url.pathname.endsWith('/') || (request.mode === 'navigate' && !url.pathname.includes('.'))) {
    return siteUrl('index.html');
  }
  return request;
}

async function cacheFirst(request, url) {
  const cache = await caches.open(cacheName);
  const cached = await cache.match(cacheKey(request, url));
  return cached || fetch(request);
}

// The list is how a page learns that a new version exists, so it comes from the network when the
// network is there.
async function networkFirst(request) {
  try {
    return await fetch(request, { cache: 'no-store' });
  } catch (error) {
    const cached = await caches.match(request, { cacheName });
    if (cached) {
      return cached;
    }
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.href.startsWith(scope.href)) {
    return;
  }
  if (url.href === siteUrl(kListFile)) {
    event.respondWith(networkFirst(request));
  } else {
    event.respondWith(cacheFirst(request, url));
  }
});
