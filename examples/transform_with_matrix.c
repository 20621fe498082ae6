/* Describes an 8-bit Bayer chart and its destination by format names,
 * converts it with OslImageTransform through a colour-correction matrix that
 * raises the saturation (greys stay grey), and writes a binary PPM file.
 *
 *   transform_with_matrix [output.ppm]     (default: matrix_chart.ppm)
 *
 * Exit status 0 on success, 1 on any failure. */
#include <ostrel/ostrel.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ppm_chart.h"

/* Fills an image record from a name such as "PixelFormatBayerRG8" or "BGR24". */
static OslErrorCode Describe(OslImage* image, const char* name, void* data) {
  OslErrorCode status;
  image->size = OSL_IMAGE_RECORD_SIZE; /* the caller sets size and data */
  status = OslSetImageInfoFromString(name, (uint32_t)strlen(name), kChartWidth, kChartHeight, image);
  image->data = data;
  return status;
}

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "matrix_chart.ppm";
  const size_t pixels = (size_t)kChartWidth * kChartHeight;
  uint8_t* mosaic = malloc(pixels);
  uint8_t* bgr = malloc(pixels * 3); /* BGR24: 3 bytes per pixel */
  int result = 1;
  if (mosaic == NULL || bgr == NULL) {
    fprintf(stderr, "out of memory\n");
  } else {
    /* Rows give R', G', B' from R, G, B; each row sums to 1. */
    static const float kMoreSaturation[9] = {1.4f,  -0.2f, -0.2f, -0.2f, 1.4f,
                                             -0.2f, -0.2f, -0.2f, 1.4f};
    OslImage source, destination;
    OslTransformParameter matrix;
    OslErrorCode status;
    MakeRggbChart8(mosaic);
    memset(&source, 0, sizeof source);
    memset(&destination, 0, sizeof destination);
    status = Describe(&source, "PixelFormatBayerRG8", mosaic);
    if (status == OSL_ERR_SUCCESS) status = Describe(&destination, "BGR24", bgr);
    if (status == OSL_ERR_SUCCESS) status = OslSetColorCorrectionMatrix3x3(kMoreSaturation, &matrix);
    if (status == OSL_ERR_SUCCESS) status = OslImageTransform(&source, &destination, &matrix, 1);
    if (status != OSL_ERR_SUCCESS) {
      char text[128];
      OslGetErrorInfo(status, text, sizeof text);
      fprintf(stderr, "conversion failed: %d (%s)\n", (int)status, text);
    } else if (WritePpmFromBgr(path, 255, bgr)) {
      printf("wrote %s (%dx%d BGR24 through a colour matrix)\n", path, kChartWidth, kChartHeight);
      result = 0;
    }
  }
  free(mosaic);
  free(bgr);
  return result;
}
