// The browser side of the web backend: the functions the C++ code calls (declared extern "C" in
// platform/web/ and app/web_main.cpp). Linked with --js-library.
mergeInto(LibraryManager.library, {
  // Speaks with a Chinese voice if the browser has one; without one the game stays quiet rather
  // than reading Chinese letters out in another language.
  bw_speak: function(text, volume, pitch, rate) {
    if (!('speechSynthesis' in window)) return;
    const synth = window.speechSynthesis;
    const lang = (v) => v.lang.replace('_', '-').toLowerCase();
    const voices = synth.getVoices();
    const voice = voices.find((v) => lang(v) === 'zh-cn') ||
                  voices.find((v) => lang(v).startsWith('zh'));
    synth.cancel();
    if (!voice) return;
    const utterance = new SpeechSynthesisUtterance(UTF8ToString(text));
    utterance.voice = voice;
    utterance.lang = voice.lang;
    utterance.volume = Math.min(1, Math.max(0, volume / 100));
    utterance.pitch = Math.min(2, Math.max(0, pitch));
    utterance.rate = Math.min(10, Math.max(0.1, rate));
    synth.speak(utterance);
  },

  bw_stop_speaking: function() {
    if ('speechSynthesis' in window) window.speechSynthesis.cancel();
  },

  bw_vibrate: function(ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },

  // web_module.js keeps the flush: it writes the in-memory folder to IndexedDB, one at a time.
  bw_flush_storage: function() {
    Module.bwFlushStorage();
  },

  // The canvas's top-left corner on the page, in CSS pixels.
  bw_canvas_corner: function(selector, out) {
    const r = document.querySelector(UTF8ToString(selector)).getBoundingClientRect();
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
  },

  bw_focus_page: function() {
    window.focus();
  },

  // One hidden canvas measures and draws every label. Sizes are whole pixels: the widest line,
  // the lines at the font's own height, the first line's ascent; the outline adds to each side.
  // out: width, height, ascent, line height.
  bw_text_measure: function(text, size, outline, out) {
    const ctx = Module.bwTextContext(size);
    const lines = UTF8ToString(text).split('\n');
    let width = 0;
    let ascent = size * 0.88;
    let descent = size * 0.24;
    lines.forEach((line, i) => {
      const m = ctx.measureText(line);
      width = Math.max(width, m.width);
      if (i === 0 && m.fontBoundingBoxAscent !== undefined) {
        ascent = m.fontBoundingBoxAscent;
        descent = m.fontBoundingBoxDescent;
      }
    });
    const lineHeight = Math.ceil(ascent + descent);
    HEAP32[out >> 2] = Math.ceil(width) + 2 * outline;
    HEAP32[(out >> 2) + 1] = lines.length * lineHeight + 2 * outline;
    HEAP32[(out >> 2) + 2] = Math.round(ascent) + outline;
    HEAP32[(out >> 2) + 3] = lineHeight;
  },

  bw_text_draw: function(text, size, fill, outline, stroke, width, height, ascent, lineHeight,
                         pixels) {
    // The smallest text drawn so far, in CSS pixels, for the page's test to read.
    Module.bwSmallestText = Math.min(Module.bwSmallestText || Infinity,
                                     size / (window.devicePixelRatio || 1));
    const ctx = Module.bwTextContext(size, width, height);
    ctx.clearRect(0, 0, width, height);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'alphabetic';
    UTF8ToString(text).split('\n').forEach((line, i) => {
      const y = ascent + i * lineHeight;
      if (outline > 0) {
        ctx.lineJoin = 'round';
        ctx.lineWidth = 2 * outline;
        ctx.strokeStyle = UTF8ToString(stroke);
        ctx.strokeText(line, width / 2, y);
      }
      ctx.fillStyle = UTF8ToString(fill);
      ctx.fillText(line, width / 2, y);
    });
    HEAPU8.set(ctx.getImageData(0, 0, width, height).data, pixels);
  },

  // Waits for the first touch, click or key (the only moments a page may start sound), then
  // plays what bw_audio_mix hands over through a script processor.
  bw_audio_start: function(sampleRate, callbackFrames) {
    const start = () => {
      if (Module.bwAudio) {
        Module.bwAudio.resume();
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      const ctx = new Context({sampleRate: sampleRate});
      const node = ctx.createScriptProcessor(callbackFrames, 0, 2);
      node.onaudioprocess = (e) => {
        const left = e.outputBuffer.getChannelData(0);
        const right = e.outputBuffer.getChannelData(1);
        const at = Module._bw_audio_mix(left.length) >> 2;
        for (let i = 0; i < left.length; ++i) {
          left[i] = HEAPF32[at + 2 * i];
          right[i] = HEAPF32[at + 2 * i + 1];
        }
      };
      node.connect(ctx.destination);
      Module.bwAudio = ctx;
    };
    ['touchend', 'mousedown', 'keydown'].forEach((type) => window.addEventListener(type, start));
  },

  bw_page_ready: function() {
    if (Module.onGameReady) Module.onGameReady();
  },

  bw_page_failed: function(message) {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(message));
  },
});
