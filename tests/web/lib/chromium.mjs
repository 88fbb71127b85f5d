// Debian's chromium, headless, driven through puppeteer-core (which brings no browser of its own),
// with a phone's screen: 390 x 844 CSS pixels at device pixel ratio 3, touch, portrait.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false },
  userAgent:
    'Mozilla/5.0 (Linux; Android 14; Soggiorno Test Phone) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0 Mobile Safari/537.36',
};

// SOGGIORNO_CHROMIUM, else chromium on PATH, else Debian's place for it.
export function findChromium() {
  const chosen = process.env.SOGGIORNO_CHROMIUM;
  if (chosen) return chosen;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    if (existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  }
  throw new Error('chromium not found: scripts/install-deps --web, or set SOGGIORNO_CHROMIUM');
}

// WebGL through SwiftShader (no GPU here), nothing fetched behind the tests' back, a profile of
// its own every run. The sandbox stays on unless we are root, where chromium refuses it.
export async function launchChromium({ extraArgs = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'soggiorno-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args, ignoreDefaultArgs: ['--headless=new'],
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try { await close(); } finally { rmSync(profile, { recursive: true, force: true }); }
  };
  return browser;
}

export async function phonePage(context) {
  const page = await context.newPage();
  await page.emulate(phone);
  return page;
}
