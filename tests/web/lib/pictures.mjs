// The browser's own picture decoder as the engine uses it (engine/render/web_pictures.pre.js): the pixels it
// hands over for opaque colour PNGs (the only ones the engine takes from it) are the file's own, byte for byte
// (checked against a decoder written here, on every such "@2" picture the build serves), a broken picture gives
// nothing rather than an error or a wait, the first frame draws the picture the browser decoded for it, and a
// fetched "@2" picture is decoded by the browser before it is put in place.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { phonePage } from './chromium.mjs';
import { runChecks } from './checks.mjs';

// 8-bit, non-interlaced colour PNGs without alpha (type 2): RGBA out, alpha 255.
function referenceDecode(bytes) {
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); type = body[9];
      if (body[8] !== 8 || type !== 2 || body[12] !== 0) return null;
    } else if (kind === 'tRNS') return null;
    else if (kind === 'IDAT') data.push(body);
    else if (kind === 'IEND') break;
    at += 12 + length;
  }
  const channels = 3, stride = width * channels;
  const raw = inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; i++) rows.copy(rgba, i * 4, i * channels, i * channels + channels);
  return { width, height, rgba };
}

// In the page before its scripts: when each of the browser's decodes ended, and when the first frame that drew.
const kProbe = `(() => {
  const P = window.__pictures = { decoded: [], firstFrame: null, draws: 0 };
  for (const name of ['drawArrays', 'drawElements']) {
    const real = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function (...args) { P.draws++; return real.apply(this, args); };
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((stamp) => {
    const draws = P.draws; callback(stamp);
    if (P.firstFrame === null && P.draws !== draws) P.firstFrame = P.decoded.length;
  });
  if (window.ImageDecoder) {
    const decode = ImageDecoder.prototype.decode;
    ImageDecoder.prototype.decode = function (...args) {
      return decode.apply(this, args).then((result) => {
        P.decoded.push(result.image.displayWidth + ' x ' + result.image.displayHeight); return result; });
    };
  }
})();`;

export async function checkPictures(setup) {
  const { webDir } = setup;
  return runChecks('pictures', setup, async (add, service, browser) => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    await page.evaluateOnNewDocument(kProbe);
    await page.goto(`${service.origin}/app/`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.__pictures.firstFrame !== null && window.Module && window.Module.soggiornoPictures,
      { timeout: 60000, polling: 50 });
    const start = await page.evaluate(() => window.__pictures);
    // The splash's background (1542 x 963); its logo has an alpha channel, left to the engine's decoder.
    add('the first frame draws the picture the browser decoded for it', start.firstFrame === 1 && start.decoded[0] === '1542 x 963',
      `${start.firstFrame} of [${start.decoded.join(', ')}] decoded before the first frame`);
    // At ratio 3 the splash asks for its "@2" background (3084 x 1926) as soon as it is shown.
    const variant = await page.waitForFunction(() => window.__pictures.decoded.includes('3084 x 1926'),
      { timeout: 15000, polling: 50 }).then(() => true, () => false);
    add('a fetched "@2" picture is decoded by the browser', variant,
      (await page.evaluate(() => window.__pictures.decoded)).join(', '));

    const decode = (bytes) => page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const timeout = new Promise((resolve) => setTimeout(() => resolve('no answer in 10 s'), 10000));
      const decoded = await Promise.race([Module.soggiornoPictures.decode(bytes, 'image/png'), timeout]);
      if (decoded === null || typeof decoded === 'string') return decoded;
      // In red, green, blue, alpha order, the fourth byte of an opaque picture as 255.
      const order = decoded.bgr ? [2, 1, 0] : [0, 1, 2];
      let hash = 0;
      for (let i = 0; i < decoded.pixels.length; i++) {
        const value = i % 4 === 3 ? 255 : decoded.pixels[i - (i % 4) + order[i % 4]];
        hash = (hash * 31 + value) | 0;
      }
      return { width: decoded.width, height: decoded.height, hash };
    }, Buffer.from(bytes).toString('base64'));
    const hashOf = (rgba) => { let hash = 0; for (let i = 0; i < rgba.length; i++) hash = (hash * 31 + rgba[i]) | 0; return hash; };

    const dir = join(webDir, 'images');
    const files = readdirSync(dir).filter((name) => name.endsWith('.png')).sort();
    const differing = [];
    let compared = 0;
    for (const name of files) {
      const bytes = readFileSync(join(dir, name));
      const wanted = referenceDecode(bytes);
      if (!wanted) continue;
      compared++;
      const got = await decode(bytes);
      if (!got || got.width !== wanted.width || got.height !== wanted.height || got.hash !== hashOf(wanted.rgba)) {
        differing.push(`${name}: ${JSON.stringify(got)}`);
      }
    }
    add("the browser's pixels are the file's own, byte for byte", compared > 0 && differing.length === 0,
      differing.length ? differing.slice(0, 3).join('; ') : `${compared} pictures`);

    const sample = readFileSync(join(dir, files[0]));
    const idat = sample.indexOf('IDAT');
    const broken = Buffer.from(sample);
    broken.fill(0x5a, idat + 4, Math.min(broken.length - 12, idat + 200));
    const hostile = [['cut short', sample.subarray(0, Math.floor(sample.length / 2))], ['scrambled data', broken],
      ['no picture at all', Buffer.from('not a picture, only words')], ['empty', Buffer.alloc(0)]];
    const answers = [];
    for (const [what, bytes] of hostile) answers.push(`${what}: ${JSON.stringify(await decode(bytes))}`);
    add('a broken picture gives nothing, at once', answers.every((a) => a.endsWith(': null')), answers.join('; '));
    await context.close();
  });
}
