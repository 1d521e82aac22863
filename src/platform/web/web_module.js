// Runs before the game's main: the save folder is IndexedDB behind an in-memory folder, read in
// whole before the game starts, and a canvas for text.

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('bw-saves');
  FS.syncfs(true, (error) => {
    if (error) console.warn('saves could not be read', error);
    removeRunDependency('bw-saves');
  });
  // Asks the browser not to clear the saves when space runs short.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
});

// One flush at a time; a change during one is written by the next.
let flushing = false;
let flushAgain = false;
Module.bwFlushStorage = () => {
  if (flushing) {
    flushAgain = true;
    return;
  }
  flushing = true;
  FS.syncfs(false, (error) => {
    if (error) console.warn('saves could not be written', error);
    flushing = false;
    if (flushAgain) {
      flushAgain = false;
      Module.bwFlushStorage();
    }
  });
};

Module.bwStorageBusy = () => flushing || flushAgain;

// The canvas that measures and draws labels, grown to the label being drawn.
let textCanvas = null;
Module.bwTextContext = (size, width, height) => {
  if (!textCanvas) textCanvas = document.createElement('canvas');
  if (width && (textCanvas.width < width || textCanvas.height < height)) {
    textCanvas.width = Math.max(textCanvas.width, width);
    textCanvas.height = Math.max(textCanvas.height, height);
  }
  const ctx = textCanvas.getContext('2d', {willReadFrequently: true});
  ctx.font = `${size}px "Noto Sans CJK SC", "PingFang SC", "Microsoft YaHei", ` +
             `"Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif`;
  return ctx;
};
