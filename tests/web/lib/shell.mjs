// The page shell on its own: the manifest and its icons as a browser installs them, and the
// message a browser without WebAssembly or WebGL shows instead of a blank page.
import { launchChromium, phonePage } from './chromium.mjs';
import { startService } from './service.mjs';

export async function checkShell({ program, webDir }) {
  const checks = [];
  const add = (name, passed, detail) => checks.push({ name: `page shell: ${name}`, passed, detail });
  const service = await startService({ program, webDir });
  try {
    const browser = await launchChromium();
    try {
      const page = await phonePage(await browser.createBrowserContext());
      await page.goto(`${service.origin}/app/`, { waitUntil: 'load' });
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        const answer = await fetch(link.href);
        const body = await answer.json();
        const icons = await Promise.all(body.icons.map(async (icon) => {
          const image = new Image();
          image.src = new URL(icon.src, link.href).href;
          await image.decode();
          return `${icon.purpose} ${icon.sizes} ${image.naturalWidth}x${image.naturalHeight}`;
        }));
        return { type: answer.headers.get('content-type'), body, icons };
      });
      const m = manifest.body;
      add('manifest', manifest.type === 'application/manifest+json' && m.start_url === '/app/' &&
        ['fullscreen', 'standalone'].includes(m.display) && m.orientation === 'portrait' && !!m.short_name &&
        /^#[0-9A-F]{6}$/i.test(m.theme_color) && /^#[0-9A-F]{6}$/i.test(m.background_color),
        `${m.display}, ${m.orientation}, ${m.theme_color} on ${m.background_color}`);
      const sized = manifest.icons.every((icon) => { const [, s, real] = icon.split(' '); return s.replace('x', 'x') === real; });
      add('icons decode at their sizes, maskable among them', sized && manifest.icons.some((i) => i.startsWith('maskable')),
        manifest.icons.join(', '));
      const canvas = await page.$eval('#canvas', (c) => {
        const style = getComputedStyle(c);
        const box = c.getBoundingClientRect();
        return { ratio: box.width / box.height, touch: style.touchAction, border: style.borderTopWidth, padding: style.paddingTop, width: box.width };
      });
      add('one canvas, 2:3, fitted, no touch gestures of the browser', Math.abs(canvas.ratio - 2 / 3) < 0.01 &&
        canvas.touch === 'none' && canvas.border === '0px' && canvas.padding === '0px' && Math.abs(canvas.width - 390) < 1,
        `${canvas.width} px wide, ratio ${canvas.ratio.toFixed(3)}`);
    } finally {
      await browser.close();
    }
    // Without WebGL: a message in the browser's language, no engine loaded.
    const bare = await launchChromium({ extraArgs: ['--disable-webgl'] });
    try {
      const page = await phonePage(await bare.createBrowserContext());
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(navigator, 'languages', { get: () => ['it-IT', 'en'] });
      });
      const asked = [];
      page.on('request', (request) => asked.push(new URL(request.url()).pathname));
      await page.goto(`${service.origin}/app/`, { waitUntil: 'load' });
      const shown = await page.$eval('#problem', (element) => (element.hidden ? '' : element.innerText));
      add('without WebGL a readable message in the browser\'s language, and no engine download',
        /non ha WebAssembly o WebGL/.test(shown) &&
        !asked.some((path) => path.endsWith('.wasm') || path.endsWith('.js')), shown.replace(/\s+/g, ' '));
    } finally {
      await bare.close();
    }
  } catch (error) {
    add('ran', false, String(error).split('\n')[0]);
  } finally {
    await service.stop();
  }
  return checks;
}
