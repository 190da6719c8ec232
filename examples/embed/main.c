/* A native host in a few lines: it embeds the game through libfitgame's C
 * interface, answers the game's requests as a treadmill app would, feeds a
 * reading every second for half a minute, then ends the workout.
 *
 *   embed CONTENT_DIR [SCENE]
 *
 * Prints each host call as "host METHOD [ARG]" and the game's log lines as
 * "log LINE"; exits 0 when the game quit on its own. */
#include <fitgame.h>
#include <stdio.h>
#include <string.h>

typedef struct host {
  fitgame_session* game;
} host;

static int on_host_call(void* user, const char* method, const char* arg) {
  host* h = (host*)user;
  printf("host %s%s%s\n", method, arg ? " " : "", arg ? arg : "");
  /* A host may answer from inside the call: the message waits for the next frame. */
  if (strcmp(method, "requestUserInfo") == 0)
    fitgame_send(h->game, "ReceiveUserInfo", "{\"userName\":\"Embedder\",\"sex\":\"1\",\"machineTypeIndex\":\"1\"}");
  else if (strcmp(method, "requestReceiveSceneInfo") == 0)
    fitgame_send(h->game, "ReceiveSceneInfo", "{\"endPoint\":false,\"pointDistance\":0}");
  return 0;
}

static void on_log(void* user, const char* line) {
  (void)user;
  printf("log %s\n", line);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s CONTENT_DIR [SCENE]\n", argv[0]);
    return 2;
  }
  fitgame_options o;
  memset(&o, 0, sizeof o);
  o.content_dir = argv[1];
  o.scene = argc > 2 ? argv[2] : "S1_OlympicStadium";
  o.seed = 1;
  /* From the start, so a scene that cannot load says why. */
  o.log_handler = on_log;
  fitgame_session* game = fitgame_create(&o);
  if (!game) {
    fprintf(stderr, "the game did not start\n");
    return 1;
  }
  host h = {game};
  /* The calls the game made while it started (it asks for its user) come now. */
  fitgame_set_host_handler(game, on_host_call, &h);

  /* The game asks for the user on its first frame; the answer above follows. */
  fitgame_run_seconds(game, 1.0);

  char reading[256];
  for (int second = 1; second <= 30; ++second) {
    snprintf(reading, sizeof reading,
             "{\"speed\":%s,\"distance\":\"%d\",\"elapsedTime\":\"%d\",\"heartRate\":\"128\",\"stepCount\":\"%d\"}",
             "10.8", second * 20, second, second * 3); /* the machine counts the metres */
    fitgame_send(game, "ReceiveData", reading);
    fitgame_run_seconds(game, 1.0);
  }
  printf("game time %.2f s after %ld frames\n", fitgame_time(game), fitgame_frame_count(game));

  /* The host ends the workout: the game uploads, stops the machine and quits. */
  fitgame_send(game, "CloseAndCheckout", "");
  int state = fitgame_run_seconds(game, 3.0);
  printf("state %s\n", state == FITGAME_QUIT ? "quit" : state == FITGAME_UNLOADED ? "unloaded" : "running");
  fitgame_destroy(game);
  return state == FITGAME_QUIT ? 0 : 1;
}
