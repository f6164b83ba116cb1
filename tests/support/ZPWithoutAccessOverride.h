#pragma once

#include <functional>

// Runs the work on a thread of its own that has lost the capabilities which
// let the superuser read and search any folder (in its effective, permitted,
// inheritable and bounding sets), so that a folder without permissions
// cannot be read there even when the tests run as root. Threads it starts
// and programs they run inherit the loss; the rest of the process keeps its
// capabilities.
void runWithoutAccessOverride(const std::function<void()> &work);
