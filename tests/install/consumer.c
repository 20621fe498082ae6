/* An application built against the installed package with pkg-config.
 * Converts a 4x4 RGGB frame whose red sites hold 200, green sites 100 and
 * 102 and blue sites 50: every BGR24 pixel of the 2x2 interpolation is
 * B 50, G 101 (the mean of the two greens), R 200. Exit status 0 when every
 * byte is right. */
#include <ostrel/ostrel.h>

#include <stdio.h>

int main(void) {
  const uint8_t frame[16] = {200, 100, 200, 100, 102, 50, 102, 50,
                             200, 100, 200, 100, 102, 50, 102, 50};
  uint8_t bgr[16 * 3];
  uint32_t version = 0;
  int wrong = 0;
  int i;
  OslErrorCode status = OslRaw8ImageTransform(bgr, frame, 4, 4, BGR24, OSL_BAYER_RG);
  if (status != OSL_ERR_SUCCESS) {
    char text[128];
    OslGetErrorInfo(status, text, sizeof text);
    fprintf(stderr, "OslRaw8ImageTransform: %d (%s)\n", (int)status, text);
    return 1;
  }
  for (i = 0; i < 16; ++i) {
    if (bgr[3 * i] != 50 || bgr[3 * i + 1] != 101 || bgr[3 * i + 2] != 200) ++wrong;
  }
  if (OslGetVersion(&version) != OSL_ERR_SUCCESS || (version >> 24) != 1) ++wrong;
  printf("C consumer: %s (version word 0x%08X)\n", wrong == 0 ? "all pixels right" : "WRONG",
         (unsigned)version);
  return wrong == 0 ? 0 : 1;
}
