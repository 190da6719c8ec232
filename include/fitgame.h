/* fitgame: the C interface for embedding the game in a native host.
 *
 * One game at a time per process. Every function but fitgame_send and
 * fitgame_send_to must be called from the thread that created the game (the
 * game's main thread); those two may be called from any thread: the message
 * is queued and delivered in the message phase of the next frame, in arrival
 * order (one the host sends while a frame delivers waits for the frame after).
 */
#ifndef FITGAME_H
#define FITGAME_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fitgame_session fitgame_session;

/* A host call from the game: `method` is one of the host bridge's methods
 * ("requestUserInfo", "setSpeed", ...), `arg` its text or NULL when it takes
 * none. Return 0 when the call was handled, anything else for a failure
 * (the game ignores failures). The strings live until the handler returns. */
typedef int (*fitgame_host_handler)(void* user, const char* method, const char* arg);

/* One engine log line (without a newline). */
typedef void (*fitgame_log_handler)(void* user, const char* line);

typedef struct fitgame_options {
  const char* content_dir; /* NULL: the build's content folder */
  const char* scene;       /* name or build index as text; NULL: build index 1 */
  double fps;              /* frames per second of the fixed clock, 1 to 1000 (as
                            * the command line's --fps); 0: 60; anything else
                            * makes fitgame_create fail (and log why) */
  unsigned long long seed; /* the engine's random seed */
  int real_clock;          /* nonzero: frame time from the wall clock */
  int android;             /* nonzero: the platform reads as Android */
  /* The log handler from the start, as fitgame_set_log_handler would set it:
   * it also hears why fitgame_create failed. NULL: the lines fitgame_create
   * logs are held (the last 256) for the first handler set later. */
  fitgame_log_handler log_handler;
  void* log_user;
} fitgame_options;

/* The game's state after a step. */
enum { FITGAME_RUNNING = 0, FITGAME_QUIT = 1, FITGAME_UNLOADED = 2 };

/* Creates the game and loads its first scene. NULL when the scene cannot be
 * loaded (the reason goes to the options' log handler, or to stderr).
 * `options` may be NULL for the defaults. */
fitgame_session* fitgame_create(const fitgame_options* options);
void fitgame_destroy(fitgame_session* game);

/* Host calls go to `handler` from now on; NULL makes every call fail. The
 * calls the game made before the first handler was set (its first scene asks
 * for the user as it starts, inside fitgame_create) are held, the last 64,
 * and go to that handler at once, in order. */
void fitgame_set_host_handler(fitgame_session* game, fitgame_host_handler handler, void* user);
/* Log lines go to `handler` from now on; NULL sends them to stderr. Lines
 * fitgame_create logged without a handler in the options (the first scene's
 * start, say) are held and go to the first handler set, at once, in order;
 * they go to stderr instead when the game first steps, or is destroyed,
 * with no handler set. */
void fitgame_set_log_handler(fitgame_session* game, fitgame_log_handler handler, void* user);

/* A message for the receiver ("ReceiveData", "{...}"), or for another object
 * of the active scene by its path. Returns 0 when queued, 1 when the queue
 * was full and the message dropped (a reading replaces the oldest queued
 * reading instead, and returns 0), -1 for a NULL argument. */
int fitgame_send(fitgame_session* game, const char* operation, const char* text);
int fitgame_send_to(fitgame_session* game, const char* object_path, const char* operation, const char* text);

/* Runs frames (at most `frames`, fewer when the game quits or unloads) and
 * returns the state. */
int fitgame_step(fitgame_session* game, int frames);
/* Runs `seconds` of fixed-step frames and returns the state. */
int fitgame_run_seconds(fitgame_session* game, double seconds);
int fitgame_state(fitgame_session* game);

/* The game clock in seconds and the frame count. */
double fitgame_time(fitgame_session* game);
long fitgame_frame_count(fitgame_session* game);

/* Ends the game (FITGAME_QUIT), or ends it while the host keeps running
 * (FITGAME_UNLOADED), as game code would. */
void fitgame_quit(fitgame_session* game);
void fitgame_unload(fitgame_session* game);

/* The workout history: every workout the game plays from now on is kept in
 * the SQLite file at `path` (one row a workout, one sample a second; made
 * when missing), "" for the default file ($XDG_DATA_HOME/fitgame/workouts.db),
 * or none with NULL. An embedded game keeps none until its host asks.
 * Returns 0, or -1 when the file is refused (not a workout history, one of a
 * newer game, or not writable): the reason goes to the log, the file is left
 * as it is and no history is kept. */
int fitgame_set_history(fitgame_session* game, const char* path);

#ifdef __cplusplus
}
#endif

#endif /* FITGAME_H */
