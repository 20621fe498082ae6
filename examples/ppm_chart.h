/* Shared by the example programs (not part of the library): a synthetic
 * test chart, the RGGB mosaic of it, and a PPM writer. */
#ifndef OSTREL_EXAMPLES_PPM_CHART_H
#define OSTREL_EXAMPLES_PPM_CHART_H

#include <stdint.h>
#include <stdio.h>

enum { kChartWidth = 320, kChartHeight = 240 };

/* Colour (R, G, B), each 0..maxValue, that the chart shows at (x, y): eight
 * colour bars over the top two thirds, a grey ramp below. */
static inline void ChartColour(int x, int y, int maxValue, int rgb[3]) {
  static const int bars[8][3] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0},
                                 {1, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}};
  int c;
  for (c = 0; c < 3; ++c) {
    if (y < kChartHeight * 2 / 3) {
      rgb[c] = bars[x * 8 / kChartWidth][c] * maxValue;
    } else {
      rgb[c] = x * maxValue / (kChartWidth - 1);
    }
  }
}

/* The channel (0 R, 1 G, 2 B) that an RGGB mosaic keeps at (x, y). */
static inline int RggbChannel(int x, int y) {
  if ((y & 1) == 0) return (x & 1) == 0 ? 0 : 1; /* R G */
  return (x & 1) == 0 ? 1 : 2;                   /* G B */
}

/* The 8-bit RGGB mosaic of the chart: width x height bytes, rows packed. */
static inline void MakeRggbChart8(uint8_t* mosaic) {
  int x, y;
  for (y = 0; y < kChartHeight; ++y) {
    for (x = 0; x < kChartWidth; ++x) {
      int rgb[3];
      ChartColour(x, y, 255, rgb);
      mosaic[(size_t)y * kChartWidth + (size_t)x] = (uint8_t)rgb[RggbChannel(x, y)];
    }
  }
}

/* Writes a chart-sized image whose pixels are stored B, G, R - one byte per
 * channel when maxValue is at most 255, else one little-endian 16-bit word
 * per channel - as a binary PPM: R, G, B, 16-bit samples high byte first.
 * Returns 1 on success. */
static inline int WritePpmFromBgr(const char* path, int maxValue, const uint8_t* bgr) {
  const int wide = maxValue > 255;
  const size_t pixels = (size_t)kChartWidth * kChartHeight;
  size_t i;
  int ok;
  FILE* file = fopen(path, "wb");
  if (file == NULL) {
    perror(path);
    return 0;
  }
  ok = fprintf(file, "P6\n%d %d\n%d\n", kChartWidth, kChartHeight, maxValue) > 0;
  for (i = 0; ok && i < pixels; ++i) {
    uint8_t out[6];
    int c;
    for (c = 0; c < 3; ++c) {
      const int channel = 2 - c; /* R is the third channel of BGR */
      if (wide) {
        const uint8_t* word = bgr + 6 * i + 2 * channel;
        out[2 * c] = word[1];
        out[2 * c + 1] = word[0];
      } else {
        out[c] = bgr[3 * i + channel];
      }
    }
    ok = fwrite(out, 1, wide ? 6 : 3, file) == (size_t)(wide ? 6 : 3);
  }
  if (fclose(file) != 0) ok = 0;
  if (!ok) fprintf(stderr, "%s: write failed\n", path);
  return ok;
}

#endif /* OSTREL_EXAMPLES_PPM_CHART_H */
