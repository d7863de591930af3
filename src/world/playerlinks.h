// The victory runner's spawn, which the player's movement calls when it
// reaches the exit marker. It lives here until the end sequences of the
// bosses' issue bring SpawnRunner and the runner's own routines; then the
// caller calls that instead and this module goes.
#pragma once

// The runner of the end-of-episode sequence: holds the tile south of the
// player, drawn where the player stands, heading north with six tiles to run.
void SpawnVictoryRunner();
