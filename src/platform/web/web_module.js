// Runs before the game's main: a canvas for text. The save folder is web_storage.js's.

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
