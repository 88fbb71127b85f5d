// Put in a page before its scripts (bench/web_draws.mjs): keeps what the page's WebGL calls leave in the
// GL state (textures with their alpha, vertex buffers, attribute pointers, blending, scissor, programs),
// and on request records the draws of the next animation frame that draws and measures each one on the
// canvas: pixels painted, blended, left fully transparent by the texture, and seen in the end (not under
// a later opaque pixel). Knows two kinds of program: SDL's renderer (a_position / a_color / a_texCoord,
// positions in drawable pixels) and the benchmark's baseline page (p / t, rectangle uniform r in canvas
// units, colour uniform c).
(() => {
  const P = window.__drawProbe = { want: false, frame: null };
  const textures = new Map(); // WebGLTexture -> { w, h, alpha: Uint8Array | null (opaque), id }
  const buffers = new Map();  // WebGLBuffer -> Uint8Array
  const programs = new Map(); // WebGLProgram -> { kind, attribs: {name: loc}, uniforms: {name: value} }
  const shaders = new Map();  // WebGLShader -> source
  let nextTexture = 1;
  const S = { program: null, unit: 0, bound: [], arrayBuffer: null, pointers: [], blend: false,
              blendFunc: [1, 0, 1, 0], scissor: false, scissorBox: [0, 0, 0, 0], viewport: [0, 0, 0, 0],
              clearColor: [0, 0, 0, 0] };
  let recording = null; // the draws of the frame under way

  function alphaOf(pixels, w, h, format) {
    // RGBA bytes (all of SDL's 4-byte formats upload so); anything else is taken as opaque.
    if (!pixels || format !== 0x1908 || pixels.length < w * h * 4) return null;
    const a = new Uint8Array(w * h);
    for (let i = 0; i < w * h; i++) a[i] = pixels[i * 4 + 3];
    return a;
  }
  function sourcePixels(source) {
    const c = document.createElement('canvas');
    c.width = source.width; c.height = source.height;
    const g = c.getContext('2d');
    g.drawImage(source, 0, 0);
    return g.getImageData(0, 0, c.width, c.height).data;
  }
  function bytes(data) {
    if (data instanceof ArrayBuffer) return new Uint8Array(data.slice(0));
    return new Uint8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
  }

  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!C) continue;
    const proto = C.prototype;
    const wrap = (name, after) => {
      const real = proto[name];
      proto[name] = function (...args) { const r = real.apply(this, args); after.call(this, args, r); return r; };
    };
    wrap('shaderSource', ([shader, source]) => shaders.set(shader, source));
    wrap('attachShader', ([program, shader]) => {
      const p = programs.get(program) || { kind: 'other', attribs: {}, uniforms: {}, fragment: '' };
      const source = shaders.get(shader) || '';
      if (/gl_FragColor/.test(source)) p.fragment = source;
      programs.set(program, p);
    });
    wrap('bindAttribLocation', ([program, index, name]) => { programs.get(program).attribs[name] = index; });
    wrap('getAttribLocation', ([program, name], loc) => { programs.get(program).attribs[name] = loc; });
    wrap('getUniformLocation', ([program, name], loc) => { if (loc) { loc.__name = name; loc.__program = program; } });
    wrap('uniform4f', ([loc, x, y, z, w]) => { if (loc) programs.get(loc.__program).uniforms[loc.__name] = [x, y, z, w]; });
    wrap('uniform4fv', ([loc, v]) => { if (loc) programs.get(loc.__program).uniforms[loc.__name] = [...v]; });
    wrap('useProgram', ([program]) => { S.program = program; });
    wrap('activeTexture', ([unit]) => { S.unit = unit - 0x84C0; });
    wrap('bindTexture', ([, texture]) => { S.bound[S.unit] = texture; });
    wrap('texImage2D', (args) => {
      const texture = S.bound[S.unit];
      if (args[1] !== 0) return;
      let w, h, alpha;
      if (args.length >= 9) {
        [, , , w, h, , , , ] = args;
        alpha = alphaOf(args[8], w, h, args[6]);
        if (!args[8]) alpha = new Uint8Array(w * h); // allocated empty, filled by texSubImage2D
      } else {
        const source = args[5];
        w = source.width; h = source.height;
        alpha = alphaOf(sourcePixels(source), w, h, args[3]);
      }
      textures.set(texture, { w, h, alpha, id: nextTexture++ });
    });
    wrap('texSubImage2D', (args) => {
      const t = textures.get(S.bound[S.unit]);
      if (!t || args.length < 9 || args[1] !== 0) return;
      const [, , x, y, w, h, format, , pixels] = args;
      const a = alphaOf(pixels, w, h, format);
      if (!t.alpha) t.alpha = new Uint8Array(t.w * t.h).fill(255);
      for (let row = 0; row < h; row++) {
        for (let col = 0; col < w; col++) t.alpha[(y + row) * t.w + x + col] = a ? a[row * w + col] : 255;
      }
    });
    wrap('bindBuffer', ([target, buffer]) => { if (target === 0x8892) S.arrayBuffer = buffer; });
    wrap('bufferData', ([target, data]) => {
      if (target === 0x8892 && typeof data !== 'number') buffers.set(S.arrayBuffer, bytes(data));
      else if (target === 0x8892) buffers.set(S.arrayBuffer, new Uint8Array(data));
    });
    wrap('bufferSubData', ([target, offset, data]) => {
      if (target !== 0x8892) return;
      const b = buffers.get(S.arrayBuffer), d = bytes(data);
      if (b && offset + d.length <= b.length) b.set(d, offset);
      else { const n = new Uint8Array(offset + d.length); if (b) n.set(b.subarray(0, Math.min(b.length, n.length))); n.set(d, offset); buffers.set(S.arrayBuffer, n); }
    });
    wrap('vertexAttribPointer', ([index, size, type, normalized, stride, offset]) => {
      S.pointers[index] = { buffer: S.arrayBuffer, size, type, normalized, stride, offset };
    });
    wrap('enable', ([cap]) => { if (cap === 0x0BE2) S.blend = true; if (cap === 0x0C11) S.scissor = true; });
    wrap('disable', ([cap]) => { if (cap === 0x0BE2) S.blend = false; if (cap === 0x0C11) S.scissor = false; });
    wrap('blendFunc', ([s, d]) => { S.blendFunc = [s, d, s, d]; });
    wrap('blendFuncSeparate', (args) => { S.blendFunc = [...args]; });
    wrap('scissor', (args) => { S.scissorBox = [...args]; });
    wrap('viewport', (args) => { S.viewport = [...args]; });
    wrap('clearColor', (args) => { S.clearColor = [...args]; });
    wrap('clear', function ([mask]) {
      if (recording && (mask & 0x4000)) {
        recording.push({ op: 'clear', scissor: S.scissor ? [...S.scissorBox] : null, colour: [...S.clearColor],
                         W: this.drawingBufferWidth, H: this.drawingBufferHeight });
      }
    });
    const record = function (mode, first, count) {
      if (!recording) return;
      const program = programs.get(S.program);
      recording.push(drawOf(this, program, mode, first, count));
    };
    wrap('drawArrays', function ([mode, first, count]) { record.call(this, mode, first, count); });
  }

  function attribute(program, names) {
    for (const name of names) if (name in program.attribs) return S.pointers[program.attribs[name]];
    return null;
  }
  function read(pointer, vertex, component) {
    const b = buffers.get(pointer.buffer);
    const stride = pointer.stride || pointer.size * (pointer.type === 0x1406 ? 4 : 1);
    const at = pointer.offset + vertex * stride;
    if (pointer.type === 0x1406) return new DataView(b.buffer, b.byteOffset).getFloat32(at + component * 4, true);
    const v = b[at + component];
    return pointer.normalized ? v / 255 : v;
  }

  // One draw call as triangles in drawable pixels (top-down) with texture coordinates and alpha.
  function drawOf(gl, program, mode, first, count) {
    const W = gl.drawingBufferWidth, H = gl.drawingBufferHeight;
    const texture = textures.get(S.bound[0]) || null;
    const baseline = 'r' in program.uniforms;
    const pos = attribute(program, ['a_position', 'p']);
    const uv = attribute(program, ['a_texCoord', 't']);
    const colour = attribute(program, ['a_color']);
    const [vx, vy, vw, vh] = S.viewport;
    const vertices = [];
    for (let i = first; i < first + count; i++) {
      let x = read(pos, i, 0), y = read(pos, i, 1), a = 1;
      if (baseline) {
        const r = program.uniforms.r;
        x = (r[0] + x * r[2]) * vw / 640; y = (r[1] + y * r[3]) * vh / 960;
        a = (program.uniforms.c || [1, 1, 1, 1])[3];
      } else if (colour) {
        a = read(colour, i, 3);
      }
      vertices.push({ x: vx + x, y: (H - vy - vh) + y, u: uv ? read(uv, i, 0) : 0, v: uv ? read(uv, i, 1) : 0, a });
    }
    const triangles = [];
    if (mode === 4) for (let i = 0; i + 2 < vertices.length; i += 3) triangles.push([vertices[i], vertices[i + 1], vertices[i + 2]]);
    if (mode === 5) for (let i = 0; i + 2 < vertices.length; i++) triangles.push([vertices[i], vertices[i + 1], vertices[i + 2]]);
    const scissor = S.scissor ? [S.scissorBox[0], H - S.scissorBox[1] - S.scissorBox[3], S.scissorBox[2], S.scissorBox[3]] : null;
    const alphaForced = /gl_FragColor\.a\s*=\s*1\.0/.test(program.fragment);
    const blendNormal = S.blendFunc[0] === 0x0302 && S.blendFunc[1] === 0x0303;
    return { op: 'draw', W, H, texture, triangles, scissor, blend: S.blend, blendNormal, alphaForced,
             quads: Math.round(triangles.length / 2), program: baseline ? 'baseline' : (texture ? (alphaForced ? 'rgb' : 'rgba') : 'solid') };
  }

  // Calls fn(pixelIndex, texelAlpha) for every pixel centre the draw covers, inside scissor and buffer.
  let stamps = null, stamp = 0;
  function rasterise(d, fn) {
    const { W, H } = d;
    if (!stamps || stamps.length !== W * H) stamps = new Int32Array(W * H);
    stamp++;
    let [cx0, cy0, cx1, cy1] = [0, 0, W, H];
    if (d.scissor) { cx0 = Math.max(0, d.scissor[0]); cy0 = Math.max(0, d.scissor[1]); cx1 = Math.min(W, d.scissor[0] + d.scissor[2]); cy1 = Math.min(H, d.scissor[1] + d.scissor[3]); }
    if (d.op === 'clear') {
      for (let y = cy0; y < cy1; y++) for (let x = cx0; x < cx1; x++) fn(y * W + x, 255, 1);
      return;
    }
    const t = d.texture;
    for (const [p0, p1, p2] of d.triangles) {
      const area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
      if (Math.abs(area) < 1e-9) continue;
      const x0 = Math.max(cx0, Math.floor(Math.min(p0.x, p1.x, p2.x))), x1 = Math.min(cx1, Math.ceil(Math.max(p0.x, p1.x, p2.x)));
      const y0 = Math.max(cy0, Math.floor(Math.min(p0.y, p1.y, p2.y))), y1 = Math.min(cy1, Math.ceil(Math.max(p0.y, p1.y, p2.y)));
      for (let y = y0; y < y1; y++) {
        for (let x = x0; x < x1; x++) {
          const px = x + 0.5, py = y + 0.5;
          const w0 = ((p1.x - px) * (p2.y - py) - (p2.x - px) * (p1.y - py)) / area;
          const w1 = ((p2.x - px) * (p0.y - py) - (p0.x - px) * (p2.y - py)) / area;
          const w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          // A pixel on the diagonal two triangles of a quad share counts once.
          if (stamps[y * W + x] === stamp) continue;
          stamps[y * W + x] = stamp;
          let alpha = 255;
          if (t && t.alpha) {
            const u = w0 * p0.u + w1 * p1.u + w2 * p2.u, v = w0 * p0.v + w1 * p1.v + w2 * p2.v;
            const tx = Math.min(t.w - 1, Math.max(0, Math.floor(u * t.w))), ty = Math.min(t.h - 1, Math.max(0, Math.floor(v * t.h)));
            alpha = t.alpha[ty * t.w + tx];
          }
          fn(y * W + x, d.alphaForced ? 255 : alpha, w0 * p0.a + w1 * p1.a + w2 * p2.a);
        }
      }
    }
  }

  function texelsPerPixel(d) {
    if (d.op !== 'draw' || !d.texture || !d.triangles.length) return null;
    const xs = d.triangles.flat().map((p) => p.x), ys = d.triangles.flat().map((p) => p.y);
    const us = d.triangles.flat().map((p) => p.u), vs = d.triangles.flat().map((p) => p.v);
    const span = (a) => Math.max(...a) - Math.min(...a);
    return [span(us) * d.texture.w / span(xs), span(vs) * d.texture.h / span(ys)];
  }

  function measure(draws) {
    if (!draws.length) return null;
    const { W, H } = draws[0];
    const lastOpaque = new Int16Array(W * H).fill(-1);
    draws.forEach((d, i) => rasterise(d, (at, alpha, a) => {
      if (d.op === 'clear' || !d.blend || (d.blendNormal && alpha === 255 && a >= 0.999)) lastOpaque[at] = i;
    }));
    return draws.map((d, i) => {
      let painted = 0, seen = 0, clear = 0, opaque = 0;
      rasterise(d, (at, alpha, a) => {
        painted++;
        if (lastOpaque[at] <= i) seen++;
        if (d.op === 'draw' && d.blend && alpha === 0) clear++;
        if (alpha === 255 && a >= 0.999) opaque++;
      });
      const t = d.texture;
      return { i, op: d.op, program: d.program || '', quads: d.quads || 0, texture: t ? `${t.w}x${t.h}` : '',
               textureId: t ? t.id : 0, blend: d.op === 'draw' ? d.blend : false, painted, opaque, transparent: clear,
               seen, texelsPerPixel: texelsPerPixel(d), scissored: !!d.scissor };
    });
  }

  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((stamp) => {
    if (!P.want) { callback(stamp); return; }
    recording = [];
    callback(stamp);
    const draws = recording;
    recording = null;
    if (!draws.some((d) => d.op === 'draw')) return;
    P.want = false;
    P.frame = { canvas: [draws[0].W, draws[0].H], draws: measure(draws),
                raw: draws.map((d) => ({ op: d.op, blend: !!d.blend, scissor: d.scissor, colour: d.colour,
                                         texture: d.texture ? [d.texture.id, d.texture.w, d.texture.h] : null,
                                         triangles: d.triangles })) };
  });
})();
