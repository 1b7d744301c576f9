#pragma once
// Programs the till starts beside itself and never waits for: the sound player and the
// on-screen keyboard. A command that is not installed does nothing.
#include <QString>

namespace sp::devices {

// Starts `command` (a program with its arguments, split as a shell would) detached, with
// `extraArgument` appended when not empty. False, silently, when the program is not found
// or does not start.
bool startDetached(const QString& command, const QString& extraArgument = {});

// Plays a sound file with `player` ("aplay", "paplay" ...); false when the file or the player
// is missing.
bool playSound(const QString& player, const QString& file);

}  // namespace sp::devices
