// Registers the offline worker. The worker's own file never changes between builds, so the browser
// would never see a new version by comparing its bytes: the script address carries the site's
// version key (from site-files.json, which the worker answers from the network first), and a new
// key is a new worker, which caches the new files and then removes the old ones.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator)) {
    return;
  }
  async function register() {
    let version = '';
    try {
      const response = await fetch('site-files.json', { cache: 'no-store' });
      if (response.ok) {
        version = (await response.json()).version || '';
      }
    } catch (error) {
      // Offline with no worker yet: nothing to register from; the next visit online will.
      return;
    }
    const script = 'service-worker.js' + (version ? '?v=' + encodeURIComponent(version) : '');
    try {
      await navigator.serviceWorker.register(script, { scope: './' });
    } catch (error) {
      console.warn('Quillory: the offline worker could not be registered:', error);
    }
  }
  if (document.readyState === 'complete') {
    register();
  } else {
    // After the load, so caching the site does not compete with the app's own first start.
    window.addEventListener('load', register, { once: true });
  }
})();
