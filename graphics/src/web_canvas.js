// The page side of the web window (web_window.cpp): the canvas, the picture
// shown in it, and the page's key, mouse, focus and size events handed to the
// layer. Linked into every web program with --js-library.

mergeInto(LibraryManager.library, {
  // Opens the window for a drawing area of areaWidth x areaHeight on
  // Module.canvas, which the page sizes. The canvas has
  // as many pixels as it has CSS pixels on the page: the layer scales the
  // picture into them (and the browser, with sharp pixels, onto a screen of
  // more pixels per CSS pixel), so a frame costs the same on any screen.
  gfx_canvas_open: function (areaWidth, areaHeight, caption) {
    const canvas = Module['canvas'];
    if (!canvas) return;
    const title = UTF8ToString(caption);
    if (title !== '') document.title = title;

    const state = {
      canvas,
      context: canvas.getContext('2d', { alpha: false }),
      area: { width: areaWidth, height: areaHeight },
      image: null,
      listeners: [],
      stats: { flips: 0, lastShown: 0, woke: null, intervals: [], busy: [] },
    };
    Module['graphics'] = state;

    const fitCanvas = () => {
      const width = Math.max(1, Math.round(canvas.clientWidth));
      const height = Math.max(1, Math.round(canvas.clientHeight));
      if (canvas.width === width && canvas.height === height) return false;
      canvas.width = width;
      canvas.height = height;
      return true;
    };
    fitCanvas();

    const listen = (target, type, handler, options) => {
      target.addEventListener(type, handler, options);
      state.listeners.push(() => target.removeEventListener(type, handler, options));
    };
    const modifiers = (event) =>
      (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);

    const onKey = (down) => (event) => {
      stringToUTF8(event.key, _gfx_web_key_text(0), 32);
      stringToUTF8(event.code, _gfx_web_key_text(1), 32);
      if (_gfx_web_key(down ? 1 : 0, modifiers(event))) event.preventDefault();
    };
    listen(window, 'keydown', onKey(true));
    listen(window, 'keyup', onKey(false));
    listen(window, 'blur', () => _gfx_web_blur());

    // Positions in canvas pixels; events off the canvas are not seen, so the
    // last position on it stays.
    const onMouse = (event) => {
      const bounds = canvas.getBoundingClientRect();
      if (bounds.width <= 0 || bounds.height <= 0) return;
      const x = Math.floor(((event.clientX - bounds.left) * canvas.width) / bounds.width);
      const y = Math.floor(((event.clientY - bounds.top) * canvas.height) / bounds.height);
      _gfx_web_mouse(x, y, event.buttons, modifiers(event));
    };
    listen(canvas, 'mousemove', onMouse);
    listen(canvas, 'mousedown', (event) => {
      event.preventDefault();
      onMouse(event);
    });
    listen(canvas, 'mouseup', onMouse);
    listen(canvas, 'contextmenu', (event) => event.preventDefault());

    const onResize = () => {
      if (fitCanvas()) _gfx_web_resize(canvas.width, canvas.height);
    };
    listen(window, 'resize', onResize);
    if (typeof ResizeObserver !== 'undefined') {
      const observer = new ResizeObserver(onResize);
      observer.observe(canvas);
      state.listeners.push(() => observer.disconnect());
    }
  },

  gfx_canvas_width: function () {
    return Module['graphics'] ? Module['graphics'].canvas.width : 0;
  },

  gfx_canvas_height: function () {
    return Module['graphics'] ? Module['graphics'].canvas.height : 0;
  },

  gfx_canvas_close: function () {
    const state = Module['graphics'];
    if (!state) return;
    for (const remove of state.listeners) remove();
    state.listeners = [];
  },

  // The program woke from its wait after a flip and starts its next frame.
  gfx_canvas_woke: function () {
    const state = Module['graphics'];
    if (state) state.stats.woke = performance.now();
  },

  // Puts the RGBA pixels of the whole canvas (width x height) on it. Keeps,
  // for the last 1000 flips, the time between flips and the time from the
  // program's waking to the end of showing its frame (its work per frame).
  gfx_canvas_show: function (rgba, width, height) {
    const state = Module['graphics'];
    if (!state || state.canvas.width !== width || state.canvas.height !== height) return;
    const stats = state.stats;
    const keep = (list, value) => {
      list.push(value);
      if (list.length > 1000) list.shift();
    };
    const now = performance.now();
    if (stats.flips > 0) keep(stats.intervals, now - stats.lastShown);
    stats.flips += 1;
    stats.lastShown = now;

    if (!state.image || state.image.width !== width || state.image.height !== height) {
      state.image = new ImageData(width, height);
    }
    state.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    state.context.putImageData(state.image, 0, 0);
    if (stats.woke !== null) keep(stats.busy, performance.now() - stats.woke);
    stats.woke = null;
  },
});
