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

  // web_storage.js keeps the flush: it writes the files that changed to IndexedDB.
  bw_flush_storage: function() {
    Module.bwStorage.flush();
  },

  // What the page tells the game: a save did not land, another tab takes play.
  bw_lifecycle_attach: function(platform) {
    Module.bwOnStorageFailed = () => Module.ccall('bw_storage_failed', null, ['number'], [platform]);
    Module.bwStandDown = () => Module.ccall('bw_stand_down', null, ['number'], [platform]);
  },

  // A context given back keeps its JavaScript object but none of its GL objects and none of the
  // extensions turned on before: those are asked for again, and the tables of dead objects are
  // emptied (the renderer has forgotten every name in them).
  bw_webgl_restored__deps: ['$GL'],
  bw_webgl_restored: function() {
    const context = GL.currentContext;
    context.initExtensionsDone = false;
    GL.initExtensions(context);
    for (const table of [GL.buffers, GL.programs, GL.framebuffers, GL.renderbuffers, GL.textures,
                         GL.shaders, GL.vaos, GL.queries, GL.samplers, GL.transformFeedbacks,
                         GL.syncs]) {
      if (table) table.fill(null);
    }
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

  // The page's hidden input element (#typing) takes what is typed into a name field: a phone's
  // on-screen keyboard opens only for a real input element, and an input method composes into
  // one. What it commits goes to the game through bw_typed, what it composes through
  // bw_composing (empty when the composing ends). The element is emptied after every commit, so
  // its value never holds anything already sent.
  bw_typing_attach: function(platform) {
    const el = document.getElementById('typing');
    if (!el) return;
    const send = (to, text) => Module.ccall(to, null, ['number', 'string'], [platform, text]);
    const commit = () => {
      const text = el.value;
      el.value = '';
      if (text) send('bw_typed', text);
    };
    let composing = false;
    el.addEventListener('compositionstart', () => { composing = true; });
    el.addEventListener('compositionupdate', (e) => send('bw_composing', e.data || ''));
    el.addEventListener('compositionend', () => {
      composing = false;
      send('bw_composing', '');
      commit();
    });
    // Some browsers send one more input event after the composition ends; by then the value is
    // empty and nothing is sent twice.
    el.addEventListener('input', (e) => {
      if (!composing && !e.isComposing) commit();
    });
    Module.bwTyping = {
      el,
      composing: () => composing,
    };
  },

  // Focused without scrolling the page to it; again at a finger's lift while the field has the
  // keyboard, since some phones open their keyboard only for a focus made during a touch.
  bw_typing_start: function() {
    const typing = Module.bwTyping;
    if (typing && document.activeElement !== typing.el) typing.el.focus({preventScroll: true});
  },

  bw_typing_stop: function() {
    const typing = Module.bwTyping;
    if (!typing) return;
    if (document.activeElement === typing.el) typing.el.blur();
    typing.el.value = '';
  },

  // Over the field the game draws (CSS pixels), so an input method's candidate list opens beside
  // it.
  bw_typing_place: function(x, y, w, h) {
    const typing = Module.bwTyping;
    if (!typing) return;
    const style = typing.el.style;
    style.left = `${x}px`;
    style.top = `${y}px`;
    style.width = `${Math.max(1, w)}px`;
    style.height = `${Math.max(1, h)}px`;
  },

  // A touch elsewhere ends the composing as it stands, as it would in the phone's own fields:
  // a name composed on a phone's keyboard and not yet committed is not lost to the button that
  // adds it. Leaving the element commits; the focus comes straight back.
  bw_typing_settle: function() {
    const typing = Module.bwTyping;
    if (!typing || !typing.composing() || document.activeElement !== typing.el) return;
    typing.el.blur();
    typing.el.focus({preventScroll: true});
  },

  // The screen's edges: the safe-area insets (left, top, right, bottom) as the page's CSS
  // reports them, read from an invisible probe padded by env(safe-area-inset-*), and how far up
  // an on-screen keyboard reaches (the layout viewport below the visual one). CSS pixels.
  bw_screen_edges: function(out) {
    let probe = Module.bwEdgeProbe;
    if (!probe) {
      probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
          'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
          'env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
      Module.bwEdgeProbe = probe;
    }
    const style = getComputedStyle(probe);
    const edges = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom]
        .map((v) => parseFloat(v) || 0);
    const vv = window.visualViewport;
    edges.push(vv ? Math.max(0, window.innerHeight - vv.offsetTop - vv.height) : 0);
    edges.forEach((v, i) => { HEAPF64[(out >> 3) + i] = v; });
  },

  // The browser's back button closes the panel on top while the game holds an entry of the
  // page's history: leaving it (back) tells the game, which closes the panel and holds again if
  // another is open. Let go when no panel is open, so back then leaves the page as usual.
  bw_back_attach: function(platform) {
    const back = Module.bwBack = {held: false, dropping: false};
    window.addEventListener('popstate', () => {
      if (back.dropping) {
        back.dropping = false;
        return;
      }
      if (!back.held) return;
      back.held = false;
      Module.ccall('bw_back', null, ['number'], [platform]);
    });
  },

  bw_back_hold: function(hold) {
    const back = Module.bwBack;
    if (!back || back.held === !!hold) return;
    if (hold) {
      history.pushState({blockworldPanel: true}, '');
      back.held = true;
    } else if (history.state && history.state.blockworldPanel) {
      back.held = false;
      back.dropping = true;
      history.back();
    } else {
      back.held = false;
    }
  },

  // Files in and out. A world to carry away is shared where the browser can share files (a
  // tablet sends it on directly) and downloaded otherwise; a file picked in the hidden input or
  // dropped on the page is read whole, kept here, and told to the game, which takes its bytes.
  bw_files_attach: function(platform, maxBytes) {
    const files = Module.bwFiles = {waiting: null, input: document.createElement('input')};
    files.input.type = 'file';
    files.input.accept = '.xtworld,application/json';
    files.input.style.display = 'none';
    document.body.appendChild(files.input);
    const bring = (file) => {
      const tell = (size, tooLarge) => Module.ccall('bw_file_brought', null,
          ['number', 'string', 'number', 'number'], [platform, file.name, size, tooLarge]);
      if (file.size > maxBytes) return tell(0, 1);  // refused before it is read
      file.arrayBuffer().then((buffer) => {
        files.waiting = new Uint8Array(buffer);
        tell(files.waiting.length, 0);
        files.waiting = null;
      }, () => tell(0, 1));
    };
    files.input.addEventListener('change', () => {
      for (const file of files.input.files) bring(file);
      files.input.value = '';
    });
    window.addEventListener('dragover', (e) => e.preventDefault());
    window.addEventListener('drop', (e) => {
      e.preventDefault();
      for (const file of (e.dataTransfer ? e.dataTransfer.files : [])) bring(file);
    });
  },

  bw_file_take: function(into) {
    HEAPU8.set(Module.bwFiles.waiting, into);
  },

  bw_file_pick: function() {
    const files = Module.bwFiles;
    if (!files) return 0;
    files.input.click();
    return 1;
  },

  bw_file_hand_over: function(name, data, size) {
    const fileName = UTF8ToString(name);
    const blob = new Blob([HEAPU8.slice(data, data + size)], {type: 'application/json'});
    const download = () => {
      const url = URL.createObjectURL(blob);
      const a = document.createElement('a');
      a.href = url;
      a.download = fileName;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    };
    const file = typeof File === 'function' ? new File([blob], fileName, {type: blob.type}) : null;
    if (file && navigator.canShare && navigator.canShare({files: [file]})) {
      // A share the person cancels, or one the browser refuses, still leaves the download.
      navigator.share({files: [file], title: fileName}).catch((e) => {
        if (!e || e.name !== 'AbortError') download();
      });
    } else {
      download();
    }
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
  // plays what bw_audio_mix hands over. An audio worklet asks for the next `callbackFrames`
  // whenever it holds less than that; the page's thread answers between frames from the game's
  // ring. Where the browser has no worklet (an old tablet, a page not served over HTTPS) a
  // script processor pulls the same frames.
  bw_audio_start: function(sampleRate, callbackFrames) {
    const mix = (frames) => {
      const at = Module._bw_audio_mix(frames) >> 2;
      return HEAPF32.slice(at, at + 2 * frames);
    };
    const worklet = `
      class BlockworldOutput extends AudioWorkletProcessor {
        constructor() {
          super();
          this.chunks = [];
          this.at = 0;
          this.held = 0;
          this.asked = false;
          this.port.onmessage = (e) => {
            this.chunks.push(e.data);
            this.held += e.data.length / 2;
            this.asked = false;
          };
        }
        process(inputs, outputs) {
          const [left, right] = outputs[0];
          for (let i = 0; i < left.length && this.chunks.length; ++i) {
            const chunk = this.chunks[0];
            left[i] = chunk[2 * this.at];
            right[i] = chunk[2 * this.at + 1];
            --this.held;
            if (2 * ++this.at >= chunk.length) {
              this.chunks.shift();
              this.at = 0;
            }
          }
          if (this.held < ${callbackFrames} && !this.asked) {
            this.asked = true;
            this.port.postMessage(${callbackFrames});
          }
          return true;
        }
      }
      registerProcessor('blockworld-output', BlockworldOutput);`;
    const withWorklet = async (ctx) => {
      const url = URL.createObjectURL(new Blob([worklet], {type: 'text/javascript'}));
      await ctx.audioWorklet.addModule(url);
      URL.revokeObjectURL(url);
      const node = new AudioWorkletNode(ctx, 'blockworld-output',
                                        {numberOfInputs: 0, outputChannelCount: [2]});
      node.port.onmessage = (e) => {
        const frames = mix(e.data);
        node.port.postMessage(frames, [frames.buffer]);
      };
      return node;
    };
    const withScriptProcessor = (ctx) => {
      const node = ctx.createScriptProcessor(callbackFrames, 0, 2);
      node.onaudioprocess = (e) => {
        const left = e.outputBuffer.getChannelData(0);
        const right = e.outputBuffer.getChannelData(1);
        const frames = mix(left.length);
        for (let i = 0; i < left.length; ++i) {
          left[i] = frames[2 * i];
          right[i] = frames[2 * i + 1];
        }
      };
      return node;
    };
    const start = () => {
      if (Module.bwAudio) {
        if (!document.hidden) Module.bwAudio.resume();
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      const ctx = new Context({sampleRate: sampleRate});
      Module.bwAudio = ctx;
      const made = ctx.audioWorklet ? withWorklet(ctx) : Promise.resolve(withScriptProcessor(ctx));
      made.then((node) => {
        node.connect(ctx.destination);
        Module.bwAudioNode = node;
      }, (error) => console.warn('no sound', error));
    };
    ['touchend', 'mousedown', 'keydown'].forEach((type) => window.addEventListener(type, start));
  },

  // The page out of sight is quiet, and its sound device free for whatever is shown instead.
  bw_audio_pause: function(paused) {
    const ctx = Module.bwAudio;
    if (!ctx) return;
    if (paused) ctx.suspend(); else ctx.resume();
  },

  bw_page_ready: function() {
    if (Module.onGameReady) Module.onGameReady();
  },

  bw_page_failed: function(message) {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(message));
  },
});
