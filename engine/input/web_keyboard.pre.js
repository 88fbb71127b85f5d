// The page side of the phone's keyboard (engine/input/web_keyboard.cpp): one hidden input element, made on
// first use. Everything typed into it is turned into events in a queue and kept out of the element (so it
// never holds the text, a password included); the frame loop drains the queue. Kinds: 1 committed text,
// 2 composition text ("" when it ends), 3 a key by name.
//
// A phone raises its keyboard only for a focus given inside the handler of the user's own touch (iOS keeps it
// down for one given later, from an animation frame). So the canvas's touch handlers ask the engine, as the
// finger goes down, whether a text input lies under it, and when the tap ends there they focus the element
// themselves; the frame that handles the tap then finds it focused already, or lowers it again when no input
// took the focus after all.
Module.soggiornoKeyboard = (function () {
  var field = null;
  var queue = [];
  var byTouch = false; // focused from a touch handler, not yet confirmed by the frame that handles the tap

  function make() {
    field = document.createElement("input");
    field.id = "soggiorno-keyboard";
    field.setAttribute("autocomplete", "off");
    field.setAttribute("autocorrect", "off");
    field.setAttribute("autocapitalize", "off");
    field.setAttribute("spellcheck", "false");
    field.setAttribute("aria-hidden", "true");
    // Fixed and 16 px: the page neither scrolls nor zooms to it; invisible but focusable.
    field.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;" +
                          "padding:0;margin:0;font-size:16px;background:transparent;color:transparent;";
    var composing = false;
    var keys = { Enter: "return", Backspace: "backspace", Delete: "delete", ArrowLeft: "left",
                 ArrowRight: "right", Home: "home", End: "end", Escape: "escape", Tab: "tab" };
    field.addEventListener("keydown", function (e) {
      if (composing || e.isComposing) return;
      var name = keys[e.key];
      if (name) {
        queue.push([3, name]);
        e.preventDefault();
      }
    });
    field.addEventListener("beforeinput", function (e) {
      if (composing || e.isComposing || e.inputType === "insertCompositionText") return;
      var text = e.data;
      if ((text === null || text === undefined) && e.dataTransfer) text = e.dataTransfer.getData("text/plain");
      if (e.inputType === "deleteContentBackward") queue.push([3, "backspace"]);
      else if (e.inputType === "deleteContentForward") queue.push([3, "delete"]);
      else if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") queue.push([3, "return"]);
      else if (text) queue.push([1, text]);
      e.preventDefault();
    });
    field.addEventListener("compositionstart", function () { composing = true; });
    field.addEventListener("compositionupdate", function (e) { queue.push([2, e.data || ""]); });
    field.addEventListener("compositionend", function (e) {
      composing = false;
      queue.push([2, ""]);
      if (e.data) queue.push([1, e.data]);
      field.value = "";
    });
    document.body.appendChild(field);
  }

  function focused() {
    return field !== null && document.activeElement === field;
  }

  function show(secure) {
    if (!field) make();
    var type = secure ? "password" : "text";
    if (focused() && field.type === type) return; // up already: a composition going on is left alone
    field.type = type;
    field.value = "";
    field.focus({ preventScroll: true });
  }

  function hide() {
    byTouch = false;
    if (field) {
      field.value = "";
      field.blur();
    }
  }

  // The keyboard a touch there brings up: 0 none, 1 for text, 2 for a password (the engine's own hit test, given
  // the point as fractions of the canvas).
  function inputUnder(canvas, touch) {
    var at = Module["_soggiornoKeyboardForTouchAt"];
    if (typeof at !== "function" || !Module["calledRun"]) return 0;
    var box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return 0;
    return at((touch.clientX - box.left) / box.width, (touch.clientY - box.top) / box.height);
  }

  function listenForTaps(canvas) {
    var tap = null; // the one finger that went down on a text input
    // The engine's tap slop (10 of its 640 units across), in CSS pixels.
    var slop = function () { return 10 * canvas.getBoundingClientRect().width / 640; };
    var find = function (list) {
      for (var i = 0; tap && i < list.length; i++) if (list[i].identifier === tap.id) return list[i];
      return null;
    };
    canvas.addEventListener("touchstart", function (e) {
      tap = null;
      if (e.touches.length !== 1) return;
      var touch = e.changedTouches[0];
      var kind = inputUnder(canvas, touch);
      if (kind) tap = { id: touch.identifier, x: touch.clientX, y: touch.clientY, secure: kind === 2 };
    }, { passive: true });
    canvas.addEventListener("touchmove", function (e) {
      var touch = find(e.changedTouches);
      if (touch && Math.hypot(touch.clientX - tap.x, touch.clientY - tap.y) > slop()) tap = null;
    }, { passive: true });
    canvas.addEventListener("touchend", function (e) {
      var touch = find(e.changedTouches);
      var landed = touch && Math.hypot(touch.clientX - tap.x, touch.clientY - tap.y) <= slop();
      var secure = tap && tap.secure;
      tap = null;
      if (!landed) return;
      show(secure);
      byTouch = true;
    }, { passive: true });
    canvas.addEventListener("touchcancel", function () { tap = null; }, { passive: true });
  }

  return {
    show: show,
    hide: hide,
    next: function () { return queue.shift(); },
    // True once after a touch handler focused the element: the frame that handled the tap says whether to keep it.
    takeTouchFocus: function () {
      var was = byTouch && focused();
      byTouch = false;
      return was;
    },
    listenForTaps: listenForTaps
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // SDL listens for keys on the canvas only: typing goes through the hidden input element, and a key SDL also
  // saw on the window would arrive twice.
  ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = "#canvas";
  if (Module.canvas) Module.soggiornoKeyboard.listenForTaps(Module.canvas);
});
