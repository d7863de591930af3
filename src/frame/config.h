// The configuration file: high scores, sound modes, control flags, bindings,
// view size and mouse sensitivity, kept between runs.
#pragma once

// Reads the configuration at start-up (defaults when it is absent or foreign).
void LoadSettings();
// Writes it on a normal exit.
void SaveSettings();
