// The shutdown order of the subsystems, and its hand-over to Quit.
#pragma once

// Stops the subsystems that are running, in the shutdown order. Only Quit
// calls it, through the hooks InstallQuitHooks gives it.
void ShutdownAll();

// Gives Quit the configuration save and ShutdownAll. The start-up calls it
// before anything else runs.
void InstallQuitHooks();
