/* The C interface must stay plain C: this file is built by the C compiler. */
#include "fitgame.h"

int fitgame_c_check(void);
int fitgame_c_check(void) {
  fitgame_options o = {0};
  o.fps = 30;
  return o.fps > 0 ? FITGAME_RUNNING : FITGAME_QUIT;
}
