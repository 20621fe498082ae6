/* Makes a synthetic 8-bit Bayer test chart (RGGB), converts it to BGR24 with
 * OslRaw8ImageTransform and writes it as a binary PPM file.
 *
 *   bayer_to_ppm [output.ppm]     (default: bayer_chart.ppm)
 *
 * The chart has eight colour bars over the top two thirds and a grey ramp
 * below. Exit status 0 on success, 1 on any failure. */
#include <ostrel/ostrel.h>

#include <stdio.h>
#include <stdlib.h>

enum { kWidth = 320, kHeight = 240 };

/* Colour (R, G, B) the chart shows at (x, y). */
static void ChartColour(int x, int y, int rgb[3]) {
  static const int bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                 {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
  if (y < kHeight * 2 / 3) {
    const int bar = x * 8 / kWidth;
    rgb[0] = bars[bar][0];
    rgb[1] = bars[bar][1];
    rgb[2] = bars[bar][2];
  } else {
    const int grey = x * 255 / (kWidth - 1);
    rgb[0] = rgb[1] = rgb[2] = grey;
  }
}

/* RGGB mosaic: each site keeps the one channel its filter passes. */
static void MakeBayerChart(uint8_t* mosaic) {
  int x, y;
  for (y = 0; y < kHeight; ++y) {
    for (x = 0; x < kWidth; ++x) {
      int rgb[3];
      int channel;
      ChartColour(x, y, rgb);
      if ((y & 1) == 0) {
        channel = (x & 1) == 0 ? 0 : 1; /* R G */
      } else {
        channel = (x & 1) == 0 ? 1 : 2; /* G B */
      }
      mosaic[(size_t)y * kWidth + (size_t)x] = (uint8_t)rgb[channel];
    }
  }
}

/* PPM holds R, G, B: swap each BGR24 pixel on the way out. */
static int WritePpm(const char* path, const uint8_t* bgr) {
  size_t i;
  int ok;
  FILE* file = fopen(path, "wb");
  if (file == NULL) {
    perror(path);
    return 0;
  }
  ok = fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight) > 0;
  for (i = 0; ok && i < (size_t)kWidth * kHeight; ++i) {
    const uint8_t rgb[3] = {bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]};
    ok = fwrite(rgb, 1, 3, file) == 3;
  }
  if (fclose(file) != 0) ok = 0;
  if (!ok) fprintf(stderr, "%s: write failed\n", path);
  return ok;
}

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "bayer_chart.ppm";
  uint8_t* mosaic = malloc((size_t)kWidth * kHeight);
  uint8_t* bgr = malloc((size_t)kWidth * kHeight * 3);
  int result = 1;
  if (mosaic == NULL || bgr == NULL) {
    fprintf(stderr, "out of memory\n");
  } else {
    OslErrorCode status;
    MakeBayerChart(mosaic);
    status = OslRaw8ImageTransform(bgr, mosaic, kWidth, kHeight, BGR24, OSL_BAYER_RG);
    if (status != OSL_ERR_SUCCESS) {
      fprintf(stderr, "OslRaw8ImageTransform failed: %d\n", (int)status);
    } else if (WritePpm(path, bgr)) {
      printf("wrote %s (%dx%d BGR24 from an RGGB Bayer chart)\n", path, kWidth, kHeight);
      result = 0;
    }
  }
  free(mosaic);
  free(bgr);
  return result;
}
