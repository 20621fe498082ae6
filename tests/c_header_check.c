/* Compiled as strict C99: every public header must be plain C. */
#include "ostrel/ostrel.h"

#include <stdio.h>

int main(void) {
  OslImage image;
  SampleInfo16 info;
  OslTransformParameter parameter;
  (void)image;
  (void)info;
  (void)parameter;
  if (sizeof(OslImage) != 56u) {
    fprintf(stderr, "OslImage is %u bytes\n", (unsigned)sizeof(OslImage));
    return 1;
  }
  return 0;
}
