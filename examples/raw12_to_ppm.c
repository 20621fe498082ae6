/* Makes a synthetic 12-bit Bayer test chart (RGGB) the way a camera sends
 * PixelFormatBayerRG12 - one little-endian 16-bit word per sample, the value
 * in the low 12 bits - converts it to BGR12 with OslRaw16ImageTransformEx
 * and writes it as a 16-bit PPM file (maxval 4095).
 *
 *   raw12_to_ppm [output.ppm]     (default: raw12_chart.ppm)
 *
 * Exit status 0 on success, 1 on any failure. */
#include <ostrel/ostrel.h>

#include <stdio.h>
#include <stdlib.h>

#include "ppm_chart.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "raw12_chart.ppm";
  const size_t pixels = (size_t)kChartWidth * kChartHeight;
  uint8_t* frame = malloc(pixels * 2); /* 2 bytes per sample */
  uint8_t* bgr12 = malloc(pixels * 6); /* BGR12: three 16-bit words per pixel */
  int result = 1;
  if (frame == NULL || bgr12 == NULL) {
    fprintf(stderr, "out of memory\n");
  } else {
    /* The words' layout: LSB-aligned, 12 significant bits, little-endian. */
    const SampleInfo16 layout = {0, 1, 12, 0, OSL_BAYER_RG};
    OslErrorCode status;
    int x, y;
    for (y = 0; y < kChartHeight; ++y) {
      for (x = 0; x < kChartWidth; ++x) {
        int rgb[3];
        uint8_t* word = frame + 2 * ((size_t)y * kChartWidth + (size_t)x);
        ChartColour(x, y, 4095, rgb);
        word[0] = (uint8_t)(rgb[RggbChannel(x, y)] & 0xFF); /* low byte first */
        word[1] = (uint8_t)(rgb[RggbChannel(x, y)] >> 8);
      }
    }
    status = OslRaw16ImageTransformEx(bgr12, frame, kChartWidth, kChartHeight, BGR12, &layout);
    if (status != OSL_ERR_SUCCESS) {
      fprintf(stderr, "OslRaw16ImageTransformEx failed: %d\n", (int)status);
    } else if (WritePpmFromBgr(path, 4095, bgr12)) {
      printf("wrote %s (%dx%d BGR12 from a 12-bit RGGB Bayer chart)\n", path, kChartWidth,
             kChartHeight);
      result = 0;
    }
  }
  free(frame);
  free(bgr12);
  return result;
}
