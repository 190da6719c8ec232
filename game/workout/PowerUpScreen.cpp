/*
 * Holds the static reference through which other code reaches the screen.
 */
#include "game/workout/PowerUpScreen.h"

StaticRef<PowerUpScreen> PowerUpScreen::instance{"PowerUpScreen::instance"};
