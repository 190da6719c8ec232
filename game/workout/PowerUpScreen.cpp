/*
 * Holds the single definition of the static reference through which MainUI reaches the power-up
 * screen.
 */
#include "game/workout/PowerUpScreen.h"

fe::Ref<PowerUpScreen> PowerUpScreen::instance;
