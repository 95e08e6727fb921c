#pragma once
// OpenCV writes its own warnings to stderr (a camera that does not open, a codec it lacks). Ours
// go through engine::Log, so its writer is silenced and its errors are passed to our log instead.
// Called by everything that uses OpenCV before its first call; calling it again does nothing.
namespace engine {

void routeOpenCvLog();

} // namespace engine
