// The photo cache in the browser's storage (IndexedDB, engine/device/web_storage.pre.js): a save that fails
// says why and is tried again, saves never overlap, and what was saved is there on the next visit.
//
// The failure is provoked the way it happens in use: a file of the folder goes away while a save that has
// already listed it is waiting for the storage.
import { phonePage } from './chromium.mjs';
import { runChecks } from './checks.mjs';

const kTemp = '/soggiorno-temp';

async function openApp(context, origin, lines) {
  const page = await phonePage(context);
  page.on('console', (message) => lines.push(message.text()));
  await page.goto(`${origin}/app/`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && window.Module.calledRun && window.Module.soggiornoTempStorage,
    { timeout: 60000, polling: 50 });
  return page;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(condition, ms) {
  for (const end = Date.now() + ms; !condition() && Date.now() < end;) await sleep(100);
}

export async function checkStorage(setup) {
  return runChecks('photo cache', setup, async (add, service, browser) => {
    const context = await browser.createBrowserContext();
    const lines = [];
    const page = await openApp(context, service.origin, lines);
    // A save asked for while the start's own downloads are being saved is folded into the one after them, by
    // which time the file is gone already: the failure is provoked again until one save has listed it.
    const reported = () => lines.filter((line) => line.startsWith('temp: the photo cache could not be saved'));
    for (let attempt = 0; attempt < 5 && reported().length === 0; attempt++) {
      await page.evaluate((dir, name) => {
        const bytes = new Uint8Array(2048).fill(7);
        try { Module.FS_createDataFile(dir, 'kept.jpg', bytes, true, true); } catch (e) { /* from the attempt before */ }
        Module.FS_createDataFile(dir, name, bytes, true, true);
        Module.soggiornoTempStorage.save();
        Module.FS_unlink(`${dir}/${name}`); // listed by the save, gone before it is written
        for (let i = 0; i < 5; i++) Module.soggiornoTempStorage.save(); // folded into one more
      }, kTemp, `gone-${attempt}.jpg`);
      // The save's answer: on a loaded machine the storage may take seconds, so wait for the line itself.
      await waitFor(() => reported().length > 0, 8000);
    }
    await sleep(2500); // the retry one second after the failure, and the folded save: neither may fail again
    const failed = reported();
    add('a failed save says why and is tried again', failed.length === 1 && /\(.*errno \d+.*\); trying again$/.test(failed[0]),
      failed.join(' | ') || 'no failure reported');
    const overlapping = lines.filter((line) => /FS\.syncfs operations in flight/.test(line));
    add('saves never overlap', overlapping.length === 0, overlapping[0] || `${lines.length} console lines`);
    await page.close();

    const again = [];
    const next = await openApp(context, service.origin, again);
    const found = await next.evaluate((dir) => {
      const there = (name) => { try { Module.FS_unlink(`${dir}/${name}`); return true; } catch (e) { return false; } };
      return { kept: there('kept.jpg'), gone: [0, 1, 2, 3, 4].some((i) => there(`gone-${i}.jpg`)) };
    }, kTemp);
    add('the next visit finds what was saved', found.kept && !found.gone, JSON.stringify(found));
  });
}
