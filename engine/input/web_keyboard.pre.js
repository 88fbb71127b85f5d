// SDL listens for keys on the canvas only: typing goes through the hidden input element of
// engine/input/web_keyboard.cpp, and a key SDL also saw on the window would arrive twice.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = "#canvas";
});
