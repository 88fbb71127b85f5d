// The browser's own image decoder for the engine (engine/render/web_picture_prefetch.cpp): it decodes off the
// page's thread, while the engine goes on starting, where the engine's decoder would hold a frame. Pictures are
// handed over as four straight (not premultiplied) bytes a pixel, exactly as in the file: no colour profile,
// gamma or premultiplication applied; in the browser's own order when it is red-green-blue or blue-green-red
// (copied as they are, twice as fast), else converted to red-green-blue. Where the browser has no such
// decoder (not every browser, and only on secure origins), or a picture fails in it, the engine decodes the
// file itself.
Module.soggiornoPictures = (function() {
  'use strict';
  var pictures = {}; // id: {state: 0 decoding, 1 ready, -1 failed, width, height, pixels, bgr}
  var nextId = 1;

  // Resolves with {width, height, pixels, bgr} or null (bgr: blue, green, red, unused); never rejects.
  function decode(bytes, type) {
    if (typeof ImageDecoder !== 'function') return Promise.resolve(null);
    var decoder;
    try {
      decoder = new ImageDecoder({ data: bytes, type: type, premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    } catch (e) {
      return Promise.resolve(null);
    }
    return decoder.decode({ frameIndex: 0 }).then(function(result) {
      var image = result.image;
      var width = image.displayWidth, height = image.displayHeight;
      var pixels = new Uint8Array(width * height * 4);
      var bgr = image.format === 'BGRX' || image.format === 'BGRA';
      var options = { layout: [{ offset: 0, stride: width * 4 }] };
      if (!bgr && image.format !== 'RGBX' && image.format !== 'RGBA') options.format = 'RGBA';
      return image.copyTo(pixels, options)
        .then(function() { return { width: width, height: height, pixels: pixels, bgr: bgr }; })
        .finally(function() { image.close(); });
    }).catch(function() {
      return null;
    }).finally(function() {
      decoder.close();
    });
  }

  return {
    decode: decode,
    // Starts decoding a copy of the bytes; the id to ask about it.
    start: function(bytes, type) {
      var id = nextId++;
      var picture = pictures[id] = { state: 0 };
      decode(bytes.slice(), type).then(function(decoded) {
        if (pictures[id] !== picture) return; // dropped meanwhile
        if (!decoded) {
          picture.state = -1;
          return;
        }
        picture.state = 1;
        picture.width = decoded.width;
        picture.height = decoded.height;
        picture.pixels = decoded.pixels;
        picture.bgr = decoded.bgr;
      });
      return id;
    },
    state: function(id) { return pictures[id] ? pictures[id].state : -1; },
    width: function(id) { return pictures[id] && pictures[id].state === 1 ? pictures[id].width : 0; },
    height: function(id) { return pictures[id] && pictures[id].state === 1 ? pictures[id].height : 0; },
    bgr: function(id) { return !!(pictures[id] && pictures[id].bgr); },
    // Writes the rows into the engine's memory at `to`, `pitch` bytes apart; false when there is nothing.
    copy: function(id, to, pitch) {
      var picture = pictures[id];
      if (!picture || picture.state !== 1) return false;
      var row = picture.width * 4;
      for (var y = 0; y < picture.height; y++) {
        HEAPU8.set(picture.pixels.subarray(y * row, (y + 1) * row), to + y * pitch);
      }
      return true;
    },
    drop: function(id) { delete pictures[id]; }
  };
})();
