// The handheld's own services: the memory speed-up module, the hardware
// mixer's volume from the two volume buttons, the buttons turned into key
// presses (the handheld has no keyboard, so menus, prompts and play all run
// from its buttons), the frame-rate counter toggle and screenshots.
//
// Owns the volume, the screenshot counter and the held-button flags. Start-up
// calls PlatformStart first of all and the shutdown PlatformStop last; the
// input manager hands every joystick button event to the button handlers.
//
// The module, the mixer device and the button rules belong to the handheld
// build (handheldServices; on by default when building for 32-bit ARM). On
// the desktop the joystick acts through its bindings alone, the volume is
// only tracked and printed, and screenshots are taken with Print Screen.
// Every shell command and device goes through handheldSystem, so tests run
// them against fakes; none of their results changes the program's course.
//
// Contents
//   State ........... handheldServices, mixerVolume, screenshotCount, buttonHeld
//   Buttons ......... HandheldButton, HandheldButtonDown, HandheldButtonUp
//   Services ........ PlatformStart, PlatformStop, ChangeVolume, SaveScreenshot
//   Seam ............ HandheldSystem, handheldSystem, kRealHandheldSystem
#pragma once

#include <cstdint>

// State ----------------------------------------------------------------------------
extern bool handheldServices;       // the handheld build's services and button rules
extern std::int32_t mixerVolume;    // 0..100, the volume last set
extern std::int32_t screenshotCount;  // number tried first for the next screenshot
constexpr int kHandheldButtonCount = 19;
extern bool buttonHeld[kHandheldButtonCount];

// Buttons --------------------------------------------------------------------------
// The SDL joystick button number of each control.
enum HandheldButton {
    padUp = 0,
    padUpLeft = 1,
    padLeft = 2,
    padDownLeft = 3,
    padDown = 4,
    padDownRight = 5,
    padRight = 6,
    padUpRight = 7,
    buttonStart = 8,
    buttonSelect = 9,
    shoulderLeft = 10,
    shoulderRight = 11,
    buttonA = 12,
    buttonB = 13,
    buttonY = 14,
    buttonX = 15,
    volumeUp = 16,
    volumeDown = 17,
    stickPress = 18,
};

// Every joystick button event, with its number: the held buttons become key
// presses and releases in the input manager's keyboard state.
void HandheldButtonDown(int button);
void HandheldButtonUp(int button);

// Services -------------------------------------------------------------------------
void PlatformStart();  // before anything else at start-up
void PlatformStop();   // after every other subsystem has stopped
// 2 louder, 1 softer, anything else applies the volume unchanged. Prints
// "Volume Change: %i" and, in the handheld build, sets the mixer's PCM level.
void ChangeVolume(int direction);
// The display as last presented, to the first "Screenshot_<n>.bmp" from
// screenshotCount on that does not exist yet; an existing file is never
// replaced. A failure is printed.
void SaveScreenshot();

// Seam -----------------------------------------------------------------------------
struct HandheldSystem {
    // Runs a fixed command line; the result is of no interest.
    void (*runCommand)(const char* command);
    // Opens the speed-up module's device for reading and writing and closes
    // it again; false when it cannot be opened.
    bool (*touchSpeedUpDevice)();
    // Sends the PCM level (left in the low byte, right in the next) to the
    // mixer device; false when the device cannot be opened.
    bool (*writeMixerLevel)(int level);
};
extern const HandheldSystem kRealHandheldSystem;
extern HandheldSystem handheldSystem;  // the real one unless a test swaps it
