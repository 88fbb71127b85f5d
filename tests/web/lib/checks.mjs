// A group of browser checks against its own demo service and chromium: `body(add, service, browser)` records
// each check with add(name, passed, detail); an error on the way is one failed check, "ran".
import { launchChromium } from './chromium.mjs';
import { startService } from './service.mjs';

export async function runChecks(prefix, { program, webDir }, body) {
  const checks = [];
  const add = (name, passed, detail) => checks.push({ name: `${prefix}: ${name}`, passed, detail });
  const service = await startService({ program, webDir });
  const browser = await launchChromium();
  try {
    await body(add, service, browser);
  } catch (error) {
    add('ran', false, String(error).split('\n')[0]);
  } finally {
    await browser.close();
    await service.stop();
  }
  return checks;
}
