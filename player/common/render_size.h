// The size an engine draws its pictures at. Pages may size a video window far
// beyond any screen (and the engines' scalers and our frame memory fail or
// take minutes at such sizes), so pictures are drawn at most at the screen's
// size, in the window's shape; painting scales them up to the window.
#pragma once

struct FrameSize {
  int width = 0;
  int height = 0;
};

// width x height when it fits within maxWidth x maxHeight; otherwise the
// largest size of the same shape that does, each side at least 1. Sizes
// below 1 count as 1.
FrameSize boundedFrameSize(int width, int height, int maxWidth, int maxHeight);

// boundedFrameSize within the screen's size.
FrameSize screenBoundedFrameSize(int width, int height);

// How many render pixels each video pixel becomes when a video of video's
// size is fitted into render keeping its shape: a whole number k >= 1 when
// the video fills render exactly at k times its size (a picture at its own
// size, or at twice it on a screen of scale 2), else 0. Only such a picture
// can keep every one of its pixels, and only by repeating them: any other
// scaler blends neighbouring pixels.
int wholeScaleFactor(FrameSize render, FrameSize video);
