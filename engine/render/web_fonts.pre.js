// The fonts of the browser build are preloaded at /assets/fonts (the Latin and Cyrillic faces, cut down to
// what the ten languages use); the text renderer looks there first.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() { ENV.SOGGIORNO_FONT_DIR = "/assets/fonts"; });
