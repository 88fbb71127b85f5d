// After a first visit the app shell starts without the network: the service worker keeps it.
// First visit with the service up; then the service is stopped and the page opened again in the
// same profile: the page, the engine's files and the first frame must come from the worker's cache.
import { phonePage } from './chromium.mjs';
import { runChecks } from './checks.mjs';

async function firstFrameShown(page, timeoutMs) {
  // The page's loading cover goes when the app has drawn (see web/shell/index.html).
  await page.waitForFunction(() => {
    const cover = document.getElementById('loading');
    return cover && (cover.hidden || cover.classList.contains('done'));
  }, { timeout: timeoutMs });
  const problem = await page.$eval('#problem', (element) => (element.hidden ? '' : element.textContent));
  return problem;
}

// How many distinct colours the canvas shows: a drawn screen has many, a blank one one or two.
async function canvasColours(page) {
  const element = await page.$('#canvas');
  const png = await element.screenshot({ type: 'png' });
  const { PNG } = await import('pngjs');
  const image = PNG.sync.read(png);
  const colours = new Set();
  for (let i = 0; i < image.data.length; i += 4 * 97) {
    colours.add((image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2]);
  }
  return colours.size;
}

export async function checkOfflineStart(setup) {
  const { out } = setup;
  return runChecks('offline start', setup, async (add, service, browser) => {
    const context = await browser.createBrowserContext();
    const first = await phonePage(context);
    await first.goto(`${service.origin}/app/`, { waitUntil: 'load' });
    const firstProblem = await firstFrameShown(first, 60000);
    add('first visit draws', firstProblem === '', firstProblem);
    const cached = await first.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      // The worker has kept the shell once it is active.
      const names = await caches.keys();
      const cache = names.length ? await caches.open(names[0]) : null;
      const keys = cache ? (await cache.keys()).map((request) => new URL(request.url).pathname) : [];
      return { active: !!registration.active, names, keys };
    });
    add('the worker keeps the shell', cached.active && cached.keys.includes('/app/index.html') &&
      cached.keys.includes('/app/soggiorno.wasm'), `${cached.names.join(', ')}: ${cached.keys.length} files`);
    await first.close();

    await service.stop();
    const second = await phonePage(context);
    const failedRequests = [];
    second.on('requestfailed', (request) => failedRequests.push(new URL(request.url()).pathname));
    const answer = await second.goto(`${service.origin}/app/`, { waitUntil: 'load', timeout: 30000 });
    add('the page comes from the worker with the service stopped',
      !!answer && answer.ok() && answer.fromServiceWorker(), answer ? `status ${answer.status()}` : 'no answer');
    const problem = await firstFrameShown(second, 60000);
    add('the shell starts and draws offline', problem === '' && (await canvasColours(second)) > 8, problem);
    await second.screenshot({ path: `${out}/offline-start.png` });
    const shellMissing = failedRequests.filter((path) => /\.(js|wasm|data|html)$/.test(path) || path === '/app/');
    add('no shell file went to the network', shellMissing.length === 0, shellMissing.join(', '));
    await context.close();
  });
}
