/* Makes a synthetic 8-bit Bayer test chart (RGGB), converts it to BGR24 with
 * OslRaw8ImageTransform and writes it as a binary PPM file.
 *
 *   bayer_to_ppm [output.ppm]     (default: bayer_chart.ppm)
 *
 * Exit status 0 on success, 1 on any failure. */
#include <ostrel/ostrel.h>

#include <stdio.h>
#include <stdlib.h>

#include "ppm_chart.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "bayer_chart.ppm";
  const size_t pixels = (size_t)kChartWidth * kChartHeight;
  uint8_t* mosaic = malloc(pixels);
  uint8_t* bgr = malloc(pixels * 3); /* BGR24: 3 bytes per pixel */
  int result = 1;
  if (mosaic == NULL || bgr == NULL) {
    fprintf(stderr, "out of memory\n");
  } else {
    OslErrorCode status;
    MakeRggbChart8(mosaic);
    status = OslRaw8ImageTransform(bgr, mosaic, kChartWidth, kChartHeight, BGR24, OSL_BAYER_RG);
    if (status != OSL_ERR_SUCCESS) {
      fprintf(stderr, "OslRaw8ImageTransform failed: %d\n", (int)status);
    } else if (WritePpmFromBgr(path, 255, bgr)) {
      printf("wrote %s (%dx%d BGR24 from an RGGB Bayer chart)\n", path, kChartWidth, kChartHeight);
      result = 0;
    }
  }
  free(mosaic);
  free(bgr);
  return result;
}
